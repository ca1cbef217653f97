/*
 * Sets up the product type list window over Tbl_Stok_Tipi and the function that opens it.
 */
#include "stock/urun_tipi.h"

#include "shell/datamodule.h"

// Frm_DataModule must exist before construction, as the base initialiser dereferences it.
TFrm_Urun_Tipi::TFrm_Urun_Tipi(QWidget* parent)
    : TFrm_Tanim_Liste(parent, stokTanimi("Frm_Urun_Tipi", QStringLiteral("Ürün Tipi Tanımları"),
                                         Frm_DataModule->Tbl_Stok_Tipi, true))
{
    gridKur(QStringLiteral("Kodu"), {{QStringLiteral("STOK_TIPI"), QStringLiteral("Ürün Tipi")}});
}

TFrm_Urun_Tipi::~TFrm_Urun_Tipi() = default;

void Urun_Tipi_Ac()
{
    stokTanimAc(Frm_Urun_Tipi);
}
