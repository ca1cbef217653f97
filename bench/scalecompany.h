#pragma once

// A company of a real shop's size for the benchmarks, built from the program's
// own template and filled through its triggers, so the movements and totals
// are the ones the documents would have written; the kept balances are
// written from the finished ledgers once, as their fold would leave them.

#include <QString>
#include <QStringList>

#include <optional>

namespace qv::bench {

struct ScaleSize {
    int products = 100000;
    int accounts = 10000;
    // Invoices of 1 to maxLinesPerInvoice lines, many small and few big (a
    // ninth of them over 15 lines, half of them 5 or fewer): about a
    // million lines in all.
    int invoices = 150000;
    int maxLinesPerInvoice = 19;
    // Account vouchers posted besides the invoices (each writes one ledger
    // row), so the account ledger holds a million rows and the invoices' own.
    int accountMovements = 1000000;
    // Every busyAccountShare-th voucher falls on one busy customer (see
    // busyAccount), debits and credits alike: a tenth of the vouchers.
    int busyAccountShare = 10;
    // The till's sales of the busy month (March), besides the invoices.
    int tillSales = 9300;
    // Customer cheques and notes taken in on payrolls of two or three papers.
    int cheques = 50000;
    int payrolls = 20000;
    int year = 2025;

    // A share of the full size (at least a few rows of each), for a quick check.
    static ScaleSize scaled(int divisor);
    // `factor` shops in one company: a chain's head office at 10 (1,000,000
    // products, ten million movements in each ledger).
    static ScaleSize times(int factor);
    // The benchmarks' --scale value: "N" a share of 1/N, "xN" N times the
    // shop; nullopt for anything else.
    static std::optional<ScaleSize> fromOption(const QString& option);
    // The head office's aims apply from this many products on.
    bool headOffice() const { return products >= 1000000; }
    // The busy customer, in the middle of the accounts; its title (see
    // kBusyAccountTitle) is the only one of its kind, as a statement picks it.
    int busyAccount() const { return accounts / 2; }
};

inline const QString kBusyAccountTitle = QStringLiteral("Anadolu Toptan Gıda Pazarlama A.Ş.");

// The month the till's sales of ScaleSize::tillSales fall in.
inline constexpr int kBusyTillMonth = 3;

// Bumped whenever what the generator writes or the template's schema changes,
// so a stale cached file is never measured.
inline constexpr int kScaleCompanyVersion = 18;

// Where the company of that size is kept under `cacheDir`.
QString scaleCompanyFile(const QString& cacheDir, const ScaleSize& size);

// The company file for that size under `cacheDir`, built on the first call and
// reused afterwards. A build that was stopped is carried on from its last
// committed batch by the next call, to the same company an unbroken build
// makes. The embedded engine must be prepared before. Progress and the build
// time go to stderr.
QString scaleCompany(const QString& cacheDir, const ScaleSize& size);

// The fixed product name the picker measure searches for: three letters that
// occur in a share of the names as they would in a shop.
inline const QString kPickerText = QStringLiteral("ŞEK");

// Fifty different three-letter pieces of the generated names (brands, goods,
// sizes), as users type them: common ones, rare ones and a few that match
// nothing, so the picker is not measured on one cached answer.
QStringList pickerTexts();

// The products most sales fall on: the generator puts a tenth of the invoice
// lines on these ten and a fifth on the next 990 (the rest spread over every
// product), as a shop sells a few goods on thousands of lines.
inline constexpr int kTopSellers = 10;
inline constexpr int kBestSellers = 1000;

// The warehouses the invoices' lines go out of and into: a quarter in the
// second one.
inline constexpr int kWarehouses = 2;

// The barcode of product `id` (EAN-13 with its check digit).
QString productBarcode(int id);

} // namespace qv::bench
