/*
 * Lists the units of measure as code, universal code and description in the shared definition
 * window, and adds a note that e-invoices need the universal code.
 */
#include "stock/birim.h"

#include "shell/datamodule.h"

#include <QLabel>
#include <QVBoxLayout>

TFrm_Birim::TFrm_Birim(QWidget* parent)
    : TFrm_Tanim_Liste(parent, stokTanimi("Frm_Birim", QStringLiteral("Birim Tanımları"),
                                         Frm_DataModule->Tbl_Birim, true))
{
    gridKur(QStringLiteral("Kodu"),
            {{QStringLiteral("BIRIM"), QStringLiteral("Birim")},
             {QStringLiteral("EFKODU"), QStringLiteral("Evrensel Kod")},
             {QStringLiteral("ACIKLAMA"), QStringLiteral("Birim Açıklama")}});
    lb_not = new QLabel(QStringLiteral("Not: EFatura için Evrensel Kod Zorunludur. Boş bırakmayınız."), this);
    lb_not->setObjectName(QStringLiteral("lb_not"));
    // The cast is unchecked: by now the window's layout must exist and be a QVBoxLayout. Index 1
    // puts the note after its first item.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, lb_not);
}

TFrm_Birim::~TFrm_Birim() = default;

void Birim_Ac()
{
    stokTanimAc(Frm_Birim);
}
