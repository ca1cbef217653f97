// The waybill's lines: the grid, the line buttons and the footer.

#include "documents/irsaliye.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/widgets.h"
#include "shell/belgeaileleri.h"
#include "shell/datamodule.h"
#include "shell/rights.h"
#include "stock/barkod_okut.h"
#include "stock/depo_durum.h"
#include "stock/hizli_urun.h"
#include "stock/stok_kart.h"
#include "stock/stok_sec.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::data::DataSetModel;
using qv::platform::dialogs;

// The warehouse cell shows the warehouse's name and is chosen from a list;
// an empty choice leaves the line without warehouse.
class TIrsaliyeDepoDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QList<QPair<qlonglong, QString>> depolar;

    QString displayText(const QVariant& value, const QLocale&) const override
    {
        if (value.isNull() || !value.isValid())
            return QString();
        for (const auto& d : depolar)
            if (d.first == value.toLongLong())
                return d.second;
        return QString();
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->addItem(QString());
        for (const auto& d : depolar)
            box->addItem(d.second, d.first);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        const QVariant v = index.data(Qt::EditRole);
        box->setCurrentIndex(v.isNull() ? 0 : qMax(0, box->findData(v.toLongLong())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QVariant secilen = static_cast<QComboBox*>(editor)->currentData();
        if (secilen != index.data(Qt::EditRole))
            model->setData(index, secilen, Qt::EditRole);
    }
};

namespace {

// A changed cell is posted by the model, then the line handshake runs; a
// view edits nothing.
class SatirModeli : public DataSetModel {
public:
    SatirModeli(DataSet* ds, TFrm_Irsaliye* pencere) : DataSetModel(ds, pencere), m_pencere(pencere) {}

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = DataSetModel::flags(index);
        if (m_pencere->saltOkunur())
            f &= ~Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!DataSetModel::setData(index, value, role))
            return false;
        m_pencere->satirDegisti();
        return true;
    }

private:
    TFrm_Irsaliye* m_pencere;
};

} // namespace

QWidget* TFrm_Irsaliye::satirPaneli(QWidget* parent)
{
    TFrm_DataModule* dm = Frm_DataModule;
    auto* panel = new QWidget(parent);
    m_satirModel = new SatirModeli(satirlar(), this);
    m_satirModel->setColumns({{QStringLiteral("STOK_KODU"), QStringLiteral("Ürün kodu")},
                              {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
                              {QStringLiteral("DEPO_ID"), QStringLiteral("Depo"), nullptr, true},
                              {QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), dm->miktar_ondalik_format, true},
                              {QStringLiteral("BIRIM"), QStringLiteral("Birim")},
                              {QStringLiteral("FIYAT"), QStringLiteral("Birim Fiyat"), dm->para_ondalik_format, true},
                              {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), dm->para_ondalik_format}});
    cxGrid1 = new QTableView(panel);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(m_satirModel);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_depolar = new TIrsaliyeDepoDelegate(cxGrid1);
    cxGrid1->setItemDelegateForColumn(m_satirModel->columnOf(QStringLiteral("DEPO_ID")), m_depolar);
    cxGrid1->horizontalHeader()->setSectionResizeMode(m_satirModel->columnOf(QStringLiteral("STOK_ADI")),
                                                      QHeaderView::Stretch);
    m_satirModel->bindSelection(cxGrid1->selectionModel());

    using qv::platform::namedButton;
    bt_ekle = namedButton(panel, "bt_ekle", QStringLiteral("Ürün Ekle"));
    bt_sil = namedButton(panel, "bt_sil", QStringLiteral("Ürün Sil"));
    bt_barkod = namedButton(panel, "bt_barkod", QStringLiteral("Barkod Okut"));
    cxButton9 = namedButton(panel, "cxButton9", QStringLiteral("Hızlı Ürün Ekle"));
    cxButton4 = namedButton(panel, "cxButton4", QStringLiteral("Stok Kartı"));
    cxButton8 = namedButton(panel, "cxButton8", QStringLiteral("Depo Durum"));
    connect(bt_ekle, &QPushButton::clicked, this, &TFrm_Irsaliye::bt_ekleClick);
    connect(bt_sil, &QPushButton::clicked, this, &TFrm_Irsaliye::bt_silClick);
    connect(bt_barkod, &QPushButton::clicked, this, &TFrm_Irsaliye::bt_barkodClick);
    connect(cxButton9, &QPushButton::clicked, this, &TFrm_Irsaliye::cxButton9Click);
    connect(cxButton4, &QPushButton::clicked, this, &TFrm_Irsaliye::cxButton4Click);
    connect(cxButton8, &QPushButton::clicked, this, &TFrm_Irsaliye::cxButton8Click);

    ed_satir_aciklama = qv::platform::namedLineEdit(panel, "ed_satir_aciklama");
    m_satirBinder = new qv::data::Binder(satirlar(), this);
    m_satirBinder->bind(ed_satir_aciklama, QStringLiteral("ACIKLAMA"));
    connect(ed_satir_aciklama, &QLineEdit::editingFinished, this, [this] {
        DataSet* l = satirlar();
        if (saltOkunur() || !satirVar())
            return;
        m_satirBinder->flush();
        if (l->isEditing())
            l->post();
    });
    lbl_satir_sayisi = new QLabel(panel);
    lbl_satir_sayisi->setObjectName(QStringLiteral("lbl_satir_sayisi"));

    auto* aciklama = new QHBoxLayout;
    aciklama->addWidget(new QLabel(QStringLiteral("Satır Açıklama :"), panel));
    aciklama->addWidget(ed_satir_aciklama, 1);
    aciklama->addWidget(lbl_satir_sayisi);
    auto* butonlar = new QHBoxLayout;
    for (QPushButton* b : {bt_ekle, bt_sil, bt_barkod, cxButton9, cxButton4, cxButton8})
        butonlar->addWidget(b);
    butonlar->addStretch();
    auto* lay = new QVBoxLayout(panel);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(butonlar);
    lay->addWidget(cxGrid1, 1);
    lay->addLayout(aciklama);

    DataSet* l = satirlar();
    for (auto sinyal : {&DataSet::resetDone, &DataSet::afterPost, &DataSet::afterDelete, &DataSet::currentChanged})
        connect(l, sinyal, this, &TFrm_Irsaliye::altBilgiyiGoster);
    return panel;
}

void TFrm_Irsaliye::depolariOku()
{
    DataSet* d = Frm_DataModule->Tbl_Depo_Lkp;
    m_depolar->depolar.clear();
    if (d->isActive())
        d->fullRefresh();
    else
        d->open();
    // Read by position: the shared lookup keeps its current row.
    const int id = d->fieldIndex(QStringLiteral("ID"));
    const int ad = d->fieldIndex(QStringLiteral("DEPO_ADI"));
    for (int row = 0; row < d->recordCount(); ++row)
        m_depolar->depolar.append({d->valueAt(row, id).toLongLong(), d->valueAt(row, ad).toString()});
}

void TFrm_Irsaliye::altBilgiyiGoster()
{
    DataSet* l = satirlar();
    const int adet = l->isActive() ? l->recordCount() : 0;
    lbl_satir_sayisi->setText(QStringLiteral("Toplam Satır: ") + qv::platform::formatPicture(QStringLiteral(",0"), adet, 0));
    if (!saltOkunur())
        ed_satir_aciklama->setEnabled(adet > 0);
}

void TFrm_Irsaliye::satirlarYenilendi()
{
    DataSet* l = satirlar();
    if (l->isActive())
        l->fullRefresh();
    altBilgiyiGoster();
}

void TFrm_Irsaliye::bt_ekleClick()
{
    if (saltOkunur() || !bt_ekle->isEnabled() || !cariVar() || Frm_Stok_Sec)
        return;
    Stok_Sec_Ac(this, aile().satirHedefi, 0, ed_cari);
    cariKilitle(cariKilitli());
    m_binder->load();
}

void TFrm_Irsaliye::bt_barkodClick()
{
    if (saltOkunur() || !cariVar())
        return;
    Barkod_Okut_Ac(this, aile().satirHedefi);
    cariKilitle(cariKilitli());
    m_binder->load();
}

void TFrm_Irsaliye::cxButton9Click()
{
    if (saltOkunur() || !cariVar())
        return;
    Hizli_Urun_Ekle_Ac(aile().satirHedefi);
    satirlarYenilendi();
    cariKilitle(cariKilitli());
    m_binder->load();
}

void TFrm_Irsaliye::bt_silClick()
{
    DataSet* l = satirlar();
    if (saltOkunur() || !bt_sil->isEnabled() || !l->isActive())
        return;
    if (l->isEmpty()) {
        dialogs().info(QStringLiteral("Silinecek kayıt bulunamadı !"), QStringLiteral("Bilgi"));
        return;
    }
    if (!dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"), QStringLiteral("Dikkat")))
        return;
    if (l->isEditing())
        l->cancel();
    l->remove();
    // An order line given back changes what the other lines show of it.
    if (satirVar() && !l->fieldByName(QStringLiteral("SIPARIS_SATIR_ID")).isNull())
        l->fullRefresh();
    altBilgiyiGoster();
    cariKilitle(cariKilitli());
    m_binder->load();
}

void TFrm_Irsaliye::cxButton4Click()
{
    DataSet* l = satirlar();
    if (!l->isActive())
        return;
    const QVariant stokId = l->recNo() >= 0 ? l->value(QStringLiteral("STOK_ID")) : QVariant();
    if (stokId.isNull() || !stokId.isValid()) {
        dialogs().info(QStringLiteral("Kayıt bulunumadı !"), QStringLiteral("Bilgi"));
        return;
    }
    Stok_Kart_Ac(stokId.toLongLong(), !qv::shell::hasRight(QStringLiteral("DEGISTIR")));
    satirlarYenilendi();
}

void TFrm_Irsaliye::cxButton8Click()
{
    DataSet* l = satirlar();
    if (!satirVar() || Frm_Depo_Durum)
        return;
    const QVariant stokId = l->value(QStringLiteral("STOK_ID"));
    if (!stokId.isNull() && stokId.isValid())
        Depo_Durum_Ac(this, stokId.toLongLong());
}
