/*
 * Sets up the general definition window for the cash boxes and answers its question whether a box
 * is still in use. Kasa_Kart_Ac can add a row before the window runs, and refreshes the lookup
 * data set once the modal run has ended.
 */
#include "accounts/kasa_kart.h"

#include "data/dataset.h"
#include "platform/modal.h"
#include "shell/datamodule.h"
#include "shell/rights.h"

namespace {

TTanimPenceresi::Ayar kasaTanimi()
{
    TTanimPenceresi::Ayar ayar{"Frm_Kasa_Kart", QStringLiteral("Kasa Tanımları"), Frm_DataModule->Tbl_Kasa};
    ayar.hak = qv::shell::checkRightUsual;
    return ayar;
}

} // namespace

TFrm_Kasa_Kart::TFrm_Kasa_Kart(QWidget* parent) : TFrm_Tanim_Liste(parent, kasaTanimi())
{
    gridKur(QStringLiteral("Kodu"), {{QStringLiteral("KASA"), QStringLiteral("Kasa Adı")}});
    resize(420, 420);
}

TFrm_Kasa_Kart::~TFrm_Kasa_Kart() = default;

void TFrm_Kasa_Kart::FormClose()
{
    // The data set belongs to the data module, so it is left alone once that is gone.
    if (Frm_DataModule)
        dataSet()->close();
}

bool TFrm_Kasa_Kart::kullaniliyor()
{
    // KASA_FIS is searched twice because a voucher can name a box in either of two columns. "first
    // 1" ends the search at the first use found. A new table that refers to a box must be added to
    // this union.
    static const QString sql = QStringLiteral(
        "select first 1 1 from (select KASA_ID from KASA_HAREKET union all select KASA_ID from KASA_FIS "
        "union all select VIRMAN_KASA_ID from KASA_FIS union all select KASA_ID from BANKA_FIS "
        "union all select KASA_ID from BANKA_HAREKET union all select KASA_ID from FATURA "
        "union all select KASA_ID from FIS union all select KASA_ID from KAPALI_FATURA) where KASA_ID = ?");
    return varMi(sql, dataSet()->value(QStringLiteral("ID")));
}

QString TFrm_Kasa_Kart::kullanimMesaji() const
{
    return QStringLiteral("Hareket gören kayıt silinemez !\nÖncelikle hareketleri siliniz.");
}

void Kasa_Kart_Ac(QWidget* parent, bool yeniKasa)
{
    if (Frm_Kasa_Kart)
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    auto* pencere = new TFrm_Kasa_Kart(parent);
    if (yeniKasa) {
        // The window has not been shown yet, so the data set may still be closed when the row is
        // added.
        TFrm_DataModule::ensureOpen(dm->Tbl_Kasa);
        dm->Tbl_Kasa->last();
        dm->Tbl_Kasa->append();
        dm->Tbl_Kasa->post();
    }
    qv::platform::runModal(*pencere);
    if (dm->Tbl_Kasa_Lkp->isActive())
        dm->Tbl_Kasa_Lkp->fullRefresh();
}
