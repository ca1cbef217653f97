/*
 * Provides the shared frame of windows that list a dataset's rows on one page and edit one row on
 * another. A derived class passes its dataset and transaction to the constructor, adds its own
 * parts, then calls kur to lay everything out. Showing the window opens the dataset; beginRecord
 * locks the list while a row is edited and endRecord unlocks it. Saving is left to the derived
 * class, while giving up and closing are handled here, ending the transaction's work with the
 * retaining calls and rereading the list.
 */
#include "shell/kayitpenceresi.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/widgets.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using qv::platform::dialogs;
using qv::platform::MessageIcon;

TKayitPenceresi::TKayitPenceresi(qv::data::DataSet* dataSet, qv::data::Transaction* transaction, QWidget* parent)
    // No border icons: the window closes only through "&Kapat".
    : Pencere(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ds(dataSet), m_tr(transaction)
{
    setAttribute(Qt::WA_DeleteOnClose);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The two pages have no parent until kur adds them to PageControl, which then owns them.
    Tab_Liste = new QWidget;
    Tab_Liste->setObjectName(QStringLiteral("Tab_Liste"));
    Grid_Liste = new QTableView(Tab_Liste);
    Grid_Liste->setObjectName(QStringLiteral("Grid_Liste"));
    Grid_Liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_Liste->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid_Liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Liste->horizontalHeader()->setStretchLastSection(true);
    Tab_Tanim = new QWidget;
    Tab_Tanim->setObjectName(QStringLiteral("Tab_Tanim"));
    Grid_Tanim = new QWidget(Tab_Tanim);
    Grid_Tanim->setObjectName(QStringLiteral("Grid_Tanim"));
    m_form = new QFormLayout(Grid_Tanim);
    m_binder = new qv::data::Binder(dataSet, this);
    Btn_Kaydet = button("Btn_Kaydet", QStringLiteral("Kaydet"));
    Btn_Vazgec = button("Btn_Vazgec", QStringLiteral("Vazgeç"));
    Btn_Kapat = button("Btn_Kapat", QStringLiteral("&Kapat"));
    connect(Btn_Kaydet, &QPushButton::clicked, this, [this] { Btn_KaydetClick(); });
    connect(Btn_Vazgec, &QPushButton::clicked, this, &TKayitPenceresi::Btn_VazgecClick);
    connect(Btn_Kapat, &QPushButton::clicked, this, [this] { Btn_KapatClick(); });
    Btn_Kaydet->setEnabled(false);
    Btn_Vazgec->setEnabled(false);
}

TKayitPenceresi::~TKayitPenceresi()
{
    // m_ds is a QPointer, so it reads as null if the dataset was destroyed before the window.
    if (m_ds)
        m_ds->close();
}

QPushButton* TKayitPenceresi::button(const char* name, const QString& text)
{
    return qv::platform::namedButton(this, name, text);
}

// Call it once, after the command buttons exist: the list given here is also the one beginRecord
// disables and endRecord enables. recordNote may be null.
void TKayitPenceresi::kur(qv::data::DataSetModel* model, const QString& listCaption, const QString& recordCaption,
                          const QList<QPushButton*>& commands, QWidget* recordNote, int height)
{
    m_commands = commands;
    Grid_Liste->setModel(model);
    // Has to follow setModel, which gives the view a new selection model; binding earlier would
    // attach to the one being replaced.
    model->bindSelection(Grid_Liste->selectionModel());
    auto* listLayout = new QVBoxLayout(Tab_Liste);
    listLayout->addWidget(Grid_Liste);
    PageControl->addTab(Tab_Liste, listCaption);

    Grid_Tanim->setEnabled(false);
    auto* recordLayout = new QVBoxLayout(Tab_Tanim);
    recordLayout->addWidget(Grid_Tanim);
    if (recordNote)
        recordLayout->addWidget(recordNote);
    recordLayout->addStretch();
    PageControl->addTab(Tab_Tanim, recordCaption);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : commands)
        buttons->addWidget(b);
    buttons->addWidget(Btn_Kaydet);
    buttons->addWidget(Btn_Vazgec);
    buttons->addStretch();
    buttons->addWidget(Btn_Kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);
    resize(640, height);

    // The window previews keys: F2 and F3 act wherever the focus is.
    auto* keys = new qv::platform::WindowKeys(this);
    keys->bind(Qt::Key_F2, Btn_Kaydet);
    keys->bind(Qt::Key_F3, Btn_Vazgec);
}

void TKayitPenceresi::FormShow()
{
    if (!m_ds->isActive())
        m_ds->open();
}

void TKayitPenceresi::FormClose()
{
    m_ds->close();
}

void TKayitPenceresi::reject()
{
    // Esc does not close the window; only "&Kapat" does.
    if (m_closing)
        QDialog::reject();
}

void TKayitPenceresi::beginRecord(QWidget* focus)
{
    // The row stays put while it is edited: the list and the other commands
    // wait until it is saved or given up.
    PageControl->setCurrentWidget(Tab_Tanim);
    // The record page is made current first, so the tab being disabled is not the one in view.
    PageControl->setTabEnabled(PageControl->indexOf(Tab_Liste), false);
    Grid_Tanim->setEnabled(true);
    for (QPushButton* b : m_commands)
        b->setEnabled(false);
    Btn_Kapat->setEnabled(false);
    Btn_Kaydet->setEnabled(true);
    Btn_Vazgec->setEnabled(true);
    // Comes last because a disabled widget cannot take the focus, and the record page was disabled
    // until now.
    focus->setFocus();
}

// Reverses beginRecord control by control; anything newly locked there must be unlocked here, or
// it stays disabled after the first edit.
void TKayitPenceresi::endRecord()
{
    Btn_Kaydet->setEnabled(false);
    Btn_Vazgec->setEnabled(false);
    Btn_Kapat->setEnabled(true);
    for (QPushButton* b : m_commands)
        b->setEnabled(true);
    Grid_Tanim->setEnabled(false);
    PageControl->setTabEnabled(PageControl->indexOf(Tab_Liste), true);
    PageControl->setCurrentWidget(Tab_Liste);
}

void TKayitPenceresi::rereadList()
{
    if (m_ds->isActive())
        m_ds->fullRefresh();
}

void TKayitPenceresi::Btn_VazgecClick()
{
    // The pending edit is dropped before the rollback, and the list is reread after it, so the
    // grid shows the rows as the database now has them. The list is unlocked only when that is
    // done.
    m_ds->cancel();
    m_tr->rollbackRetaining();
    rereadList();
    endRecord();
}

void TKayitPenceresi::Btn_KapatClick()
{
    closeAsking();
}

void TKayitPenceresi::closeAsking()
{
    // With no edit pending, the transaction is left alone and the window closes without a
    // question.
    if (m_ds->isEditing()) {
        if (dialogs().question(QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"),
                               QStringLiteral("Onay"), MessageIcon::Information)) {
            m_ds->post();
            m_tr->commitRetaining();
        } else {
            m_ds->cancel();
            m_tr->rollbackRetaining();
        }
        rereadList();
    }
    // Set only after the edit is settled: if post or commit throws, the flag stays false and the
    // window remains open with FormCloseQuery still refusing. It must precede close(), which asks
    // that query.
    m_closing = true;
    close();
}
