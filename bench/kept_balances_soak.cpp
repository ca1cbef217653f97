// The kept balances under a shop's day on one server: four copies of the
// program sell at the till (paid in cash) and invoice the same ten products
// to the same three accounts, now and then post an order or a bank voucher,
// and now and then hold a document open (posted, not saved) for a few seconds
// before saving or cancelling it. Every copy folds its kept rows every
// --fold-ms. The server is killed (nothing flushed) at a third and at two
// thirds of the run and started again, and a copy that lost its connection is
// started again, as its user would. After each restart and at the end every
// kept table is compared with its ledger in plain SQL, and gfix validates the
// company before and after a sweep. It measures and never judges a build: CI
// does not run it.
//
//   build/bench/kept_balances_soak [--minutes=N | --seconds=N] [--copies=N]
//                                  [--fold-ms=N] [--seed=N]

#include "data/database.h"
#include "data/dberror.h"
#include "data/engine.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/bakiyebakimi.h"
#include "tests/server/fbserver.h"
#include "tests/server/keptbalances.h"
#include "tests/server/programcopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <shared_mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using qv::test::Copy;
using qv::test::FirebirdServer;
using qv::test::Remote;
using Clock = std::chrono::steady_clock;

namespace {

int g_seconds = 600;
int g_copies = 4;
int g_foldMs = 1000;
unsigned g_seed = 1;
// A save slower than this while the server is up waited on something.
constexpr double kLongestSaveMs = 2000;

double since(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

enum Kind { Sale, Invoice, Order, Voucher, kKinds };
const char* const kKindNames[kKinds] = {"till sales", "invoices", "orders", "bank vouchers"};

// The keys every copy writes on.
struct Shop {
    int box = 0;
    std::vector<int> banks;
    std::vector<int> accounts;
    std::vector<int> products;
};

Shop openShop(const QString& company)
{
    Remote db(company);
    Shop s;
    s.box = db.insert(QStringLiteral("insert into KASA (ID, KASA) values (gen_id(GEN_KASA_ID, 1), 'NAKİT') returning ID"), {});
    for (int i = 1; i <= 2; ++i)
        s.banks.push_back(db.insert(QStringLiteral("insert into BANKA (ID, BANKA_KODU, BANKA_ADI) "
                                                   "values (gen_id(GEN_BANKA_ID, 1), ?, ?) returning ID"),
                                    {QStringLiteral("B%1").arg(i), QStringLiteral("BANKA %1").arg(i)}));
    for (int i = 1; i <= 3; ++i)
        s.accounts.push_back(db.insert(QStringLiteral("insert into CARI (ID, KODU, UNVANI) "
                                                      "values (gen_id(GEN_CARI_ID, 1), ?, ?) returning ID"),
                                       {QStringLiteral("C%1").arg(i), QStringLiteral("MÜŞTERİ %1").arg(i)}));
    // Several VAT rates, so documents have VAT summaries of several rows.
    const int rates[] = {0, 1, 10, 20};
    for (int i = 1; i <= 10; ++i)
        s.products.push_back(db.insert(QStringLiteral("insert into STOK (ID, STOK_KODU, STOK_ADI, KDV) "
                                                      "values (gen_id(GEN_STOK_ID, 1), ?, ?, ?) returning ID"),
                                       {QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')),
                                        QStringLiteral("ÜRÜN %1").arg(i), rates[i % 4]}));
    return s;
}

struct Tally {
    int saved[kKinds] = {};
    int held = 0;
    int heldCancelled = 0;
    int restarts = 0;
    // Answered "connection lost" after a kill: expected.
    int lost = 0;
    // Saves whose answer a kill took: in the database or not.
    int unanswered[kKinds] = {};
    // Anything else a copy showed.
    int failed = 0;
    QStringList failures;
    std::vector<double> saveMs;
};

// Shared by the copies' drivers and the thread that kills the server.
struct Run {
    FirebirdServer* server = nullptr;
    QString company;
    Shop shop;
    std::atomic<int> kills{0};
    std::atomic<bool> up{true};
    std::atomic<bool> stop{false};
    std::atomic<int> parked{0};
    Clock::time_point start = Clock::now();
    std::shared_mutex programFiles;
};

// One user at one copy of the program, for the whole run.
class Driver {
public:
    Driver(Run& run, int index) : m_run(run), m_rng(g_seed * 1000 + unsigned(index)) {}

    void operator()()
    {
        while (!m_run.stop) {
            if (!m_live && !login())
                continue;
            document();
        }
        endSession();
    }

    Tally tally;

private:
    // Started again once the server is up; false when it could not log in.
    bool login()
    {
        ++m_run.parked;
        while (!m_run.up && !m_run.stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        --m_run.parked;
        if (m_run.stop)
            return false;
        m_session = m_run.kills;
        // The same folder again, as the user starts the program again. A
        // copy's program file being written while another thread starts a
        // process is held open by that process's fork, and its own start
        // then fails ("Text file busy"): the writes wait for the starts.
        if (!m_copy) {
            std::unique_lock writing(m_run.programFiles);
            m_copy = std::make_unique<Copy>(m_run.server->remoteFolder(), FirebirdServer::password());
        }
        QStringList lines;
        {
            std::shared_lock starting(m_run.programFiles);
            lines = m_copy->start();
        }
        if (!m_copy->loggedIn()) {
            if (killedSinceLogin())
                ++tally.lost;
            else
                failure(QStringLiteral("login: %1 %2").arg(lines.join(u' '), m_copy->errors()));
            m_copy.reset();
            std::this_thread::sleep_for(std::chrono::seconds(1));
            return false;
        }
        tally.restarts += m_started ? 1 : 0;
        m_started = true;
        m_live = true;
        const QStringList m = m_copy->send(QStringLiteral("bakim %1").arg(g_foldMs));
        if (!m.isEmpty())
            problem(m);
        return m_live;
    }

    void endSession()
    {
        if (m_live && !m_copy->quit()) {
            failure(QStringLiteral("the copy did not end cleanly: ") + m_copy->errors());
            m_copy.reset();
        }
        m_live = false;
    }

    void failure(const QString& what)
    {
        ++tally.failed;
        if (tally.failures.size() < 10)
            tally.failures << QStringLiteral("at %1 s: %2").arg(since(m_run.start) / 1000, 0, 'f', 1).arg(what);
    }

    bool killedSinceLogin() const { return m_run.kills != m_session; }

    // What the copy showed: a connection lost to a kill ends the session as
    // expected; anything else is a failure.
    void problem(const QStringList& messages)
    {
        if (messages == QStringList{qv::data::DbError::connectionLostText()} && killedSinceLogin()) {
            ++tally.lost;
            endSession();
            return;
        }
        failure(messages.join(u' '));
        if (messages.contains(qv::data::DbError::connectionLostText()))
            endSession();
        else
            m_copy->send(QStringLiteral("iptal"));
    }

    int pick(const std::vector<int>& from) { return from[m_rng() % from.size()]; }

    QString lines()
    {
        QStringList out;
        for (unsigned n = 1 + m_rng() % 3; n > 0; --n)
            out << QString::number(pick(m_run.shop.products));
        return out.join(u' ');
    }

    QString post(Kind kind)
    {
        const int account = pick(m_run.shop.accounts);
        switch (kind) {
        case Sale:
            return QStringLiteral("satis %1 %2 %3").arg(account).arg(m_run.shop.box).arg(lines());
        case Invoice:
            return QStringLiteral("fatura %1 %2").arg(account).arg(lines());
        case Order:
            return QStringLiteral("siparis %1 %2").arg(account).arg(lines());
        default:
            return QStringLiteral("banka %1 %2").arg(account).arg(pick(m_run.shop.banks));
        }
    }

    void document()
    {
        const unsigned r = m_rng() % 100;
        const Kind kind = r < 45 ? Sale : r < 80 ? Invoice : r < 90 ? Order : Voucher;
        const bool hold = m_rng() % 100 < 3;
        const bool cancel = hold && m_rng() % 100 < 30;

        auto t = Clock::now();
        QStringList m = m_copy->send(post(kind));
        double ms = since(t);
        if (!m.isEmpty())
            return problem(m);
        if (hold) {
            ++tally.held;
            // The user looks away; a kill meanwhile is found at the save.
            const auto until = Clock::now() + std::chrono::milliseconds(1000 + m_rng() % 3000);
            while (Clock::now() < until && !m_run.stop && !killedSinceLogin())
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        t = Clock::now();
        m = m_copy->send(cancel ? QStringLiteral("iptal") : QStringLiteral("kaydet"));
        ms += since(t);
        if (!m.isEmpty()) {
            if (!cancel && killedSinceLogin())
                ++tally.unanswered[kind];
            return problem(m);
        }
        if (cancel)
            ++tally.heldCancelled;
        else
            ++tally.saved[kind];
        if (!killedSinceLogin())
            tally.saveMs.push_back(ms);
    }

    Run& m_run;
    std::mt19937 m_rng;
    std::unique_ptr<Copy> m_copy;
    bool m_live = false;
    int m_session = 0;
    bool m_started = false;
};

// Read-only, so what the sweep changes shows: "clean", or the summary's
// counts (the details are in the server's log).
struct Validation {
    QString summary;
    bool errors = false;
};

Validation validation(FirebirdServer& server, const QString& company)
{
    try {
        const QString printed =
            server.gfix(company, {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-n")}).trimmed();
        QStringList counts;
        for (const QString& line : printed.split(u'\n'))
            if (line.simplified().startsWith(QStringLiteral("Number of ")))
                counts << line.simplified().mid(10);
        return {printed.isEmpty()       ? QStringLiteral("clean")
                : counts.isEmpty() ? printed
                                   : counts.join(QStringLiteral("; ")),
                !FirebirdServer::validationErrors(printed).isEmpty()};
    } catch (const std::exception& e) {
        return {QString::fromUtf8(e.what()).simplified(), true};
    }
}

// What a restart (or the end) found, before the copies came back.
struct Check {
    QString when;
    Validation beforeSweep;
    QList<qv::test::KeptTableComparison> kept;
    // "TABLE: N" for the tables whose full scan reads fewer rows than their
    // key's index finds.
    QStringList hidden;
    Validation afterSweep;
    double downS = 0;
};

int rows(qv::data::Database& db, const QString& sql)
{
    qv::data::Transaction tr(&db);
    qv::data::Statement st(&db, &tr);
    st.setSql(sql);
    int n = 0;
    for (st.execute(); !st.eof(); st.next())
        ++n;
    st.close();
    tr.commit();
    return n;
}

// A data page whose pointer page still calls it empty (a kill came before
// the pointer page was written) is skipped by a full scan, while its key's
// index still finds its rows: the ledgers then read short.
QStringList rowsAFullScanMisses(qv::data::Database& db)
{
    const std::pair<const char*, const char*> tables[] = {
        {"STOK_HAREKET", "ID"},   {"CARI_HAREKET", "ID"},   {"BANKA_HAREKET", "ID"}, {"FATURA", "ID"},
        {"FATURA_SATIR", "ID"},   {"SIPARIS", "ID"},        {"SIPARIS_SATIR", "ID"}, {"STOK_BAKIYE", "STOK_ID"},
        {"CARI_BAKIYE", "CARI_ID"}, {"BANKA_BAKIYE", "BANKA_ID"}, {"STOK_AYLIK", "STOK_ID"},
        {"STOK_AYLIK_TOPLAM", "STOK_ID"}, {"CARI_AYLIK_TOPLAM", "CARI_ID"}};
    QStringList out;
    for (const auto& [table, key] : tables) {
        const int scanned = rows(db, QStringLiteral("select 1 from %1").arg(QLatin1String(table)));
        const int byKey = rows(db, QStringLiteral("select 1 from %1 where %2 >= 0 order by %2").arg(QLatin1String(table), QLatin1String(key)));
        if (scanned != byKey)
            out << QStringLiteral("%1: %2 of %3").arg(QLatin1String(table)).arg(byKey - scanned).arg(byKey);
    }
    return out;
}

// Validation first: the first attachment's reads may already collect the
// dead versions a kill left.
Check check(Run& run, const QString& when)
{
    Check c{when, validation(*run.server, run.company), {}, {}, {}, 0};
    {
        Remote db(run.company);
        c.kept = qv::test::compareKeptTables(db.db);
        c.hidden = rowsAFullScanMisses(db.db);
    }
    run.server->gfix(run.company, {QStringLiteral("-sweep")});
    c.afterSweep = validation(*run.server, run.company);
    return c;
}

// Kills the server, waits for every copy to have noticed and ended, and
// starts it again; the check in between.
Check killAndRestart(Run& run, int copies, double atS)
{
    const auto t = Clock::now();
    run.up = false;
    ++run.kills;
    run.server->kill();
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    while (run.parked < copies && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    run.server->start();
    Check c = check(run, QStringLiteral("restart %1 (%2 s)").arg(int(run.kills)).arg(atS, 0, 'f', 0));
    c.downS = since(t) / 1000;
    run.up = true;
    return c;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

void row(const QString& figure, const QString& value, const QString& aim, bool over)
{
    std::printf("%-66s %14s  %-14s%s\n", qPrintable(figure), qPrintable(value), qPrintable(aim), over ? " over aim" : "");
}

void countRow(const QString& figure, qint64 value)
{
    row(figure, QString::number(value), QStringLiteral("0"), value != 0);
}

void report(Run& run, const std::vector<std::unique_ptr<Driver>>& drivers, const std::vector<Check>& checks,
            const QList<qv::shell::BakiyeOnarimi>& mends, const QStringList& mendTexts)
{
    std::printf("\n%-5s %10s %9s %7s %14s %6s %10s %9s %14s %7s\n", "copy", "till sales", "invoices", "orders",
                "bank vouchers", "held", "cancelled", "restarts", "lost to kills", "failed");
    Tally total;
    std::vector<double> ms;
    for (std::size_t i = 0; i < drivers.size(); ++i) {
        const Tally& t = drivers[i]->tally;
        std::printf("%-5zu %10d %9d %7d %14d %6d %10d %9d %14d %7d\n", i + 1, t.saved[Sale], t.saved[Invoice],
                    t.saved[Order], t.saved[Voucher], t.held, t.heldCancelled, t.restarts, t.lost, t.failed);
        for (int k = 0; k < kKinds; ++k) {
            total.saved[k] += t.saved[k];
            total.unanswered[k] += t.unanswered[k];
        }
        total.held += t.held;
        total.heldCancelled += t.heldCancelled;
        total.restarts += t.restarts;
        total.lost += t.lost;
        total.failed += t.failed;
        total.failures += t.failures;
        ms.insert(ms.end(), t.saveMs.begin(), t.saveMs.end());
    }
    std::printf("%-5s %10d %9d %7d %14d %6d %10d %9d %14d %7d\n", "all", total.saved[Sale], total.saved[Invoice],
                total.saved[Order], total.saved[Voucher], total.held, total.heldCancelled, total.restarts, total.lost,
                total.failed);
    for (const QString& f : total.failures)
        std::printf("  failed: %s\n", qPrintable(f));

    std::printf("\n%-66s %14s  %s\n", "figure", "value", "aim");
    countRow(QStringLiteral("documents failed (any error but a kill's lost connection)"), total.failed);
    // A save is a document's post and commit, timed together (a hold not).
    row(QStringLiteral("saves while the server was up: median / p95"),
        QStringLiteral("%1 / %2 ms").arg(percentile(ms, 0.5), 0, 'f', 1).arg(percentile(ms, 0.95), 0, 'f', 1),
        QStringLiteral("-"), false);
    const double longest = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    row(QStringLiteral("longest save while the server was up (of %1)").arg(ms.size()),
        QStringLiteral("%1 ms").arg(longest, 0, 'f', 1), QStringLiteral("<= %1 ms").arg(kLongestSaveMs),
        longest > kLongestSaveMs);
    countRow(QStringLiteral("saves over %1 ms while the server was up (lock waits)").arg(kLongestSaveMs),
             std::count_if(ms.begin(), ms.end(), [](double v) { return v > kLongestSaveMs; }));

    // Every save a copy was told of is there; a save whose answer a kill took
    // may be there or not.
    {
        Remote db(run.company);
        const char* const counts[kKinds] = {"select count(*) from FATURA where TIPI = 80",
                                            "select count(*) from FATURA where TIPI = 74",
                                            "select count(*) from SIPARIS where TIPI = 100",
                                            "select count(*) from BANKA_FIS where TIPI = 133"};
        for (int k = 0; k < kKinds; ++k) {
            const int there = db.value(QString::fromLatin1(counts[k])).toInt();
            const int low = total.saved[k];
            const int high = low + total.unanswered[k];
            row(QStringLiteral("%1 in the database").arg(QLatin1String(kKindNames[k])), QString::number(there),
                high > low ? QStringLiteral("%1 to %2").arg(low).arg(high) : QString::number(low),
                there < low || there > high);
        }
    }

    for (const Check& c : checks) {
        for (const auto& t : c.kept)
            row(QStringLiteral("%1: %2 keys unlike the ledger (of %3)").arg(c.when, t.table).arg(t.keys),
                QString::number(t.differences.size()), QStringLiteral("0"), !t.differences.isEmpty());
        row(QStringLiteral("%1: ledger and kept rows a full scan misses").arg(c.when),
            c.hidden.isEmpty() ? QStringLiteral("0") : c.hidden.join(QStringLiteral("; ")), QStringLiteral("0"),
            !c.hidden.isEmpty());
        row(QStringLiteral("%1: validation before a sweep").arg(c.when), c.beforeSweep.summary, QStringLiteral("-"),
            false);
        row(QStringLiteral("%1: validation after a sweep").arg(c.when), c.afterSweep.summary, QStringLiteral("no errors"),
            c.afterSweep.errors);
    }
    countRow(QStringLiteral("mends the copies' checks logged during the run"), mendTexts.size());
    countRow(QStringLiteral("mends the check at the end found"), mends.size());

    for (const Check& c : checks) {
        for (const auto& t : c.kept)
            for (const QString& d : t.differences)
                std::printf("  %s: %s\n", qPrintable(c.when), qPrintable(d));
    }
    for (const QString& m : mendTexts)
        std::printf("  logged mend: %s\n", qPrintable(m));
    for (const auto& m : mends)
        std::printf("  mend at the end: %s %s\n", qPrintable(m.tablo), qPrintable(m.aciklama));
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QStringLiteral("--minutes=")))
            g_seconds = a.mid(10).toInt() * 60;
        else if (a.startsWith(QStringLiteral("--seconds=")))
            g_seconds = a.mid(10).toInt();
        else if (a.startsWith(QStringLiteral("--copies=")))
            g_copies = std::max(1, a.mid(9).toInt());
        else if (a.startsWith(QStringLiteral("--fold-ms=")))
            g_foldMs = std::max(10, a.mid(10).toInt());
        else if (a.startsWith(QStringLiteral("--seed=")))
            g_seed = a.mid(7).toUInt();
        else {
            std::fprintf(stderr, "usage: kept_balances_soak [--minutes=N | --seconds=N] [--copies=N] [--fold-ms=N] "
                                 "[--seed=N]\n");
            return 2;
        }
    }
    if (g_seconds < 30) {
        std::fprintf(stderr, "kept_balances_soak: a run of at least 30 seconds\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    try {
        QTemporaryDir engine(QDir::tempPath() + QStringLiteral("/qv-soak-engine-XXXXXX"));
        qv::data::prepareEmbeddedEngine(engine.filePath(QStringLiteral("firebird")));
        FirebirdServer server;
        {
            // The first start builds the company on the server.
            Copy first(server.remoteFolder(), FirebirdServer::password());
            if (!first.start().last().startsWith(QStringLiteral("GIRIS")) || !first.quit())
                throw std::runtime_error("the first copy did not build the company: " + first.errors().toStdString());
        }
        Run run;
        run.server = &server;
        run.company = qv::test::companyDatabase(server);
        run.shop = openShop(run.company);
        std::printf("kept balances soak: %d copies, %zu products, %zu accounts, %d s, folds every %d ms, "
                    "the server killed at 1/3 and 2/3\n",
                    g_copies, run.shop.products.size(), run.shop.accounts.size(), g_seconds, g_foldMs);
        std::fflush(stdout);

        const auto start = run.start = Clock::now();
        std::vector<std::unique_ptr<Driver>> drivers;
        std::vector<std::thread> threads;
        // Also when a restart fails: the copies end before the server does.
        const auto joinCopies = qScopeGuard([&] {
            run.stop = true;
            run.up = true;
            for (std::thread& t : threads)
                if (t.joinable())
                    t.join();
        });
        for (int i = 0; i < g_copies; ++i) {
            drivers.push_back(std::make_unique<Driver>(run, i));
            threads.emplace_back(std::ref(*drivers.back()));
        }
        std::vector<Check> checks;
        for (const int third : {1, 2}) {
            std::this_thread::sleep_until(start + std::chrono::seconds(g_seconds * third / 3));
            checks.push_back(killAndRestart(run, g_copies, since(start) / 1000));
            std::printf("%s: the copies back after %.1f s\n", qPrintable(checks.back().when), checks.back().downS);
            std::fflush(stdout);
        }
        std::this_thread::sleep_until(start + std::chrono::seconds(g_seconds));
        run.stop = true;
        for (std::thread& t : threads)
            t.join();

        checks.push_back(check(run, QStringLiteral("end")));
        QStringList mendTexts;
        std::optional<QList<qv::shell::BakiyeOnarimi>> mends;
        {
            Remote db(run.company);
            qv::data::Transaction tr(&db.db);
            qv::data::Statement st(&db.db, &tr);
            st.setSql(QStringLiteral("select ZAMAN, ACIKLAMA from BAKIYE_ONARIM order by ID"));
            for (st.execute(); !st.eof(); st.next())
                mendTexts << st.field(0).asString() + QStringLiteral("  ") + st.field(1).asString();
            st.close();
            tr.commit();
            mends = qv::shell::bakiyeleriDenetle(db.db);
        }
        if (!mends)
            throw std::runtime_error("another copy was checking at the end");
        report(run, drivers, checks, *mends, mendTexts);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kept_balances_soak stopped: %s\n", e.what());
        return 1;
    }
    return 0;
}
