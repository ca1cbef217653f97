/*
 * Runs the small grid windows in which definitions are edited in place over a shared dataset. A
 * subclass has to call gridKur in its constructor, since that supplies the model and delegate the
 * button handlers work through. Edits, new rows and deletions are posted into the dataset's
 * transaction as they are made; "Kaydet" commits that transaction and "İptal" rolls it back. Both
 * then reload the dataset and leave through kapat(), the one place that lets closeEvent and reject
 * pass. The delegate keeps track of the open editor so that the buttons can first write or drop a
 * half-typed cell.
 */
#include "stock/tanim_liste.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "shell/rights.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::platform::dialogs;

// ---- TanimGridDelegate ---------------------------------------------------

QWidget* TanimGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    QWidget* editor = editorOlustur(parent, option, index);
    // createEditor is const, so the editor is kept in a mutable member; being a QPointer, it turns
    // null by itself when the view deletes the editor.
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
    // The member is cleared before the signals go out, so a nested call while the commit runs
    // finds no editor and returns.
    QWidget* editor = m_editor;
    m_editor = nullptr;
    // An editor the view has closed already waits only to be deleted.
    if (!editor || editor->isHidden())
        return;
    // commitData comes first: the view copies the editor's value into the model in answer to it,
    // and closeEditor alone would discard what was typed.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// ---- TFrm_Tanim_Liste ----------------------------------------------------

QWidget* tanimUstPencere()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return Frm_Ana_Form;
}

TFrm_Tanim_Liste::TFrm_Tanim_Liste(QWidget* parent, const char* objectName, const QString& caption, DataSet* ds,
                                   bool ustte)
    // No border icons: the window is left through "Kaydet" or "İptal".
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | (ustte ? Qt::WindowStaysOnTopHint : Qt::WindowFlags())),
      m_ds(ds)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);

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

    for (auto signal : {&DataSet::resetDone, &DataSet::afterPost, &DataSet::afterDelete, &DataSet::afterCancel})
        connect(ds, signal, this, &TFrm_Tanim_Liste::sayiGoster);

    // The window previews keys: F2, F3, Insert and Shift+Delete act wherever the focus is.
    auto* keys = new qv::platform::WindowKeys(this);
    keys->bind(Qt::Key_F2, cxButton1);
    keys->bind(Qt::Key_F3, cxButton2);
    keys->bind(Qt::Key_Insert, cxButton3);
    keys->bind(QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), [this] { cxButton4Click(); });
}

TFrm_Tanim_Liste::~TFrm_Tanim_Liste() = default;

void TFrm_Tanim_Liste::gridKur(const QString& keyCaption, const QList<Kolon>& kolonlar, qv::data::DataSetModel* model,
                               TanimGridDelegate* delegate)
{
    m_model = model ? model : new qv::data::DataSetModel(m_ds, this);
    QList<qv::data::DataSetModel::Column> columns{{QStringLiteral("ID"), keyCaption}};
    for (const Kolon& k : kolonlar)
        columns.append({k.field, k.caption, nullptr, true});
    m_model->setColumns(columns);
    cxGrid1->setModel(m_model);
    // setModel gives the view a new selection model, so the binding has to come after it.
    m_model->bindSelection(cxGrid1->selectionModel());
    m_delegate = delegate ? delegate : new TanimGridDelegate(this);
    cxGrid1->setItemDelegate(m_delegate);
    // The key orders the rows and stays out of sight.
    cxGrid1->setColumnHidden(0, true);
    // Column 0 is the hidden ID and the given columns follow, so URETICI in the producers window
    // is column 1, where cxButton3Click starts typing.
    m_nameColumn = 1;
}

void TFrm_Tanim_Liste::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrm_Tanim_Liste::FormShow()
{
    // Normally opened by the window that offers this one; the grid needs it open.
    TFrm_DataModule::ensureOpen(m_ds);
    sayiGoster();
    cxGrid1->setFocus();
}

void TFrm_Tanim_Liste::FormClose() { }

void TFrm_Tanim_Liste::sayiGoster()
{
    lb_kayit_sayisi->setText(m_ds->isActive() ? QString::number(m_ds->recordCount()) : QStringLiteral("0"));
}

void TFrm_Tanim_Liste::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        event->ignore();
        return;
    }
    FormClose();
    QDialog::closeEvent(event);
}

void TFrm_Tanim_Liste::reject()
{
    // Esc would leave changes neither saved nor undone: only the two buttons close.
    if (m_closing)
        QDialog::reject();
}

void TFrm_Tanim_Liste::cxButton3Click()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")))
        return;
    m_delegate->acikEditoruYaz();
    TFrm_DataModule::ensureOpen(m_ds);
    m_ds->last();
    // The empty row is posted at once so that the model has a real row to put the editor on; it
    // stays uncommitted until "Kaydet".
    m_ds->append();
    m_ds->post();
    // recNo() counts from 0 and serves directly as the model row: if the new row is the fifth, the
    // editor opens at row 4.
    const QModelIndex cell = m_model->index(m_ds->recNo(), m_nameColumn);
    cxGrid1->setFocus();
    cxGrid1->setCurrentIndex(cell);
    cxGrid1->edit(cell);
}

void TFrm_Tanim_Liste::cxButton4Click()
{
    if (!qv::shell::checkRight(QStringLiteral("SIL")))
        return;
    m_delegate->acikEditoruYaz();
    if (!m_ds->isActive() || m_ds->isEmpty() || m_ds->recNo() < 0) {
        dialogs().warning(QStringLiteral("Silinecek kayıt bulunamadı !"), QStringLiteral("Uyarı"));
        return;
    }
    // Usage is checked before the question, so the user is not asked to confirm a deletion that
    // will be refused.
    if (kullaniliyor()) {
        dialogs().info(QStringLiteral("Hareket gören kayıt silinemez !"), QStringLiteral("Bilgi"));
        return;
    }
    if (!dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz?"), QStringLiteral("Dikkat")))
        return;
    m_ds->remove();
    m_ds->refresh();
    cxGrid1->setFocus();
}

void TFrm_Tanim_Liste::cxButton1Click()
{
    // The open cell goes into the row, the row is posted, and only then is the transaction
    // committed; in another order the last typed text would miss the commit.
    m_delegate->acikEditoruYaz();
    if (m_ds->isEditing())
        m_ds->post();
    m_ds->transaction()->commitRetaining();
    if (m_ds->isActive())
        m_ds->fullRefresh();
    kapat();
}

void TFrm_Tanim_Liste::cxButton2Click()
{
    // The editor is closed without commitData, so its text does not reach the row; cancel() then
    // drops the unposted edit and the rollback undoes what was already posted.
    if (QWidget* editor = m_delegate->acikEditor())
        emit m_delegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    m_ds->cancel();
    m_ds->transaction()->rollbackRetaining();
    if (m_ds->isActive())
        m_ds->fullRefresh();
    kapat();
}

void TFrm_Tanim_Liste::kapat()
{
    // close() leads to closeEvent, and QDialog::closeEvent calls reject() and refuses the close if
    // the dialog stays visible; the flag has to be set first so that both overrides let it pass.
    m_closing = true;
    close();
}

bool TFrm_Tanim_Liste::varMi(const QString& sql, const QVariant& value)
{
    // An empty value, such as the name of a row just added, counts as not referred to and costs no
    // query.
    if (!value.isValid() || value.isNull() || value.toString().isEmpty())
        return false;
    TFrm_DataModule* dm = Frm_DataModule;
    return qv::data::selectValue(dm->IBDatabase, dm->Tr_Tanim, sql, {value}).isValid();
}
