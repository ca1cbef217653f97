#include "data/database.h"
#include "data/engine.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "tests/data/layerschema.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <memory>

#include <gtest/gtest.h>

using namespace qv::data;

namespace {

struct ChildResult {
    int exitCode;
    QString output;
};

ChildResult runChild(const QString& path, int id, const QString& text)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--child-writer"), path, QString::number(id), text});
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

TEST(SharedAccess, TwoProcessesWorkOnOneFileAndAConflictFailsAtOnce)
{
    qv::test::TestDatabase tdb(qv::test::layerTemplate());
    Transaction tr(&tdb.db());
    Statement st(&tdb.db(), &tr);
    st.setSql(QStringLiteral("insert into AD (ID, ADI) values (1, 'ilk')"));
    st.execute();
    tr.commitRetaining();

    // While this copy holds the file open, another copy writes and commits.
    ChildResult ok = runChild(tdb.path(), 2, QStringLiteral("öteki kopya"));
    ASSERT_EQ(ok.exitCode, 0) << ok.output.toStdString();
    EXPECT_EQ(selectValue(&tdb.db(), &tr, QStringLiteral("select ADI from AD where ID = 2")).toString(),
              QStringLiteral("öteki kopya"));

    // An uncommitted change here makes the other copy's write to that row fail
    // at once with the server's error, not wait.
    st.setSql(QStringLiteral("update AD set ADI = 'bende' where ID = 1"));
    st.execute();
    ChildResult conflict = runChild(tdb.path(), 1, QStringLiteral("çakışan"));
    EXPECT_EQ(conflict.exitCode, 3) << conflict.output.toStdString();
    EXPECT_TRUE(conflict.output.contains(QStringLiteral("conflict"), Qt::CaseInsensitive))
        << conflict.output.toStdString();

    tr.commitRetaining();
    ChildResult after = runChild(tdb.path(), 1, QStringLiteral("sonra"));
    EXPECT_EQ(after.exitCode, 0) << after.output.toStdString();
    EXPECT_EQ(selectValue(&tdb.db(), &tr, QStringLiteral("select ADI from AD where ID = 1")).toString(),
              QStringLiteral("sonra"));
}

// The program's own engine settings hold the cache size, and an attachment
// in the shared mode gets it (the template databases leave it to the engine).
TEST(SharedAccess, TheEngineCachesThePagesTheProgramSets)
{
    qv::test::TestDatabase tdb(qv::test::layerTemplate());
    QFile conf(QString::fromLocal8Bit(qgetenv("FIREBIRD")) + QStringLiteral("/firebird.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    const QByteArray text = conf.readAll();
    EXPECT_TRUE(text.contains("\nDefaultDbCachePages = " + QByteArray::number(kEngineCachePages) + "\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nServerMode = SuperClassic\n")) << text.toStdString();

    Transaction tr(&tdb.db());
    EXPECT_EQ(selectValue(&tdb.db(), &tr, QStringLiteral("select MON$PAGE_BUFFERS from MON$DATABASE")).toInt(),
              kEngineCachePages);
}

// The login's look at a company hands its attachment to the company's
// own: only an idle attachment to the same file under the same login goes.
TEST(SharedAccess, AnIdleAttachmentToTheSameFileIsTakenOverAndNothingElse)
{
    qv::test::TestDatabase tdb(qv::test::layerTemplate());
    const auto connection = [](Database& db) {
        Transaction tr(&db);
        return selectValue(&db, &tr, QStringLiteral("select current_connection from rdb$database")).toLongLong();
    };
    const auto opened = [&](const QString& user) {
        auto db = std::make_unique<Database>();
        db->setDatabaseName(tdb.path());
        db->setUserName(user);
        db->open();
        return db;
    };

    Database company;
    company.setDatabaseName(tdb.path());
    {
        // Another login, or one still holding a transaction, stays its own.
        auto other = opened(QStringLiteral("QV_BASKA"));
        EXPECT_FALSE(company.takeOver(*other));
        EXPECT_TRUE(other->isOpen());
        auto busy = opened(QStringLiteral("SYSDBA"));
        Transaction running(busy.get());
        running.start();
        EXPECT_FALSE(company.takeOver(*busy));
        EXPECT_TRUE(busy->isOpen());
        EXPECT_FALSE(company.isOpen());
    }
    auto look = opened(QStringLiteral("SYSDBA"));
    const qint64 id = connection(*look);
    ASSERT_TRUE(company.takeOver(*look));
    EXPECT_FALSE(look->isOpen());
    EXPECT_EQ(connection(company), id);
    EXPECT_FALSE(company.takeOver(*opened(QStringLiteral("SYSDBA")))) << "an open database takes over nothing";
}

} // namespace
