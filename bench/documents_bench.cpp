// Invoice lines posted the way the invoice window posts them, against the
// same rows inserted raw into a table without triggers; then one product's
// stock on hand and one account's balance over a million movements.

#include "data/database.h"
#include "data/dataset.h"
#include "data/engine.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "db/templatebuilder.h"
#include "shell/datamodule.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace qv::data;
using Clock = std::chrono::steady_clock;

namespace {

// 20 invoices of 100 lines give 2,000 timed samples for each way of inserting.
constexpr int kInvoices = 20;
constexpr int kLines = 100;
// More products than lines in an invoice, so no product repeats within one invoice and the lines
// use products 1 to 100.
constexpr int kProducts = 1000;
constexpr int kMovementsPerProduct = 1000; // 1,000,000 in all

// Points at the data module on main()'s stack. It must be set before seed() or any other helper
// runs, since they all reach the database through it without a check.
TFrm_DataModule* g_dm = nullptr;

// Sorts its own copy. With an even count it takes the upper of the two middle values, so {1, 2, 3,
// 4} gives 3 and 2,000 samples give the 1,001st; an empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Runs one statement without committing, so callers decide how much goes into a commit.
void exec(const QString& sql, Transaction* tr, const QVariantList& params = {})
{
    Statement st(g_dm->IBDatabase, tr);
    // The flag is false for texts that begin with `execute block`, in lower case exactly. Their
    // bodies use :i and :s for the block's own variables, not for parameters to be filled from
    // `params`.
    st.setSql(sql, !sql.startsWith(QStringLiteral("execute block")));
    st.setParams(params);
    st.execute();
}

// Creates what the invoice lines refer to: warehouse 1, account 1 and products 1 to kProducts. It
// must run before both insert measurements.
void seed()
{
    Transaction* tr = g_dm->Tr_Edit;
    exec(QStringLiteral("insert into DEPO (ID, DEPO_ADI) values (1, 'Merkez')"), tr);
    exec(QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (1, 'C1', 'Müşteri')"), tr);
    exec(QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                        "insert into STOK (ID, STOK_KODU, STOK_ADI, KDV, SATIS_FIYAT, SATIS_KDV_DURUM) "
                        "values (:i, 'S' || :i, 'Ürün ' || :i, 20, 10, 1); i = i + 1; end end")
             .arg(kProducts),
         tr);
    // Has the columns that the line loop fills, plus a primary key, but no generator or trigger,
    // so insertRaw() has to number the rows itself.
    exec(QStringLiteral("create table BENCH_SATIR (ID integer not null primary key, FATURA_ID integer, "
                        "STOK_ID integer, DEPO_ID integer, MIKTAR numeric(18,4), FIYAT numeric(18,4), "
                        "KDV_DURUM smallint, KDV_ORANI numeric(9,4))"),
         tr);
    // Firebird completes a table's creation at commit, so BENCH_SATIR can be used by insertRaw()
    // only after this.
    tr->commitRetaining();
}

// Returns one time in milliseconds for each line. Header posts and commits fall between the
// samples and are not counted.
std::vector<double> postInvoicesThroughDataSets()
{
    std::vector<double> perLine;
    DataSet* header = g_dm->Tbl_Fatura;
    DataSet* lines = g_dm->Tbl_Fatura_Satir;
    // Meant to match no invoice, so the header dataset opens empty and holds just what is appended
    // here.
    header->setSelectSql(QStringLiteral("select * from fatura where id = -1"));
    header->open();
    lines->open();
    for (int inv = 0; inv < kInvoices; ++inv) {
        header->append();
        header->fieldByName(QStringLiteral("TIPI")).setValue(74);
        header->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(2);
        header->fieldByName(QStringLiteral("CARI_ID")).setValue(1);
        header->fieldByName(QStringLiteral("TARIH")).setValue(QDate::currentDate());
        // Posted before the lines because each of them takes the header's ID as its FATURA_ID.
        header->post();
        for (int l = 0; l < kLines; ++l) {
            // The clock covers the append, the field assignments and the post, which together are
            // the cost of entering one line.
            const auto start = Clock::now();
            lines->append();
            lines->fieldByName(QStringLiteral("FATURA_ID")).setValue(header->value(QStringLiteral("ID")));
            lines->fieldByName(QStringLiteral("STOK_ID")).setValue(1 + (l % kProducts));
            lines->fieldByName(QStringLiteral("DEPO_ID")).setValue(1);
            lines->fieldByName(QStringLiteral("MIKTAR")).setValue(1 + l % 5);
            lines->fieldByName(QStringLiteral("FIYAT")).setValue(QStringLiteral("12.5"));
            lines->fieldByName(QStringLiteral("KDV_DURUM")).setValue(1);
            lines->fieldByName(QStringLiteral("KDV_ORANI")).setValue(20);
            lines->post(); // re-reads the header with the database's totals
            perLine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        // One commit per invoice, outside the samples; insertRaw() commits at the same interval,
        // which keeps the two sides comparable.
        g_dm->Tr_Edit->commitRetaining();
    }
    return perLine;
}

// The baseline: the same line values through a statement whose SQL is set once before the loop, so
// each sample holds the parameters and the execution.
std::vector<double> insertRaw()
{
    std::vector<double> perLine;
    Statement st(g_dm->IBDatabase, g_dm->Tr_Edit);
    st.setSql(QStringLiteral("insert into BENCH_SATIR (ID, FATURA_ID, STOK_ID, DEPO_ID, MIKTAR, FIYAT, KDV_DURUM, "
                             "KDV_ORANI) values (?, ?, ?, ?, ?, ?, ?, ?)"));
    int id = 0;
    for (int inv = 0; inv < kInvoices; ++inv) {
        for (int l = 0; l < kLines; ++l) {
            const auto start = Clock::now();
            // `id` runs from 1 to 2,000 across all invoices, as the primary key demands. FATURA_ID
            // is just the loop counter, since this table has no link to FATURA.
            st.setParams({++id, inv, 1 + (l % kProducts), 1, 1 + l % 5, QStringLiteral("12.5"), 1, 20});
            st.execute();
            perLine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        g_dm->Tr_Edit->commitRetaining();
    }
    return perLine;
}

void generateMovements()
{
    // Straight into the ledgers: a million document lines would take hours
    // and measure the documents, not the reads.
    Transaction* tr = g_dm->Tr_Edit;
    // Ten blocks of 100 products, each committed on its own. The upper bound is exclusive: p = 1
    // fills products 1 to 100, and p = 901 fills 901 to 1000. The step and the p + 100 below must
    // stay equal, or products are skipped or filled twice.
    for (int p = 1; p <= kProducts; p += 100) {
        exec(QStringLiteral(
                 "execute block as declare s integer; declare k integer; begin s = %1; "
                 "while (s < %2) do begin k = 0; while (k < %3) do begin "
                 "insert into STOK_HAREKET (STOK_ID, DEPO_ID, TARIH, TIPI, GIRIS_CIKIS, MIKTAR, GIRIS, CIKIS) "
                 "values (:s, 1, current_date, 74, iif(mod(:k, 3) = 0, 1, 2), 2, iif(mod(:k, 3) = 0, 2, 0), "
                 "iif(mod(:k, 3) = 0, 0, 2)); "
                 "insert into CARI_HAREKET (CARI_ID, TARIH, TIPI, BORC_ALACAK, TUTAR, BORC, ALACAK) "
                 "values (1, current_date, 74, iif(mod(:k, 2) = 0, 1, 2), 10, iif(mod(:k, 2) = 0, 10, 0), "
                 "iif(mod(:k, 2) = 0, 0, 10)); k = k + 1; end s = s + 1; end end")
                 .arg(p)
                 .arg(p + 100)
                 .arg(kMovementsPerProduct),
             tr);
        tr->commitRetaining();
    }
    // The account movements above all belong to one account; give the
    // others a share so the one measured is typical.
    exec(QStringLiteral("execute block as declare i integer = 2; begin while (i <= 1000) do begin "
                        "insert into CARI (ID, KODU, UNVANI) values (:i, 'C' || :i, 'Cari ' || :i); i = i + 1; end end"),
         tr);
    // Spreads the movements by ID over accounts 1 to 1000: ID 499 goes to account 500 and ID 1000
    // to account 1. The block above starts at 2 because seed() has already created account 1.
    exec(QStringLiteral("update CARI_HAREKET set CARI_ID = 1 + mod(ID, 1000)"), tr);
    tr->commitRetaining();
}

// Product 500 gets no invoice line, so it has its generated movements alone: 334 of the 1,000 are
// receipts of 2 and 666 are issues of 2, which makes -664. DoNotOptimize keeps the compiler from
// dropping the unused result.
void BM_StockOnHandOfOneProduct(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(selectValue(g_dm->IBDatabase, g_dm->Tr_List,
                                             QStringLiteral("select sum(giris) - sum(cikis) from STOK_HAREKET "
                                                            "where stok_id = ?"),
                                             {500}));
}

// Reads account 500, which owns movements only after generateMovements() has spread them. The
// whole selectValue() call is timed, not just the engine's work.
void BM_BalanceOfOneAccount(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(selectValue(g_dm->IBDatabase, g_dm->Tr_List,
                                             QStringLiteral("select bakiye from sp_cari_bakiye where cari_kart_id = ?"),
                                             {500}));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the data module, so it is destroyed after it, and the directory is removed
    // once nothing uses the database file.
    QTemporaryDir dir;
    prepareEmbeddedEngine(dir.filePath(QStringLiteral("firebird")));
    const QString path = dir.filePath(QStringLiteral("BENCH.FDB"));
    qv::db::buildTemplate(qv::db::Template::Data, path, {});

    TFrm_DataModule dm;
    // Needed before seed(), which already works through g_dm.
    g_dm = &dm;
    dm.IBDatabase->setDatabaseName(path);
    dm.IBDatabase->open();
    seed();

    // Both insert measurements run before the million movements exist, so they work on nearly
    // empty ledgers.
    const double a = median(postInvoicesThroughDataSets());
    const double b = median(insertRaw());
    std::printf("invoice line through the datasets, header re-read: median %.3f ms per line\n", a);
    std::printf("same row inserted raw, no triggers:               median %.3f ms per line\n", b);
    std::printf("ratio a/b = %.1f (aim for a: under 2 ms)\n", b > 0 ? a / b : 0.0);
    // Generating the movements takes a while; flushing shows the first figures now, even when the
    // output goes to a pipe or a file.
    std::fflush(stdout);

    generateMovements();
    benchmark::RegisterBenchmark("StockOnHandOfOneProduct/1M movements", BM_StockOnHandOfOneProduct)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BalanceOfOneAccount/1M movements", BM_BalanceOfOneAccount)
        ->Unit(benchmark::kMillisecond);
    // Takes the benchmark library's own options, such as --benchmark_filter, out of argc and argv.
    // The insert figures above are printed whatever the filter says.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("aim: each under 10 ms\n");
    // Closed only after RunSpecifiedBenchmarks() has returned, because both registered functions
    // query this connection.
    dm.IBDatabase->close();
    benchmark::Shutdown();
    return 0;
}
