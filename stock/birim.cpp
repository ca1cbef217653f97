#include "stock/birim.h"

#include "data/dataset.h"
#include "platform/modal.h"
#include "shell/datamodule.h"

#include <QLabel>
#include <QVBoxLayout>

TFrm_Birim::TFrm_Birim(QWidget* parent)
    : TFrm_Tanim_Liste(parent, "Frm_Birim", QStringLiteral("Birim Tanımları"), Frm_DataModule->Tbl_Birim, true)
{
    gridKur(QStringLiteral("Kodu"),
            {{QStringLiteral("BIRIM"), QStringLiteral("Birim")},
             {QStringLiteral("EFKODU"), QStringLiteral("Evrensel Kod")},
             {QStringLiteral("ACIKLAMA"), QStringLiteral("Birim Açıklama")}});
    lb_not = new QLabel(QStringLiteral("Not: EFatura için Evrensel Kod Zorunludur. Boş bırakmayınız."), this);
    lb_not->setObjectName(QStringLiteral("lb_not"));
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, lb_not);
    Frm_Birim = this;
}

TFrm_Birim::~TFrm_Birim()
{
    if (Frm_Birim == this)
        Frm_Birim = nullptr;
}

bool TFrm_Birim::kullaniliyor()
{
    return varMi(QStringLiteral("select first 1 1 from STOK where BIRIM = ?"),
                 dataSet()->value(QStringLiteral("EFKODU")));
}

void Birim_Ac()
{
    if (Frm_Birim)
        return;
    auto* window = new TFrm_Birim(tanimUstPencere());
    qv::platform::runModal(*window);
}
