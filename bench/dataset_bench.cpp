// The cost of the dataset layer over the bare client interface: the same row
// inserted (a) by a raw prepared insert and (b) through DataSet with a key
// from the generator, post, and the read-back of the posted row, as a
// window's save does it.
//
// The two sides take turns in rounds of rows into one table, the side that
// goes first alternating, each round committed (untimed) before the next:
// both insert into a table of the same size in the same engine cache, and a
// burst of other work on the machine spoils one round's pair, not one side.
// The figure is the median of the rounds' ratios.
//
//   dataset_bench [--rounds=N] [--rows=N] [--only=raw|dataset]
//
// --only runs one side's rounds alone (no ratio), for an instruction count:
//   valgrind --tool=callgrind --toggle-collect='*dataSetRound*' dataset_bench --only=dataset --rounds=1

#include "data/database.h"
#include "data/dataset.h"
#include "data/engine.h"
#include "data/fbapi.h"
#include "data/transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace qv::data;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kAim = 3.0;

void createSchema(Database& db)
{
    db.executeImmediate(QStringLiteral("create generator GEN_SATIR_ID"));
    db.executeImmediate(QStringLiteral(
        "create table SATIR (ID integer not null primary key, STOK_ID integer, ACIKLAMA varchar(100), "
        "MIKTAR numeric(18,3), FIYAT numeric(18,4), TARIH date)"));
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return 0;
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The insert prepared once on the client interface, its message filled by hand.
class RawInsert {
public:
    RawInsert(Database& db, Transaction& tr) : m_tr(tr)
    {
        using namespace Firebird;
        fb::Status st;
        m_stmt = db.attachment()->prepare(&st, tr.handle(), 0,
                                          "insert into SATIR (ID, STOK_ID, ACIKLAMA, MIKTAR, FIYAT, TARIH) "
                                          "values (gen_id(GEN_SATIR_ID, 1), ?, ?, ?, ?, ?)",
                                          3, IStatement::PREPARE_PREFETCH_METADATA);
        m_meta = m_stmt->getInputMetadata(&st);
        m_buf.assign(m_meta->getMessageLength(&st), 0);
        for (unsigned i = 0; i < m_meta->getCount(&st); ++i)
            *reinterpret_cast<short*>(&m_buf[m_meta->getNullOffset(&st, i)]) = 0;
        const char text[] = "Çay 500 gr";
        const qint32 stokId = 7;
        std::memcpy(&m_buf[m_meta->getOffset(&st, 0)], &stokId, sizeof stokId);
        const quint16 len = sizeof text - 1;
        std::memcpy(&m_buf[m_meta->getOffset(&st, 1)], &len, 2);
        std::memcpy(&m_buf[m_meta->getOffset(&st, 1) + 2], text, len);
        const qint64 qty = 2000, price = 125000;
        std::memcpy(&m_buf[m_meta->getOffset(&st, 2)], &qty, sizeof qty);
        std::memcpy(&m_buf[m_meta->getOffset(&st, 3)], &price, sizeof price);
        const ISC_DATE date = 61000;
        std::memcpy(&m_buf[m_meta->getOffset(&st, 4)], &date, sizeof date);
    }
    ~RawInsert()
    {
        fb::Status st;
        m_meta->release();
        m_stmt->free(&st);
    }
    // Not inlined: an instruction count is collected by its name.
    [[gnu::noinline]] void rawRound(int rows)
    {
        fb::Status st;
        for (int i = 0; i < rows; ++i)
            m_stmt->execute(&st, m_tr.handle(), m_meta, m_buf.data(), nullptr, nullptr);
    }

private:
    Transaction& m_tr;
    Firebird::IStatement* m_stmt = nullptr;
    Firebird::IMessageMetadata* m_meta = nullptr;
    std::vector<unsigned char> m_buf;
};

// A window's lines: generator key at the append, post, the row read back.
class DataSetInsert {
public:
    DataSetInsert(Database& db, Transaction& tr) : m_ds(&db, &tr)
    {
        m_ds.setSelectSql(QStringLiteral("select * from SATIR where ID = 0"));
        m_ds.setInsertSql(QStringLiteral("insert into SATIR (ID, STOK_ID, ACIKLAMA, MIKTAR, FIYAT, TARIH) "
                                         "values (:ID, :STOK_ID, :ACIKLAMA, :MIKTAR, :FIYAT, :TARIH)"));
        m_ds.setRefreshSql(QStringLiteral("select * from SATIR where ID = :ID"));
        m_ds.setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_SATIR_ID"));
        m_ds.open();
        m_stok = m_ds.fieldIndex(QStringLiteral("STOK_ID"));
        m_text = m_ds.fieldIndex(QStringLiteral("ACIKLAMA"));
        m_qtyAt = m_ds.fieldIndex(QStringLiteral("MIKTAR"));
        m_priceAt = m_ds.fieldIndex(QStringLiteral("FIYAT"));
        m_dateAt = m_ds.fieldIndex(QStringLiteral("TARIH"));
    }
    [[gnu::noinline]] void dataSetRound(int rows)
    {
        for (int i = 0; i < rows; ++i) {
            m_ds.append();
            m_ds.field(m_stok).setValue(m_stokId);
            m_ds.field(m_text).setValue(m_caption);
            m_ds.field(m_qtyAt).setValue(m_qty);
            m_ds.field(m_priceAt).setValue(m_price);
            m_ds.field(m_dateAt).setValue(m_date);
            m_ds.post();
        }
    }
    // Rows stay cached in the dataset as they do in a window; between
    // rounds (untimed) the cache is kept from growing without bound.
    void trim()
    {
        if (m_ds.fetchedCount() > 10000) {
            m_ds.close();
            m_ds.open();
        }
    }

private:
    DataSet m_ds;
    int m_stok, m_text, m_qtyAt, m_priceAt, m_dateAt;
    const QVariant m_stokId = 7;
    const QVariant m_caption = QStringLiteral("Çay 500 gr");
    const QVariant m_qty = QVariant::fromValue(Numeric(2000, 3));
    const QVariant m_price = QVariant::fromValue(Numeric(125000, 4));
    const QVariant m_date = QDate(2026, 12, 13);
};

template<typename F>
double microsPerRow(int rows, F&& round)
{
    const auto start = Clock::now();
    round();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / rows;
}

int intOption(const std::string& arg, const char* name, int value)
{
    const std::string prefix = std::string("--") + name + "=";
    return arg.rfind(prefix, 0) == 0 ? std::max(1, std::atoi(arg.c_str() + prefix.size())) : value;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int rounds = 21;
    int rows = 2000;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        rounds = intOption(arg, "rounds", rounds);
        rows = intOption(arg, "rows", rows);
        if (arg.rfind("--only=", 0) == 0)
            only = arg.substr(7);
    }
    const bool raw = only != "dataset";
    const bool dataset = only != "raw";

    QTemporaryDir dir;
    prepareEmbeddedEngine(dir.filePath(QStringLiteral("firebird")));
    const QString path = dir.filePath(QStringLiteral("BENCH.FDB"));
    Database::create(path, QStringLiteral("SYSDBA"), {});
    auto db = std::make_unique<Database>();
    db->setDatabaseName(path);
    db->open();
    createSchema(*db);
    auto tr = std::make_unique<Transaction>(db.get());
    {
        RawInsert rawSide(*db, *tr);
        DataSetInsert dsSide(*db, *tr);
        // Statements prepared and the cache warm before anything is timed.
        rawSide.rawRound(100);
        dsSide.dataSetRound(100);
        tr->commitRetaining();

        std::vector<double> rawTimes, dsTimes, ratios;
        for (int r = 0; r < rounds; ++r) {
            double a = 0, b = 0;
            const auto rawTurn = [&] {
                if (raw) {
                    a = microsPerRow(rows, [&] { rawSide.rawRound(rows); });
                    tr->commitRetaining();
                }
            };
            const auto dsTurn = [&] {
                if (dataset) {
                    b = microsPerRow(rows, [&] { dsSide.dataSetRound(rows); });
                    tr->commitRetaining();
                    dsSide.trim();
                }
            };
            if (r % 2 == 0) {
                rawTurn();
                dsTurn();
            } else {
                dsTurn();
                rawTurn();
            }
            if (raw)
                rawTimes.push_back(a);
            if (dataset)
                dsTimes.push_back(b);
            if (raw && dataset)
                ratios.push_back(b / a);
        }
        std::printf("%d rounds of %d rows a side, the first side alternating\n", rounds, rows);
        if (raw)
            std::printf("%-52s %8.2f µs a row (median)\n", "raw prepared insert", median(rawTimes));
        if (dataset)
            std::printf("%-52s %8.2f µs a row (median)\n", "DataSet insert+post+refresh", median(dsTimes));
        if (raw && dataset) {
            const double ratio = median(ratios);
            std::printf("DataSet insert+post+refresh / raw prepared insert = %.2f (median of the rounds' ratios; "
                        "aim: at most %.0f)%s\n",
                        ratio, kAim, ratio > kAim ? "  over aim" : "");
        }
    }
    tr.reset();
    db.reset();
    return 0;
}
