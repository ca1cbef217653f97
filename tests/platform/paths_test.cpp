/*
 * Checks how file names written in the Windows manner are turned into real paths on a file system
 * where case matters. The fixture builds a small tree in a temporary folder and makes it the
 * program folder, against which relative names are resolved. The tests then compare resolved
 * paths, the check for plain file names, and the joining of database folders, where a folder on
 * another server must be left as written.
 */
#include "platform/paths.h"

#include "support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv::platform;

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = dir_.path();
        // The last two names differ only in case. They must both exist for the test of exact
        // spelling, so the tree needs a case-sensitive file system.
        for (const char* file : {"ayarlar/ACILIS.INI", "Data/FIRMA.FDB", "Data/Sirket1.FDB", "Rapor/CekSenet/a.fr3",
                                 "iki/kayit.txt", "iki/KAYIT.TXT"}) {
            const QString p = root_ + QLatin1Char('/') + QLatin1String(file);
            QDir().mkpath(QFileInfo(p).absolutePath());
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        setProgramFolder(root_);
    }
    // The override outlives the fixture object, so it is cleared here; otherwise later tests would
    // resolve names in a folder that is already deleted.
    void TearDown() override { setProgramFolder(QString()); }

    QTemporaryDir dir_;
    QString root_;
};

TEST_F(PathsTest, ResolvesWindowsStyleNamesCaseInsensitively)
{
    const struct {
        QString given;
        QString expected; // under the program folder
    } cases[] = {
        {"Ayarlar\\Acilis.ini", "ayarlar/ACILIS.INI"},
        {"AYARLAR/acilis.INI", "ayarlar/ACILIS.INI"},
        {"data\\sirket1.Fdb", "Data/Sirket1.FDB"},
        {"rapor\\cekSENET\\A.FR3", "Rapor/CekSenet/a.fr3"},
        {"Ayarlar\\..\\Data\\firma.fdb", "Data/FIRMA.FDB"},
        // Nothing matches from some component on: the given spelling stays.
        {"Ayarlar\\Db_Ayar.ini", "ayarlar/Db_Ayar.ini"},
        {"eFatura\\Gelen\\x.xml", "eFatura/Gelen/x.xml"},
        {"data\\Yok\\x.FDB", "Data/Yok/x.FDB"},
        // The exact spelling wins over another case of it.
        {"IKI\\KAYIT.TXT", "iki/KAYIT.TXT"},
        {"IKI\\kayit.txt", "iki/kayit.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolvePath(c.given), root_ + QLatin1Char('/') + c.expected) << c.given.toStdString();
}

TEST_F(PathsTest, AbsolutePathsStayAndAreMatchedOnlyWhereMissing)
{
    EXPECT_EQ(resolvePath(root_ + "/Data/FIRMA.FDB"), root_ + "/Data/FIRMA.FDB");
    // The part that exists, root_, is kept, and only "DATA" and "firma.fdb" are matched to the
    // names on disk.
    EXPECT_EQ(resolvePath(root_ + "/DATA/firma.fdb"), root_ + "/Data/FIRMA.FDB");
    EXPECT_EQ(resolvePath(root_ + "/Yeni"), root_ + "/Yeni");
}

TEST_F(PathsTest, ProgramFolderFollowsTheOverride)
{
    EXPECT_EQ(programFolder(), root_);
    setProgramFolder(QString());
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath());
}

// Only the exact names "." and ".." are refused, so "..a" passes. Separators of both systems, the
// colon and control characters rule a name out wherever they stand.
TEST(PlainFileName, AcceptsOnlyANameWithinAFolder)
{
    const struct {
        QString name;
        bool plain;
    } cases[] = {
        {"SIRKET1", true},
        {"Şirket 2024", true},
        {"6f1c2e1a-9b0d-4c55-8a0e-2b1f3c4d5e6f", true},
        {"..a", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../FIRMA", false},
        {"a/b", false},
        {"a\\b", false},
        {"C:", false},
        {"/etc/passwd", false},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
        {"a\tb", false},
        {"a\nb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPlainFileName(c.name), c.plain) << c.name.toStdString();
}

TEST_F(PathsTest, JoinsDatabaseFolders)
{
    EXPECT_EQ(joinDatabasePath("srv:/var/qorv/", "FIRMA.FDB"), "srv:/var/qorv/FIRMA.FDB");
    // The remote folder keeps its own backslashes; only the trailing separator is replaced by a
    // single slash before the file name.
    EXPECT_EQ(joinDatabasePath("srv:C:\\Qorv\\Data\\", "SIRKET.Fdb"), "srv:C:\\Qorv\\Data/SIRKET.Fdb");
    EXPECT_EQ(joinDatabasePath("srv/3051:/var/qorv", "FIRMA.FDB"), "srv/3051:/var/qorv/FIRMA.FDB");
    // A local folder is resolved, so ".Fdb" finds ".FDB".
    EXPECT_EQ(joinDatabasePath(root_ + "/data", "sirket1.Fdb"), root_ + "/Data/Sirket1.FDB");
    // The folder matches but the file does not exist yet, so its name keeps the given spelling.
    EXPECT_EQ(joinDatabasePath(root_ + "/Data/", "Yeni.Fdb"), root_ + "/Data/Yeni.Fdb");
    EXPECT_EQ(joinDatabasePath("Data", "firma.fdb"), root_ + "/Data/FIRMA.FDB");
    EXPECT_EQ(joinDatabasePath("", "FIRMA.FDB"), root_ + "/FIRMA.FDB");

    EXPECT_FALSE(isRemoteDatabaseFolder("/var/qorv"));
    // One letter before the colon is a drive, not a server, while "srv:C:\\Qorv\\Data\\" above has
    // a server in front of the drive.
    EXPECT_FALSE(isRemoteDatabaseFolder("C:\\Qorv"));
    EXPECT_TRUE(isRemoteDatabaseFolder("192.168.1.5:/var/qorv"));
}

} // namespace
