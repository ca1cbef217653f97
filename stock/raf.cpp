/*
 * Opens the shelf table in the shared definition-list window, giving the base class its title,
 * dataset and grid captions.
 */
#include "stock/raf.h"

#include "shell/datamodule.h"

TFrm_Raf::TFrm_Raf(QWidget* parent)
    : TFrm_Tanim_Liste(parent, stokTanimi("Frm_Raf", QStringLiteral("Raf Tanımları"),
                                         Frm_DataModule->Tbl_Raf, true))
{
    gridKur(QStringLiteral("Kodu"), {{QStringLiteral("RAF"), QStringLiteral("Raf")}});
}

TFrm_Raf::~TFrm_Raf() = default;

void Raf_Ac()
{
    stokTanimAc(Frm_Raf);
}
