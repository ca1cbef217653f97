/*
 * Edits the special prices of the account whose card is open, and looks up a single price for
 * other code. Rows go from Tbl_Ozel_Fiyat through DataSetModel and a proxy that turns product IDs
 * into names, and the column delegates write edits back the same way. FormShow opens the prices
 * and loads the products; FormClose brings an unfinished edit into the data set. The window itself
 * commits nothing, so its changes share the fate of the card's transaction. Ozel_Fiyat_Bul works
 * without the window, through a statement of its own.
 */
#include "accounts/ozel_fiyat.h"

#include "accounts/accountsui.h"
#include "accounts/cari_kart.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/numberfield.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/rights.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::data::DataSetModel;

namespace {

const QString kUyari = QStringLiteral("Uyarı");
const QString kDikkat = QStringLiteral("Dikkat");

// "Ürün Adı" holds the product's ID and shows its name.
class UrunAdiProxy : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Filled by loadProducts. Changing it does not notify the view, so whoever changes it must
    // emit dataChanged.
    QHash<qint64, QString> names;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the displayed text is replaced. The edit role still gives the ID, which
        // UrunAdiDelegate needs to find the current product. An ID missing from the names shows as
        // an empty cell.
        if (index.column() == 0 && role == Qt::DisplayRole) {
            const QVariant id = QIdentityProxyModel::data(index, Qt::EditRole);
            return id.isValid() && !id.isNull() ? names.value(id.toLongLong()) : QString();
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Chooses the product from the list of names.
class UrunAdiDelegate : public QStyledItemDelegate {
public:
    UrunAdiDelegate(DataSet* products, QObject* parent) : QStyledItemDelegate(parent), m_products(products) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // The choices are read from the data set each time an editor opens, so a product loaded
        // meanwhile is offered without further work.
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("cmb_urun_adi"));
        const int id = m_products->fieldIndex(QStringLiteral("ID"));
        const int name = m_products->fieldIndex(QStringLiteral("STOK_ADI"));
        for (int row = 0; row < m_products->recordCount(); ++row)
            box->addItem(m_products->valueAt(row, name).toString(), m_products->valueAt(row, id));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // For an ID that is not among the choices findData gives -1, and the box opens with
        // nothing chosen.
        box->setCurrentIndex(box->findData(index.data(Qt::EditRole)));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // Leaving the box without a choice writes nothing, so the row keeps the product it had.
        if (box->currentIndex() >= 0)
            model->setData(index, box->currentData(), Qt::EditRole);
    }

private:
    DataSet* m_products;
};

// Prices are typed as the grid shows them, and read as every typed amount.
class FiyatDelegate : public qv::platform::NumberCellDelegate {
public:
    explicit FiyatDelegate(QObject* parent) : NumberCellDelegate(parent) {}

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString().trimmed());
    }

protected:
    void writeNumber(QAbstractItemModel* model, const QModelIndex& index, const QString&,
                     const std::optional<qv::platform::TypedNumber>& n) const override
    {
        // Without a number an invalid value is written, which keeps an empty price apart from a
        // price of zero.
        model->setData(index, n ? QVariant::fromValue(qv::data::Numeric::fromTyped(*n)) : QVariant(), Qt::EditRole);
    }
};

} // namespace

TFrm_Ozel_Fiyat::TFrm_Ozel_Fiyat(QWidget* parent) : Pencere(parent)
{
    setObjectName(QStringLiteral("Frm_Ozel_Fiyat"));
    setWindowTitle(QStringLiteral("Özel Fiyat"));
    // The window deletes itself on closing, so Ozel_Fiyat_Ac does not touch it after the modal
    // run.
    setAttribute(Qt::WA_DeleteOnClose);
    TFrm_DataModule* dm = Frm_DataModule;
    m_ds = dm->Tbl_Ozel_Fiyat;

    // In the card's transaction, like the prices that refer to the products.
    Tbl_Stok = new DataSet(dm->IBDatabase, m_ds->transaction(), this);
    Tbl_Stok->setObjectName(QStringLiteral("Tbl_Stok"));
    Tbl_Stok->setSelectSql(QStringLiteral("select ID, STOK_ADI from stok order by stok_adi collate pxw_turk"));

    m_model = new DataSetModel(m_ds, this);
    // The order matters: UrunAdiProxy tests for column 0, and the delegates below are set for
    // columns 0, 1 and 2. Moving a column means changing those places too.
    m_model->setColumns({
        {QStringLiteral("STOK_ID"), QStringLiteral("Ürün Adı"), nullptr, true},
        {QStringLiteral("ALIS_FIYAT"), QStringLiteral("Alış Fiyat"), dm->para_ondalik_format, true},
        {QStringLiteral("SATIS_FIYAT"), QStringLiteral("Satış Fiyat"), dm->para_ondalik_format, true},
    });
    m_proxy = new UrunAdiProxy(this);
    m_proxy->setSourceModel(m_model);

    cxGrid1 = new qv::accounts::Grid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(m_proxy);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    cxGrid1->setItemDelegateForColumn(0, new UrunAdiDelegate(Tbl_Stok, cxGrid1));
    cxGrid1->setItemDelegateForColumn(1, new FiyatDelegate(cxGrid1));
    cxGrid1->setItemDelegateForColumn(2, new FiyatDelegate(cxGrid1));
    cxGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Must follow setModel, which gives the view a new selection model. The selection holds the
    // proxy's indexes, but an identity proxy keeps row numbers, so they fit the data set's rows.
    m_model->bindSelection(cxGrid1->selectionModel());

    cxButton3 = qv::platform::namedButton(this, "cxButton3", QStringLiteral("Fiyat Ekle"));
    cxButton4 = qv::platform::namedButton(this, "cxButton4", QStringLiteral("Fiyat Sil"));
    cxButton1 = qv::platform::namedButton(this, "cxButton1", QStringLiteral("Tümünü Sil"));
    cxButton5 = qv::platform::namedButton(this, "cxButton5", QStringLiteral("Ürün Ekle"));
    cxButton6 = qv::platform::namedButton(this, "cxButton6", QStringLiteral("Stok Kartı"));
    cxButton2 = qv::platform::namedButton(this, "cxButton2", QStringLiteral("Kapat"));
    // The product card belongs to the stock side; without it these two wait.
    cxButton5->setEnabled(bool(Ozel_Fiyat_Yeni_Urun));
    cxButton6->setEnabled(bool(Ozel_Fiyat_Urun_Incele));
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_Ozel_Fiyat::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, &TFrm_Ozel_Fiyat::cxButton4Click);
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Ozel_Fiyat::cxButton1Click);
    connect(cxButton5, &QPushButton::clicked, this, &TFrm_Ozel_Fiyat::cxButton5Click);
    connect(cxButton6, &QPushButton::clicked, this, &TFrm_Ozel_Fiyat::cxButton6Click);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Ozel_Fiyat::cxButton2Click);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cxButton3, cxButton4, cxButton1, cxButton5, cxButton6})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cxButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid1);
    layout->addLayout(buttons);
    resize(640, 400);

    m_tek.tut(this);
}

TFrm_Ozel_Fiyat::~TFrm_Ozel_Fiyat() = default;

void TFrm_Ozel_Fiyat::FormShow()
{
    // The prices are opened first because the products are read in their transaction.
    TFrm_DataModule::ensureOpen(m_ds);
    loadProducts();
}

void TFrm_Ozel_Fiyat::loadProducts()
{
    // This also runs after a product has been added, when the data set is already open and has to
    // be read again.
    if (Tbl_Stok->isActive())
        Tbl_Stok->fullRefresh();
    else
        Tbl_Stok->open();
    auto* proxy = static_cast<UrunAdiProxy*>(m_proxy);
    proxy->names.clear();
    const int id = Tbl_Stok->fieldIndex(QStringLiteral("ID"));
    const int name = Tbl_Stok->fieldIndex(QStringLiteral("STOK_ADI"));
    for (int row = 0; row < Tbl_Stok->recordCount(); ++row)
        proxy->names.insert(Tbl_Stok->valueAt(row, id).toLongLong(), Tbl_Stok->valueAt(row, name).toString());
    // The names are not part of the source model, so the view must be told to redraw column 0. An
    // empty grid is passed over, as it has no last row to point to.
    if (m_proxy->rowCount() > 0)
        emit m_proxy->dataChanged(m_proxy->index(0, 0), m_proxy->index(m_proxy->rowCount() - 1, 0));
}

void TFrm_Ozel_Fiyat::cxButton3Click()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")))
        return;
    DataSet* card = Frm_DataModule->Tbl_Cari_Kart;
    // The row is posted at once with only its account set, so the grid has a real row to edit.
    // Product and prices stay empty until the user fills them in.
    m_ds->append();
    m_ds->fieldByName(QStringLiteral("CARI_ID")).setValue(card->value(QStringLiteral("ID")));
    m_ds->post();
    // recNo counts from 0, and the proxy keeps the row order, so it serves directly as the grid's
    // row. The product list then opens in the new row without a click.
    const QModelIndex product = m_proxy->index(m_ds->recNo(), 0);
    cxGrid1->setFocus();
    cxGrid1->setCurrentIndex(product);
    cxGrid1->edit(product);
}

void TFrm_Ozel_Fiyat::cxButton4Click()
{
    if (!qv::shell::checkRight(QStringLiteral("SIL")))
        return;
    if (!m_ds->isActive() || m_ds->isEmpty()) {
        qv::platform::dialogs().warning(QStringLiteral("Silinecek kayıt bulunamadı !"), kUyari);
        return;
    }
    if (qv::platform::dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz?"), kDikkat))
        m_ds->remove();
}

void TFrm_Ozel_Fiyat::cxButton1Click()
{
    if (!qv::shell::checkRight(QStringLiteral("SIL")))
        return;
    if (!m_ds->isActive() || m_ds->isEmpty()) {
        qv::platform::dialogs().warning(QStringLiteral("Silinecek kayıt bulunamadı !"), kUyari);
        return;
    }
    if (!qv::platform::dialogs().question(QStringLiteral("Tüm kayıtları silmek istiyor musunuz?"), kDikkat))
        return;
    // The dataset holds this account's rows only.
    while (!m_ds->isEmpty()) {
        // Going to the first row before each removal makes the result independent of the row that
        // was selected. The single question above covers all the rows.
        m_ds->first();
        m_ds->remove();
    }
}

void TFrm_Ozel_Fiyat::cxButton5Click()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")) || !Ozel_Fiyat_Yeni_Urun)
        return;
    Ozel_Fiyat_Yeni_Urun(this);
    // A product just added has to reach both the editor's choices and the displayed names;
    // loadProducts renews the two together.
    loadProducts();
}

void TFrm_Ozel_Fiyat::cxButton6Click()
{
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")) || !Ozel_Fiyat_Urun_Incele)
        return;
    // A row from "Fiyat Ekle" whose product has not been chosen yet gives null here, and so ends
    // in the same message as an empty list.
    const QVariant product = m_ds->isActive() && m_ds->recNo() >= 0 ? m_ds->value(QStringLiteral("STOK_ID"))
                                                                   : QVariant();
    if (!product.isValid() || product.isNull()) {
        qv::platform::dialogs().info(QStringLiteral("Kayıt bulunumadı !"), QStringLiteral("Bilgi"),
                                     qv::platform::MessageIcon::Information);
        return;
    }
    Ozel_Fiyat_Urun_Incele(this, product.toLongLong());
}

void TFrm_Ozel_Fiyat::cxButton2Click()
{
    close();
}

void TFrm_Ozel_Fiyat::FormClose()
{
    // The open cell is written to the row first and the row is posted afterwards; in the other
    // order, the text still in the editor would miss the post. Only the product list is closed
    // here, while the prices stay open for the card.
    cxGrid1->commitEditing();
    // A row still being edited stays in the card's transaction like the others.
    if (m_ds->isActive() && m_ds->isEditing())
        m_ds->post();
    Tbl_Stok->close();
}

void Ozel_Fiyat_Ac(QWidget* parent)
{
    if (Frm_Ozel_Fiyat)
        return;
    auto* window = new TFrm_Ozel_Fiyat(parent);
    qv::platform::runModal(*window);
}

// An empty result means that the account has no row for the product. A row whose price is empty
// gives a default Numeric instead, so callers can tell the two apart.
std::optional<qv::data::Numeric> Ozel_Fiyat_Bul(qint64 cariId, qint64 stokId, int girisCikis)
{
    TFrm_DataModule* dm = Frm_DataModule;
    qv::data::Statement st(dm->IBDatabase, dm->Tr_List);
    // Nothing here rules out several rows for one pair, and only the first is read: of rows with
    // IDs 5 and 9, the price in 5 counts.
    st.setSql(QStringLiteral("select * from ozel_fiyat where cari_id=:p1 and stok_id=:p2 order by ID"));
    st.setParam(QStringLiteral("p1"), cariId);
    st.setParam(QStringLiteral("p2"), stokId);
    st.execute();
    if (st.eof())
        return std::nullopt;
    // 1 takes the purchase price, and any other value takes the sale price.
    const qv::data::FieldValue price =
        st.fieldByName(girisCikis == 1 ? QStringLiteral("ALIS_FIYAT") : QStringLiteral("SATIS_FIYAT"));
    const qv::data::Numeric value = price.isNull() ? qv::data::Numeric() : price.asNumeric();
    st.close();
    return value;
}
