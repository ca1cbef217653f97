#include "app/firststart.h"
#include "app/program.h"

#include "data/database.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "db/surum.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/service.h"
#include "shell/ilkyonetici.h"
#include "tests/shell/shellfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using namespace qv;

// A program folder that a first start has prepared, its administrator
// "yönetici" with the password "gizli".
bool prepareFirstStartIn(const QString& path)
{
    const QString oldFolder = platform::programFolder();
    platform::setProgramFolder(path);
    platform::ScriptedModalRunner modal;
    platform::ScopedOverride<platform::ModalRunner> m{platform::setModalRunner, modal};
    modal.queue(QStringLiteral("Frm_Ilk_Yonetici"), [](QDialog& d) {
        auto& w = static_cast<TFrm_Ilk_Yonetici&>(d);
        w.edKullaniciAdi->setText(QStringLiteral("yönetici"));
        w.edSifre->setText(QStringLiteral("gizli"));
        w.edSifreTekrar->setText(QStringLiteral("gizli"));
        w.btnTamam->click();
    });
    const bool prepared = app::prepareFirstStart();
    platform::setProgramFolder(oldFolder);
    return prepared;
}

// The file of the one company the folder's FIRMA.FDB lists.
QString companyFile(const QString& folder)
{
    data::Database firma;
    firma.setDatabaseName(QDir(folder).filePath(QStringLiteral("Veri/FIRMA.FDB")));
    firma.open();
    data::Transaction ft(&firma);
    const QString dataYol = data::selectValue(&firma, &ft, QStringLiteral("select DATA_YOL from FIRMA_TANIM")).toString();
    return QDir(folder).filePath(QStringLiteral("Veri/") + dataYol + QStringLiteral(".FDB"));
}

// The program with a scripted login, in a folder of its own that a first
// start has prepared (once: each run leaves nothing committed behind).
class ProgramWithWindow : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        prepared = prepareFirstStartIn(folder->path());
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    // A value of the company's settings row, as committed.
    QVariant committedSetting(const QString& column)
    {
        data::Database company;
        company.setDatabaseName(companyFile(folder->path()));
        company.open();
        data::Transaction tr(&company);
        return data::selectValue(&company, &tr, QStringLiteral("select %1 from TANIMLAR").arg(column));
    }

    static inline QTemporaryDir* folder = nullptr;
    static inline bool prepared = false;
};

// What the program prints first (its "READY" line).
QByteArray firstLine(QProcess& p)
{
    QByteArray out;
    while (!out.contains('\n') && p.state() == QProcess::Running && p.waitForReadyRead(60000))
        out += p.readAllStandardOutput();
    return out;
}

// SIGTERM sent; false when the program had not ended within the time (it is
// killed then).
bool endsOnSigterm(QProcess& p, int withinMs)
{
    p.terminate();
    const bool ended = p.waitForFinished(withinMs);
    if (!ended)
        p.kill();
    p.waitForFinished();
    return ended;
}

// The engine takes SIGTERM over and shuts the databases down; whatever window
// is open (one that refuses to close included), the program ends at once,
// asks nothing, and what it had not committed is gone.
TEST_P(ProgramWithWindow, EndsOnSigtermWithTheWindowOpen)
{
    ASSERT_TRUE(prepared);
    const QVariant before = committedSetting(QStringLiteral("FATURA_NO"));
    QProcess p;
    ASSERT_TRUE(test::startProgramIn(p, folder->path(), QStringLiteral(QV_HARNESS_PATH),
                                     {QString::fromUtf8(GetParam()), QStringLiteral("yönetici"), QStringLiteral("gizli")}));
    const QByteArray out = firstLine(p);
    ASSERT_TRUE(out.startsWith("READY Frm_")) << out.toStdString() << p.readAllStandardError().toStdString();

    EXPECT_TRUE(endsOnSigterm(p, 10000)) << out.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
    EXPECT_EQ(committedSetting(QStringLiteral("FATURA_NO")), before);
}

// A signal the engine's shutdown never answers (here nothing is attached, so
// the engine has no handler of its own) still ends the program, with a
// normal exit.
TEST(ProgramProcess, EndsOnSigtermTheEngineNeverAnswers)
{
    QProcess p;
    p.start(QStringLiteral(QV_HARNESS_PATH), {QStringLiteral("sinyal")});
    ASSERT_TRUE(p.waitForStarted());
    const QByteArray out = firstLine(p);
    ASSERT_TRUE(out.startsWith("READY")) << out.toStdString() << p.readAllStandardError().toStdString();

    EXPECT_TRUE(endsOnSigterm(p, 20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
}

// Threads attaching while the signal's shutdown takes the engine down (the
// balance check starting its groups as the program is stopped) must not
// take the program down with a crash.
TEST(ProgramProcess, EndsOnSigtermWhileThreadsAttach)
{
    for (int run = 0; run < 5; ++run) {
        QTemporaryDir folder;
        QProcess p;
        p.start(QStringLiteral(QV_HARNESS_PATH), {QStringLiteral("baglanan"), folder.path()});
        ASSERT_TRUE(p.waitForStarted());
        const QByteArray out = firstLine(p);
        ASSERT_TRUE(out.startsWith("READY")) << out.toStdString() << p.readAllStandardError().toStdString();

        EXPECT_TRUE(endsOnSigterm(p, 20000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
    }
}

// The report templates an installed program has beside it.
void copyReportTemplates(const QString& folder)
{
    const QDir from(QFileInfo(QStringLiteral(QV_VELMORA_PATH)).dir().filePath(QStringLiteral("Rapor")));
    QDirIterator it(from.path(), {QStringLiteral("*.fr3")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = from.relativeFilePath(it.next());
        const QString to = QDir(folder).filePath(QStringLiteral("Rapor/") + relative);
        QDir().mkpath(QFileInfo(to).path());
        QFile::copy(it.filePath(), to);
    }
}

// Runs every command of the main window in the program of the folder (the
// harness's kind "hepsi" or "ekran") and gives back what it printed.
void runEveryCommand(const QString& folder, const QString& kind, QString& out, std::string& log)
{
    QProcess p;
    ASSERT_TRUE(test::startProgramIn(p, folder, QStringLiteral(QV_HARNESS_PATH),
                                     {kind, QStringLiteral("yönetici"), QStringLiteral("gizli")}));
    const bool ended = p.waitForFinished(900000);
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    out = QString::fromUtf8(p.readAllStandardOutput());
    log = out.toStdString() + p.readAllStandardError().toStdString();
    ASSERT_TRUE(ended) << log;
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << log;
    EXPECT_EQ(p.exitCode(), 0) << log;
}

// A company an earlier build made is upgraded at the login, and then every
// window of the main window's commands opens on it: a column or table the
// upgrade left out shows up as the error of the window that reads it.
TEST(ProgramOnOldCompany, EveryWindowOpensAfterTheUpgrade)
{
    QTemporaryDir folder;
    ASSERT_TRUE(prepareFirstStartIn(folder.path()));
    const QString company = companyFile(folder.path());
    ASSERT_TRUE(QFile::remove(company));
    QProcess gbak;
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                        QStringLiteral(QV_FIXTURES "/eski_firma.fbk"), company});
    ASSERT_TRUE(gbak.waitForFinished(300000));
    ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();

    copyReportTemplates(folder.path());
    QString out;
    std::string log;
    ASSERT_NO_FATAL_FAILURE(runEveryCommand(folder.path(), QStringLiteral("hepsi"), out, log));

    QStringList loginMessages, failed, silent;
    int windows = 0;
    for (const QString& line : out.split(u'\n')) {
        const QStringList f = line.split(u'\t');
        if (f[0] == QStringLiteral("GIRIS_MESAJI"))
            loginMessages << f.mid(1).join(u' ');
        else if (f[0] == QStringLiteral("HATA"))
            failed << line;
        else if (f[0] == QStringLiteral("YOK"))
            silent << line;
        else if (f[0] == QStringLiteral("PENCERE"))
            ++windows;
    }
    // The upgrade says so, and nothing else: the kept tables it filled are
    // no mends to report.
    EXPECT_EQ(loginMessages.size(), 1) << loginMessages.join(u'\n').toStdString();
    EXPECT_TRUE(loginMessages.filter(QStringLiteral("BILGI Veri tabanı programın bu sürümüne göre güncellendi.")).size() == 1)
        << loginMessages.join(u'\n').toStdString();
    EXPECT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();
    EXPECT_TRUE(silent.isEmpty()) << "opened no window:\n" << silent.join(u'\n').toStdString();
    EXPECT_GT(windows, 0) << log;
    EXPECT_TRUE(out.contains(QStringLiteral("\nOZET "))) << log;

    {
        data::Database d;
        d.setDatabaseName(company);
        d.open();
        EXPECT_EQ(db::veritabaniSurumu(d), db::programSurumu(db::Template::Data));
    }
    const QFileInfo file(company);
    EXPECT_EQ(file.dir().entryList({file.fileName() + QStringLiteral(".surum0.*.yedek")}, QDir::Files).size(), 1)
        << file.dir().entryList().join(u' ').toStdString();
}

// On a laptop's 1024×768 screen with a task bar, every window of the main
// window's commands (the new documents, lists, cards, tools and report
// windows) lies on the screen with its title bar, and every button it shows
// can be reached.
TEST(ProgramOnSmallScreen, EveryWindowFitsWithItsButtons)
{
    QTemporaryDir folder;
    ASSERT_TRUE(prepareFirstStartIn(folder.path()));
    copyReportTemplates(folder.path());
    QString out;
    std::string log;
    ASSERT_NO_FATAL_FAILURE(runEveryCommand(folder.path(), QStringLiteral("ekran"), out, log));
    QStringList misfits;
    int windows = 0;
    for (const QString& line : out.split(u'\n')) {
        if (line.startsWith(QStringLiteral("SIGMIYOR\t")))
            misfits << line;
        else if (line.startsWith(QStringLiteral("PENCERE\t")))
            ++windows;
    }
    EXPECT_TRUE(misfits.isEmpty()) << misfits.size() << " do not fit:\n" << misfits.join(u'\n').toStdString();
    EXPECT_GT(windows, 100) << log;
}

TEST(ProgramTexts, QtsOwnTextsAreTurkish)
{
    QTranslator* texts = app::installTurkishQtTexts();
    ASSERT_NE(texts, nullptr);
    // The line editors' context menu and the file dialogs.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Kopyala"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("File &name:"));
    // The other tests expect Qt's own English.
    QCoreApplication::removeTranslator(texts);
    delete texts;
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfWindow, ProgramWithWindow, ::testing::Values("kart", "belge", "tanim", "ayar"));

} // namespace
