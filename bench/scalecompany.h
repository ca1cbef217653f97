#pragma once

// A company of a real shop's size for the benchmarks, built from the program's
// own template and filled through its triggers, so the movements and totals
// are the ones the documents would have written.

#include <QString>

namespace qv::bench {

struct ScaleSize {
    int products = 100000;
    int accounts = 10000;
    int invoices = 100000;
    int linesPerInvoice = 10;
    // Account vouchers' movements besides the invoices', so the ledger holds
    // about a million rows.
    int accountMovements = 900000;
    // Customer cheques and notes taken in on payrolls of two or three papers.
    int cheques = 50000;
    int payrolls = 20000;
    int year = 2025;

    // A share of the full size (at least a few rows of each), for a quick check.
    static ScaleSize scaled(int divisor);
};

// Bumped whenever what the generator writes or the template's schema changes,
// so a stale cached file is never measured.
inline constexpr int kScaleCompanyVersion = 15;

// Where the company of that size is kept under `cacheDir`.
QString scaleCompanyFile(const QString& cacheDir, const ScaleSize& size);

// The company file for that size under `cacheDir`, built on the first call and
// reused afterwards. The embedded engine must be prepared before. Progress and
// the build time go to stderr.
QString scaleCompany(const QString& cacheDir, const ScaleSize& size);

// The fixed product name the picker measure searches for: three letters that
// occur in a share of the names as they would in a shop.
inline const QString kPickerText = QStringLiteral("ŞEK");

// The barcode of product `id` (EAN-13 with its check digit).
QString productBarcode(int id);

} // namespace qv::bench
