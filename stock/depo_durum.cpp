#include "stock/depo_durum.h"

#include "data/dataset.h"
#include "data/gridexport.h"
#include "data/datasetmodel.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "stock/stok_bakiye.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

const QString kDepoDurumSql =
    QStringLiteral("SELECT  ") + QStringLiteral(" depo.depo_adi, ")
    + QStringLiteral(" coalesce(sum(stok_hareket.giris),0) tgiris, coalesce(sum(stok_hareket.cikis),0) tcikis, "
                     "coalesce(sum(stok_hareket.giris-stok_hareket.cikis),0) mevcut  ")
    + QStringLiteral("  from stok "
                     "left outer join STOK_HAREKET on (stok_hareket.stok_id = stok.id) "
                     "left outer join depo on (stok_hareket.depo_id = depo.id) ")
    + QStringLiteral(" where STOK.ID=:p1 ") + QStringLiteral(" group by depo.depo_adi");

} // namespace

TFrm_Depo_Durum::TFrm_Depo_Durum(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Depo_Durum"));
    setWindowTitle(QStringLiteral("Depo Stok Durum"));
    setAttribute(Qt::WA_DeleteOnClose);
    TFrm_DataModule* dm = Frm_DataModule;

    Tbl_Depo_Durum = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    Tbl_Depo_Durum->setObjectName(QStringLiteral("Tbl_Depo_Durum"));
    Tbl_Depo_Durum->setSelectSql(kDepoDurumSql);
    Tbl_Depo_Durum->setCanModify(false);

    const qv::platform::DisplayFormat* quantity = dm->miktar_ondalik_format;
    m_model = new qv::data::DataSetModel(Tbl_Depo_Durum, this);
    m_model->setColumns({
        {QStringLiteral("DEPO_ADI"), QStringLiteral("Depo")},
        {QStringLiteral("MEVCUT"), QStringLiteral("Mevcut"), quantity},
        {QStringLiteral("TGIRIS"), QStringLiteral("Giriş"), quantity},
        {QStringLiteral("TCIKIS"), QStringLiteral("Çıkış"), quantity},
    });
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    m_model->showIn(cxGrid1);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);

    lbl_mevcut_toplam = new QLabel(this);
    lbl_mevcut_toplam->setObjectName(QStringLiteral("lbl_mevcut_toplam"));
    lbl_giris_toplam = new QLabel(this);
    lbl_giris_toplam->setObjectName(QStringLiteral("lbl_giris_toplam"));
    lbl_cikis_toplam = new QLabel(this);
    lbl_cikis_toplam->setObjectName(QStringLiteral("lbl_cikis_toplam"));

    cxButton26 = qv::platform::namedButton(this, "cxButton26", QStringLiteral("Excel'e Aktar >>"));
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("KAPAT"));
    connect(cxButton26, &QPushButton::clicked, this, &TFrm_Depo_Durum::cxButton26Click);
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* footer = new QHBoxLayout;
    footer->addStretch();
    for (QLabel* l : {lbl_mevcut_toplam, lbl_giris_toplam, lbl_cikis_toplam})
        footer->addWidget(l);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cxButton26);
    buttons->addStretch();
    buttons->addWidget(bt_kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(footer);
    layout->addLayout(buttons);
    resize(480, 320);

    Frm_Depo_Durum = this;
}

TFrm_Depo_Durum::~TFrm_Depo_Durum()
{
    if (Frm_Depo_Durum == this)
        Frm_Depo_Durum = nullptr;
}

void TFrm_Depo_Durum::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrm_Depo_Durum::FormShow()
{
    Tbl_Depo_Durum->close();
    Tbl_Depo_Durum->setParam(QStringLiteral("p1"), Depo_Durum_Stok_Id);
    Tbl_Depo_Durum->open();
    Tbl_Depo_Durum->recordCount();
    qv::stock::showQuantitySums(Tbl_Depo_Durum, nullptr,
                                {{lbl_mevcut_toplam, QStringLiteral("MEVCUT")},
                                 {lbl_giris_toplam, QStringLiteral("TGIRIS")},
                                 {lbl_cikis_toplam, QStringLiteral("TCIKIS")}});
}

void TFrm_Depo_Durum::cxButton26Click()
{
    qv::data::exportGridToXlsx(*cxGrid1, QStringLiteral("Depo Stok Durum"));
}

void TFrm_Depo_Durum::FormClose()
{
    Tbl_Depo_Durum->close();
    Depo_Durum_Stok_Id = -1;
}

void TFrm_Depo_Durum::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    QDialog::done(result);
}

void Depo_Durum_Ac(QWidget* parent, qint64 stokId)
{
    if (stokId <= 0 || Frm_Depo_Durum)
        return;
    auto* window = new TFrm_Depo_Durum(parent);
    Depo_Durum_Stok_Id = stokId;
    qv::platform::runModal(*window);
}
