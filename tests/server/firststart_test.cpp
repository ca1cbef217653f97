// First starts of copies whose database folder is the server's: what a cut-off
// one left, and several at once.

#include "app/firststart.h"
#include "data/database.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "db/surum.h"
#include "db/templatebuilder.h"
#include "shell/companyfiles.h"
#include "shell/dbsettings.h"
#include "tests/server/fbserver.h"
#include "tests/server/programcopy.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using namespace qv;
using qv::test::FirebirdServer;
using qv::test::Remote;

// Each test gets a server and a settings folder of its own, because GoogleTest builds a new
// fixture object per test. The helpers look at the result from two sides: expectComplete and
// expectOneCompleteFirstStart open the databases through the server as a client does, and files()
// lists the server's folder directly, so a file no table mentions is noticed too.
class FirstStartOnAServer : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so a server that died is reported
    // once with its log instead of as a run of connection errors.
    void SetUp() override { ASSERT_TRUE(server.isRunning()) << server.log().toStdString(); }

    QString firmaFile() const { return shell::databaseFile(server.remoteFolder(), QStringLiteral("FIRMA.FDB")); }
    static db::Credentials credentials() { return {FirebirdServer::user(), FirebirdServer::password()}; }
    // The server's files by name, as its machine sees them.
    QStringList files() const { return QDir(server.dataFolder()).entryList(QDir::Files, QDir::Name); }

    // Complete means both that yapimYarim finds no unfinished build and that the stored version
    // equals programSurumu for the same kind. A file that cannot be opened throws from Remote
    // instead of failing an expectation.
    static void expectComplete(const QString& file, db::Template kind)
    {
        Remote r(file);
        EXPECT_FALSE(db::yapimYarim(r.db)) << file.toStdString();
        EXPECT_EQ(db::veritabaniSurumu(r.db), db::programSurumu(kind)) << file.toStdString();
    }

    // One complete FIRMA.FDB listing one complete company, and no other file.
    void expectOneCompleteFirstStart()
    {
        expectComplete(firmaFile(), db::Template::Firma);
        Remote firma(firmaFile());
        // Fatal, because the DATA_YOL read below names the company only when there is exactly one
        // row. It returns from this helper alone; the calling test goes on.
        ASSERT_EQ(firma.value(QStringLiteral("select count(*) from FIRMA_TANIM")).toInt(), 1);
        const QString dataYol = firma.value(QStringLiteral("select DATA_YOL from FIRMA_TANIM")).toString();
        expectComplete(shell::companyDatabaseFile(server.remoteFolder(), dataYol), db::Template::Data);
        // The whole list is compared in files()'s name order, so the company's file has to sort
        // before FIRMA.FDB, and a single leftover file fails the check.
        EXPECT_EQ(files(), QStringList({dataYol + QStringLiteral(".Fdb"), QStringLiteral("FIRMA.FDB")}));
    }

    // A build that never ends: an attachment that says it builds, holding the marker.
    std::unique_ptr<Remote> buildingForever(const QString& file)
    {
        data::Database::create(file, FirebirdServer::user(), FirebirdServer::password());
        auto builder = std::make_unique<Remote>(file);
        // A USER_SESSION variable lives as long as its attachment, while the marker table below
        // stays in the file. Destroying the returned Remote therefore turns a build under way into
        // one that was cut off.
        builder->db.executeImmediate(QStringLiteral("execute block as declare x integer; begin x = rdb$set_context('USER_SESSION', '%1', 1); end")
                                         .arg(QLatin1String(db::kYapimBaglantisi)));
        builder->db.executeImmediate(QStringLiteral("create table %1 (X integer)").arg(QLatin1String(db::kYapimIsareti)));
        return builder;
    }

    // Every call in a thread of its own, all started together; what each threw.
    static QStringList atOnce(const std::vector<std::function<void()>>& calls)
    {
        QStringList errors;
        std::vector<std::unique_ptr<QThread>> threads;
        // Threads are only created in this loop and started in the next one: errors must have its
        // full length before a thread writes to its slot, since appending could move the strings.
        // Each thread writes only slot i, so no lock is needed.
        for (std::size_t i = 0; i < calls.size(); ++i) {
            errors << QString();
            threads.emplace_back(QThread::create([&errors, &calls, i] {
                try {
                    calls[i]();
                } catch (const std::exception& e) {
                    // An exception leaving the thread's function would end the whole test program,
                    // so it is kept as text. A call that did not throw leaves its string empty.
                    errors[qsizetype(i)] = QString::fromUtf8(e.what());
                }
            }));
        }
        for (auto& t : threads)
            t->start();
        // The lambdas hold references to errors and calls, so all of them must have ended before
        // this function returns.
        for (auto& t : threads)
            t->wait();
        return errors;
    }

    FirebirdServer server;
    // The tests do not read this member. Its constructor moves the program folder to a temporary
    // one whose settings hold the tests' password, and its destructor moves it back, before the
    // server declared above it is stopped.
    const test::ServerSettings settings;
};

TEST_F(FirstStartOnAServer, WhatACutOffBuildLeftIsBuiltAgainByTheNextFirstStart)
{
    const std::pair<const char*, std::function<void(const QString&)>> cases[] = {
        // Cut off among its scripts: the marker is still there.
        {"marker left", [](const QString& file) {
             db::buildTemplate(db::Template::Firma, file, credentials());
             // The file is a finished one apart from the marker table, so the marker alone has to
             // cause the rebuild. The temporary Remote is gone at the end of the statement and
             // holds no attachment when the next first start comes.
             Remote(file).db.executeImmediate(QStringLiteral("create table %1 (X integer)").arg(QLatin1String(db::kYapimIsareti)));
         }},
        // Cut off between making the file and its first statement.
        {"empty file left", [](const QString& file) {
             // This file has neither marker nor tables, so it must be recognised as unfinished by
             // something other than the marker.
             data::Database::create(file, FirebirdServer::user(), FirebirdServer::password());
         }},
    };
    for (const auto& [name, leave] : cases) {
        SCOPED_TRACE(name);
        leave(firmaFile());
        app::prepareDatabases(server.remoteFolder());
        expectOneCompleteFirstStart();
        // The company goes first because its name has to be read from FIRMA.FDB. Both must go, or
        // the next case would begin with a complete start and its file list would not match.
        data::Database::drop(shell::companyDatabaseFile(server.remoteFolder(),
                                                        Remote(firmaFile()).value(QStringLiteral("select DATA_YOL from FIRMA_TANIM")).toString()),
                             FirebirdServer::user(), FirebirdServer::password());
        data::Database::drop(firmaFile(), FirebirdServer::user(), FirebirdServer::password());
    }
}

TEST_F(FirstStartOnAServer, ACompanyFileLeftHalfBuiltUnderTheNewNameIsBuiltAgain)
{
    // The file name is made from this time, so the same value is passed throughout; a second
    // currentDateTime() could give another name and miss the half-built file.
    const QDateTime at = QDateTime::currentDateTime();
    const QString name = shell::companyFileName(at);
    const QString file = shell::companyDatabaseFile(server.remoteFolder(), name);
    db::buildTemplate(db::Template::Data, file, credentials());
    Remote(file).db.executeImmediate(QStringLiteral("create table %1 (X integer)").arg(QLatin1String(db::kYapimIsareti)));

    // Getting the same name back shows that the half-built file was replaced, not avoided by
    // choosing another name.
    EXPECT_EQ(shell::createCompanyDatabase(server.remoteFolder(), at), name);
    expectComplete(file, db::Template::Data);
    // Complete, it is never built over.
    EXPECT_THROW(shell::createCompanyDatabase(server.remoteFolder(), at), std::exception);
}

TEST_F(FirstStartOnAServer, SeveralFirstStartsAtOnceEndWithOneCompleteCompany)
{
    const QString folder = server.remoteFolder();
    const QStringList errors = atOnce({
        [&] { app::prepareDatabases(folder); },
        [&] { app::prepareDatabases(folder); },
        [&] { app::prepareDatabases(folder); },
    });
    // A call that loses the race must still end without an error. Comparing the whole list shows
    // in a failure which call threw and what it said.
    EXPECT_EQ(errors, QStringList({QString(), QString(), QString()}));
    expectOneCompleteFirstStart();
}

TEST_F(FirstStartOnAServer, AnotherAttachmentBuildingIsWaitedForAndDroppedOnlyOnceItIsGone)
{
    auto builder = buildingForever(firmaFile());
    try {
        // With this last argument the call is expected to give up while the builder is still
        // attached. The later call omits it and is expected to outlast the builder.
        db::ensureServerDatabase(db::Template::Firma, firmaFile(), credentials(), 1500);
        ADD_FAILURE() << "no build was waited for";
    } catch (const data::DbError& e) {
        // The Turkish text says that the database is being prepared on another computer; matching
        // it tells this outcome from other database errors.
        EXPECT_TRUE(e.message().contains(QStringLiteral("başka bir bilgisayarda hazırlanıyor"))) << e.what();
    }
    // Waited for, not dropped: the builder carries on.
    EXPECT_TRUE(db::yapimYarim(builder->db));

    // The builder goes away while a first start waits for it: once that has
    // found the build running and looked again, or has ended without waiting.
    std::promise<bool> waited;
    // A promise accepts one value and throws on a second, yet tell is called from the hook and
    // again when the thread ends. The flag lets the first call win: after tell(true), the closing
    // tell(false) does nothing.
    std::once_flag told;
    auto tell = [&](bool w) { std::call_once(told, [&] { waited.set_value(w); }); };
    std::atomic<int> looks = 0;
    db::setBuildAwaitedHook([&](const QString&) {
        // The first look only shows that the build was found; the second shows that the call
        // waited and came back. Looks 1, 3 and later tell nothing.
        if (++looks == 2)
            tell(true);
    });
    // The hook refers to locals of this test, so it must be removed on every way out, before they
    // are destroyed.
    const auto unhook = qScopeGuard([] { db::setBuildAwaitedHook({}); });
    QString error;
    bool built = false;
    std::unique_ptr<QThread> waiting(QThread::create([&] {
        try {
            built = db::ensureServerDatabase(db::Template::Firma, firmaFile(), credentials());
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        // Reached after success and after an exception alike, so a call that ended without waiting
        // is reported at once instead of after the two-minute limit.
        tell(false);
    }));
    waiting->start();
    std::future<bool> seen = waited.get_future();
    // get() would block without a value, so it is asked only once wait_for reports ready. The
    // check is not fatal, because the thread still has to be joined below.
    EXPECT_TRUE(seen.wait_for(std::chrono::minutes(2)) == std::future_status::ready && seen.get())
        << "the build was not waited for";
    EXPECT_TRUE(db::yapimYarim(builder->db));
    // Closing the builder's attachment ends its session variable and leaves only the marker. It
    // must come before the join, since the waiting thread needs the builder gone to finish.
    builder.reset();
    waiting->wait();
    // error and built are written by the other thread, so they are read only after it was joined.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(built);
    expectComplete(firmaFile(), db::Template::Firma);
}

TEST_F(FirstStartOnAServer, ABuildTheServerBreaksOffLeavesNothing)
{
    const QDateTime at = QDateTime::currentDateTime();
    const QString file = shell::companyDatabaseFile(server.remoteFolder(), shell::companyFileName(at));
    // The build is held right after it marked the file, while the server
    // shuts its attachment; then it goes on and meets the shut attachment.
    std::promise<void> begun;
    std::promise<void> shut;
    // A shared_future can be copied along with the hook, which a plain future cannot. begun takes
    // one value only, so this test must start no more than one build while the hook is set.
    db::setBuildBegunHook([&begun, done = shut.get_future().share()](const QString&) {
        begun.set_value();
        done.wait();
    });
    const auto unhook = qScopeGuard([] { db::setBuildBegunHook({}); });
    QString error;
    std::unique_ptr<QThread> building(QThread::create([&] {
        try {
            shell::createCompanyDatabase(server.remoteFolder(), at);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    }));
    building->start();
    // The outcome is kept and asserted only after the join: leaving the test here would abandon a
    // thread that may be blocked in the hook.
    const bool held = begun.get_future().wait_for(std::chrono::minutes(2)) == std::future_status::ready;
    bool seen = false;
    if (held) {
        Remote watcher(file);
        data::Transaction tr(&watcher.db);
        data::Statement st(&watcher.db, &tr);
        // Deleting a row of MON$ATTACHMENTS makes Firebird shut that attachment. The build's is
        // found by the session variable it set, so the watcher's own attachment is not matched.
        st.setSql(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID in "
                                 "(select MON$ATTACHMENT_ID from MON$CONTEXT_VARIABLES where MON$VARIABLE_NAME = ?)"));
        st.setParams({QString::fromLatin1(db::kYapimBaglantisi)});
        st.execute();
        seen = st.rowsAffected() > 0;
        tr.commit();
    }
    // Set outside the if, because a build that reaches the hook late would otherwise wait there
    // and the join below would not return.
    shut.set_value();
    building->wait();
    ASSERT_TRUE(held) << "the build never began: " << error.toStdString();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(error.isEmpty());
    // createCompanyDatabase was called directly, so there was no FIRMA.FDB either and the folder
    // must be empty, not merely free of the company's file.
    EXPECT_TRUE(files().isEmpty()) << files().join(u' ').toStdString();
}

TEST_F(FirstStartOnAServer, ACopyKilledInTheMiddleOfItsFirstStartLeavesTheNextOneACompleteStart)
{
    // The first file a build makes, and the last one.
    for (const bool company : {false, true}) {
        SCOPED_TRACE(company ? "killed building the company" : "killed building FIRMA.FDB");
        test::Copy killed(server.remoteFolder(), FirebirdServer::password());
        // FIRMA.FDB is its first build, the company its second.
        killed.holdBuild(company ? 2 : 1);
        killed.launch();
        // The last line tells the outcome: it starts with "YAPIM " when the build was held,
        // otherwise it is what the copy had left to say.
        const QStringList held = killed.waitForHeldBuild();
        killed.kill();
        ASSERT_TRUE(held.last().startsWith(QStringLiteral("YAPIM "))) << held.join(u'\n').toStdString();
        const QStringList all = files();
        // FIRMA.FDB has a fixed name, but the company's comes from its time of creation, so there
        // a second file is the evidence.
        ASSERT_TRUE(company ? all.size() > 1 : all.contains(QStringLiteral("FIRMA.FDB"))) << all.join(u' ').toStdString();
        if (company) {
            // A company file cut off is never listed.
            EXPECT_EQ(Remote(firmaFile()).value(QStringLiteral("select count(*) from FIRMA_TANIM")).toInt(), 0);
        }

        test::Copy next(server.remoteFolder(), FirebirdServer::password());
        const QStringList lines = next.start();
        EXPECT_EQ(lines.last(), QStringLiteral("GIRIS 01")) << lines.join(u'\n').toStdString() << next.errors().toStdString();
        EXPECT_TRUE(next.quit());
        expectComplete(firmaFile(), db::Template::Firma);
        EXPECT_EQ(Remote(firmaFile()).value(QStringLiteral("select count(*) from FIRMA_TANIM")).toInt(), 1);
        expectComplete(test::companyDatabase(server), db::Template::Data);

        // Everything in the folder is dropped, listed in FIRMA_TANIM or not, so that the second
        // round starts from nothing as the first did.
        for (const QString& f : files())
            data::Database::drop(shell::databaseFile(server.remoteFolder(), f), FirebirdServer::user(), FirebirdServer::password());
    }
}

// Two copies of the program started together on one folder, the server's or
// a shared local one.
TEST_F(FirstStartOnAServer, TwoCopiesStartedTogetherBothLogInToTheOneCompany)
{
    QTemporaryDir local;
    // This folder is not created here, so the copies start without it.
    const QString localFolder = local.filePath(QStringLiteral("Veri"));
    for (const QString& folder : {server.remoteFolder(), localFolder}) {
        SCOPED_TRACE(folder.toStdString());
        test::Copy a(folder, FirebirdServer::password());
        test::Copy b(folder, FirebirdServer::password());
        // Both are launched before either is waited for, so that their first starts overlap.
        // start() would wait for the first login before launching the second copy.
        a.launch();
        b.launch();
        for (test::Copy* c : {&a, &b}) {
            const QStringList lines = c->waitForLogin();
            EXPECT_EQ(lines.last(), QStringLiteral("GIRIS 01")) << lines.join(u'\n').toStdString() << c->errors().toStdString();
            EXPECT_TRUE(c->quit()) << c->errors().toStdString();
        }
    }
    expectOneCompleteFirstStart();
    data::Database firma;
    // A path without a host is opened by the engine inside this process, so no user or password is
    // set.
    firma.setDatabaseName(localFolder + QStringLiteral("/FIRMA.FDB"));
    firma.open();
    data::Transaction tr(&firma);
    EXPECT_EQ(data::selectValue(&firma, &tr, QStringLiteral("select count(*) from FIRMA_TANIM")).toInt(), 1);
    // QDir's name filters ignore case by default, so a company file ending in ".Fdb" counts as
    // well: FIRMA.FDB and one company make 2.
    EXPECT_EQ(QDir(localFolder).entryList({QStringLiteral("*.FDB")}, QDir::Files).size(), 2);
}

} // namespace
