/*
 * Sets up the general definition window for the cash operation kinds, with one named column over
 * the shared Tbl_Kasa_Islem_Turu, and opens it modally through tekModalAc.
 */
#include "accounts/kasa_islem_turu.h"

#include "shell/datamodule.h"
#include "shell/rights.h"

namespace {

// Called while the base class is being constructed, so the data module must exist by then.
TTanimPenceresi::Ayar islemTuruTanimi()
{
    TTanimPenceresi::Ayar ayar{"Frm_Kasa_Islem_Turu", QStringLiteral("Kasa İşlem Türü Tanımları"),
                               Frm_DataModule->Tbl_Kasa_Islem_Turu};
    ayar.hak = qv::shell::checkRightUsual;
    return ayar;
}

} // namespace

TFrm_Kasa_Islem_Turu::TFrm_Kasa_Islem_Turu(QWidget* parent) : TFrm_Tanim_Liste(parent, islemTuruTanimi())
{
    gridKur(QStringLiteral("Kodu"), {{QStringLiteral("ISLEM_TURU"), QStringLiteral("Kasa İşlem Türü")}});
    resize(420, 420);
}

TFrm_Kasa_Islem_Turu::~TFrm_Kasa_Islem_Turu() = default;

void Kasa_Islem_Turu_Ac(QWidget* parent)
{
    qv::ui::tekModalAc<TFrm_Kasa_Islem_Turu>(Frm_Kasa_Islem_Turu, parent);
}
