/*
 * Shows how much of one product lies in each warehouse, by summing its movements in a single
 * grouped query. Depo_Durum_Ac puts the product's ID in the global Depo_Durum_Stok_Id and runs the
 * window; FormShow then queries, and F5 repeats the query for the same product. The query's
 * criterion takes the ID from that global, so it has to be set before the window is shown.
 * FormClose puts it back to -1.
 */
#include "stock/depo_durum.h"

#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "platform/keys.h"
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

// Sums over no movements are null, and coalesce makes them 0. Receipts of 10 and 5 with an issue
// of 4 give 15 in, 4 out and 11 on hand.
const QString kKolonlar = QStringLiteral(" depo.depo_adi, ")
                          + QStringLiteral(" coalesce(sum(stok_hareket.giris),0) tgiris, coalesce(sum(stok_hareket.cikis),0) tcikis, "
                                           "coalesce(sum(stok_hareket.giris-stok_hareket.cikis),0) mevcut  ");
// Starting from stok with outer joins, a product without movements still yields one row, with no
// warehouse name and zero quantities.
const QString kKaynak = QStringLiteral("  from stok "
                                       "left outer join STOK_HAREKET on (stok_hareket.stok_id = stok.id) "
                                       "left outer join depo on (stok_hareket.depo_id = depo.id) ");

} // namespace

TFrm_Depo_Durum::TFrm_Depo_Durum(QWidget* parent)
    : ListeDiyalogu(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                    {QString(), 0, QStringLiteral("Depo Stok Durum"), {}, QStringLiteral("ID"), false})
    , Tbl_Depo_Durum(liste())
    , m_tek(Frm_Depo_Durum, this)
{
    setObjectName(QStringLiteral("Frm_Depo_Durum"));
    setWindowTitle(QStringLiteral("Depo Stok Durum"));
    TFrm_DataModule* dm = Frm_DataModule;

    listeyiAdlandir(QStringLiteral("Tbl_Depo_Durum"))->setReadsInSnapshot(true);
    // The ID is read inside the callback because the constructor runs before Depo_Durum_Ac sets
    // it; a value copied here would be the old one.
    kriter([](qv::data::Criteria& c) { c.equals(QStringLiteral("STOK.ID"), Depo_Durum_Stok_Id); });
    // Kept apart from the source text, since the group by has to follow the where clause that
    // holds the criterion.
    setSorgu(kKolonlar, kKaynak, [] { return QStringLiteral(" group by depo.depo_adi"); });
    toplamlarSorgudan();

    const qv::platform::DisplayFormat* quantity = dm->miktar_ondalik_format;
    auto* m = new qv::data::DataSetModel(Tbl_Depo_Durum, this);
    // The query's aliases are unquoted, so the server reports them in upper case; the names here
    // and in the totals follow that.
    m->setColumns({
        {QStringLiteral("DEPO_ADI"), QStringLiteral("Depo")},
        {QStringLiteral("MEVCUT"), QStringLiteral("Mevcut"), quantity},
        {QStringLiteral("TGIRIS"), QStringLiteral("Giriş"), quantity},
        {QStringLiteral("TCIKIS"), QStringLiteral("Çıkış"), quantity},
    });
    setModel(m);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);

    lbl_mevcut_toplam = new QLabel(this);
    lbl_mevcut_toplam->setObjectName(QStringLiteral("lbl_mevcut_toplam"));
    lbl_giris_toplam = new QLabel(this);
    lbl_giris_toplam->setObjectName(QStringLiteral("lbl_giris_toplam"));
    lbl_cikis_toplam = new QLabel(this);
    lbl_cikis_toplam->setObjectName(QStringLiteral("lbl_cikis_toplam"));
    toplam(QStringLiteral("MEVCUT"), QStringLiteral("MEVCUT"), lbl_mevcut_toplam, qv::stock::miktarToplami);
    toplam(QStringLiteral("TGIRIS"), QStringLiteral("TGIRIS"), lbl_giris_toplam, qv::stock::miktarToplami);
    toplam(QStringLiteral("TCIKIS"), QStringLiteral("TCIKIS"), lbl_cikis_toplam, qv::stock::miktarToplami);

    cxButton26 = qv::platform::namedButton(this, "cxButton26", QStringLiteral("Excel'e Aktar >>"));
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("KAPAT"));
    connect(cxButton26, &QPushButton::clicked, this, &TFrm_Depo_Durum::cxButton26Click);
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::reject);
    tuslar()->bind(Qt::Key_F5, [this] { Sorgula(); });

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
}

TFrm_Depo_Durum::~TFrm_Depo_Durum() = default;

void TFrm_Depo_Durum::FormShow()
{
    ListeDiyalogu::FormShow();
    // Queried after the base has done its own work for showing, so the window opens already
    // filled.
    Sorgula();
}

void TFrm_Depo_Durum::cxButton26Click()
{
    Excel_Aktar();
}

void TFrm_Depo_Durum::FormClose()
{
    ListeDiyalogu::FormClose();
    Depo_Durum_Stok_Id = -1;
}

void Depo_Durum_Ac(QWidget* parent, qint64 stokId)
{
    // Tested before anything is built, because the constructor itself registers the new window in
    // Frm_Depo_Durum.
    if (stokId <= 0 || Frm_Depo_Durum)
        return;
    auto* window = new TFrm_Depo_Durum(parent);
    // Has to precede runModal: the first query runs while the window is being shown, and with -1
    // it would match no product.
    Depo_Durum_Stok_Id = stokId;
    qv::platform::runModal(*window);
}
