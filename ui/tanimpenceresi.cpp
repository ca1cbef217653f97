/*
 * Runs windows that edit a shared dataset in place and settle the edits together on leaving. The
 * grid delegate tracks the open cell editor, so the base window can take or drop its text before
 * it commits or rolls back. Saving and cancelling end in a close that FormCloseQuery lets through;
 * a close by another route is refused or rolls back first, depending on the settings. The list
 * window adds a grid, a row count, buttons and keys, and keeps grid and dataset on the same row. A
 * subclass must set its delegate through gridKur or delegeKur before use, since saving and
 * cancelling go through it.
 */
#include "ui/tanimpenceresi.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/keys.h"
#include "platform/widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::platform::dialogs;

// ---- TanimGridDelegate ---------------------------------------------------

QWidget* TanimGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    QWidget* editor = editorOlustur(parent, option, index);
    // The guarded pointer turns null by itself once the view deletes the editor. It is mutable
    // because Qt declares createEditor const.
    m_editor = editor;
    return editor;
}

QWidget* TanimGridDelegate::editorOlustur(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void TanimGridDelegate::acikEditoruYaz()
{
    bitir(true);
}

void TanimGridDelegate::acikEditoruBirak()
{
    bitir(false);
}

void TanimGridDelegate::bitir(bool yaz)
{
    QWidget* editor = m_editor;
    // Forgotten before the signals go out, so a nested call started by them finds no editor and
    // does not write or close it twice.
    m_editor = nullptr;
    // An editor the view has closed already waits only to be deleted.
    if (!editor || editor->isHidden())
        return;
    // The text has to be committed while the editor is still open; closeEditor lets the view
    // release it.
    if (yaz)
        emit commitData(editor);
    emit closeEditor(editor, yaz ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
}

// ---- TTanimPenceresi -----------------------------------------------------

namespace {

Qt::WindowFlags pencereBayraklari(const TTanimPenceresi::Ayar& ayar)
{
    Qt::WindowFlags flags = Qt::Dialog;
    // No border icons: the window is left through "Kaydet" or "İptal".
    if (ayar.yalnizDugmeler)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (ayar.ustte)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

} // namespace

TTanimPenceresi::TTanimPenceresi(QWidget* parent, const Ayar& ayar)
    : Pencere(parent, pencereBayraklari(ayar)),
      m_ds(ayar.ds),
      m_hak(ayar.hak),
      m_silmeIkonu(ayar.silmeIkonu),
      m_yalnizDugmeler(ayar.yalnizDugmeler)
{
    setObjectName(QString::fromLatin1(ayar.nesne));
    setWindowTitle(ayar.baslik);
    setAttribute(Qt::WA_DeleteOnClose);
}

TTanimPenceresi::~TTanimPenceresi() = default;

void TTanimPenceresi::delegeKur(QAbstractItemView* view, TanimGridDelegate* delegate)
{
    // A view does not own its delegate. The default one is freed as the view's child; one passed
    // in needs an owner of its own.
    m_delegate = delegate ? delegate : new TanimGridDelegate(view);
    view->setItemDelegate(m_delegate);
}

void TTanimPenceresi::acikDegilseAc() const
{
    if (!m_ds->isActive())
        m_ds->open();
}

void TTanimPenceresi::kaydet()
{
    // The order matters: the editor's text reaches the row, the row is posted, and only then does
    // the commit take it in. A row still being edited at the commit would be left out.
    m_delegate->acikEditoruYaz();
    if (m_ds->isEditing())
        m_ds->post();
    kaydetmedenOnce();
    m_ds->transaction()->commitRetaining();
    if (m_ds->isActive())
        m_ds->fullRefresh();
    kapat();
}

void TTanimPenceresi::iptal()
{
    m_delegate->acikEditoruBirak();
    vazgec();
    kapat();
}

void TTanimPenceresi::vazgec()
{
    // Drops the row edit not yet posted; the rollback then undoes what was already posted, and the
    // refresh shows the rows as they stand after it.
    m_ds->cancel();
    // Added rows, edits and deletions since the last commit all go.
    if (m_ds->transaction()->isActive())
        m_ds->transaction()->rollbackRetaining();
    if (m_ds->isActive())
        m_ds->fullRefresh();
}

void TTanimPenceresi::kapat()
{
    // Set before close(), because the close event asks FormCloseQuery, which would otherwise
    // refuse the close or roll back again.
    m_kapaniyor = true;
    close();
}

bool TTanimPenceresi::FormCloseQuery()
{
    if (!m_kapaniyor) {
        if (m_yalnizDugmeler)
            return false;
        // Left another way: what was not saved is dropped, not left behind in
        // the shared transaction.
        m_delegate->acikEditoruBirak();
        vazgec();
        // The question can come more than once for one close, from reject() and again from the
        // close event; the flag keeps the rollback to a single run.
        m_kapaniyor = true;
    }
    return true;
}

void TTanimPenceresi::reject()
{
    // Esc takes the same way as the title bar's close, FormClose included.
    if (!FormCloseQuery())
        return;
    // Esc arrives here first and calls close(). The close event runs FormClose, then QDialog's
    // handler calls reject() again; by now kapandi() is true, so QDialog::reject() hides the
    // window. Calling close() again instead would leave it visible and the event ignored.
    if (kapandi())
        QDialog::reject();
    else
        close();
}

// ---- TFrm_Tanim_Liste ----------------------------------------------------

TFrm_Tanim_Liste::TFrm_Tanim_Liste(QWidget* parent, const Ayar& ayar) : TTanimPenceresi(parent, ayar)
{
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);

    lb_kayit_sayisi = new QLabel(this);
    lb_kayit_sayisi->setObjectName(QStringLiteral("lb_kayit_sayisi"));

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton3 = button("cxButton3", QStringLiteral("Kayıt Ekle"));
    cxButton4 = button("cxButton4", QStringLiteral("Kayıt Sil"));
    cxButton1 = button("cxButton1", QStringLiteral("Kaydet"));
    cxButton2 = button("cxButton2", QStringLiteral("İptal"));
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_Tanim_Liste::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, &TFrm_Tanim_Liste::cxButton4Click);
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Tanim_Liste::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Tanim_Liste::cxButton2Click);

    m_buttons = new QHBoxLayout;
    for (QPushButton* b : {cxButton3, cxButton4})
        m_buttons->addWidget(b);
    m_buttons->addStretch();
    for (QPushButton* b : {cxButton1, cxButton2})
        m_buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid1);
    layout->addWidget(lb_kayit_sayisi, 0, Qt::AlignRight);
    layout->addLayout(m_buttons);
    resize(480, 420);

    // These are the moments at which the number of rows may have changed.
    for (auto signal : {&DataSet::resetDone, &DataSet::afterPost, &DataSet::afterDelete, &DataSet::afterCancel})
        connect(dataSet(), signal, this, &TFrm_Tanim_Liste::sayiGoster);

    // The window previews keys: F2, F3, Insert and Shift+Delete act wherever
    // the focus is, the cell editor included.
    auto* keys = new qv::platform::WindowKeys(this);
    keys->bind(Qt::Key_F2, cxButton1);
    keys->bind(Qt::Key_F3, cxButton2);
    keys->bind(Qt::Key_Insert, cxButton3);
    keys->bind(QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), [this] { cxButton4Click(); });
}

TFrm_Tanim_Liste::~TFrm_Tanim_Liste() = default;

void TFrm_Tanim_Liste::gridKur(const QString& keyCaption, const QList<Kolon>& kolonlar, qv::data::DataSetModel* model,
                               TanimGridDelegate* delegate, QSortFilterProxyModel* sirali)
{
    m_model = model ? model : new qv::data::DataSetModel(dataSet(), this);
    // The key takes column 0, so the given columns start at 1; that is why a new row is edited at
    // column 1.
    QList<qv::data::DataSetModel::Column> columns{{QStringLiteral("ID"), keyCaption}};
    for (const Kolon& k : kolonlar)
        columns.append({k.field, k.caption, nullptr, true});
    m_model->setColumns(columns);
    m_sirali = sirali;
    if (!m_sirali) {
        cxGrid1->setModel(m_model);
        m_model->bindSelection(cxGrid1->selectionModel());
    } else {
        m_sirali->setSourceModel(m_model);
        // setModel gives the grid a new selection model, so the connection to it must come after.
        cxGrid1->setModel(m_sirali);
        // The grid's current row and the dataset's current row move together
        // through the sorted view.
        connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    if (!current.isValid() || !dataSet()->isActive())
                        return;
                    const int satir = m_sirali->mapToSource(current).row();
                    // This test and the one in satiraGit stop the two connections from driving
                    // each other in a circle. If sorted row 0 shows dataset row 4, clicking it
                    // asks for moveTo(4), unless the dataset is there already.
                    if (satir >= 0 && satir != dataSet()->recNo())
                        dataSet()->moveTo(satir);
                });
        connect(dataSet(), &DataSet::currentChanged, this, [this] {
            // Keeps the user's column but stays off the hidden key: with no current cell the
            // column is -1, and 1 is used.
            if (dataSet()->isActive() && dataSet()->recNo() >= 0)
                satiraGit(dataSet()->recNo(), qMax(cxGrid1->currentIndex().column(), 1));
        });
    }
    delegeKur(cxGrid1, delegate);
    // The key orders the rows and stays out of sight.
    cxGrid1->setColumnHidden(0, true);
}

QAbstractItemModel* TFrm_Tanim_Liste::gorunum() const
{
    if (m_sirali)
        return m_sirali;
    return m_model;
}

void TFrm_Tanim_Liste::satiraGit(int satir, int kolon)
{
    // The row is counted in the dataset's order and must be mapped when a sorted view is shown. A
    // row the view filters out maps to an invalid index and leaves the selection alone.
    QModelIndex hucre = m_model->index(satir, kolon);
    if (m_sirali)
        hucre = m_sirali->mapFromSource(hucre);
    if (hucre.isValid() && cxGrid1->currentIndex() != hucre)
        cxGrid1->selectionModel()->setCurrentIndex(hucre,
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TFrm_Tanim_Liste::FormShow()
{
    // Normally opened by the window that offers this one; the grid needs it open.
    acikDegilseAc();
    sayiGoster();
    cxGrid1->setFocus();
}

void TFrm_Tanim_Liste::sayiGoster()
{
    lb_kayit_sayisi->setText(dataSet()->isActive() ? QString::number(dataSet()->recordCount()) : QStringLiteral("0"));
}

void TFrm_Tanim_Liste::cxButton3Click()
{
    if (!hakVar(QStringLiteral("EKLE")))
        return;
    // Takes the typed text while its own row is still current; the append below moves the dataset
    // to another one.
    delegate()->acikEditoruYaz();
    acikDegilseAc();
    dataSet()->last();
    dataSet()->append();
    // Posted at once, so the row exists before its first cell is edited. Its position is read
    // afterwards and mapped, as sorting may place it anywhere in the grid.
    dataSet()->post();
    satiraGit(dataSet()->recNo(), 1);
    cxGrid1->setFocus();
    cxGrid1->edit(cxGrid1->currentIndex());
}

void TFrm_Tanim_Liste::cxButton4Click()
{
    if (!hakVar(QStringLiteral("SIL")))
        return;
    delegate()->acikEditoruYaz();
    if (!dataSet()->isActive() || dataSet()->isEmpty() || dataSet()->recNo() < 0) {
        dialogs().warning(silinecekYokMesaji(), QStringLiteral("Uyarı"));
        return;
    }
    // Checked before the question, so the user is not asked to confirm a deletion that would then
    // be refused.
    if (kullaniliyor()) {
        dialogs().info(kullanimMesaji(), QStringLiteral("Bilgi"));
        return;
    }
    if (!dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz?"), QStringLiteral("Dikkat"),
                            silmeIkonu()))
        return;
    // The deletion stays uncommitted until "Kaydet", so "İptal" can still bring the row back.
    dataSet()->remove();
    dataSet()->refresh();
    cxGrid1->setFocus();
}

QString TFrm_Tanim_Liste::silinecekYokMesaji() const
{
    return QStringLiteral("Silinecek kayıt bulunamadı !");
}

QString TFrm_Tanim_Liste::kullanimMesaji() const
{
    return QStringLiteral("Hareket gören kayıt silinemez !");
}

bool TFrm_Tanim_Liste::varMi(const QString& sql, const QVariant& value) const
{
    // A new row's value may still be empty; it counts as unused without running the statement.
    if (!value.isValid() || value.isNull() || value.toString().isEmpty())
        return false;
    // An invalid result is taken to mean that no row was found.
    return qv::data::selectValue(dataSet()->database(), dataSet()->transaction(), sql, {value}).isValid();
}
