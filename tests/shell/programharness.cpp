// The program itself with a scripted login: it logs in with the user and
// password of its arguments, opens one window of the kind named (card,
// document, definitions list or settings), leaves an edit of the settings row
// posted but not committed, prints "READY" and waits for a signal.

#include "app/program.h"
#include "data/dataset.h"
#include "platform/modal.h"
#include "shell/datamodule.h"
#include "shell/tanimlar.h"
#include "shell/yenibelge.h"
#include "stock/birim.h"
#include "stock/stok_kart.h"
#include "tests/support/scriptedlogin.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdio>

namespace {

void reportReady()
{
    QTimer::singleShot(200, [] {
        qv::data::DataSet* t = Frm_DataModule->Tbl_Tanimlar;
        TFrm_DataModule::ensureOpen(t);
        t->edit();
        t->fieldByName(QStringLiteral("FATURA_NO")).setValue(QStringLiteral("999999"));
        t->post();
        const QWidget* w = QApplication::activeModalWidget();
        std::printf("READY %s\n", w ? qPrintable(w->objectName()) : "-");
        std::fflush(stdout);
    });
}

} // namespace

int main(int argc, char** argv)
{
    const QString kind = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    qv::test::ScriptedLoginRunner runner(argc > 2 ? QString::fromUtf8(argv[2]) : QString(),
                                         argc > 3 ? QString::fromUtf8(argv[3]) : QString());
    qv::platform::setModalRunner(&runner);
    return qv::app::runProgram(argc, argv, [kind] {
        QTimer::singleShot(0, [kind] {
            reportReady();
            if (kind == QStringLiteral("kart"))
                Stok_Kart_Yeni();
            else if (kind == QStringLiteral("belge"))
                qv::shell::Yeni_Belge(QStringLiteral("Fatura"), QStringLiteral("Satış Faturası"));
            else if (kind == QStringLiteral("tanim"))
                Birim_Ac();
            else if (kind == QStringLiteral("ayar"))
                Tanimlar_Ac();
        });
    });
}
