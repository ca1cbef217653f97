/*
 * Runs the first start of the program against a temporary program folder and checks what it leaves
 * on disk and in the databases. The fixture swaps the folder and the handlers for dialogs and
 * modal windows, so a test queues its answers first, then calls the start, then reads the result
 * back through a fresh connection. Further cases let two threads prepare one folder together, and
 * start the real program as a child process to end it with a signal. That last case works without
 * the fixture and can judge progress by the database files alone.
 */
#include "app/firststart.h"

#include "data/database.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/service.h"
#include "shell/ilkyonetici.h"
#include "shell/dbsettings.h"
#include "shell/passwords.h"
#include "tests/shell/shellfixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace qv;

// Gives each test an empty program folder and scripted windows. The members below are built before
// the constructor body, so the temporary folder exists by the time its path is handed over.
class FirstStart : public ::testing::Test {
protected:
    FirstStart()
    {
        // The old folder must be read before it is replaced. The destructor puts it back before
        // the temporary folder is deleted, so later tests in the same process do not point at a
        // missing path.
        oldFolder = platform::programFolder();
        platform::setProgramFolder(program.path());
    }
    ~FirstStart() override { platform::setProgramFolder(oldFolder); }

    // Each call opens its own connection and transaction, so it sees what the start has committed
    // and not what is merely pending. The transaction is declared after the database and is
    // therefore destroyed before it.
    QVariant firma(const QString& sql)
    {
        data::Database db;
        db.setDatabaseName(program.filePath(QStringLiteral("Veri/FIRMA.FDB")));
        db.open();
        data::Transaction tr(&db);
        return data::selectValue(&db, &tr, sql);
    }

    // The returned handler copies the three pointers, not the text, so the strings must live until
    // the window runs; literals do.
    static platform::ScriptedModalRunner::Handler fill(const char* name, const char* password, const char* again)
    {
        return [=](QDialog& d) {
            // The cast is unchecked: queue this handler for Frm_Ilk_Yonetici and no other window.
            auto& w = static_cast<TFrm_Ilk_Yonetici&>(d);
            w.edKullaniciAdi->setText(QString::fromUtf8(name));
            w.edSifre->setText(QString::fromUtf8(password));
            w.edSifreTekrar->setText(QString::fromUtf8(again));
            w.btnTamam->click();
        };
    }

    QTemporaryDir program;
    QString oldFolder;
    platform::ScriptedDialogs dialogs;
    platform::ScriptedModalRunner modal;
    // Declared after the scripted objects they refer to, because members are destroyed in reverse
    // order and the overrides have to go first.
    platform::ScopedOverride<platform::Dialogs> d{platform::setDialogs, dialogs};
    platform::ScopedOverride<platform::ModalRunner> m{platform::setModalRunner, modal};
};

TEST_F(FirstStart, CreatesTheFolderOneCompanyAndAsksForTheAdministrator)
{
    // A mistyped repeat is refused and asked again in the same window.
    modal.queue(QStringLiteral("Frm_Ilk_Yonetici"), [](QDialog& d) {
        // The passwords differ in one letter, C against Ç. Both attempts happen inside a single
        // handler, which is why the count of runs further down is still 1.
        fill("yönetici", "Çok.Gizli", "Cok.Gizli")(d);
        EXPECT_TRUE(d.isVisible());
        fill("yönetici", "Çok.Gizli", "Çok.Gizli")(d);
    });
    ASSERT_TRUE(app::prepareFirstStart());
    // The list must match exactly, so the accepted second attempt may not add a message of its
    // own.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Şifreler birbirini tutmuyor.")});

    const QString folder = platform::IniFile(program.filePath(QStringLiteral("Ayarlar/Db_Ayar.ini")))
                               .readString(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol"));
    // Compared as directories, so a different spelling of the same path does not fail the test.
    EXPECT_EQ(QDir(folder), QDir(program.filePath(QStringLiteral("Veri"))));
    // It may name the database password: readable by its owner only.
    EXPECT_EQ(QFile::permissions(program.filePath(QStringLiteral("Ayarlar/Db_Ayar.ini")))
                  & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Bos_Data/DATA.FDB")));
    EXPECT_EQ(firma(QStringLiteral("select count(*) from FIRMA_TANIM")).toInt(), 1);
    // DATA_YOL is relative to the database folder and has no extension, so both are added before
    // looking for the file.
    const QString dataYol = firma(QStringLiteral("select DATA_YOL from FIRMA_TANIM")).toString();
    EXPECT_TRUE(QFileInfo::exists(folder + u'/' + dataYol + QStringLiteral(".FDB"))) << dataYol.toStdString();

    EXPECT_EQ(firma(QStringLiteral("select KULLANICI_ADI from KULLANICI")).toString(), QStringLiteral("yönetici"));
    // The stored value has to verify against the password and yet differ from its clear text.
    const QString stored = firma(QStringLiteral("select SIFRE from KULLANICI")).toString();
    EXPECT_TRUE(shell::verifyPassword(stored, QStringLiteral("Çok.Gizli")));
    EXPECT_NE(stored, QStringLiteral("Çok.Gizli"));
    // Joining the three flags checks them at once: a null in one makes the whole SQL result null,
    // which reads as an empty string and fails.
    EXPECT_EQ(firma(QStringLiteral("select YONETICI || STOK || INCELE from KULLANICI")).toString(),
              QStringLiteral("TrueTrueTrue"));

    // The next start touches nothing and asks nothing.
    ASSERT_TRUE(app::prepareFirstStart());
    EXPECT_EQ(modal.runs().size(), 1);
    EXPECT_EQ(firma(QStringLiteral("select count(*) from FIRMA_TANIM")).toInt(), 1);
}

TEST_F(FirstStart, ASettingsFileAnEarlierBuildLeftReadableIsClosedToOthersWhenRead)
{
    const QString ini = program.filePath(QStringLiteral("Ayarlar/Db_Ayar.ini"));
    ASSERT_TRUE(QDir().mkpath(program.filePath(QStringLiteral("Ayarlar"))));
    platform::IniFile(ini).writeString(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Sifre"), QStringLiteral("s"));
    // Set after the write, so the wide permissions are what the read finds, whatever the write
    // itself gave the file.
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_EQ(shell::databasePassword(), QStringLiteral("s"));
    EXPECT_EQ(QFile::permissions(ini) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // Taking every permission away would pass the check above too, so the owner's write access is
    // checked separately.
    EXPECT_TRUE(QFile::permissions(ini) & QFileDevice::WriteOwner);
}

TEST_F(FirstStart, CancellingTheAdministratorEndsTheStartAndAsksAgainNextTime)
{
    modal.queue(QStringLiteral("Frm_Ilk_Yonetici"), platform::ScriptedModalRunner::rejecting());
    EXPECT_FALSE(app::prepareFirstStart());
    // The databases already exist after a cancel, but the user table is empty. That is what lets
    // the second call ask again while the company count stays at 1.
    EXPECT_EQ(firma(QStringLiteral("select count(*) from KULLANICI")).toInt(), 0);
    modal.queue(QStringLiteral("Frm_Ilk_Yonetici"), fill("admin", "x", "x"));
    EXPECT_TRUE(app::prepareFirstStart());
    EXPECT_EQ(firma(QStringLiteral("select count(*) from KULLANICI")).toInt(), 1);
    EXPECT_EQ(firma(QStringLiteral("select count(*) from FIRMA_TANIM")).toInt(), 1);
}

TEST_F(FirstStart, TwoAtOnceOnOneFolderEndWithOneCompanyAndNothingHalfMade)
{
    const QString folder = program.filePath(QStringLiteral("Veri"));
    // Each thread writes its own slot, and the slots are read after both waits, so no lock is
    // needed here.
    QString errors[2];
    std::unique_ptr<QThread> threads[2];
    for (int i = 0; i < 2; ++i)
        threads[i].reset(QThread::create([&folder, &error = errors[i]] {
            // An exception must not leave a thread's function, as that would end the whole test
            // process; its text is carried out instead.
            try {
                app::prepareDatabases(folder);
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
        }));
    // Both are started before either is waited for, otherwise the two runs could not overlap.
    for (auto& t : threads)
        t->start();
    for (auto& t : threads)
        t->wait();
    EXPECT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();

    ASSERT_EQ(firma(QStringLiteral("select count(*) from FIRMA_TANIM")).toInt(), 1);
    // The name is used below as a bare file name that sorts before FIRMA.FDB. The listing takes
    // files alone, so the Bos_Data folder does not appear in it.
    const QString dataYol = firma(QStringLiteral("select DATA_YOL from FIRMA_TANIM")).toString();
    // No second company file, no temporary file, and the lock is gone.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              QStringList({dataYol + QStringLiteral(".FDB"), QStringLiteral("FIRMA.FDB")}));
}

} // namespace

namespace {

// The program itself, started in a folder of its own: the engine takes
// SIGTERM over, and the program must still end on it while it waits for the
// first administrator (before its main loop runs).
TEST(ProgramProcess, EndsOnSigtermAtTheFirstStartQuestion)
{
    // Declared before the process, so an early return from a failed assertion destroys the process
    // first and the folder after it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess p;
    ASSERT_TRUE(test::startProgramIn(p, folder.path(), QStringLiteral(QV_VELMORA_PATH), {}));
    // The question comes once the first company's own file is made from the
    // empty company (the last file written before it); the empty company and
    // the list of companies come first, and a signal then would only end a
    // build.
    const QDir veri(QDir(folder.path()).filePath(QStringLiteral("Veri")));
    const auto companyFile = [&veri]() -> QString {
        const QStringList files = veri.entryList({QStringLiteral("*.FDB")}, QDir::Files);
        for (const QString& f : files)
            if (f != QStringLiteral("FIRMA.FDB"))
                return veri.filePath(f);
        return {};
    };
    QString company;
    // Waits up to 1200 rounds of 100 ms, about two minutes, and gives up sooner if the program
    // exits.
    for (int i = 0; i < 1200 && (company = companyFile()).isEmpty() && p.state() == QProcess::Running; ++i)
        QThread::msleep(100);
    ASSERT_FALSE(company.isEmpty());
    // Then the company is listed and the question shown: nothing is written
    // any more. A busy machine may take a while over it.
    const QString firma = veri.filePath(QStringLiteral("FIRMA.FDB"));
    QDateTime yazilan;
    // The files count as quiet after 15 unchanged rounds in a row; a change starts the count
    // again. The first round compares with a null time and never counts, so the shortest wait is
    // 16 rounds, about 1.6 seconds.
    for (int sabit = 0, i = 0; sabit < 15 && i < 1200 && p.state() == QProcess::Running; ++i) {
        QThread::msleep(100);
        const QDateTime simdi = std::max(QFileInfo(firma).lastModified(), QFileInfo(company).lastModified());
        sabit = simdi == yazilan ? sabit + 1 : 0;
        yazilan = simdi;
    }
    ASSERT_EQ(p.state(), QProcess::Running);
    p.terminate();
    const bool ended = p.waitForFinished(60000);
    // A program that ignored the signal is killed so that it does not outlive the test.
    if (!ended)
        p.kill();
    EXPECT_TRUE(ended);
    // On Unix, a process that dies of the signal itself is reported as a crash, so a normal exit
    // shows that the program handled it and left by itself.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
}

} // namespace
