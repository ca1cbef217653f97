#pragma once

// The kept tables against the ledgers they are kept from, as one
// transaction sees them: each function returns the keys whose kept figures
// differ from the ledger's sums, one line per key naming the columns that
// differ ("CARI_ID 7: BORC ledger 31 kept 21"), empty when all agree. A key
// the ledger has no rows of may be kept only while all its figures are zero.

#include <QString>
#include <QStringList>

#include <ostream>
#include <string>

namespace qv::data {
class Database;
class Transaction;
} // namespace qv::data

// Readable failures for the lists below.
void PrintTo(const QString& s, std::ostream* os);

namespace qv::test {

// STOK_BAKIYE per product and warehouse: on hand, in, out and the count of
// ledger rows (a movement without a warehouse counts under 0).
QStringList stockMismatches(data::Database& db, data::Transaction& tr);
// CARI_BAKIYE per account: debit and credit.
QStringList accountMismatches(data::Database& db, data::Transaction& tr);
// BANKA_BAKIYE per bank account: debit and credit.
QStringList bankMismatches(data::Database& db, data::Transaction& tr);
// STOK_AYLIK per product and year: each month's quantities in and out.
QStringList monthlyMismatches(data::Database& db, data::Transaction& tr);
// STOK_AYLIK_TOPLAM per product, warehouse and month: quantities and
// amounts in and out, and the count of ledger rows.
QStringList monthlyStockMismatches(data::Database& db, data::Transaction& tr);
// STOK_AYLIK_FIYATLI per product and month: quantity and amount of the
// rows in and out that carry an amount.
QStringList pricedMonthlyMismatches(data::Database& db, data::Transaction& tr);
// CARI_AYLIK_TOPLAM per account and month: debit, credit, the count of
// ledger rows and the last date as the summary reads it (SON_GUN, days
// since 2000; from the ledger while the month has lost rows).
QStringList accountMonthlyMismatches(data::Database& db, data::Transaction& tr);
// BELGE_KDV per invoice ('F') or order ('S') and VAT rate: the number of
// lines and the sums of their base and VAT.
QStringList vatMismatches(data::Database& db, data::Transaction& tr);
// CEKSENET_BORCLU per debtor (and length: trailing blanks count): the number of papers.
QStringList debtorMismatches(data::Database& db, data::Transaction& tr);
// The account balance view the lists read, every account, against the ledger.
QStringList viewMismatches(data::Database& db, data::Transaction& tr);

// Every kept table, for a failure message: empty when every one agrees
// with its ledger, else each differing table with its number of keys and
// the first few of them.
std::string keptMismatches(data::Database& db, data::Transaction& tr);

} // namespace qv::test
