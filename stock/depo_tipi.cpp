#include "stock/depo_tipi.h"

#include "data/dataset.h"
#include "platform/modal.h"
#include "shell/datamodule.h"

TFrm_Depo_Tipi::TFrm_Depo_Tipi(QWidget* parent)
    : TFrm_Tanim_Liste(parent, "Frm_Depo_Tipi", QStringLiteral("Depo Tipi Tanımları"), Frm_DataModule->Tbl_Depo_Tipi,
                       false)
{
    gridKur(QStringLiteral("Kodu"), {{QStringLiteral("DEPO_TIPI"), QStringLiteral("Depo Tipi")}});
    Frm_Depo_Tipi = this;
}

TFrm_Depo_Tipi::~TFrm_Depo_Tipi()
{
    if (Frm_Depo_Tipi == this)
        Frm_Depo_Tipi = nullptr;
}

bool TFrm_Depo_Tipi::kullaniliyor()
{
    return varMi(QStringLiteral("select first 1 1 from DEPO where DEPO_TIPI = ?"),
                 dataSet()->value(QStringLiteral("ID")));
}

void Depo_Tipi_Ac()
{
    if (Frm_Depo_Tipi)
        return;
    auto* window = new TFrm_Depo_Tipi(tanimUstPencere());
    qv::platform::runModal(*window);
}
