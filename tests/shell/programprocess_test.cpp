#include "app/firststart.h"
#include "app/program.h"

#include "data/database.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/service.h"
#include "shell/ilkyonetici.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using namespace qv;

// The program with a scripted login, in a folder of its own that a first
// start has prepared (once: each run leaves nothing committed behind).
class ProgramWithWindow : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        const QString oldFolder = platform::programFolder();
        platform::setProgramFolder(folder->path());
        platform::ScriptedModalRunner modal;
        platform::ScopedOverride<platform::ModalRunner> m{platform::setModalRunner, modal};
        modal.queue(QStringLiteral("Frm_Ilk_Yonetici"), [](QDialog& d) {
            auto& w = static_cast<TFrm_Ilk_Yonetici&>(d);
            w.edKullaniciAdi->setText(QStringLiteral("yönetici"));
            w.edSifre->setText(QStringLiteral("gizli"));
            w.edSifreTekrar->setText(QStringLiteral("gizli"));
            w.btnTamam->click();
        });
        prepared = app::prepareFirstStart();
        platform::setProgramFolder(oldFolder);
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    // A value of the company's settings row, as committed.
    QVariant committedSetting(const QString& column)
    {
        data::Database firma;
        firma.setDatabaseName(folder->filePath(QStringLiteral("Veri/FIRMA.FDB")));
        firma.open();
        data::Transaction ft(&firma);
        const QString dataYol = data::selectValue(&firma, &ft, QStringLiteral("select DATA_YOL from FIRMA_TANIM")).toString();
        data::Database company;
        company.setDatabaseName(folder->filePath(QStringLiteral("Veri/") + dataYol + QStringLiteral(".FDB")));
        company.open();
        data::Transaction tr(&company);
        return data::selectValue(&company, &tr, QStringLiteral("select %1 from TANIMLAR").arg(column));
    }

    static inline QTemporaryDir* folder = nullptr;
    static inline bool prepared = false;
};

// The engine takes SIGTERM over and shuts the databases down; whatever window
// is open (one that refuses to close included), the program ends at once,
// asks nothing, and what it had not committed is gone.
TEST_P(ProgramWithWindow, EndsOnSigtermWithTheWindowOpen)
{
    ASSERT_TRUE(prepared);
    const QVariant before = committedSetting(QStringLiteral("FATURA_NO"));
    const QString program = folder->filePath(QStringLiteral("velmora"));
    ASSERT_TRUE(QFile::exists(program) || QFile::copy(QStringLiteral(QV_HARNESS_PATH), program));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder->path());
    p.start(program, {QString::fromUtf8(GetParam()), QStringLiteral("yönetici"), QStringLiteral("gizli")});
    ASSERT_TRUE(p.waitForStarted());
    QByteArray out;
    while (!out.contains('\n') && p.state() == QProcess::Running && p.waitForReadyRead(60000))
        out += p.readAllStandardOutput();
    ASSERT_TRUE(out.startsWith("READY Frm_")) << out.toStdString() << p.readAllStandardError().toStdString();

    p.terminate();
    const bool ended = p.waitForFinished(10000);
    if (!ended)
        p.kill();
    p.waitForFinished();
    EXPECT_TRUE(ended) << out.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
    EXPECT_EQ(committedSetting(QStringLiteral("FATURA_NO")), before);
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
