/*
 * Shows products in a grid where prices, names, codes, the group and the till key are changed cell
 * by cell, without opening a product card. The criteria and the chosen order build the query, its
 * rows fill one dataset in Tr_List, and the model turns each accepted cell into a posted row, a
 * commit and a notice to the rest of the program. A second dataset of groups serves the criterion
 * box, the cell display and the cell editor alike, so it has to stay open while the window is in
 * use.
 */
#include "stock/coklu_guncelleme.h"

#include "accounts/accountsui.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/transaction.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "stock/stok_liste.h"
#include "ui/bildirimler.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

// Used by both the list query and the single-row refresh, so a row read again has the same columns
// as the rest of the list.
const QString kKolonlar = QStringLiteral(
    "stok.ID, stok.BARKOD, stok.STOK_ADI, stok.STOK_GRUP_ID, stok.ALIS_FIYAT, stok.SATIS_FIYAT, stok.KISAYOL, "
    "stok.HIZLI_SATIS_FIYAT, stok.FIYAT_1, stok.FIYAT_2, stok.FIYAT_3, stok.STOK_KODU, STOK_GRUP.PR_NAME");
// The outer join keeps products that have no group; an inner join would drop them from the list.
const QString kKaynak =
    QStringLiteral("from stok left outer join STOK_GRUP on (stok.STOK_GRUP_ID = STOK_GRUP.PR_ID)");
const QString kGrup = QStringLiteral("STOK_GRUP_ID");
const QString kKisayol = QStringLiteral("KISAYOL");

// The grid writes each changed cell into its product and commits it; the
// till key is a check box ("1"/"0") and the group shows by name.
class GuncellemeModeli : public qv::data::DataSetModel {
public:
    GuncellemeModeli(DataSet* ds, DataSet* gruplar, QObject* parent)
        : DataSetModel(ds, parent), m_gruplar(gruplar)
    {
    }

    // Two columns differ from the stored value: the till key answers as a check state and the
    // group key as its name. The edit role still returns the stored value, which the group editor
    // relies on to find its current choice.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const QString alan = columns().value(index.column()).field;
        if (alan == kKisayol) {
            // Only the exact text "1" is checked; NULL or any other text shows as unchecked.
            const bool secili = DataSetModel::data(index, Qt::EditRole).toString() == QStringLiteral("1");
            if (role == Qt::CheckStateRole)
                return secili ? Qt::Checked : Qt::Unchecked;
            // An empty text leaves the check box alone in the cell, without a "1" or "0" beside
            // it.
            if (role == Qt::DisplayRole)
                return QString();
        }
        if (alan == kGrup && role == Qt::DisplayRole) {
            const QVariant id = DataSetModel::data(index, Qt::EditRole);
            const int key = m_gruplar->fieldIndex(QStringLiteral("PR_ID"));
            const int ad = m_gruplar->fieldIndex(QStringLiteral("PR_NAME"));
            // A NULL key skips the search, and a key with no group row runs through it; both end
            // in the empty text below.
            for (int r = 0; !id.isNull() && r < m_gruplar->recordCount(); ++r)
                if (m_gruplar->valueAt(r, key).toLongLong() == id.toLongLong())
                    return m_gruplar->valueAt(r, ad);
            return QString();
        }
        return DataSetModel::data(index, role);
    }

    // The till key trades its text editor for a check box, but only where the base model allows
    // editing, so a read-only cell cannot be toggled either.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = DataSetModel::flags(index);
        if (columns().value(index.column()).field == kKisayol && (f & Qt::ItemIsEditable))
            f = (f & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable;
        return f;
    }

    // A toggled check box is written here and other values go through the base model; both ways
    // meet at the same commit and notice. A write that fails returns before them, so nothing is
    // committed or announced for it.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        bool yazildi = false;
        if (role == Qt::CheckStateRole && (flags(index) & Qt::ItemIsUserCheckable)) {
            const QString deger = value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
            DataSet* ds = dataSet();
            // The edit works on the dataset's current row, so the dataset is first moved to the
            // clicked one; otherwise another product would get the value.
            if (!ds->moveTo(index.row()))
                return false;
            ds->edit();
            ds->fieldByName(kKisayol).setValue(deger);
            ds->post();
            yazildi = true;
        } else {
            yazildi = DataSetModel::setData(index, value, role);
        }
        if (!yazildi)
            return false;
        // Each change is permanent at once, whatever else the list shows.
        dataSet()->transaction()->commitRetaining();
        // The ID is taken from the dataset's current row, which must still be the edited product
        // at this point.
        qv::ui::bildir(qv::ui::Aile::Stok, dataSet()->value(QStringLiteral("ID")).toLongLong());
        emit dataChanged(index, index);
        return true;
    }

private:
    DataSet* m_gruplar;
};

// The group cell is chosen from the groups; an empty choice leaves none.
class GrupDelegate : public QStyledItemDelegate {
public:
    GrupDelegate(DataSet* gruplar, QObject* parent) : QStyledItemDelegate(parent), m_gruplar(gruplar) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* kutu = new QComboBox(parent);
        qv::stock::fillAnyLookup(kutu, m_gruplar, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
        return kutu;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* kutu = static_cast<QComboBox*>(editor);
        const QVariant v = index.data(Qt::EditRole);
        // A NULL group selects the first entry. So does a key that is not in the list: findData
        // gives -1, and qMax raises it to 0.
        kutu->setCurrentIndex(v.isNull() ? 0 : qMax(0, kutu->findData(v.toLongLong())));
    }
    // Writes only a real change, since each write is committed. With group 5 stored, choosing 5
    // again writes nothing, choosing 7 writes 7, and an entry without a key writes an invalid
    // value that clears the group. A product already without a group is left alone by that last
    // choice.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QVariant secilen = static_cast<QComboBox*>(editor)->currentData();
        const QVariant eski = index.data(Qt::EditRole);
        if (secilen.isValid() ? eski.isNull() || secilen.toLongLong() != eski.toLongLong() : !eski.isNull())
            model->setData(index, secilen, Qt::EditRole);
    }

private:
    DataSet* m_gruplar;
};

} // namespace

// The list dataset is created in the base's argument list, before this window can be its parent,
// and is fetched back through liste(). The body then sets up the datasets, criteria, grid and
// layout, in that order, as each uses the one before.
TFrm_Coklu_Gunceleme::TFrm_Coklu_Gunceleme(QWidget* parent)
    : ListePenceresi(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                     {QString(), 0, QStringLiteral("Ürün Hızlı Güncelleme"), {}})
    , Tbl_Stok_Liste(liste())
    , m_tek(Frm_Coklu_Gunceleme, this)
{
    setObjectName(QStringLiteral("Frm_Coklu_Gunceleme"));
    setWindowTitle(QStringLiteral("Ürün Hızlı Güncelleme"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    TFrm_DataModule* dm = Frm_DataModule;
    // The window becomes the owner, so the dataset is deleted with it.
    Tbl_Stok_Liste->setParent(this);
    Tbl_Stok_Liste->setObjectName(QStringLiteral("Tbl_Stok_Liste"));
    // Only the columns a cell changed are written, found by what was read.
    Tbl_Stok_Liste->setUpdateTable(QStringLiteral("STOK"));
    // Reads one product again by its key, with the join, so the group name comes back along with
    // the product's own columns.
    Tbl_Stok_Liste->setRefreshSql(QStringLiteral("select ") + kKolonlar + u' ' + kKaynak
                                  + QStringLiteral(" where stok.ID = :ID"));
    Tbl_Kategori = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    Tbl_Kategori->setObjectName(QStringLiteral("Tbl_Kategori"));
    Tbl_Kategori->setSelectSql(QStringLiteral("select * from stok_grup"));

    // Typed texts are bound values matched with Turkish letters folded by
    // the collation, as every list matches them.
    Sorgu_barkod = metinKriteri("Sorgu_barkod", 50, QStringLiteral("stok.BARKOD"));
    Sorgu_STOK_ADI = metinKriteri("Sorgu_STOK_ADI", 250, QStringLiteral("stok.STOK_ADI"));
    Sorgu_STOK_KODU = metinKriteri("Sorgu_STOK_KODU", 50, QStringLiteral("stok.STOK_KODU"));
    Sorgu_GRUP_ID = secimKriteri("Sorgu_GRUP_ID", QStringLiteral("stok.STOK_GRUP_ID"), qv::accounts::lookupKey);
    Sorgu_SIRALA = qv::platform::namedComboBox(this, "Sorgu_SIRALA");
    // The numbers are the cases of the order switch further down; an entry added here needs its
    // case there.
    Sorgu_SIRALA->addItem(QStringLiteral("Barkod Kodu"), 1);
    Sorgu_SIRALA->addItem(QStringLiteral("Ürün Adı"), 2);
    Sorgu_SIRALA->addItem(QStringLiteral("Stok Kodu"), 3);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton2 = button("cxButton2", QStringLiteral("Sorgula"));
    cxButton26 = button("cxButton26", QStringLiteral("Excel'e Aktar >>"));
    cxButton40 = button("cxButton40", QStringLiteral("KAPAT"));
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Coklu_Gunceleme::Sorgula);
    connect(cxButton26, &QPushButton::clicked, this, &TFrm_Coklu_Gunceleme::Excel_Aktar);
    connect(cxButton40, &QPushButton::clicked, this, &QWidget::close);
    sorguDugmesi(cxButton2);

    const qv::platform::DisplayFormat* para = dm->para_ondalik_format;
    auto* model = new GuncellemeModeli(Tbl_Stok_Liste, Tbl_Kategori, this);
    model->setColumns({
        {QStringLiteral("BARKOD"), QStringLiteral("Barkod"), nullptr, true},
        {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı"), nullptr, true},
        {kGrup, QStringLiteral("Kategori"), nullptr, true},
        {QStringLiteral("ALIS_FIYAT"), QStringLiteral("Alış Fiyatı"), para, true},
        {QStringLiteral("SATIS_FIYAT"), QStringLiteral("Satış Fiyatı"), para, true},
        {kKisayol, QStringLiteral("Kısayol"), nullptr, true},
        {QStringLiteral("HIZLI_SATIS_FIYAT"), QStringLiteral("Hızlı Satış"), para, true},
        {QStringLiteral("FIYAT_1"), QStringLiteral("Fiyat 1"), para, true},
        {QStringLiteral("FIYAT_2"), QStringLiteral("Fiyat 2"), para, true},
        {QStringLiteral("FIYAT_3"), QStringLiteral("Fiyat 3"), para, true},
        {QStringLiteral("STOK_KODU"), QStringLiteral("Stok Kodu"), nullptr, true},
    });
    setModel(model);
    // The column is looked up by field name, so this has to follow setColumns. The view does not
    // take ownership of a delegate, hence the grid as its parent.
    cxGrid1->setItemDelegateForColumn(model->columnOf(kGrup), new GrupDelegate(Tbl_Kategori, cxGrid1));
    // Typing on a cell or clicking a selected one opens its editor, so a column of prices can be
    // filled in quickly.
    cxGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // The lambda reads the sort box each time it is called, not once at setup. The collation sorts
    // Turkish letters in their own order; with nothing selected the key is 0 and no order is
    // added.
    setSorgu(kKolonlar, kKaynak, [this] {
        switch (Sorgu_SIRALA->currentData().toInt()) {
        case 1: return QStringLiteral(" order by stok.BARKOD collate pxw_turk");
        case 2: return QStringLiteral(" order by stok.STOK_ADI collate pxw_turk");
        case 3: return QStringLiteral(" order by stok.STOK_KODU collate pxw_turk");
        default: return QString();
        }
    });

    auto* criteria = new QGridLayout;
    kriterYeri(criteria, 0, 0, QStringLiteral("Barkod"), {Sorgu_barkod});
    kriterYeri(criteria, 1, 0, QStringLiteral("Ürün Adı "), {Sorgu_STOK_ADI});
    kriterYeri(criteria, 2, 0, QStringLiteral("Stok Kodu"), {Sorgu_STOK_KODU});
    kriterYeri(criteria, 0, 1, QStringLiteral("Kategori"), {Sorgu_GRUP_ID});
    kriterYeri(criteria, 1, 1, QStringLiteral("Sıralama"), {Sorgu_SIRALA});
    auto* top = new QHBoxLayout;
    top->addLayout(criteria, 1);
    top->addWidget(cxButton2, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(dugmeSatiri({cxButton26}, cxButton40));

    // The groups must be open before the criterion box is filled from their rows.
    Tbl_Kategori->open();
    qv::stock::fillAnyLookup(Sorgu_GRUP_ID, Tbl_Kategori, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    // Starts with the barcode order.
    Sorgu_SIRALA->setCurrentIndex(0);
}

TFrm_Coklu_Gunceleme::~TFrm_Coklu_Gunceleme() = default;

void TFrm_Coklu_Gunceleme::FormShow()
{
    ListePenceresi::FormShow();
    qv::data::Transaction* tr = Frm_DataModule->Tr_List;
    // Starts the list transaction only if it is not running, as other datasets in it may already
    // have started it.
    if (!tr->isActive())
        tr->start();
    Sorgu_barkod->setFocus();
}

void TFrm_Coklu_Gunceleme::FormClose()
{
    ListePenceresi::FormClose();
    // Closes the groups the constructor opened, after the base has done its own closing, because
    // the grid's cells take their group names from them.
    Tbl_Kategori->close();
}

// Opens a single, non-modal window: while one exists, a further call does nothing.
void Coklu_Guncelleme_Ac()
{
    if (Frm_Coklu_Gunceleme)
        return;
    // Without an owner: it stands beside the main window, on top.
    auto* window = new TFrm_Coklu_Gunceleme(nullptr);
    window->show();
}
