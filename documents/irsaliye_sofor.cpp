/*
 * Runs the two modal lists that tie drivers and trailer plates to the open waybill, and the two
 * windows in which those drivers and plates are defined. One base window does the work for both
 * lists; a subclass hands it the datasets, columns and texts and supplies the definitions window
 * to open. A row is appended with the waybill's ID, its link is picked from a drop-down filled
 * from the definitions, and a post followed by a refresh brings the definition's text back through
 * the join. A row is usually left in edit state, so each operation settles that state first.
 * Closing goes through one button that checks the rows.
 */
#include "documents/irsaliye_sofor.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/screens.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/rights.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::platform::dialogs;

QPoint yanindaAc(const QRect& yan, int genislik, int masaustuGenisligi)
{
    int x = yan.left() + yan.width();
    // With `yan` at left 100 and width 460, a window of 300 on a desktop of 800 would end at 860,
    // so x becomes 100 - 300 = -200 and is then raised to 0.
    if (x + genislik > masaustuGenisligi)
        x = yan.left() - genislik;
    return {qMax(0, x), yan.top()};
}

// The link column is picked from the definitions' drop-down.
class TIrsaliyeBagDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Key and shown text of each definition. tanimlariOku refills the list; an editor copies it
    // when it is created, so a refill reaches the next editor opened, not one already on screen.
    QList<std::pair<qlonglong, QString>> secenekler;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        for (const auto& s : secenekler)
            box->addItem(s.second, s.first);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        const QVariant v = index.data(Qt::EditRole);
        // An empty link shows no choice. A key missing from the list does the same, because
        // findData returns -1 for it.
        box->setCurrentIndex(v.isNull() ? -1 : box->findData(v.toLongLong()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // Writing only a real, changed pick matters: each accepted setData posts and re-reads the
        // row, so merely opening and leaving the drop-down must not get that far.
        if (box->currentIndex() >= 0 && box->currentData() != index.data(Qt::EditRole))
            model->setData(index, box->currentData(), Qt::EditRole);
    }
};

namespace {

// The link column shows the definition's text from the join and takes the
// definition's key; a pick is posted, then the row is read again.
class BagModeli : public qv::data::DataSetModel {
public:
    BagModeli(DataSet* ds, QObject* parent, QString gosterilen, std::function<void()> sonra)
        : DataSetModel(ds, parent), m_gosterilen(std::move(gosterilen)), m_sonra(std::move(sonra))
    {
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the display text is swapped for the joined column. The edit role falls through to
        // the base and yields the key, which setEditorData needs to find the current choice.
        if (role == Qt::DisplayRole && index.column() == 1 && index.row() < rowCount()) {
            DataSet* ds = dataSet();
            return ds->valueAt(index.row(), ds->fieldIndex(m_gosterilen)).toString();
        }
        return DataSetModel::data(index, role);
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // When the base refuses the value the callback is skipped, so no post or refresh follows a
        // failed write.
        if (!DataSetModel::setData(index, value, role))
            return false;
        m_sonra();
        return true;
    }

private:
    QString m_gosterilen;
    std::function<void()> m_sonra;
};

} // namespace

// The flags ask for a title bar without a close button. The grid, model and delegate are wired
// here, but no data is read until FormShow.
TIrsaliyeBagListesi::TIrsaliyeBagListesi(QWidget* parent, const Ayar& ayar)
    : Pencere(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ayar(ayar)
{
    setObjectName(QString::fromLatin1(ayar.nesne));
    setWindowTitle(ayar.baslik);
    setAttribute(Qt::WA_DeleteOnClose);

    m_model = new BagModeli(ayar.baglar, this, ayar.gosterilen, [this] { hucreDegisti(); });
    // The order is fixed: the hidden key is column 0 and the link is column 1, and the delegate,
    // the display text and the cell selections address them by number. For drivers the result is
    // ID, SOFOR_ID, ADI, SOYADI.
    QList<qv::data::DataSetModel::Column> kolonlar{{QStringLiteral("ID"), QStringLiteral("ID")},
                                                  {ayar.bagKolonu, ayar.kolonBasligi, nullptr, true}};
    for (const auto& [alan, baslik] : ayar.adKolonlari)
        kolonlar.append({alan, baslik});
    m_model->setColumns(kolonlar);
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(m_model);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setColumnHidden(0, true);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    // A view does not take ownership of its delegate, so the grid is made its parent and deletes
    // it.
    m_delegate = new TIrsaliyeBagDelegate(cxGrid1);
    cxGrid1->setItemDelegateForColumn(1, m_delegate);
    // Must follow setModel, which gives the view a new selection model.
    m_model->bindSelection(cxGrid1->selectionModel());
    lb_kayit_sayisi = new QLabel(this);
    lb_kayit_sayisi->setObjectName(QStringLiteral("lb_kayit_sayisi"));

    using qv::platform::namedButton;
    btn_ekle = namedButton(this, "btn_ekle", ayar.ekle);
    btn_sil = namedButton(this, "btn_sil", ayar.sil);
    btn_tanim = namedButton(this, "btn_tanim", ayar.tanim);
    btn_kapat = namedButton(this, "btn_kapat", QStringLiteral("Kapat"));
    connect(btn_ekle, &QPushButton::clicked, this, &TIrsaliyeBagListesi::btn_ekleClick);
    connect(btn_sil, &QPushButton::clicked, this, &TIrsaliyeBagListesi::btn_silClick);
    connect(btn_tanim, &QPushButton::clicked, this, &TIrsaliyeBagListesi::btn_tanimClick);
    connect(btn_kapat, &QPushButton::clicked, this, &TIrsaliyeBagListesi::btn_kapatClick);
    auto* dugmeler = new QHBoxLayout;
    for (QPushButton* b : {btn_ekle, btn_sil, btn_tanim})
        dugmeler->addWidget(b);
    dugmeler->addStretch();
    dugmeler->addWidget(btn_kapat);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(dugmeler);
    lay->addWidget(cxGrid1, 1);
    lay->addWidget(lb_kayit_sayisi, 0, Qt::AlignRight);
    resize(460, 320);

    for (auto sinyal : {&DataSet::resetDone, &DataSet::afterPost, &DataSet::afterDelete})
        connect(ayar.baglar, sinyal, this, &TIrsaliyeBagListesi::sayiGoster);
}

TIrsaliyeBagListesi::~TIrsaliyeBagListesi() = default;

// Both Esc and QDialog's own close handling arrive here, so the call has to pass once
// btn_kapatClick has set m_kapaniyor.
void TIrsaliyeBagListesi::reject()
{
    if (m_kapaniyor)
        QDialog::reject();
}

void TIrsaliyeBagListesi::FormShow()
{
    // Both datasets must be open before tanimlariOku and sayiGoster read them.
    TFrm_DataModule::ensureOpen(m_ayar.baglar);
    TFrm_DataModule::ensureOpen(m_ayar.tanimlar);
    tanimlariOku();
    sayiGoster();
    cxGrid1->setFocus();
}

void TIrsaliyeBagListesi::sayiGoster()
{
    DataSet* b = m_ayar.baglar;
    lb_kayit_sayisi->setText(QString::number(b->isActive() ? b->recordCount() : 0));
}

// Rebuilds the choices from scratch, so it can be called again after the definitions change.
void TIrsaliyeBagListesi::tanimlariOku()
{
    DataSet* t = m_ayar.tanimlar;
    m_delegate->secenekler.clear();
    const int id = t->fieldIndex(QStringLiteral("ID"));
    const int metin = t->fieldIndex(m_ayar.gosterilen);
    for (int row = 0; row < t->recordCount(); ++row)
        m_delegate->secenekler.append({t->valueAt(row, id).toLongLong(), t->valueAt(row, metin).toString()});
}

void TIrsaliyeBagListesi::hucreDegisti()
{
    DataSet* b = m_ayar.baglar;
    if (!b->isActive() || b->isEmpty() || b->recNo() < 0)
        return;
    // The model posted the pick; the join reads the definition back.
    b->edit();
    b->post();
    b->refresh();
    // The row goes back to edit state after the refresh. The button handlers therefore test
    // isEditing() before they move, delete or re-read.
    b->edit();
}

void TIrsaliyeBagListesi::btn_ekleClick()
{
    DataSet* b = m_ayar.baglar;
    DataSet* irsaliye = Frm_DataModule->Tbl_Irsaliye;
    TFrm_DataModule::ensureOpen(b);
    // A row still being edited is posted first, so that moving to the end and appending starts
    // from a settled dataset.
    if (b->isEditing())
        b->post();
    b->last();
    b->append();
    // The new row gets its waybill before the post; the definition is still empty and is picked
    // afterwards.
    b->fieldByName(QStringLiteral("IRSALIYE_ID")).setValue(irsaliye->value(QStringLiteral("ID")));
    b->post();
    b->edit();
    // recNo() is read after the post, when the new row is the current one, and opens the drop-down
    // on that row's link cell.
    const QModelIndex hucre = m_model->index(b->recNo(), 1);
    cxGrid1->setCurrentIndex(hucre);
    cxGrid1->setFocus();
    cxGrid1->edit(hucre);
}

void TIrsaliyeBagListesi::btn_silClick()
{
    DataSet* b = m_ayar.baglar;
    if (!b->isActive() || b->isEmpty() || b->recNo() < 0) {
        dialogs().warning(QStringLiteral("Silinecek kayıt bulunamadı !"), QStringLiteral("Uyarı"));
        return;
    }
    if (!dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz?"), QStringLiteral("Dikkat")))
        return;
    // Pending edits are dropped rather than posted, since the row is about to go.
    if (b->isEditing())
        b->cancel();
    b->remove();
    b->refresh();
    cxGrid1->setFocus();
}

void TIrsaliyeBagListesi::btn_tanimClick()
{
    // Null means that the definitions window is already open; nothing is done then.
    QDialog* tanim = tanimPenceresi();
    if (!tanim)
        return;
    int masaustu = 0;
    // QRect::right() is left + width - 1, hence the + 1. Two screens of 1920 side by side end at
    // 1919 and 3839, which gives a desktop width of 3840.
    for (const auto& ekran : qv::platform::screens().screens())
        masaustu = qMax(masaustu, ekran.geometry.right() + 1);
    tanim->move(yanindaAc(frameGeometry(), tanim->frameGeometry().width(), masaustu));
    qv::platform::runModal(*tanim);
    DataSet* b = m_ayar.baglar;
    // The pending row is posted before the full refresh re-reads the links; then the drop-down
    // choices are rebuilt to include definitions added or changed in the modal window.
    if (b->isEditing())
        b->post();
    b->fullRefresh();
    tanimlariOku();
}

void TIrsaliyeBagListesi::btn_kapatClick()
{
    DataSet* b = m_ayar.baglar;
    if (b->isActive() && !b->isEmpty()) {
        // The row being edited is posted first, so the check below reads its stored values.
        if (b->isEditing())
            b->post();
        // Stops at the first row with a blank required field; a value of spaces counts as blank.
        // These fields come from the join, so a row with no pick fails, and so does one whose
        // definition lacks a name. An empty list passes.
        for (b->first(); !b->eof(); b->next()) {
            for (const QString& k : m_ayar.gerekenler) {
                if (b->value(k).toString().trimmed().isEmpty()) {
                    dialogs().warning(m_ayar.eksikMesaji, QStringLiteral("Uyarı"));
                    // The walk left the dataset on the failing row, so recNo() is also the grid
                    // row to show.
                    cxGrid1->setCurrentIndex(m_model->index(b->recNo(), 1));
                    cxGrid1->setFocus();
                    return;
                }
            }
        }
    }
    if (!b->isActive())
        b->open();
    // Must be set before close(), because FormCloseQuery and reject() both refuse while it is
    // false.
    m_kapaniyor = true;
    close();
}

// The settings are filled by position. Many neighbours are plain strings, so swapping two of them
// still compiles; keep to the order of Ayar.
TFrm_Irsaliye_Sofor::TFrm_Irsaliye_Sofor(QWidget* parent)
    : TIrsaliyeBagListesi(
          parent, {"Frm_Irsaliye_Sofor",
                   QStringLiteral("İrsaliye Şoför Bilgileri"),
                   Frm_DataModule->Tbl_Irsaliye_Sofor,
                   Frm_DataModule->Tbl_Sofor,
                   QStringLiteral("SOFOR_ID"),
                   QStringLiteral("TC No"),
                   QStringLiteral("TC"),
                   {{QStringLiteral("ADI"), QStringLiteral("Adı")}, {QStringLiteral("SOYADI"), QStringLiteral("Soyadı")}},
                   {QStringLiteral("TC"), QStringLiteral("ADI"), QStringLiteral("SOYADI")},
                   QStringLiteral("Şoför Tc No,Adı,Soyadı boş bırakılamaz !!! Boş Satırı Siliniz."),
                   QStringLiteral("Şoför Ekle"),
                   QStringLiteral("Şoför Sil"),
                   QStringLiteral("Yeni Şoför Tanımla")})
{
}

QDialog* TFrm_Irsaliye_Sofor::tanimPenceresi()
{
    return Frm_Sofor ? nullptr : new TFrm_Sofor(this);
}

// No name columns here: the plate shown in the link column is the whole definition, and it is the
// single field a complete row needs.
TFrm_Irsaliye_Plaka::TFrm_Irsaliye_Plaka(QWidget* parent)
    : TIrsaliyeBagListesi(parent, {"Frm_Irsaliye_Plaka",
                                   QStringLiteral("İrsaliye Dorse Plaka Bilgileri"),
                                   Frm_DataModule->Tbl_Irsaliye_Plaka,
                                   Frm_DataModule->Tbl_Plaka,
                                   QStringLiteral("PLAKA_ID"),
                                   QStringLiteral("Plaka"),
                                   QStringLiteral("PLAKA"),
                                   {},
                                   {QStringLiteral("PLAKA")},
                                   QStringLiteral("Plaka boş bırakılamaz !!! Boş Satırı Siliniz."),
                                   QStringLiteral("Plaka Ekle"),
                                   QStringLiteral("Plaka Sil"),
                                   QStringLiteral("Plaka Tanımla")})
{
}

QDialog* TFrm_Irsaliye_Plaka::tanimPenceresi()
{
    return Frm_Plaka ? nullptr : new TFrm_Plaka(this);
}

namespace {

// The identity number takes at most 11 characters.
class TcDelegate : public TanimGridDelegate {
public:
    using TanimGridDelegate::TanimGridDelegate;

protected:
    QWidget* editorOlustur(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* w = TanimGridDelegate::editorOlustur(parent, option, index);
        // Column 1 is the identity number, the first field after the key in TFrm_Sofor's grid. An
        // editor that is not a line edit gives a null cast and is left unlimited.
        if (auto* e = qobject_cast<QLineEdit*>(w); e && index.column() == 1)
            e->setMaxLength(11);
        return w;
    }
};

// Builds the settings in a function because they are needed as one expression in the base class
// initializer, where the rights check could not be assigned separately.
TFrm_Tanim_Liste::Ayar tanim(const char* nesne, const QString& baslik, DataSet* ds)
{
    TFrm_Tanim_Liste::Ayar a{nesne, baslik, ds};
    a.hak = qv::shell::checkRightUsual;
    return a;
}

} // namespace

TFrm_Sofor::TFrm_Sofor(QWidget* parent)
    : TFrm_Tanim_Liste(parent, tanim("Frm_Sofor", QStringLiteral("Şoför Tanımları"), Frm_DataModule->Tbl_Sofor))
{
    gridKur(QStringLiteral("ID"),
            {{QStringLiteral("TC"), QStringLiteral("TC No")},
             {QStringLiteral("ADI"), QStringLiteral("Adı")},
             {QStringLiteral("SOYADI"), QStringLiteral("Soyadı")}},
            nullptr, new TcDelegate(cxGrid1));
}

bool TFrm_Sofor::kullaniliyor()
{
    // One matching row is enough to answer, so the query stops at the first; the driver's key is
    // bound as a parameter.
    return varMi(QStringLiteral("select first 1 id from irsaliye_sofor where sofor_id = ?"),
                 dataSet()->value(QStringLiteral("ID")));
}

TFrm_Plaka::TFrm_Plaka(QWidget* parent)
    : TFrm_Tanim_Liste(parent, tanim("Frm_Plaka", QStringLiteral("Plaka Tanımları"), Frm_DataModule->Tbl_Plaka))
{
    gridKur(QStringLiteral("ID"), {{QStringLiteral("PLAKA"), QStringLiteral("Plaka")}});
}

bool TFrm_Plaka::kullaniliyor()
{
    return varMi(QStringLiteral("select first 1 id from irsaliye_plaka where plaka_id = ?"),
                 dataSet()->value(QStringLiteral("ID")));
}

void Irsaliye_Sofor_Goster(QWidget* parent)
{
    qv::ui::tekModalAc<TFrm_Irsaliye_Sofor>(Frm_Irsaliye_Sofor, parent);
}

void Irsaliye_Plaka_Goster(QWidget* parent)
{
    qv::ui::tekModalAc<TFrm_Irsaliye_Plaka>(Frm_Irsaliye_Plaka, parent);
}
