/*
 * Sets up the definitions window over the shared producers table with one visible column, URETICI,
 * and opens it modally, one at a time.
 */
#include "stock/uretici.h"

#include "shell/datamodule.h"

TFrm_Uretici::TFrm_Uretici(QWidget* parent)
    : TFrm_Tanim_Liste(parent, stokTanimi("Frm_Uretici", QStringLiteral("Üretici Tanımları"),
                                         Frm_DataModule->Tbl_Uretici, true))
{
    gridKur(QStringLiteral("Kodu"), {{QStringLiteral("URETICI"), QStringLiteral("Üretici")}});
}

TFrm_Uretici::~TFrm_Uretici() = default;

void Uretici_Ac()
{
    stokTanimAc(Frm_Uretici);
}
