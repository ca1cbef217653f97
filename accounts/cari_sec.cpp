/*
 * Runs a modal account picker and hands its answer back through two globals, Secilen_Cari_Id and
 * Secilen_Cari_Unvan. The constructor builds the window and ends in FormCreate, which empties both
 * globals, so a window that is dismissed leaves no answer behind. A query runs when the user asks
 * for it; choosing a row fills the globals and then accepts the dialog. Cari_Sec_Ac shows the
 * window and judges the outcome by the ID text alone, and Cari_Sec_Ata and Cari_Sec_Unvan build on
 * it to put the answer into a dataset row or an editor.
 */
#include "accounts/cari_sec.h"

#include "accounts/accountsui.h"
#include "accounts/cari_kart.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/transaction.h"
#include "data/numeric.h"
#include "platform/displayformat.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

// The result dataset is created before the window exists, so it goes to the base class without a
// parent. It is fetched back through liste() and parented in the body, which ties its lifetime to
// the window.
TFrm_Cari_Sec::TFrm_Cari_Sec(QWidget* parent)
    : ListeDiyalogu(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                    {QString(), 0, QStringLiteral("Cari Hesaplar"), {}, QStringLiteral("ID"), false})
    , Tbl_Cari_Liste(liste())
    , m_tek(Frm_Cari_Sec, this)
{
    setObjectName(QStringLiteral("Frm_Cari_Sec"));
    setWindowTitle(QStringLiteral("Cari Hesaplar"));
    TFrm_DataModule* dm = Frm_DataModule;

    // Its own result and group lookup in the list transaction, so picking an
    // account never disturbs the account list or another window's lookups.
    Tbl_Cari_Liste->setParent(this);
    Tbl_Cari_Liste->setObjectName(QStringLiteral("Tbl_Cari_Liste"));
    // The balance column and the footer's sum are read at one moment.
    Tbl_Cari_Liste->setReadsInSnapshot(true);
    Tbl_Cari_Grup = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    Tbl_Cari_Grup->setObjectName(QStringLiteral("Tbl_Cari_Grup"));
    Tbl_Cari_Grup->setSelectSql(QStringLiteral("select * from Cari_grup"));

    // The typed texts are bound values; the region is shown but not a condition.
    Sorgu_KODU = metinKriteri("Sorgu_KODU", 50, QStringLiteral("cari.KODU"));
    Sorgu_ADI = metinKriteri("Sorgu_ADI", 250, QStringLiteral("cari.UNVANI"));
    Sorgu_GRUP_ID = secimKriteri("Sorgu_GRUP_ID", QStringLiteral("cari.CARI_GRUP_ID"), qv::accounts::lookupKey);
    qv::accounts::clearWithDelete(Sorgu_GRUP_ID);
    Sorgu_bolge_id = qv::platform::namedComboBox(this, "Sorgu_bolge_id");
    qv::accounts::clearWithDelete(Sorgu_bolge_id);
    Sorgu_SIRALA = qv::platform::namedComboBox(this, "Sorgu_SIRALA");
    // The number stored with each item, not its position, goes to cariListeSiralama: position 0
    // carries 1 and position 1 carries 2.
    Sorgu_SIRALA->addItem(QStringLiteral("Cari Koduna Göre"), 1);
    Sorgu_SIRALA->addItem(QStringLiteral("Adı/Ünvana Göre"), 2);
    auto* criteria = new QFormLayout;
    criteria->addRow(QStringLiteral("Cari Kodu "), Sorgu_KODU);
    criteria->addRow(QStringLiteral("Adı/Ünvanı"), Sorgu_ADI);
    criteria->addRow(QStringLiteral("Grup Adı"), Sorgu_GRUP_ID);
    criteria->addRow(QStringLiteral("Bölge Adı"), Sorgu_bolge_id);
    criteria->addRow(QStringLiteral("Sıralama"), Sorgu_SIRALA);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton2 = button("cxButton2", QStringLiteral("Sorgula\n(F5)"));
    cxButton9 = button("cxButton9", QStringLiteral("<< Cari &Seç"));
    cxButton7 = button("cxButton7", QStringLiteral("Yeni"));
    cxButton8 = button("cxButton8", QStringLiteral("&Kapat"));
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Cari_Sec::cxButton2Click);
    connect(cxButton9, &QPushButton::clicked, this, &TFrm_Cari_Sec::cxButton9Click);
    connect(cxButton7, &QPushButton::clicked, this, &TFrm_Cari_Sec::cxButton7Click);
    connect(cxButton8, &QPushButton::clicked, this, &TFrm_Cari_Sec::cxButton8Click);

    auto* m = new qv::data::DataSetModel(Tbl_Cari_Liste, this);
    m->setColumns({
        {QStringLiteral("KODU"), QStringLiteral("Cari kodu")},
        {QStringLiteral("UNVANI"), QStringLiteral("Adı/Ünvanı")},
        {QStringLiteral("PR_NAME"), QStringLiteral("Cari Grup")},
        {QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), dm->para_ondalik_format},
        {QStringLiteral("BOLGE"), QStringLiteral("Bölge")},
    });
    setModel(m);
    // Section 1 counts from zero and is the UNVANI column; it must follow if the columns above are
    // reordered.
    cxGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(cxGrid1, &QTableView::doubleClicked, this, &TFrm_Cari_Sec::cxButton9Click);
    // The order is passed as a function rather than a value, so the box can be read after the
    // constructor has finished and a later choice of the user counts.
    setSorgu(qv::accounts::cariListeKolonlar(), qv::accounts::cariListeKaynak(),
             [this] { return qv::accounts::cariListeSiralama(Sorgu_SIRALA->currentData().toInt()); },
             qv::accounts::cariListeToplamKaynak());

    // Footer: the record count and the sum of the balances.
    lbl_kayit_sayisi = new QLabel(this);
    lbl_kayit_sayisi->setObjectName(QStringLiteral("lbl_kayit_sayisi"));
    lbl_bakiye_toplam = new QLabel(this);
    lbl_bakiye_toplam->setObjectName(QStringLiteral("lbl_bakiye_toplam"));
    kayitSayisi(lbl_kayit_sayisi, [](const qv::data::Numeric& n) { return QString::number(n.units()); });
    toplam(QStringLiteral("bakiyeler.BAKIYE"), QStringLiteral("BAKIYE"), lbl_bakiye_toplam, [](const qv::data::Numeric& n) {
        return qv::platform::formatPicture(QStringLiteral(",0.00"), n.units(), n.scale());
    });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cxButton2);
    buttons->addWidget(cxButton9);
    buttons->addWidget(cxButton7);
    buttons->addStretch();
    buttons->addWidget(cxButton8);
    auto* top = new QHBoxLayout;
    top->addLayout(criteria, 1);
    top->addLayout(buttons);
    auto* footer = new QHBoxLayout;
    footer->addWidget(lbl_kayit_sayisi);
    footer->addStretch();
    footer->addWidget(lbl_bakiye_toplam);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(footer);
    resize(760, 520);

    // This must come after the boxes and footer labels exist, because FormCreate fills the former
    // and refreshes the latter.
    FormCreate();
    sorguDugmesi(cxButton2);
    tuslar()->bind(Qt::Key_Insert, cxButton7);
    tuslar()->setPickList(cxGrid1, [this] { cxButton9Click(); });
}

TFrm_Cari_Sec::~TFrm_Cari_Sec() = default;

// Clears the last picker's answer and fills the lookups. The clearing matters to Cari_Sec_Ac:
// without it, closing the window unanswered would return the account chosen the time before.
void TFrm_Cari_Sec::FormCreate()
{
    Secilen_Cari_Unvan.clear();
    Secilen_Cari_Id.clear();
    Sorgu_SIRALA->setCurrentIndex(0);
    Tbl_Cari_Grup->open();
    qv::accounts::fillLookup(Sorgu_GRUP_ID, Tbl_Cari_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    // The region lookup belongs to the data module and is left open afterwards, unlike the group
    // lookup, which this window opens and closes itself.
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Cari_Bolge);
    qv::accounts::fillLookup(Sorgu_bolge_id, Frm_DataModule->Tbl_Cari_Bolge, QStringLiteral("BOLGE"));
    updateFooter();
}

void TFrm_Cari_Sec::FormShow()
{
    ListeDiyalogu::FormShow();
    // No query yet: opening the picker costs nothing on a large account table.
    Sorgu_SIRALA->setCurrentIndex(0);
    Sorgu_KODU->setFocus();
}

// Runs the query and moves the focus to the grid, so that a row can be picked from the keyboard
// straight away.
void TFrm_Cari_Sec::cxButton2Click()
{
    Sorgula();
    cxGrid1->setFocus();
}

// Answers with the current row. With no query run yet, or no current row, it returns and leaves
// the window open. Both globals are written before accept(), since the caller reads them once the
// modal run ends. An account with ID 42 is kept as the text "42", which Cari_Sec_Ata turns back
// into a number.
void TFrm_Cari_Sec::cxButton9Click()
{
    if (!Tbl_Cari_Liste->isActive() || Tbl_Cari_Liste->recNo() < 0)
        return;
    Secilen_Cari_Unvan = Tbl_Cari_Liste->fieldByName(QStringLiteral("UNVANI")).asString();
    Secilen_Cari_Id = QString::number(Tbl_Cari_Liste->fieldByName(QStringLiteral("ID")).asInteger());
    accept();
}

void TFrm_Cari_Sec::cxButton7Click()
{
    // The card checks the right to add; the result is not queried again.
    Cari_Kart_Yeni(this);
}

// Leaves the answer as FormCreate set it, empty, so Cari_Sec_Ac reports false.
void TFrm_Cari_Sec::cxButton8Click()
{
    reject();
}

void TFrm_Cari_Sec::FormClose()
{
    ListeDiyalogu::FormClose();
    Tbl_Cari_Grup->close();
}

// The open-window test comes first because a second window would clear the answer the first one is
// about to give. The result is taken from the global, so the window itself is not touched after
// runModal.
bool Cari_Sec_Ac(QWidget* parent)
{
    if (Frm_Cari_Sec)
        return false;
    auto* window = new TFrm_Cari_Sec(parent);
    qv::platform::runModal(*window);
    return !Secilen_Cari_Id.isEmpty();
}

// If the row was already being edited, its other pending changes are posted together with the
// account. The post does not commit; that is left to the owner of the row's transaction.
bool Cari_Sec_Ata(QWidget* parent, DataSet* row, const QString& column)
{
    if (!Cari_Sec_Ac(parent))
        return false;
    // By the key, never by the title: accounts may share a title.
    if (!row->isEditing())
        row->edit();
    row->fieldByName(column).setValue(Secilen_Cari_Id.toLongLong());
    row->post();
    return true;
}

// An account chosen with an empty title also leaves the editor's text as it was.
void Cari_Sec_Unvan(QWidget* parent, QLineEdit* unvan)
{
    if (Frm_Cari_Sec)
        return;
    if (Cari_Sec_Ac(parent) && !Secilen_Cari_Unvan.isEmpty())
        unvan->setText(Secilen_Cari_Unvan);
}
