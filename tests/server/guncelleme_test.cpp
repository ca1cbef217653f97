// A company on a server that an earlier build made, brought up to this build
// through the server: the backup is the engine's, written in the server's
// folder.

#include "data/database.h"
#include "data/dberror.h"
#include "data/transaction.h"
#include "db/guncelleme.h"
#include "db/surum.h"
#include "tests/server/fbserver.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace qv;
using qv::test::FirebirdServer;

TEST(UpgradeOnAServer, AnEarlierBuildsCompanyIsBackedUpByTheServerAndUpgradedThrough)
{
    FirebirdServer server;
    const db::Credentials credentials{FirebirdServer::user(), FirebirdServer::password()};
    // The file is the server's once it sits in its folder.
    const QString file = QDir(server.dataFolder()).filePath(QStringLiteral("ESKI.FDB"));
    QProcess gbak;
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                        QStringLiteral(QV_FIXTURES "/eski_firma.fbk"), file});
    ASSERT_TRUE(gbak.waitForFinished(120000));
    ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();
    const QString remote = server.remoteFolder() + QStringLiteral("/ESKI.FDB");

    const auto surumu = [&] {
        data::Database d;
        d.setDatabaseName(remote);
        d.setUserName(credentials.user);
        d.setPassword(credentials.password);
        d.open();
        return db::veritabaniSurumu(d);
    };
    ASSERT_EQ(surumu(), 0);

    // Open in another copy: refused, and nothing is written.
    {
        data::Database other;
        other.setDatabaseName(remote);
        other.setUserName(credentials.user);
        other.setPassword(credentials.password);
        other.open();
        EXPECT_THROW(db::guncelle(remote, credentials, db::Template::Data), data::DbError);
    }
    EXPECT_EQ(surumu(), 0);
    EXPECT_EQ(QDir(server.dataFolder()).entryList(QDir::Files), QStringList{QStringLiteral("ESKI.FDB")});

    const QString yedek = db::guncelle(remote, credentials, db::Template::Data);
    EXPECT_EQ(surumu(), db::programSurumu(db::Template::Data));
    // The backup is where the server keeps its databases, and restores to the
    // company as it was.
    ASSERT_TRUE(yedek.startsWith(server.remoteFolder())) << yedek.toStdString();
    const QString yedekDosyasi = QDir(server.dataFolder()).filePath(QFileInfo(yedek).fileName());
    ASSERT_TRUE(QFileInfo::exists(yedekDosyasi)) << server.log().toStdString();
    const QString geri = QDir(server.dataFolder()).filePath(QStringLiteral("GERI.FDB"));
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                        yedekDosyasi, geri});
    ASSERT_TRUE(gbak.waitForFinished(120000));
    ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();
    data::Database d;
    d.setDatabaseName(geri);
    d.open();
    EXPECT_EQ(db::veritabaniSurumu(d), 0);

    // A backup the server cannot write fails the upgrade before any step.
    EXPECT_THROW(data::Database::backup(remote, credentials.user, credentials.password,
                                        QStringLiteral("/yok/boyle/bir/klasor/x.fbk")),
                 data::DbError);
}

} // namespace
