#include "stock/urun_tipi.h"

#include "data/dataset.h"
#include "platform/modal.h"
#include "shell/datamodule.h"

TFrm_Urun_Tipi::TFrm_Urun_Tipi(QWidget* parent)
    : TFrm_Tanim_Liste(parent, "Frm_Urun_Tipi", QStringLiteral("Ürün Tipi Tanımları"), Frm_DataModule->Tbl_Stok_Tipi,
                       true)
{
    gridKur(QStringLiteral("Kodu"), {{QStringLiteral("STOK_TIPI"), QStringLiteral("Ürün Tipi")}});
    Frm_Urun_Tipi = this;
}

TFrm_Urun_Tipi::~TFrm_Urun_Tipi()
{
    if (Frm_Urun_Tipi == this)
        Frm_Urun_Tipi = nullptr;
}

bool TFrm_Urun_Tipi::kullaniliyor()
{
    // Products keep the name itself, so a name in use is one some product holds.
    return varMi(QStringLiteral("select first 1 1 from STOK where STOK_TIPI = ?"),
                 dataSet()->value(QStringLiteral("STOK_TIPI")));
}

void Urun_Tipi_Ac()
{
    if (Frm_Urun_Tipi)
        return;
    auto* window = new TFrm_Urun_Tipi(tanimUstPencere());
    qv::platform::runModal(*window);
}
