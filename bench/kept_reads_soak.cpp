// Kept figures read while they are written and folded: writers post one more
// unit to one account, product, bank and cash box (each post a transaction of
// its own, so a kept row of its own), the program's fold runs every --fold-ms
// (50 by default), and readers read the figures through the program's own
// statements and datasets: the till's account box, the account balance view
// of the vouchers and documents, the product picker's on-hand, the product
// list's on-hand lookup, the account list's balance column, the cash list's
// kept totals, the general status report (cash and bank) and the production
// on-hand. Each reading is bracketed by the posts committed before it and the
// posts begun after it: a reading outside the bracket counted a kept row twice
// or not at all. --read-committed reads as the program did before, for a
// control. Runs until --readings (30,000 by default) are read.
//
//   build/bench/kept_reads_soak [--readings=N] [--fold-ms=N] [--readers=N] [--read-committed]

#include "accounts/accountsui.h"
#include "accounts/kasa_rapor.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/bakiyebakimi.h"
#include "shell/bakiyeokuma.h"
#include "stock/stok_liste.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QDate>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using qv::data::DataSet;
using qv::data::Numeric;
using Clock = std::chrono::steady_clock;

namespace {

// Runs writers, a balance fold and several readers at once on a test database, and counts the
// readings that no single moment can explain. The ids created in main travel in Keys to post() and
// to each ReadLoop. The writers count each post in g_begun and g_committed, and ReadLoop::turn()
// reads those counters around every query and books the result in g_kinds. Counters are atomic,
// and the shared strings are written under g_examplesLock. The keys must be committed before the
// first thread starts, and the report waits until the threads are joined.
int g_readings = 30000;
int g_foldMs = 50;
int g_readers = 4;
bool g_readCommitted = false;

struct Keys {
    qint64 account = 0;
    qint64 product = 0;
    qint64 bank = 0;
    qint64 box = 0;
};

enum Ledger { Account, Product, Bank, Box, kLedgers };

// Posts begun and posts committed so far: each adds one unit to every key,
// which starts at none, so a reading of one moment lies between the posts
// committed before it began and the posts begun after it ended.
std::atomic<long> g_begun{0};
// Raised after the commit returns, while g_begun is raised before the first insert, so g_committed
// never exceeds g_begun. With two writers the gap is at most 2, for example 100 committed and 102
// begun.
std::atomic<long> g_committed{0};

// Puts one row in each of the four ledgers within a single transaction, so other attachments see
// all four units or none, and one pair of counters can serve every key.
void post(qv::data::Database& db, const Keys& k)
{
    qv::data::Transaction tr(&db);
    qv::data::Statement st(&db, &tr);
    // Each row must move its figure by exactly +1, since the brackets count posts and not amounts.
    // A changed amount here would make correct readings look wrong.
    const std::pair<const char*, qint64> posts[] = {
        {"insert into CARI_HAREKET (CARI_ID, BORC_ALACAK, TUTAR, TARIH) values (?, 1, 1, current_date)", k.account},
        {"insert into STOK_HAREKET (STOK_ID, GIRIS_CIKIS, MIKTAR, TARIH) values (?, 1, 1, current_date)", k.product},
        {"insert into BANKA_HAREKET (BANKA_ID, BORC, ALACAK, TARIH) values (?, 1, 0, current_date)", k.bank},
        {"insert into KASA_HAREKET (KASA_ID, TIPI, GIRIS_CIKIS, TARIH, TUTAR, GELIR_TUTAR, ISLEM_YERI) "
         "values (?, 74, 1, current_date, 1, 1, 2)",
         k.box},
    };
    for (const auto& [sql, id] : posts) {
        st.setSql(QString::fromLatin1(sql));
        st.setParams({id});
        st.execute();
    }
    tr.commit();
}

// The counts are atomic because all reader threads add to the same entries.
struct Reader {
    const char* name;
    Ledger ledger;
    std::atomic<long> readings{0};
    std::atomic<long> wrong{0};
};

// Indexed by Kind, so the order here must match that enum; an entry out of place would book
// readings under another reader's name.
Reader g_kinds[] = {
    {"till's account box", Account},   {"account balance view", Account}, {"account list column", Account},
    {"product picker on-hand", Product}, {"product list lookup", Product}, {"production on-hand", Product},
    {"general status: bank", Bank},      {"general status: cash", Box},    {"cash list kept totals", Box},
};
enum Kind { TillBox, View, AccountList, Picker, Lookup, Production, StatusBank, StatusCash, CashList, kKinds };

// Guards g_examples and g_failure while readers run. Main reads both without it, after the joins.
std::mutex g_examplesLock;
QStringList g_examples;
QString g_failure;

// One reader thread: every kind in turn, each bracketed by the ledgers.
class ReadLoop {
public:
    // Prepares one dataset per kind with its parameters bound once; turn() then only reopens them.
    // The slot for StatusCash stays null because its figure arrives with StatusBank's query.
    ReadLoop(qv::data::Database& db, const Keys& k) : m_db(db), m_k(k), m_edit(&db)
    {
        // The program's datasets as its windows set them up.
        auto dataset = [this](const QString& sql) {
            // The control reads through m_list with snapshots off; the normal run goes through
            // m_edit with snapshots on. The SQL is the same in both, so a difference in the
            // results comes from how the reading is isolated.
            auto ds = std::make_unique<DataSet>(&m_db, g_readCommitted ? &m_list : &m_edit);
            ds->setReadsInSnapshot(!g_readCommitted);
            ds->setSelectSql(sql);
            return ds;
        };
        const QString byId = QStringLiteral(" where stok.ID = :ID");
        m_sets[TillBox] = dataset(qv::shell::fisBakiyeSorgusu());
        m_sets[View] = dataset(qv::shell::cariBakiyeSorgusu());
        for (Kind kind : {TillBox, View}) {
            DataSet* ds = m_sets[kind].get();
            // The callback keeps a raw pointer to the dataset, which stays valid because m_sets
            // owns it for the life of the loop.
            if (!g_readCommitted)
                qv::shell::kendiPayiyla(ds, [ds] { return ds->param(QStringLiteral("p1")); });
            // Bound in both modes, since the control installs no kendiPayiyla and these parameters
            // would otherwise get no value here.
            for (const char* p : {qv::shell::kKendiBorc, qv::shell::kKendiAlacak, qv::shell::kKendiSayi})
                ds->setParam(QString::fromLatin1(p), 0);
            ds->setParam(QStringLiteral("p1"), k.account);
        }
        m_sets[AccountList] = dataset(QStringLiteral("select ") + qv::accounts::cariListeKolonlar() + u' '
                                      + qv::accounts::cariListeKaynak() + QStringLiteral(" where cari.ID = :ID"));
        m_sets[AccountList]->setParam(QStringLiteral("ID"), k.account);
        m_sets[Picker] = dataset(QStringLiteral("select stok.ID, ") + qv::stock::urunMevcudu() + QStringLiteral(" from stok")
                                 + byId);
        // Created before its real select text is known, because urunMevcuduSonradan takes the
        // dataset itself to build that text.
        m_sets[Lookup] = dataset(QString());
        m_sets[Lookup]->setSelectSql(QStringLiteral("select stok.ID, ")
                                     + qv::stock::urunMevcuduSonradan(m_sets[Lookup].get()) + QStringLiteral(" from stok")
                                     + byId);
        for (Kind kind : {Picker, Lookup})
            m_sets[kind]->setParam(QStringLiteral("ID"), k.product);
        m_sets[Production] = dataset(QStringLiteral("select MEVCUT from SP_URETIM_MEVCUT(:STOK, null)"));
        m_sets[Production]->setParam(QStringLiteral("STOK"), k.product);
        m_sets[StatusBank] = dataset(QStringLiteral("select SIRA, TUTAR from SP_GENEL_DURUM(:D) where SIRA in (1, 2)"));
        // A year ahead lies later than the current_date of the posts, even when the run passes
        // midnight.
        m_sets[StatusBank]->setParam(QStringLiteral("D"), QDate::currentDate().addYears(1));
        // The left join keeps the cash box's row when it has no totals yet, and coalesce turns the
        // missing sides into 0, which is the right figure before the first post.
        m_sets[CashList] = dataset(QStringLiteral("select coalesce(b.TBORC, 0) - coalesce(b.TALACAK, 0) as BAKIYE from kasa "
                                                  "left outer join %1 b on (b.KASA_ID = kasa.ID) where kasa.ID = :ID")
                                       .arg(kasaToplamKaynagi(QString())));
        m_sets[CashList]->setParam(QStringLiteral("ID"), k.box);
    }

    // One pass opens eight datasets for nine kinds of reading, as the status query gives both bank
    // and cash.
    void turn()
    {
        for (int kind = 0; kind < kKinds; ++kind) {
            if (kind == StatusCash)
                continue; // read with the bank's row
            // Must be taken before the dataset opens. Taken later, it could include a post
            // committed after the reading's moment, and a correct figure would fall below it.
            const Numeric lo = Numeric::fromInteger(g_committed);
            std::vector<std::pair<Kind, Numeric>> got;
            DataSet* ds = m_sets[kind].get();
            ds->close();
            try {
                ds->open();
            } catch (const std::exception& e) {
                // Adds the reader's name, so the message kept in g_failure tells which query
                // failed. The exception leaves turn() and ends this thread's loop.
                throw std::runtime_error(std::string(g_kinds[kind].name) + ": " + e.what());
            }
            if (kind == StatusBank) {
                // SIRA 1 is booked as cash and the other row, 2, as bank. Field 1 is TUTAR, the
                // second column of the select.
                for (ds->first(); !ds->eof(); ds->next())
                    got.push_back({ds->value(QStringLiteral("SIRA")).toInt() == 1 ? StatusCash : StatusBank,
                                   ds->field(1).asNumeric()});
            } else {
                got.push_back({Kind(kind), ds->field(figureColumn(Kind(kind))).asNumeric()});
            }
            ds->close();
            // Ends the control's transaction after each reading, so the next one does not continue
            // in it.
            if (g_readCommitted)
                m_list.commit();
            // Taken after the figures are fetched, so it covers every post that could have
            // committed during the reading.
            const Numeric hi = Numeric::fromInteger(g_begun);
            for (const auto& [k, v] : got) {
                Reader& r = g_kinds[k];
                ++r.readings;
                // Both ends are allowed. With 100 committed before and 103 begun after, 100 to 103
                // pass; 99 has lost a unit and 104 has counted one too many.
                if (v < lo || hi < v) {
                    ++r.wrong;
                    const std::lock_guard lock(g_examplesLock);
                    // Ten examples are enough to show the pattern; later wrong readings still
                    // count in r.wrong.
                    if (g_examples.size() < 10)
                        g_examples << QStringLiteral("%1 read %2, between %3 and %4 posts")
                                          .arg(QString::fromLatin1(r.name), v.toString(), lo.toString(), hi.toString());
                }
            }
        }
    }

private:
    // Finds the figure by name because its position differs: it comes first in the cash list's
    // query but after stok.ID in the picker's. A query using neither name must have its figure in
    // column 0.
    int figureColumn(Kind kind) const
    {
        const DataSet* ds = m_sets[kind].get();
        for (const char* c : {"BAKIYE", "MEVCUT"}) {
            const int i = ds->fieldIndex(QString::fromLatin1(c));
            if (i >= 0)
                return i;
        }
        return 0;
    }

    qv::data::Database& m_db;
    Keys m_k;
    qv::data::Transaction m_edit;
    qv::data::Transaction m_list{&m_db};
    // Declared after both transactions, so the datasets are destroyed before the transactions they
    // read through.
    std::unique_ptr<DataSet> m_sets[kKinds];
};

// Adds the counters one by one while other threads raise them, so during the run it is
// approximate, which is enough for a stopping point. After the joins it is exact.
long totalReadings()
{
    long n = 0;
    for (const Reader& r : g_kinds)
        n += r.readings;
    return n;
}

} // namespace

// Returns 2 for an unknown option and 1 when the setup or a reader throws. Wrong readings are
// reported in the table and leave the exit code at 0.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--readings=")))
            g_readings = a.mid(11).toInt();
        else if (a.startsWith(QLatin1String("--fold-ms=")))
            g_foldMs = a.mid(10).toInt();
        else if (a.startsWith(QLatin1String("--readers=")))
            g_readers = a.mid(10).toInt();
        else if (a == QLatin1String("--read-committed"))
            g_readCommitted = true;
        else {
            std::fprintf(stderr, "usage: kept_reads_soak [--readings=N] [--fold-ms=N] [--readers=N] [--read-committed]\n");
            return 2;
        }
    }
    try {
        qv::test::initTestEngine();
        qv::test::TestDatabase company(qv::test::dataTemplate());
        qv::data::Database& db = company.db();
        Keys k;
        {
            qv::data::Transaction tr(&db);
            // Each insert hands back its new id through "returning ID". The text is read as UTF-8
            // because the names hold Turkish letters.
            auto insert = [&](const char* sql) {
                return qv::data::selectValue(&db, &tr, QString::fromUtf8(sql)).toLongLong();
            };
            k.account = insert("insert into CARI (ID, KODU, UNVANI) values (gen_id(GEN_CARI_ID, 1), 'C1', 'MÜŞTERİ') "
                               "returning ID");
            k.product = insert("insert into STOK (ID, STOK_KODU, STOK_ADI) values (gen_id(GEN_STOK_ID, 1), 'S1', 'ÜRÜN') "
                               "returning ID");
            k.bank = insert("insert into BANKA (ID, BANKA_KODU, BANKA_ADI) values (gen_id(GEN_BANKA_ID, 1), 'B1', 'BANKA') "
                            "returning ID");
            k.box = insert("insert into KASA (ID, KASA) values (gen_id(GEN_KASA_ID, 1), 'NAKİT') returning ID");
            // Committed before any thread attaches, so the other attachments can see the four
            // keys.
            tr.commit();
        }

        std::atomic<bool> stop{false};
        std::atomic<long> posts{0}, folds{0}, foldedKeys{0};
        std::vector<std::thread> threads;
        for (int w = 0; w < 2; ++w)
            threads.emplace_back([&] {
                // Each thread works on its own attachment, so posts, folds and readings meet in
                // the database as separate connections.
                const auto own = db.attachAgain(0);
                while (!stop) {
                    // The order of these three steps carries the whole check: begun, post,
                    // committed. Counting the start after the post would let a reader see a unit
                    // above its upper bound.
                    ++g_begun;
                    post(*own, k);
                    ++g_committed;
                    ++posts;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
        threads.emplace_back([&] {
            const auto own = db.attachAgain(0);
            while (!stop) {
                // A call that returns no value is not counted as a fold.
                if (const auto n = qv::shell::bakiyeleriTopla(*own)) {
                    ++folds;
                    foldedKeys += *n;
                }
                // The pause follows the fold, so the real interval is --fold-ms plus the time the
                // fold takes.
                std::this_thread::sleep_for(std::chrono::milliseconds(g_foldMs));
            }
        });
        const auto start = Clock::now();
        for (int r = 0; r < g_readers; ++r)
            threads.emplace_back([&] {
                const auto own = db.attachAgain(0);
                // An exception escaping a thread function would terminate the program, so it is
                // kept as text and reported by main.
                try {
                    ReadLoop loop(*own, k);
                    // Checked between turns, so the total can pass --readings by a few: each
                    // reader finishes the turn it has begun.
                    while (!stop && totalReadings() < g_readings)
                        loop.turn();
                } catch (const std::exception& e) {
                    const std::lock_guard lock(g_examplesLock);
                    g_failure = QString::fromUtf8(e.what());
                }
                // Reached on success and on failure alike. The first reader to finish stops the
                // writers, the fold and the other readers.
                stop = true;
            });
        for (std::thread& t : threads)
            t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

        std::printf("kept figures read while the fold commits: %s, %d readers, %ld readings in %.0f s; "
                    "%ld posts (each +1 on four keys), %ld folds every %d ms (%ld keys folded)\n",
                    g_readCommitted ? "read committed (the control)" : "each reading in a snapshot", g_readers,
                    totalReadings(), seconds, posts.load(), folds.load(), g_foldMs, foldedKeys.load());
        std::printf("%-28s %10s %8s %6s\n", "reader", "readings", "wrong", "aim");
        long wrong = 0;
        for (const Reader& r : g_kinds) {
            wrong += r.wrong;
            std::printf("%-28s %10ld %8ld %6d%s\n", r.name, r.readings.load(), r.wrong.load(), 0,
                        r.wrong > 0 ? "  over aim" : "");
        }
        std::printf("%-28s %10ld %8ld %6d%s\n", "all", totalReadings(), wrong, 0, wrong > 0 ? "  over aim" : "");
        for (const QString& e : g_examples)
            std::printf("  %s\n", qPrintable(e));
        // Checked after the table is printed, so the readings made before the failure are still
        // shown.
        if (!g_failure.isEmpty()) {
            std::fprintf(stderr, "a reader stopped: %s\n", qPrintable(g_failure));
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kept_reads_soak stopped: %s\n", e.what());
        return 1;
    }
}
