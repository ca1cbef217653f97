#include "tests/till/cagirankasa.h"

#include "data/dataset.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "shell/datamodule.h"
#include "shell/yenibelge.h"
#include "tests/shell/shellfixture.h"
#include "till/bekleyen.h"
#include "till/hizli_satis.h"
#include "till/kancalar.h"

#include <QDir>
#include <QPushButton>
#include <QThread>

#include <cstdio>

int runRecallingTill(const char* programFolder, const char* company, const char* user)
{
    using namespace qv;
    const QString klasor = QString::fromLocal8Bit(programFolder);
    platform::setProgramFolder(klasor);
    platform::ScriptedDialogs dialogs;
    platform::ScriptedModalRunner modal;
    platform::setDialogs(&dialogs);
    platform::setModalRunner(&modal);
    const QString veri = QDir(klasor).filePath(QStringLiteral("Veri"));
    test::veriModulleriniKur(veri);
    if (!test::oturumAc(veri, QString::fromUtf8(company), QString::fromUtf8(user)))
        return 2;
    registerTillWindow();
    registerTillDialogs();
    modal.queue(QStringLiteral("Frm_Hizli_Satis"), [&modal](QDialog& d) {
        modal.queue(QStringLiteral("Frm_Bekleyen"),
                    [](QDialog& b) { static_cast<TFrm_Bekleyen&>(b).bt_cagir->click(); });
        static_cast<TFrm_Hizli_Satis&>(d).bt_bekleyen->click();
        std::printf("READY %d\n", Frm_DataModule->Tbl_Fatura_Satir->recordCount());
        std::fflush(stdout);
        // The power goes here, the sale unpaid.
        for (;;)
            QThread::sleep(60);
    });
    shell::Yeni_Belge(QStringLiteral("HizliSatis"), QStringLiteral("Hızlı Satış"));
    return 3;
}
