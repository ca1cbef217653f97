// The benchmarks' company at a tiny size: what it must hold for the figures
// measured on it to mean what they say (the account movements posted as
// vouchers, one busy customer, invoices of skewed sizes, a busy till month,
// two warehouses, sales skewed, kept balances exact).

#include "bench/scalecompany.h"

#include "data/database.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QVariant read(qv::data::Database& db, const QString& sql)
{
    qv::data::Transaction tr(&db);
    const QVariant v = qv::data::selectValue(&db, &tr, sql);
    tr.commit();
    return v;
}

TEST(ScaleCompany, HoldsTheShopsCaseWithItsBalancesExact)
{
    qv::bench::ScaleSize size;
    size.products = 1000;
    size.accounts = 20;
    size.invoices = 500;
    size.accountMovements = 2000;
    size.cheques = 40;
    size.payrolls = 20;
    size.tillSales = 40;
    QTemporaryDir dir;
    // The build checks every kept balance against its ledger and throws
    // when one differs.
    const QString path = qv::bench::scaleCompany(dir.path(), size);
    qv::data::Database db;
    db.setDatabaseName(path);
    db.open();

    // Every account voucher wrote its one ledger row, the invoices theirs.
    EXPECT_EQ(read(db, QStringLiteral("select count(*) from CARI_FIS")).toInt(), size.accountMovements);
    EXPECT_EQ(read(db, QStringLiteral("select count(*) from CARI_HAREKET where CARI_FIS_ID is not null")).toInt(),
              size.accountMovements);
    EXPECT_EQ(read(db, QStringLiteral("select count(*) from CARI_HAREKET where FATURA_ID is not null")).toInt(),
              size.invoices);
    // The busy customer has every tenth voucher besides its share of the
    // others, debits and credits, and the only title of its kind.
    const QString busy = QStringLiteral(" from CARI_HAREKET where CARI_FIS_ID is not null and CARI_ID = %1")
                             .arg(size.busyAccount());
    EXPECT_GE(read(db, QStringLiteral("select count(*)") + busy).toInt(), size.accountMovements / 10);
    EXPECT_GT(read(db, QStringLiteral("select count(*)") + busy + QStringLiteral(" and BORC > 0")).toInt(),
              size.accountMovements / 40);
    EXPECT_GT(read(db, QStringLiteral("select count(*)") + busy + QStringLiteral(" and ALACAK > 0")).toInt(),
              size.accountMovements / 40);
    EXPECT_EQ(read(db, QStringLiteral("select count(*) from CARI where UNVANI containing '%1'")
                           .arg(qv::bench::kBusyAccountTitle))
                  .toInt(),
              1);
    // The till's sales all fall in the busy month, without an account.
    EXPECT_EQ(read(db, QStringLiteral("select count(*) from FATURA where TIPI = 80 and extract(month from TARIH) = %1 "
                                      "and CARI_ID is null")
                           .arg(qv::bench::kBusyTillMonth))
                  .toInt(),
              size.tillSales);
    // Invoices of 1 to 19 lines, the small ones many and the big ones few.
    const QString sizes = QStringLiteral(
        "from (select count(*) N from FATURA_SATIR S join FATURA F on F.ID = S.FATURA_ID where F.TIPI <> 80 "
        "group by S.FATURA_ID)");
    EXPECT_EQ(read(db, QStringLiteral("select min(N) ") + sizes).toInt(), 1);
    EXPECT_EQ(read(db, QStringLiteral("select max(N) ") + sizes).toInt(), size.maxLinesPerInvoice);
    EXPECT_GT(read(db, QStringLiteral("select count(*) ") + sizes + QStringLiteral(" where N <= 5")).toInt(),
              3 * read(db, QStringLiteral("select count(*) ") + sizes + QStringLiteral(" where N >= 16")).toInt());
    // Both warehouses move.
    EXPECT_EQ(read(db, QStringLiteral("select count(distinct DEPO_ID) from STOK_HAREKET")).toInt(), 2);
    // The best seller is on many times the lines of an average product.
    const int lines = read(db, QStringLiteral("select count(*) from FATURA_SATIR")).toInt();
    const int best = read(db, QStringLiteral("select first 1 count(*) from FATURA_SATIR group by STOK_ID "
                                             "order by 1 desc"))
                         .toInt();
    EXPECT_GT(best, 5 * lines / size.products);
    // It is left as a shop's: the triggers the fill went without are back,
    // no mend of the check is logged, and the ledgers' and documents'
    // indexes keep the statistics they were made with on the empty tables
    // (the benchmarks measure the plans those give).
    EXPECT_EQ(read(db, QStringLiteral("select count(*) from RDB$TRIGGERS where RDB$TRIGGER_INACTIVE = 1")).toInt(), 0);
    EXPECT_EQ(read(db, QStringLiteral("select count(*) from RDB$INDICES where RDB$STATISTICS <> 0 and RDB$RELATION_NAME "
                                      "in ('STOK', 'CARI', 'FATURA', 'FATURA_SATIR', 'STOK_HAREKET', 'CARI_HAREKET', "
                                      "'CARI_FIS', 'CEKSENET')"))
                  .toInt(),
              0);
    EXPECT_EQ(read(db, QStringLiteral("select count(*) from BAKIYE_ONARIM")).toInt(), 0);
    db.close();

    // A second call reuses the built file.
    EXPECT_EQ(qv::bench::scaleCompany(dir.path(), size), path);
}

TEST(ScaleCompany, ScaleOptionTakesAShareOrAMultiple)
{
    const struct {
        const char* option;
        int products; // 0: refused
    } cases[] = {
        {"1", 100000}, {"100", 1000}, {"x10", 1000000}, {"x1", 100000}, {"0", 0}, {"x0", 0}, {"x", 0}, {"abc", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        const auto size = qv::bench::ScaleSize::fromOption(QString::fromLatin1(c.option));
        EXPECT_EQ(size ? size->products : 0, c.products) << c.option;
    }
    EXPECT_TRUE(qv::bench::ScaleSize::fromOption(QStringLiteral("x10"))->headOffice());
    EXPECT_EQ(qv::bench::ScaleSize::fromOption(QStringLiteral("x10"))->accountMovements, 10000000);
    EXPECT_EQ(qv::bench::pickerTexts().size(), 50);
    EXPECT_EQ(qv::bench::pickerTexts().removeDuplicates(), 0);
}

} // namespace
