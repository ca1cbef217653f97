/*
 * Fits the general definition list to account regions: the base receives the title and table, and
 * the constructor adds the grid columns and this window's own object names.
 */
#include "accounts/cari_bolge.h"

#include "accounts/accountsui.h"
#include "shell/datamodule.h"

#include <QLabel>
#include <QPushButton>

TFrm_Cari_Bolge::TFrm_Cari_Bolge(QWidget* parent)
    : TFrm_Tanim_Liste(parent, qv::accounts::cariTanimi("Frm_Cari_Bolge", QStringLiteral("Cari Bölge Tanımları"),
                                                        Frm_DataModule->Tbl_Cari_Bolge))
{
    gridKur(QStringLiteral("Kodu"), {{QStringLiteral("BOLGE"), QStringLiteral("Bölge Adı")}});
    // The base owns these widgets. Only their object names change, so a lookup by name must use
    // the new ones.
    lb_kayit_sayisi->setObjectName(QStringLiteral("lbl_kayit_sayisi"));
    cxButton3->setObjectName(QStringLiteral("btn_kayit_ekle"));
    cxButton4->setObjectName(QStringLiteral("btn_kayit_sil"));
    cxButton1->setObjectName(QStringLiteral("btn_kaydet"));
    cxButton2->setObjectName(QStringLiteral("btn_iptal"));
    resize(420, 420);
}

TFrm_Cari_Bolge::~TFrm_Cari_Bolge() = default;

void Cari_Bolge_Ac(QWidget* parent)
{
    qv::ui::tekModalAc<TFrm_Cari_Bolge>(Frm_Cari_Bolge, parent);
}
