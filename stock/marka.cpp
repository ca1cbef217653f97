/*
 * Opens the brand table in the shared definition-list window; the constructor supplies only title,
 * dataset and grid captions.
 */
#include "stock/marka.h"

#include "shell/datamodule.h"

TFrm_Marka::TFrm_Marka(QWidget* parent)
    : TFrm_Tanim_Liste(parent, stokTanimi("Frm_Marka", QStringLiteral("Marka Tanımları"),
                                         Frm_DataModule->Tbl_Marka, true))
{
    gridKur(QStringLiteral("Kodu"), {{QStringLiteral("MARKA"), QStringLiteral("Marka")}});
}

TFrm_Marka::~TFrm_Marka() = default;

void Marka_Ac()
{
    stokTanimAc(Frm_Marka);
}
