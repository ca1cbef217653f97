/*
 * Maintains the names of the warehouse kinds in the shared definitions window and looks in DEPO
 * for warehouses that still use the current kind.
 */
#include "stock/depo_tipi.h"

#include "data/dataset.h"
#include "shell/datamodule.h"

TFrm_Depo_Tipi::TFrm_Depo_Tipi(QWidget* parent)
    : TFrm_Tanim_Liste(parent, stokTanimi("Frm_Depo_Tipi", QStringLiteral("Depo Tipi Tanımları"),
                                         Frm_DataModule->Tbl_Depo_Tipi, false))
{
    gridKur(QStringLiteral("Kodu"), {{QStringLiteral("DEPO_TIPI"), QStringLiteral("Depo Tipi")}});
}

TFrm_Depo_Tipi::~TFrm_Depo_Tipi() = default;

bool TFrm_Depo_Tipi::kullaniliyor()
{
    // One warehouse is proof enough, so the query stops at the first.
    return varMi(QStringLiteral("select first 1 1 from DEPO where DEPO_TIPI = ?"),
                 dataSet()->value(QStringLiteral("ID")));
}

void Depo_Tipi_Ac()
{
    stokTanimAc(Frm_Depo_Tipi);
}
