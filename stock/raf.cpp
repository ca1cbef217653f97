#include "stock/raf.h"

#include "data/dataset.h"
#include "platform/modal.h"
#include "shell/datamodule.h"

TFrm_Raf::TFrm_Raf(QWidget* parent)
    : TFrm_Tanim_Liste(parent, "Frm_Raf", QStringLiteral("Raf Tanımları"), Frm_DataModule->Tbl_Raf, true)
{
    gridKur(QStringLiteral("Kodu"), {{QStringLiteral("RAF"), QStringLiteral("Raf")}});
    Frm_Raf = this;
}

TFrm_Raf::~TFrm_Raf()
{
    if (Frm_Raf == this)
        Frm_Raf = nullptr;
}

bool TFrm_Raf::kullaniliyor()
{
    // Products keep the name itself, so a name in use is one some product holds.
    return varMi(QStringLiteral("select first 1 1 from STOK where RAF = ?"), dataSet()->value(QStringLiteral("RAF")));
}

void Raf_Ac()
{
    if (Frm_Raf)
        return;
    auto* window = new TFrm_Raf(tanimUstPencere());
    qv::platform::runModal(*window);
}
