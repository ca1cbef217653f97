#include "stock/marka.h"

#include "data/dataset.h"
#include "platform/modal.h"
#include "shell/datamodule.h"

TFrm_Marka::TFrm_Marka(QWidget* parent)
    : TFrm_Tanim_Liste(parent, "Frm_Marka", QStringLiteral("Marka Tanımları"), Frm_DataModule->Tbl_Marka, true)
{
    gridKur(QStringLiteral("Kodu"), {{QStringLiteral("MARKA"), QStringLiteral("Marka")}});
    Frm_Marka = this;
}

TFrm_Marka::~TFrm_Marka()
{
    if (Frm_Marka == this)
        Frm_Marka = nullptr;
}

bool TFrm_Marka::kullaniliyor()
{
    // Products keep the name itself, so a name in use is one some product holds.
    return varMi(QStringLiteral("select first 1 1 from STOK where MARKA = ?"),
                 dataSet()->value(QStringLiteral("MARKA")));
}

void Marka_Ac()
{
    if (Frm_Marka)
        return;
    auto* window = new TFrm_Marka(tanimUstPencere());
    qv::platform::runModal(*window);
}
