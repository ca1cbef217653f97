// The cost of the dataset layer over the bare client interface: the same row
// inserted (a) by a raw prepared insert and (b) through DataSet with a key
// from the generator, post, and the read-back of the posted row.

#include "data/database.h"
#include "data/dataset.h"
#include "data/engine.h"
#include "data/fbapi.h"
#include "data/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace qv::data;

namespace {

struct Env {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<Transaction> tr;
};

Env* g_env = nullptr;

void createSchema(Database& db)
{
    db.executeImmediate(QStringLiteral("create generator GEN_SATIR_ID"));
    db.executeImmediate(QStringLiteral(
        "create table SATIR (ID integer not null primary key, STOK_ID integer, ACIKLAMA varchar(100), "
        "MIKTAR numeric(18,3), FIYAT numeric(18,4), TARIH date)"));
}

void BM_RawPreparedInsert(benchmark::State& state)
{
    using namespace Firebird;
    Firebird::IAttachment* att = g_env->db->attachment();
    fb::Status st;
    ITransaction* tra = g_env->tr->handle();
    IStatement* stmt = att->prepare(&st, tra, 0,
                                    "insert into SATIR (ID, STOK_ID, ACIKLAMA, MIKTAR, FIYAT, TARIH) "
                                    "values (gen_id(GEN_SATIR_ID, 1), ?, ?, ?, ?, ?)",
                                    3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = stmt->getInputMetadata(&st);
    std::vector<unsigned char> buf(meta->getMessageLength(&st), 0);
    for (unsigned i = 0; i < meta->getCount(&st); ++i)
        *reinterpret_cast<short*>(&buf[meta->getNullOffset(&st, i)]) = 0;
    const char text[] = "Çay 500 gr";
    qint32 stokId = 7;
    std::memcpy(&buf[meta->getOffset(&st, 0)], &stokId, sizeof stokId);
    const quint16 len = sizeof text - 1;
    std::memcpy(&buf[meta->getOffset(&st, 1)], &len, 2);
    std::memcpy(&buf[meta->getOffset(&st, 1) + 2], text, len);
    const qint64 qty = 2000, price = 125000;
    std::memcpy(&buf[meta->getOffset(&st, 2)], &qty, sizeof qty);
    std::memcpy(&buf[meta->getOffset(&st, 3)], &price, sizeof price);
    const ISC_DATE date = 61000;
    std::memcpy(&buf[meta->getOffset(&st, 4)], &date, sizeof date);
    for (auto _ : state)
        stmt->execute(&st, tra, meta, buf.data(), nullptr, nullptr);
    meta->release();
    stmt->free(&st);
    g_env->tr->commitRetaining();
}

void BM_DataSetInsertPostRefresh(benchmark::State& state)
{
    DataSet ds(g_env->db.get(), g_env->tr.get());
    ds.setSelectSql(QStringLiteral("select * from SATIR where ID = 0"));
    ds.setInsertSql(QStringLiteral("insert into SATIR (ID, STOK_ID, ACIKLAMA, MIKTAR, FIYAT, TARIH) "
                                   "values (:ID, :STOK_ID, :ACIKLAMA, :MIKTAR, :FIYAT, :TARIH)"));
    ds.setRefreshSql(QStringLiteral("select * from SATIR where ID = :ID"));
    ds.setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_SATIR_ID"));
    ds.open();
    const QVariant stokId = 7;
    const QVariant text = QStringLiteral("Çay 500 gr");
    const QVariant qty = QVariant::fromValue(Numeric(2000, 3));
    const QVariant price = QVariant::fromValue(Numeric(125000, 4));
    const QVariant date = QDate(2026, 12, 13);
    const int iStok = ds.fieldIndex(QStringLiteral("STOK_ID"));
    const int iText = ds.fieldIndex(QStringLiteral("ACIKLAMA"));
    const int iQty = ds.fieldIndex(QStringLiteral("MIKTAR"));
    const int iPrice = ds.fieldIndex(QStringLiteral("FIYAT"));
    const int iDate = ds.fieldIndex(QStringLiteral("TARIH"));
    for (auto _ : state) {
        ds.append();
        ds.field(iStok).setValue(stokId);
        ds.field(iText).setValue(text);
        ds.field(iQty).setValue(qty);
        ds.field(iPrice).setValue(price);
        ds.field(iDate).setValue(date);
        ds.post();
        // Rows stay cached in the dataset as they do in a window; keep the
        // cache from growing without bound across millions of iterations.
        if (ds.fetchedCount() > 10000) {
            state.PauseTiming();
            ds.close();
            ds.open();
            state.ResumeTiming();
        }
    }
    g_env->tr->commitRetaining();
}

BENCHMARK(BM_RawPreparedInsert)->MinTime(1.0);
BENCHMARK(BM_DataSetInsertPostRefresh)->MinTime(1.0);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            perIteration[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> perIteration;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Env env;
    g_env = &env;
    prepareEmbeddedEngine(env.dir.filePath(QStringLiteral("firebird")));
    const QString path = env.dir.filePath(QStringLiteral("BENCH.FDB"));
    Database::create(path, QStringLiteral("SYSDBA"), {});
    env.db = std::make_unique<Database>();
    env.db->setDatabaseName(path);
    env.db->open();
    createSchema(*env.db);
    env.tr = std::make_unique<Transaction>(env.db.get());

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double a = reporter.perIteration["BM_RawPreparedInsert/min_time:1.000"];
    const double b = reporter.perIteration["BM_DataSetInsertPostRefresh/min_time:1.000"];
    if (a > 0 && b > 0)
        std::printf("DataSet insert+post+refresh / raw prepared insert = %.2f (aim: at most 3)%s\n", b / a,
                    b / a > 3 ? "  over aim" : "");
    env.tr.reset();
    env.db.reset();
    benchmark::Shutdown();
    return 0;
}
