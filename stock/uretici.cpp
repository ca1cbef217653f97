#include "stock/uretici.h"

#include "data/dataset.h"
#include "platform/modal.h"
#include "shell/datamodule.h"

TFrm_Uretici::TFrm_Uretici(QWidget* parent)
    : TFrm_Tanim_Liste(parent, "Frm_Uretici", QStringLiteral("Üretici Tanımları"), Frm_DataModule->Tbl_Uretici, true)
{
    gridKur(QStringLiteral("Kodu"), {{QStringLiteral("URETICI"), QStringLiteral("Üretici")}});
    Frm_Uretici = this;
}

TFrm_Uretici::~TFrm_Uretici()
{
    if (Frm_Uretici == this)
        Frm_Uretici = nullptr;
}

bool TFrm_Uretici::kullaniliyor()
{
    // Products keep the name itself, so a name in use is one some product holds.
    return varMi(QStringLiteral("select first 1 1 from STOK where URETICI = ?"),
                 dataSet()->value(QStringLiteral("URETICI")));
}

void Uretici_Ac()
{
    if (Frm_Uretici)
        return;
    auto* window = new TFrm_Uretici(tanimUstPencere());
    qv::platform::runModal(*window);
}
