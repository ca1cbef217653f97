/*
 * Shows and edits the lines of one document: a grid, a description box, a row of action buttons
 * and a footer with line count and total. The host, BelgeHostu, supplies the header and line
 * datasets, the read-only state and the family settings that decide table, key column, visible
 * columns and buttons. Line data runs from the dataset through DataSetModel and a proxy to the
 * grid; an accepted cell edit returns the same way and ends in hucreDegisti, which tells the host
 * and may offer the net price to the product card. The bulk price and VAT actions write to the
 * dataset directly and reopen the VAT summary and balance themselves. Warehouse names are shared
 * state in the proxy, filled by FormShow and emptied by FormClose.
 */
#include "documents/fatura_satir.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "documents/belgehostu.h"
#include "documents/fatura_detay.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/numberfield.h"
#include "platform/widgets.h"
#include "shell/belgeaileleri.h"
#include "shell/datamodule.h"
#include "shell/rights.h"
#include "stock/barkod_okut.h"
#include "stock/depo_durum.h"
#include "stock/hizli_urun.h"
#include "stock/islem_excel.h"
#include "stock/stok_fiyat.h"
#include "stock/stok_kart.h"
#include "stock/stok_sec.h"
#include "ui/akislayout.h"
#include "ui/kolongenisligi.h"
#include "ui/satirrengi.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

using qv::data::DataSet;
using qv::data::DataSetModel;
using qv::data::Numeric;
using qv::data::Statement;
using qv::platform::dialogs;

namespace {

const QString kBilgi = QStringLiteral("Bilgi");

// Field names of the line dataset. The column definitions, the focus rules and the width samples
// use the same strings, so a name changed in one place only would no longer be found in the
// others.
const QString kStokKodu = QStringLiteral("STOK_KODU");
const QString kStokAdi = QStringLiteral("STOK_ADI");
const QString kDepo = QStringLiteral("DEPO_ID");
const QString kMiktar = QStringLiteral("MIKTAR");
const QString kBirim = QStringLiteral("BIRIM");
const QString kFiyat = QStringLiteral("FIYAT");
const QString kKdvDurum = QStringLiteral("KDV_DURUM");
const QString kKdvOrani = QStringLiteral("KDV_ORANI");
const QString kIskonto = QStringLiteral("ISKONTO_ORANI");
const QString kTutar = QStringLiteral("TUTAR");
const QString kId = QStringLiteral("ID");
const QString kIrsaliyeId = QStringLiteral("IRSALIYE_ID");

// Tells a missing value from a real one. A 0 is a value here; bagli is the test for keys, where 0
// also counts as none.
bool bos(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// A link column holds a key; NULL (and a 0 written by older data) means none.
bool bagli(const QVariant& v)
{
    return !bos(v) && v.toLongLong() != 0;
}

// Field names reach this code in different cases, for instance a family's key column or the
// lower-case forms put into SQL, so "irsaliye_id" and "IRSALIYE_ID" must count as equal.
bool ayni(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Maps a NULL amount to a default Numeric, so that price comparisons and assignments need no NULL
// branch of their own.
Numeric sayi(const qv::data::FieldValue& f)
{
    return f.isNull() ? Numeric() : f.asNumeric();
}

} // namespace

// The grid's view of the lines: warehouse names and VAT states as text,
// waybill lines in red with their quantity and warehouse fixed, and every
// change of a cell handed to the lines panel after the model posted it.
class TFaturaSatirModeli : public QIdentityProxyModel {
public:
    // The panel becomes the Qt parent and so deletes the proxy. The source is kept a second time
    // with its own type because columns() and dataSet() are not part of the generic model
    // interface.
    TFaturaSatirModeli(TFaturaSatirlari* sahip, DataSetModel* kaynak)
        : QIdentityProxyModel(sahip), m_sahip(sahip), m_kaynak(kaynak)
    {
        setSourceModel(kaynak);
    }

    // Two forms of the same warehouse list: this one keeps the order for the drop-down, the hash
    // finds a name by key while painting. depolariOku fills both and FormClose clears both, so
    // change them together.
    QList<QPair<QVariant, QString>> depolar;
    QHash<qlonglong, QString> depoAdlari;

    // Turns a grid column into its field name. An index outside the columns gives an empty name,
    // which odaklanabilir refuses and which matches none of the special cases in data().
    QString kolon(int column) const
    {
        return column >= 0 && column < m_kaynak->columns().size() ? m_kaynak->columns().at(column).field : QString();
    }
    int kolonu(const QString& alan) const { return m_kaynak->columnOf(alan); }

    // True when the row came from a waybill. If the family's own header key is IRSALIYE_ID, that
    // column is filled on its lines by nature, so the field index is forced to -1 and no line
    // counts as linked.
    bool irsaliyeSatiri(int row) const
    {
        DataSet* ds = m_kaynak->dataSet();
        // The waybill's own lines name their header by this column.
        const int fi = ayni(m_sahip->baslikAnahtari(), kIrsaliyeId) ? -1 : ds->fieldIndex(kIrsaliyeId);
        // The row is checked against fetchedCount before valueAt, since the view may ask about a
        // row while the dataset is closed or has fewer rows fetched.
        return ds->isActive() && fi >= 0 && row >= 0 && row < ds->fetchedCount() && bagli(ds->valueAt(row, fi));
    }

    // A line with a delivery state (an order's) that is no longer open.
    bool kapaliSatir(int row) const
    {
        DataSet* ds = m_kaynak->dataSet();
        const int fi = ds->fieldIndex(QStringLiteral("STATU"));
        if (!ds->isActive() || fi < 0 || row < 0 || row >= ds->fetchedCount())
            return false;
        const QVariant v = ds->valueAt(row, fi);
        // Only 1 counts as open. STATU 1 gives false, STATU 2 gives true, and NULL gives false, so
        // a line without a state is not drawn as closed.
        return !bos(v) && v.toInt() != 1;
    }

    // Product columns and the unit never take the focus; nor do the
    // quantity and warehouse of a waybill line.
    bool odaklanabilir(int row, int column) const
    {
        // Used both by flags(), to refuse editing, and by the grid's cursor movement, to skip
        // cells. The amount column is not excluded here: it can take the focus, while its
        // editability is left to the source model.
        const QString k = kolon(column);
        if (k.isEmpty() || ayni(k, kStokKodu) || ayni(k, kStokAdi) || ayni(k, kBirim) || ayni(k, kId)
            || ayni(k, kIrsaliyeId))
            return false;
        if ((ayni(k, kDepo) || ayni(k, kMiktar)) && irsaliyeSatiri(row))
            return false;
        return true;
    }

    // Replaces keys by text for the display role only. The edit role still returns the raw key,
    // which the drop-down delegate needs to find the current entry and which the Delete key
    // handler tests for NULL.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const QString k = kolon(index.column());
        if (role == Qt::DisplayRole) {
            if (ayni(k, kDepo)) {
                const QVariant id = QIdentityProxyModel::data(index, Qt::EditRole);
                // A key that is not in the list gives an empty text, as QHash::value returns a
                // default string. That is also what the cells show before depolariOku has run.
                return bos(id) ? QString() : depoAdlari.value(id.toLongLong());
            }
            if (ayni(k, kKdvDurum)) {
                const QVariant d = QIdentityProxyModel::data(index, Qt::EditRole);
                if (bos(d))
                    return QString();
                // The codes are the ones the VAT drop-down and the two VAT buttons write: 1 is
                // without VAT, 2 is with VAT. Another number shows as blank rather than as a wrong
                // state.
                switch (d.toInt()) {
                case 1: return QStringLiteral("Hariç");
                case 2: return QStringLiteral("Dahil");
                default: return QString();
                }
            }
        }
        if (role == Qt::ForegroundRole && (irsaliyeSatiri(index.row()) || kapaliSatir(index.row())))
            return QColor(Qt::red);
        return QIdentityProxyModel::data(index, role);
    }

    // Takes the editable flag away but never adds it, so a column the source model holds as fixed
    // stays fixed whatever the document's state.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = QIdentityProxyModel::flags(index);
        if (index.isValid() && (m_sahip->saltOkunur() || !odaklanabilir(index.row(), index.column())))
            f &= ~Qt::ItemIsEditable;
        return f;
    }

    // The flags are tested again because a write can arrive without an editor, as from the Delete
    // key. The panel is told last, and only when the source model accepted the value; a refused
    // write returns false and triggers no recalculation.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
            return false;
        if (!QIdentityProxyModel::setData(index, value, role))
            return false;
        m_sahip->hucreDegisti(kolon(index.column()));
        return true;
    }

private:
    TFaturaSatirlari* m_sahip;
    DataSetModel* m_kaynak;
};

namespace {

// Cells are typed as the grid shows them (grouping dots are not decimal
// marks); an editor left unchanged writes nothing. Waybill lines are drawn
// red, and in the selected row only the focused cell keeps the red.
class SatirDelegate : public qv::ui::SatirRengiDelegate {
public:
    using SatirRengiDelegate::SatirRengiDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return new QLineEdit(parent);
    }
    // Keeps the starting text in the property "ilk" so that setModelData can tell a real edit from
    // an editor that was merely opened and left.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString().trimmed();
        auto* e = static_cast<QLineEdit*>(editor);
        e->setText(text);
        e->setProperty("ilk", text);
    }
    // Comparing texts protects digits the format hides. A rate of 12.3456 is shown with two
    // decimals as 12,35; without the comparison, opening and leaving the cell would store 12.35
    // and start the price handling in hucreDegisti.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* e = static_cast<QLineEdit*>(editor);
        const QString text = e->text().trimmed();
        if (text == e->property("ilk").toString())
            return;
        // The line's typed cells are its amounts, rates and quantities.
        std::optional<qv::platform::TypedNumber> n;
        // Text that cannot be read as a number leaves the old value in place. A successful read
        // without a number leaves n empty, and the cell is then written as NULL.
        if (!qv::platform::readNumberCell(text, index, n))
            return;
        model->setData(index, n ? QVariant::fromValue(qv::data::Numeric::fromTyped(*n)) : QVariant(), Qt::EditRole);
    }
};

// Delete empties the warehouse.
class DepoKutusu : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
            // Index -1 means no choice; SecimDelegate::setModelData writes it as NULL. Accepting
            // the event and returning keeps the base class from handling the key as well.
            setCurrentIndex(-1);
            event->accept();
            return;
        }
        QComboBox::keyPressEvent(event);
    }
};

// A fixed list of keys shown by name ("Depo", "Kdv Durumu").
class SecimDelegate : public SatirDelegate {
public:
    // The options come from a function and not from a fixed list because the delegate is made in
    // the panel's constructor, before the warehouses are read. With silinebilir false the editor
    // is a plain combo box, without the key that empties the choice.
    SecimDelegate(QTableView* grid, std::function<QList<QPair<QVariant, QString>>()> secenekler, bool silinebilir)
        : SatirDelegate(grid), m_secenekler(std::move(secenekler)), m_silinebilir(silinebilir)
    {
    }

    // The options are fetched anew for each editor, so a list refilled by depolariOku is used the
    // next time a cell is opened. The text is the name; the key travels as item data.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        QComboBox* box = m_silinebilir ? new DepoKutusu(parent) : new QComboBox(parent);
        for (const auto& s : m_secenekler())
            box->addItem(s.second, s.first);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        const QVariant v = index.data(Qt::EditRole);
        // The key is brought to qlonglong, the type the option lists hold. NULL or a key missing
        // from the list selects nothing, so the box opens empty.
        const int at = bos(v) ? -1 : box->findData(QVariant(v.toLongLong()));
        box->setCurrentIndex(at);
        box->setProperty("ilk", at);
    }
    // Compares list positions, not texts. Opening at position 1 and leaving at 1 writes nothing,
    // so a key that is missing from the list (-1 at both ends) also survives an editor that was
    // only opened.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        if (box->currentIndex() == box->property("ilk").toInt())
            return;
        model->setData(index, box->currentIndex() < 0 ? QVariant() : box->currentData(), Qt::EditRole);
    }

private:
    std::function<QList<QPair<QVariant, QString>>()> m_secenekler;
    bool m_silinebilir;
};

// Tab, Enter and the arrows pass over cells that do not take the focus;
// Delete on "Depo" empties the warehouse.
class SatirGrid : public QTableView {
public:
    explicit SatirGrid(QWidget* parent) : QTableView(parent) {}
    // Assigned by the panel right after construction. While it is null the view moves the cursor
    // and handles Delete like a plain QTableView.
    TFaturaSatirModeli* satirModeli = nullptr;

protected:
    // Lets the base class choose the target first and corrects it only if that cell takes no
    // focus. Tab from the quantity (column 3) lands on the unit (4) and is moved on to the price
    // (5). Down from a quantity onto a waybill line's fixed quantity also walks right, past the
    // unit, to the price.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        QModelIndex idx = QTableView::moveCursor(action, modifiers);
        if (!idx.isValid() || !satirModeli || satirModeli->odaklanabilir(idx.row(), idx.column()))
            return idx;
        // Left and back-tab search leftwards, the other moves rightwards. Only Tab and back-tab
        // may wrap into a neighbouring row; an arrow that runs out of columns leaves the cursor
        // where it was.
        const bool geri = action == MoveLeft || action == MovePrevious;
        const bool sar = action == MoveNext || action == MovePrevious;
        const int satirlar = model()->rowCount();
        const int kolonlar = model()->columnCount();
        int row = idx.row();
        int col = idx.column();
        // The step limit is the number of cells, so the search ends even if no cell takes the
        // focus. Back-tab from the warehouse (column 2) passes columns 1 and 0, wraps to the row
        // above, skips the hidden columns 11 and 10 and stops on the amount (9), provided that
        // column is visible.
        for (int adim = 0; adim < satirlar * kolonlar; ++adim) {
            col += geri ? -1 : 1;
            if (col < 0) {
                if (!sar || row == 0)
                    return currentIndex();
                --row;
                col = kolonlar - 1;
            } else if (col >= kolonlar) {
                if (!sar || row == satirlar - 1)
                    return currentIndex();
                ++row;
                col = 0;
            }
            if (!isColumnHidden(col) && satirModeli->odaklanabilir(row, col))
                return model()->index(row, col);
        }
        return currentIndex();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const QModelIndex cur = currentIndex();
        // Delete inside an open editor belongs to that editor, hence the state test. The flags
        // test keeps read-only documents and waybill lines from losing their warehouse.
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && state() != EditingState
            && satirModeli && cur.isValid() && ayni(satirModeli->kolon(cur.column()), kDepo)
            && (model()->flags(cur) & Qt::ItemIsEditable)) {
            // An already empty warehouse is not written again, which would post the line and
            // notify the host for nothing. The key is accepted in both cases.
            if (!bos(cur.data(Qt::EditRole)))
                model()->setData(cur, QVariant(), Qt::EditRole);
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

} // namespace

TFaturaSatirlari::TFaturaSatirlari(BelgeHostu* belge) : QWidget(belge->pencere()), m_belge(belge)
{
    setObjectName(QStringLiteral("FaturaSatirlari"));
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* l = satirlar();

    // Rates show as typed: "20", "7,5".
    static qv::platform::DisplayFormat oran;
    oran.setFormats(2, QStringLiteral("0.##"), QStringLiteral("0.##"));
    // Both formats are static because the columns keep a pointer to their format, which must stay
    // valid as long as a model uses it. They are therefore shared by all panels.
    static const qv::platform::DisplayFormat dortHane(4);
    const qv::platform::DisplayFormat* fiyat = belge->aile().dortHaneliFiyat ? &dortHane : dm->para_ondalik_format;
    m_model = new DataSetModel(l, this);
    QList<DataSetModel::Column> kolonlar{
        {kStokKodu, QStringLiteral("Ürün Kodu"), nullptr, false},
        {kStokAdi, QStringLiteral("Ürün Adı"), nullptr, false},
        {kDepo, QStringLiteral("Depo"), nullptr, true},
        {kMiktar, QStringLiteral("Miktar"), dm->miktar_ondalik_format, true},
        {kBirim, QStringLiteral("Birim"), nullptr, false},
        {kFiyat, QStringLiteral("Birim Fiyat"), fiyat, true},
        {kKdvDurum, QStringLiteral("Kdv Durumu"), nullptr, true},
        {kKdvOrani, QStringLiteral("Kdv%"), &oran, true},
        {kIskonto, QStringLiteral("İsk.%"), &oran, true},
        {kTutar, QStringLiteral("Tutar"), dm->para_ondalik_format, false},
        {kId, kId, nullptr, false},
        {kIrsaliyeId, kIrsaliyeId, nullptr, false},
    };
    // The family may rename single columns; a field it does not name keeps the caption given
    // above.
    for (DataSetModel::Column& k : kolonlar)
        k.caption = belge->aile().satirBasliklari.value(k.field, k.caption);
    m_model->setColumns(kolonlar);
    m_proxy = new TFaturaSatirModeli(this, m_model);

    auto* grid = new SatirGrid(this);
    grid->satirModeli = m_proxy;
    cxGrid1 = grid;
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // The model has to be set before columns are hidden or resized and before the selection is
    // bound, as setModel gives the view its columns and a new selection model.
    cxGrid1->setModel(m_proxy);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Views do not take ownership of delegates, so the grid is passed in as their parent. The two
    // column delegates that follow override this one for warehouse and VAT state.
    cxGrid1->setItemDelegate(new SatirDelegate(cxGrid1));
    cxGrid1->setItemDelegateForColumn(
        m_model->columnOf(kDepo),
        new SecimDelegate(cxGrid1, [this] { return m_proxy->depolar; }, true));
    cxGrid1->setItemDelegateForColumn(
        m_model->columnOf(kKdvDurum),
        new SecimDelegate(
            cxGrid1,
            [] {
                return QList<QPair<QVariant, QString>>{{QVariant(qlonglong(1)), QStringLiteral("Hariç")},
                                                       {QVariant(qlonglong(2)), QStringLiteral("Dahil")}};
            },
            false));
    // Both keys stay in the model though they are not shown, so their columns are hidden by index
    // and skipped by cursor movement.
    cxGrid1->setColumnHidden(m_model->columnOf(kId), true);
    cxGrid1->setColumnHidden(m_model->columnOf(kIrsaliyeId), true);
    // A family without VAT or warehouses in its lines shows fewer columns.
    if (const QStringList& gorunen = belge->aile().satirKolonlari; !gorunen.isEmpty())
        for (int c = 0; c < m_model->columns().size(); ++c)
            if (!gorunen.contains(m_model->columns().at(c).field, Qt::CaseInsensitive))
                cxGrid1->setColumnHidden(c, true);
    cxGrid1->horizontalHeader()->setSectionResizeMode(m_model->columnOf(kStokAdi), QHeaderView::Stretch);
    // Comes after the hiding, since hidden columns are not measured. The warehouse names are not
    // read yet at this point, so depolariOku fits that column again.
    kolonlariBoyutla();
    m_model->bindSelection(cxGrid1->selectionModel());

    // The current line's description, posted with the line's next post.
    auto* lbl_aciklama = new QLabel(QStringLiteral("Satır Açıklama :"), this);
    ed_satir_aciklama = qv::platform::namedLineEdit(this, "ed_satir_aciklama");
    lbl_aciklama->setBuddy(ed_satir_aciklama);
    m_binder = new qv::data::Binder(l, this);
    m_binder->bind(ed_satir_aciklama, QStringLiteral("ACIKLAMA"));

    lbl_satir_sayisi = new QLabel(this);
    lbl_satir_sayisi->setObjectName(QStringLiteral("lbl_satir_sayisi"));
    lbl_toplam_tutar = new QLabel(this);
    lbl_toplam_tutar->setObjectName(QStringLiteral("lbl_toplam_tutar"));
    lbl_toplam_tutar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Must run before the menus and the connections below: they use the button members, and this
    // call sets all twelve, including those the family does not offer.
    dugmeleriKur();

    pm_excel = new QMenu(bt_excel);
    pm_excel->setObjectName(QStringLiteral("pm_excel"));
    mi_excel_barkod = pm_excel->addAction(QStringLiteral("Barkod Koduna Göre Aktar"));
    mi_excel_kod = pm_excel->addAction(QStringLiteral("Ürün Koduna Göre Aktar"));
    bt_excel->setMenu(pm_excel);
    connect(mi_excel_barkod, &QAction::triggered, this, [this] { excelAktar(1); });
    connect(mi_excel_kod, &QAction::triggered, this, [this] { excelAktar(2); });

    pm_toplu_fiyat = new QMenu(bt_toplu_fiyat);
    pm_toplu_fiyat->setObjectName(QStringLiteral("pm_toplu_fiyat"));
    const QStringList fiyatlar{QStringLiteral("Alış Fiyat"), QStringLiteral("Satış Fiyat"), QStringLiteral("Fiyat1"),
                               QStringLiteral("Fiyat2"), QStringLiteral("Fiyat3")};
    // The menu position plus one is the number topluFiyat expects: "Alış Fiyat" at 0 sends 1,
    // "Fiyat3" at 4 sends 5. Reordering the captions means reordering the column table there, and
    // topluFiyatMenusu relies on the special prices being at 2 to 4.
    for (int i = 0; i < fiyatlar.size(); ++i) {
        QAction* a = pm_toplu_fiyat->addAction(fiyatlar[i]);
        a->setData(i + 1);
        mi_toplu_fiyat << a;
        connect(a, &QAction::triggered, this, [this, i] { topluFiyat(i + 1); });
    }
    bt_toplu_fiyat->setMenu(pm_toplu_fiyat);
    connect(pm_toplu_fiyat, &QMenu::aboutToShow, this, &TFaturaSatirlari::topluFiyatMenusu);

    connect(bt_ekle, &QPushButton::clicked, this, &TFaturaSatirlari::bt_ekleClick);
    connect(bt_sil, &QPushButton::clicked, this, &TFaturaSatirlari::bt_silClick);
    connect(bt_barkod, &QPushButton::clicked, this, &TFaturaSatirlari::bt_barkodClick);
    connect(bt_hizli, &QPushButton::clicked, this, &TFaturaSatirlari::bt_hizliClick);
    connect(bt_duzenle, &QPushButton::clicked, this, &TFaturaSatirlari::bt_duzenleClick);
    connect(bt_fiyat_sec, &QPushButton::clicked, this, &TFaturaSatirlari::bt_fiyat_secClick);
    connect(bt_kdv_dahil, &QPushButton::clicked, this, [this] { kdvDurumuAyarla(2); });
    connect(bt_kdv_haric, &QPushButton::clicked, this, [this] { kdvDurumuAyarla(1); });
    connect(bt_stok_karti, &QPushButton::clicked, this, &TFaturaSatirlari::bt_stok_kartiClick);
    connect(bt_depo_durum, &QPushButton::clicked, this, &TFaturaSatirlari::bt_depo_durumClick);

    // The footer and the description editor follow every change of the lines.
    if (l) {
        // The footer reads its figures from the database on each of these signals, so a loop that
        // posts ten lines also runs the footer query ten times.
        for (auto sinyal : {&DataSet::resetDone, &DataSet::afterPost, &DataSet::afterDelete})
            connect(l, sinyal, this, &TFaturaSatirlari::altBilgiyiGoster);
        connect(l, &DataSet::rowsInserted, this, &TFaturaSatirlari::altBilgiyiGoster);
        connect(l, &DataSet::rowsRemoved, this, &TFaturaSatirlari::altBilgiyiGoster);
    }
    // The total is a finished text in a label, so a changed money format shows only once the text
    // is built again.
    connect(dm->para_ondalik_format, &qv::platform::DisplayFormat::changed, this,
            &TFaturaSatirlari::altBilgiyiGoster);

    auto* aciklama = new QHBoxLayout;
    aciklama->addWidget(lbl_aciklama);
    aciklama->addWidget(ed_satir_aciklama, 1);
    aciklama->addSpacing(12);
    aciklama->addWidget(lbl_satir_sayisi);
    aciklama->addStretch();
    aciklama->addWidget(lbl_toplam_tutar);

    // Wraps to a second row where the window is narrow.
    auto* butonlar = new qv::ui::AkisLayout;
    for (const Dugme& d : m_dugmeler)
        if (d.tanim)
            butonlar->addWidget(d.buton);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(cxGrid1, 1);
    lay->addLayout(aciklama);
    lay->addLayout(butonlar);

    butonlariAyarla();
    altBilgiyiGoster();
}

TFaturaSatirlari::~TFaturaSatirlari() = default;

void TFaturaSatirlari::dugmeleriKur()
{
    using qv::shell::SatirDugmesi;
    using D = SatirDugmesi;
    // The invoice's buttons; a family names, captions and orders its own.
    static const QList<qv::shell::SatirDugmesiTanimi> fatura = {
        {D::Ekle, "bt_ekle", QStringLiteral("Ürün Ekle")},
        {D::Barkod, "bt_barkod", QStringLiteral("&Barkod Okut")},
        {D::Hizli, "bt_hizli", QStringLiteral("Hızlı Ürün Ekle")},
        {D::Excel, "bt_excel", QStringLiteral("Excel'den Aktar")},
        {D::Sil, "bt_sil", QStringLiteral("Ürün Sil")},
        {D::Duzenle, "bt_duzenle", QStringLiteral("Ürün Düzenle")},
        {D::FiyatSec, "bt_fiyat_sec", QStringLiteral("Fiyat Seç")},
        {D::TopluFiyat, "bt_toplu_fiyat", QStringLiteral("Toplu Fiyat Ekle")},
        {D::KdvDahil, "bt_kdv_dahil", QStringLiteral("Fiyat Kdv &Dahil")},
        {D::KdvHaric, "bt_kdv_haric", QStringLiteral("Fiyat Kdv &Hariç")},
        {D::StokKarti, "bt_stok_karti", QStringLiteral("Stok &Kartı")},
        {D::DepoDurum, "bt_depo_durum", QStringLiteral("Depo Durum")},
    };
    // The family's list replaces the default list completely; the two are not merged. Order and
    // captions on screen follow whichever list is chosen.
    const QList<qv::shell::SatirDugmesiTanimi>& aile =
        m_belge->aile().satirDugmeleri.isEmpty() ? fatura : m_belge->aile().satirDugmeleri;
    // The array is indexed by the numeric value of SatirDugmesi, so its order must match that
    // enumeration. A new button needs an entry here, in the default list and in the enumeration
    // alike.
    QPushButton** uyeler[] = {&bt_ekle,      &bt_barkod,      &bt_hizli,     &bt_excel,     &bt_sil,        &bt_duzenle,
                              &bt_fiyat_sec, &bt_toplu_fiyat, &bt_kdv_dahil, &bt_kdv_haric, &bt_stok_karti, &bt_depo_durum};
    // The null marks are what the second loop goes by: a member still null after the family's list
    // has been worked through is a button the family lacks.
    for (QPushButton** u : uyeler)
        *u = nullptr;
    QList<Dugme> dugmeler;
    for (const auto& t : aile) {
        QPushButton* b = qv::platform::namedButton(this, t.ad, t.baslik);
        *uyeler[int(t.dugme)] = b;
        // Keeps the address of the definition, not a copy, so the list it points into has to
        // outlive the panel. A null definition, as in the second loop, marks a button that stays
        // out of the layout.
        dugmeler.append({b, &t});
    }
    // A button the family has not is still made, for the code that reaches
    // it, but never shown.
    for (const auto& t : fatura) {
        QPushButton*& b = *uyeler[int(t.dugme)];
        if (b)
            continue;
        b = qv::platform::namedButton(this, t.ad, t.baslik);
        b->hide();
        dugmeler.append({b, nullptr});
    }
    m_dugmeler = dugmeler;
}

DataSet* TFaturaSatirlari::satirlar() const
{
    return m_belge->satirlar();
}

// The common guard for actions that need a line. A missing, closed or empty dataset gives the same
// answer, so callers can go on to use the dataset without further tests.
bool TFaturaSatirlari::satirVar() const
{
    DataSet* l = satirlar();
    return l && l->isActive() && !l->isEmpty();
}

void TFaturaSatirlari::butonlariAyarla()
{
    const bool gorunum = m_belge->saltOkunur();
    // In an editable document all buttons are enabled. In a read-only one a button works only if
    // its definition sets incelemedeAcik; those without a definition are disabled.
    for (const Dugme& d : m_dugmeler)
        d.buton->setEnabled(!gorunum || (d.tanim && d.tanim->incelemedeAcik));
    ed_satir_aciklama->setReadOnly(gorunum);
}

QStringList TFaturaSatirlari::depoAdlari() const
{
    QStringList adlar;
    for (const auto& d : m_proxy->depolar)
        adlar << d.second;
    return adlar;
}

// Hidden columns are left out, and the stretched product name has no sample. A column without a
// sample, such as the unit, gets an empty list, so it adds no sample text to the measuring.
void TFaturaSatirlari::kolonlariBoyutla()
{
    // The product's name is what tells the lines apart: the other columns
    // take what their caption and their longest usual figure need, and the
    // name the rest of the grid.
    const auto bicimli = [this](const QString& alan, double deger) {
        // Samples are written with the column's own format, so a price with four decimals asks for
        // more room than one in the money format. A column without a format gives no sample.
        const qv::platform::DisplayFormat* f = m_model->columns().at(m_model->columnOf(alan)).format;
        return f ? QStringList{f->format(deger)} : QStringList{};
    };
    const QHash<QString, QStringList> ornekler{
        {kStokKodu, {QString(13, QLatin1Char('0'))}},
        {kDepo, depoAdlari()},
        {kMiktar, bicimli(kMiktar, 99999)},
        {kFiyat, bicimli(kFiyat, 999999.99)},
        {kKdvDurum, {QStringLiteral("Hariç"), QStringLiteral("Dahil")}},
        {kKdvOrani, bicimli(kKdvOrani, 20)},
        {kIskonto, bicimli(kIskonto, 12.5)},
        {kTutar, bicimli(kTutar, 9999999.99)},
    };
    for (int c = 0; c < m_model->columns().size(); ++c) {
        const QString& alan = m_model->columns().at(c).field;
        // The plain, case-sensitive comparison works because the columns were defined with these
        // very constants.
        if (alan != kStokAdi && !cxGrid1->isColumnHidden(c))
            qv::ui::kolonuSigdir(cxGrid1, c, ornekler.value(alan));
    }
}

// Refills both warehouse lists. They are cleared first, so without a lookup dataset they are left
// empty and not out of date. An open lookup is fully re-read to pick up warehouses added since it
// was opened.
void TFaturaSatirlari::depolariOku()
{
    DataSet* d = Frm_DataModule->Tbl_Depo_Lkp;
    m_proxy->depolar.clear();
    m_proxy->depoAdlari.clear();
    if (!d)
        return;
    if (d->isActive())
        d->fullRefresh();
    else
        d->open();
    // Read by position: the shared lookup keeps its current row.
    const int id = d->fieldIndex(kId);
    const int ad = d->fieldIndex(QStringLiteral("DEPO_ADI"));
    for (int row = 0; row < d->recordCount(); ++row) {
        const qlonglong key = d->valueAt(row, id).toLongLong();
        const QString name = d->valueAt(row, ad).toString();
        m_proxy->depolar.append({QVariant(key), name});
        m_proxy->depoAdlari.insert(key, name);
    }
    const int col = m_model->columnOf(kDepo);
    // The constructor measured this column without any names, so it is fitted again now that the
    // names are known.
    if (!cxGrid1->isColumnHidden(col))
        qv::ui::kolonuSigdir(cxGrid1, col, depoAdlari());
    // The names are not part of the source model, so nothing else tells the view that these texts
    // changed. The row test avoids an index of -1 for an empty grid; with 3 rows the range is 0 to
    // 2.
    if (m_proxy->rowCount() > 0)
        emit m_proxy->dataChanged(m_proxy->index(0, col), m_proxy->index(m_proxy->rowCount() - 1, col));
}

// Warehouses come first, so the rows have their names when shown. The lock is only set here, not
// through kilidiDegerlendir, because that method would also put the header into edit mode just by
// opening the window.
void TFaturaSatirlari::FormShow()
{
    depolariOku();
    butonlariAyarla();
    altBilgiyiGoster();
    // Lines from waybills or orders fix the account.
    if (!m_belge->saltOkunur() && satirVar()) {
        const Baglar b = baglar();
        m_belge->cariKilitle(b.irsaliye || b.siparis || m_belge->cariBaslikKilidi());
    }
}

bool TFaturaSatirlari::saltOkunur() const
{
    return m_belge->saltOkunur();
}

void TFaturaSatirlari::aciklamayiYaz()
{
    m_binder->flush();
}

QString TFaturaSatirlari::baslikAnahtari() const
{
    return m_belge->aile().baslikAnahtari;
}

void TFaturaSatirlari::FormClose()
{
    m_proxy->depolar.clear();
    m_proxy->depoAdlari.clear();
}

// Reads the lines again after actions that change them, or their products, outside this dataset. A
// closed dataset is not opened by it, but the footer is still brought up to date.
void TFaturaSatirlari::satirlariYenile()
{
    DataSet* l = satirlar();
    if (l && l->isActive())
        l->fullRefresh();
    altBilgiyiGoster();
}

// Count and total start as 0 and empty, and are replaced only when there is a saved header key and
// an open line dataset. A new or closed document therefore clears the footer instead of keeping
// old figures.
void TFaturaSatirlari::altBilgiyiGoster()
{
    DataSet* h = m_belge->baslik();
    qlonglong adet = 0;
    QString toplam;
    DataSet* l = satirlar();
    // The recNo test comes before value(), so the key is not read without a current header row.
    if (h && h->isActive() && h->recNo() >= 0 && !bos(h->value(kId)) && l && l->isActive()) {
        // The database's own sum: amounts are never added up here. Without VAT
        // and before discounts, as the header's "Toplam :" and the printed lines,
        // so a price that includes VAT is not summed with one that does not.
        // Lines without VAT (a receipt's) simply sum their amounts.
        const QString tutar = l->fieldIndex(QStringLiteral("SATIR_TUTAR")) < 0
                                  ? QStringLiteral("tutar")
                                  : QStringLiteral("satir_tutar + isk_tutar");
        // Runs in the document transaction, the same one in which bt_silClick deletes waybill
        // lines, so the figures include such changes before the document is saved. With a line
        // amount of 90 and a discount of 10 the line adds 100 to the sum.
        Statement s(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit);
        s.setSql(QStringLiteral("select count(*), sum(%3) from %1 where %2 = :p1")
                     .arg(m_belge->aile().satirTabloAdi, m_belge->aile().baslikAnahtari.toLower(), tutar));
        s.setParam(QStringLiteral("p1"), h->value(kId));
        s.execute();
        if (!s.eof()) {
            adet = s.field(0).asInteger();
            // In SQL a sum over no rows is NULL, not 0, so a document without lines shows an empty
            // total beside a count of 0.
            if (!s.field(1).isNull()) {
                const Numeric n = s.field(1).asNumeric();
                // Formats from the integer units and the scale, so the amount does not pass
                // through a floating-point number on its way to the label.
                toplam = Frm_DataModule->para_ondalik_format->format(n.units(), n.scale()).trimmed();
            }
        }
    }
    lbl_satir_sayisi->setText(QStringLiteral("Toplam Satır: ")
                              + qv::platform::formatPicture(QStringLiteral(",0"), adet, 0));
    // Families that want no total still get their line count; the label is emptied, not hidden.
    lbl_toplam_tutar->setText(m_belge->aile().satirToplami ? toplam : QString());
    // Without a line there is nothing the description could belong to. In a read-only document the
    // enabled state is left alone, as butonlariAyarla already made the box read-only.
    if (!m_belge->saltOkunur())
        ed_satir_aciklama->setEnabled(adet > 0);
}

void TFaturaSatirlari::bt_ekleClick()
{
    if (m_belge->saltOkunur() || !m_belge->cariVar())
        return;
    // The picker is a single window held in a global; while one exists, a second click does
    // nothing.
    if (Frm_Stok_Sec)
        return;
    // The picker posts and re-reads each line it adds; nothing to do after.
    Stok_Sec_Ac(m_belge->pencere(), m_belge->aile().satirHedefi, 0, m_belge->cariEditoru());
    m_belge->satirlarEklendi(BelgeHostu::SatirGirisi::Secici);
}

void TFaturaSatirlari::bt_barkodClick()
{
    if (m_belge->saltOkunur() || !m_belge->cariVar())
        return;
    // Each scanned line is posted and the lines re-read by the entry itself.
    Barkod_Okut_Ac(m_belge->pencere(), m_belge->aile().satirHedefi);
    m_belge->satirlarEklendi(BelgeHostu::SatirGirisi::Barkod);
}

void TFaturaSatirlari::bt_hizliClick()
{
    if (m_belge->saltOkunur() || !m_belge->cariVar())
        return;
    Hizli_Urun_Ekle_Ac(m_belge->aile().satirHedefi);
    m_belge->satirlarEklendi(BelgeHostu::SatirGirisi::HizliUrun);
}

// Takes 1 for barcodes; another value imports by product code. The two menu entries pass 1 and 2.
void TFaturaSatirlari::excelAktar(int tur)
{
    if (m_belge->saltOkunur())
        return;
    // 1 by barcode, 2 by product code, into the import's target of the family.
    const int hedef = m_belge->aile().excelHedefi;
    if (tur == 1)
        BarkodIslem_Excel_Ac(hedef, m_belge->pencere());
    else
        Islem_Excel_Ac(hedef, m_belge->pencere());
    // The import posts its lines without re-reading them with their products.
    satirlariYenile();
}

void TFaturaSatirlari::bt_duzenleClick()
{
    if (m_belge->saltOkunur())
        return;
    if (!satirVar()) {
        dialogs().info(m_belge->aile().kayitYok, kBilgi);
        return;
    }
    Satir_Detay_Goster(m_belge);
}

void TFaturaSatirlari::bt_fiyat_secClick()
{
    if (m_belge->saltOkunur())
        return;
    if (!satirVar()) {
        dialogs().warning(m_belge->aile().kayitYok, QStringLiteral("Uyarı"));
        return;
    }
    // The price window takes no source as an argument, so the family's source is placed in this
    // global first. Setting it after the call would be too late for the window's start.
    Fiyat_Kaynak = m_belge->aile().fiyatKaynagi;
    Stok_Fiyat_Ac(m_belge->pencere());
}

// Has no read-only test, because looking at the card changes nothing in the document. Whether the
// card itself can be edited depends on the user's right, not on the document's state.
void TFaturaSatirlari::bt_stok_kartiClick()
{
    DataSet* l = satirlar();
    if (!l || !l->isActive())
        return;
    const QVariant stokId = l->recNo() >= 0 ? l->value(QStringLiteral("STOK_ID")) : QVariant();
    if (bos(stokId)) {
        dialogs().info(m_belge->aile().kayitYok, kBilgi);
        return;
    }
    // Without the right to change cards the card is only shown.
    Stok_Kart_Ac(stokId.toLongLong(), !qv::shell::hasRight(QStringLiteral("DEGISTIR")));
    // The card may have been changed while open, so the lines are read again to show the product's
    // present data.
    satirlariYenile();
}

// Returns without a message if there is no line, no product, or a stock window already open; the
// last case keeps the global window single.
void TFaturaSatirlari::bt_depo_durumClick()
{
    DataSet* l = satirlar();
    if (!l || !l->isActive() || l->isEmpty() || Frm_Depo_Durum)
        return;
    const QVariant stokId = l->value(QStringLiteral("STOK_ID"));
    if (bos(stokId))
        return;
    Depo_Durum_Ac(m_belge->pencere(), stokId.toLongLong());
}

// The end of each accepted cell edit. The host is told about any column; the price step follows
// only for price, discount and VAT state, and only for families that set fiyatSatiriOkur. A
// changed quantity, for example, stops after the first call.
void TFaturaSatirlari::hucreDegisti(const QString& kolon)
{
    m_belge->satirDegisti();
    if (m_belge->aile().fiyatSatiriOkur && (ayni(kolon, kFiyat) || ayni(kolon, kIskonto) || ayni(kolon, kKdvDurum)))
        fiyatDegisti();
}

void TFaturaSatirlari::fiyatDegisti()
{
    DataSet* l = satirlar();
    if (m_belge->saltOkunur() || !l || !l->isActive() || l->recNo() < 0)
        return;
    // The line must be posted before it is re-read, so that refresh fetches the row with the new
    // price and not the one before it.
    if (l->isEditing())
        l->post();
    l->refresh();
    // Only lines with a net price offer it to the card (not an order's).
    if (l->fieldIndex(QStringLiteral("NET_FIYAT")) >= 0)
        kartFiyatiniSor();
}

// Offers the line's net price to the product card. Incoming lines (GIRIS_CIKIS 1) are compared
// with the purchase price, outgoing ones (2) with the sale price. With a net price of 90 and a
// purchase price of 100 on the card, a yes writes 90 to the card. Expects a current line;
// fiyatDegisti checks that before calling.
void TFaturaSatirlari::kartFiyatiniSor()
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* t = dm->Tbl_Tanimlar;
    TFrm_DataModule::ensureOpen(t);
    // The setting is stored as text and compared exactly, so only "True" switches the question on;
    // NULL or another spelling leaves it off.
    if (t->value(QStringLiteral("FIYAT_GUNCEL")).toString() != QStringLiteral("True"))
        return;
    DataSet* l = satirlar();
    const QVariant stokId = l->value(QStringLiteral("STOK_ID"));
    const int gc = l->value(QStringLiteral("GIRIS_CIKIS")).toInt();
    // Other direction codes have no matching price column, so nothing is asked for them.
    if (bos(stokId) || (gc != 1 && gc != 2))
        return;
    const QString kolon = gc == 1 ? QStringLiteral("ALIS_FIYAT") : QStringLiteral("SATIS_FIYAT");

    // Read and written in the list transaction: the card keeps the new price
    // whether the invoice is saved or cancelled.
    Statement s(dm->IBDatabase, dm->Tr_List);
    s.setSql(QStringLiteral("select id,ALIS_FIYAT,SATIS_FIYAT from stok where id=:p1 "));
    s.setParam(QStringLiteral("p1"), stokId);
    s.execute();
    if (s.eof())
        return;
    const Numeric kart = sayi(s.fieldByName(kolon));
    // The values are held in local variables from here on, so the read is finished before the
    // question can keep the user waiting.
    s.close();
    const Numeric net = sayi(l->fieldByName(QStringLiteral("NET_FIYAT")).read());
    if (kart == net)
        return;
    const QString soru = gc == 1 ? QStringLiteral("Ürün kartı alış fiyatı güncellensin ")
                                 : QStringLiteral("Ürün kartı satış fiyatı güncellensin ");
    if (!dialogs().question(soru, kBilgi))
        return;
    Statement u(dm->IBDatabase, dm->Tr_List);
    // The column name cannot be a parameter and is one of the two fixed names chosen above; price
    // and key go in as parameters.
    u.setSql(QStringLiteral("update stok set %1 = :p1 where id = :p2").arg(kolon));
    u.setParam(QStringLiteral("p1"), QVariant::fromValue(net));
    u.setParam(QStringLiteral("p2"), stokId);
    u.execute();
    // Commits the price at once but keeps the transaction's context, so datasets reading through
    // the list transaction stay open.
    dm->Tr_List->commitRetaining();
}

// What follows the removal of a single line. The lines are re-read first, then the VAT summary and
// the balance that depend on them are reopened. The waybill branch of bt_silClick does its own
// refreshing instead.
void BelgeHostu::satirSilindi()
{
    satirlar()->fullRefresh();
    kdvOzetiniAc();
    bakiyeyiAc();
}

// Tells whether lines of the document come from waybills or orders. Asks the database rather than
// walking the grid, so the current row does not move. Without a header row or an open line dataset
// both answers keep their defaults.
TFaturaSatirlari::Baglar TFaturaSatirlari::baglar() const
{
    Baglar b;
    DataSet* h = m_belge->baslik();
    DataSet* l = satirlar();
    if (!h || !h->isActive() || h->recNo() < 0 || !l || !l->isActive())
        return b;
    // Only the links the family's lines have: an order's lines come from
    // nowhere, a receipt's only from orders.
    auto bag = [&](const QString& kolon) {
        // A link column is counted only if the lines have it and it is not the family's own header
        // key, which would be filled on each line. Otherwise a literal 0 takes its place, so the
        // result keeps two fields. Links of NULL, 0 and 15 add up to 0 + 0 + 1 = 1.
        const bool var = l->fieldIndex(kolon) >= 0 && !ayni(kolon, baslikAnahtari());
        return var ? QStringLiteral("sum(iif(coalesce(%1, 0) <> 0, 1, 0))").arg(kolon.toLower()) : QStringLiteral("0");
    };
    Statement s(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit);
    s.setSql(QStringLiteral("select %3, %4 from %1 where %2 = :p1")
                 .arg(m_belge->aile().satirTabloAdi, baslikAnahtari().toLower(), bag(kIrsaliyeId),
                      bag(QStringLiteral("SIPARIS_SATIR_ID"))));
    s.setParam(QStringLiteral("p1"), h->value(kId));
    s.execute();
    if (!s.eof()) {
        b.irsaliye = s.field(0).asInteger() > 0;
        b.siparis = s.field(1).asInteger() > 0;
    }
    return b;
}

// Recomputes the account lock from the lines that are left. The lock is also released here, once
// no linked line remains and the host sets none of its own.
void TFaturaSatirlari::kilidiDegerlendir()
{
    const Baglar b = baglar();
    // Order lines fix the account as firmly as waybill lines do.
    m_belge->cariKilitle(b.irsaliye || b.siparis || m_belge->cariBaslikKilidi());
    DataSet* h = m_belge->baslik();
    // The flag exists only in some headers; without the field the method ends after the lock.
    if (m_belge->saltOkunur() || !h || !h->isActive() || h->recNo() < 0
        || h->fieldIndex(QStringLiteral("EF_IRSALIYE_YGECER")) < 0)
        return;
    // Left pending: the next post of the header writes it.
    if (!h->isEditing())
        h->edit();
    // Waybill lines set the flag to "False", their absence to "True". Order lines affect the
    // account lock but not this flag.
    h->fieldByName(QStringLiteral("EF_IRSALIYE_YGECER"))
        .setValue(b.irsaliye ? QStringLiteral("False") : QStringLiteral("True"));
}

void TFaturaSatirlari::bt_silClick()
{
    DataSet* l = satirlar();
    if (m_belge->saltOkunur() || !l || !l->isActive())
        return;
    if (l->isEmpty()) {
        dialogs().info(m_belge->aile().silinecekYok, kBilgi);
        return;
    }
    // The question comes first and the host's own check second, so satirSilinebilir runs only
    // after a yes.
    if (dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"), QStringLiteral("Dikkat"),
                           qv::platform::MessageIcon::Warning)
        && m_belge->satirSilinebilir()) {
        TFrm_DataModule* dm = Frm_DataModule;
        // The line goes: what was being typed into it goes with it.
        if (l->isEditing())
            l->cancel();
        const bool irsaliyeli = l->fieldIndex(kIrsaliyeId) >= 0 && !ayni(baslikAnahtari(), kIrsaliyeId);
        // Read before anything is deleted, because the current row is another one afterwards and
        // its waybill key would be lost. Families without the link, or whose header key it is, get
        // an empty value and take the single-line path.
        const QVariant irsaliyeId = irsaliyeli ? l->value(kIrsaliyeId) : QVariant();
        if (!bagli(irsaliyeId)) {
            l->remove();
            m_belge->satirSilindi();
        } else {
            // A waybill is invoiced whole or not at all: all its lines go and
            // the waybill waits for an invoice again. Both in the document
            // transaction, so "İptal" brings them back.
            Statement s(dm->IBDatabase, dm->Tr_Edit);
            // Removes the lines by waybill key and not by position, so one deletion can take
            // several rows off the grid. The dataset knows nothing of this statement and has to be
            // fully re-read after it.
            s.setSql(QStringLiteral("delete from %1 where irsaliye_id =:p1").arg(m_belge->aile().satirTabloAdi));
            s.setParam(QStringLiteral("p1"), irsaliyeId);
            s.execute();
            l->fullRefresh();
            DataSet* h = m_belge->baslik();
            if (h && h->isActive() && h->recNo() >= 0)
                h->refresh();
            m_belge->basligiGoster();
            m_belge->kdvOzetiniAc();
            m_belge->bakiyeyiAc();
            Statement u(dm->IBDatabase, dm->Tr_Edit);
            // Clears the link on the waybill's side, which deleting the invoice lines does not
            // touch. The host is told only after this has run, so that the waybill is already
            // pending by then.
            u.setSql(QStringLiteral("UPDATE IRSALIYE SET FATURA_id = NULL,FATURA_IRSALIYE='I' WHERE id =:p2 "));
            u.setParam(QStringLiteral("p2"), irsaliyeId);
            u.execute();
            m_belge->bekleyenlerDegisti();
            dialogs().info(QStringLiteral("Bağlı İrsaliye İptal Edildi."), kBilgi);
        }
    }
    // Also reached when the question was declined. The lock is worked out from the lines as they
    // are, so it comes out right whether or not something was deleted.
    if (l->isActive())
        kilidiDegerlendir();
    altBilgiyiGoster();
}

// Runs each time the menu opens, so renamed special prices appear without reopening the document.
// OZEL_FIYAT_1 goes to menu entry 2, the first after purchase and sale price. A blank name leaves
// the entry's present text.
void TFaturaSatirlari::topluFiyatMenusu()
{
    DataSet* t = Frm_DataModule->Tbl_Tanimlar;
    TFrm_DataModule::ensureOpen(t);
    for (int i = 0; i < 3; ++i) {
        const QString ad = t->value(QStringLiteral("OZEL_FIYAT_%1").arg(i + 1)).toString().trimmed();
        if (!ad.isEmpty())
            mi_toplu_fiyat[2 + i]->setText(ad);
    }
}

// Writes the chosen card price into the lines of the document. tag runs from 1 to 5 and picks the
// column at tag - 1, so 3 reads FIYAT_1. The range test also guards the array access.
void TFaturaSatirlari::topluFiyat(int tag)
{
    static const char* const kolonlar[] = {"ALIS_FIYAT", "SATIS_FIYAT", "FIYAT_1", "FIYAT_2", "FIYAT_3"};
    if (tag < 1 || tag > 5 || m_belge->saltOkunur() || !satirVar())
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* l = satirlar();
    // The product table as the cards transaction sees it.
    Statement s(dm->IBDatabase, dm->Tr_Edit1);
    // Prepared once and run again for each line with a new product key. The cursor is closed in
    // each round before the next execute.
    s.setSql(QStringLiteral("select %1 from stok where id = :p1").arg(QString::fromLatin1(kolonlar[tag - 1])));
    for (l->first(); !l->eof(); l->next()) {
        const QVariant stokId = l->value(QStringLiteral("STOK_ID"));
        if (bos(stokId))
            continue;
        s.setParam(QStringLiteral("p1"), stokId);
        s.execute();
        const bool bulundu = !s.eof();
        const Numeric fiyat = bulundu ? sayi(s.field(0)) : Numeric();
        s.close();
        // A product missing from the table leaves the line's price alone. A product that exists
        // with a NULL price is different: sayi turns it into a default Numeric, and that is
        // written.
        if (!bulundu)
            continue;
        // The price goes straight into the dataset and not through the proxy, so hucreDegisti does
        // not run and the user is not asked about the card price line after line.
        l->edit();
        l->fieldByName(kFiyat).setValue(QVariant::fromValue(fiyat));
        l->post();
        l->refresh();
        l->edit();
        l->post();
    }
    // Done once after the loop, since both figures depend on the lines as a whole.
    m_belge->kdvOzetiniAc();
    m_belge->bakiyeyiAc();
}

// Sets one VAT state on the lines of the document: 1 without VAT, 2 with VAT, the codes data()
// shows as text. Like topluFiyat it bypasses the proxy, so no card price question appears and the
// summary and balance are reopened here.
void TFaturaSatirlari::kdvDurumuAyarla(int durum)
{
    if (m_belge->saltOkunur() || !satirVar())
        return;
    DataSet* l = satirlar();
    for (l->first(); !l->eof(); l->next()) {
        l->edit();
        l->fieldByName(kKdvDurum).setValue(durum);
        // Each line is posted before next() moves on, so no line is left in edit mode when the
        // cursor changes.
        l->post();
    }
    m_belge->kdvOzetiniAc();
    m_belge->bakiyeyiAc();
}
