/*
 * Builds and runs the settings dialog, which edits the row of the shared Tbl_Tanimlar dataset in
 * place. The constructor creates the controls, FormCreate() opens the datasets and fills the
 * lookup boxes, and one Binder then ties each control to a column and loads the values. Saving
 * flushes the controls into the row, turns blank texts into NULL, stores the row and applies the
 * number formats again. Cancelling has the data module drop the edit instead. Both routes set
 * m_closing before close(), because the window refuses to close while it is false.
 */
#include "shell/tanimlar.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/transaction.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/carikutusu.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

// A lookup box offers the rows of a lookup dataset by name and stores the ID.
// The rows are read by position, so a shared dataset keeps its current row.
void fillLookup(QComboBox* box, DataSet* lookup, const QString& textField)
{
    // Starting from an empty box means a second call adds no duplicates. No blank entry is
    // offered, so an empty lookup leaves the box empty.
    box->clear();
    // The column positions are found once before the loop, since valueAt() takes a row and a
    // column number.
    const int text = lookup->fieldIndex(textField);
    const int id = lookup->fieldIndex(QStringLiteral("ID"));
    const int rows = lookup->recordCount();
    // The ID travels as item data, so two rows with the same name remain separate choices.
    for (int row = 0; row < rows; ++row)
        box->addItem(lookup->valueAt(row, text).toString(), lookup->valueAt(row, id));
}

} // namespace

// Leaves the window ready to show: controls, lookup rows, bindings, values and keys, in that
// order. The datasets come from Frm_DataModule, which must exist before this runs.
TFrm_Tanimlar::TFrm_Tanimlar(QWidget* parent)
    // No border icons: the window closes only through "Kaydet" or "İptal".
    : Pencere(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Frm_Tanimlar"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    // The window deletes itself once closed, so nobody may keep using a pointer to it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The binder works on the data module's own dataset, not on a copy, so what is typed here
    // lands in the row that other windows read.
    DataSet* tanimlar = Frm_DataModule->Tbl_Tanimlar;
    m_binder = new qv::data::Binder(tanimlar, this);
    const qv::platform::DisplayFormat* money = Frm_DataModule->para_ondalik_format;

    // Makes a titled box with a form layout inside it. The layout comes back through `form`, so
    // every later addRow() goes to the group made last.
    auto group = [this](const char* name, const QString& title, QFormLayout*& form) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(QString::fromLatin1(name));
        form = new QFormLayout(box);
        return box;
    };
    using qv::platform::namedComboBox;
    using qv::platform::namedLineEdit;
    // Offers 0 to `max` inclusive, with the number itself as item data: a `max` of 6 gives seven
    // entries. The stored value is therefore the integer, not its text.
    auto decimals = [&](QWidget* parent, const char* name, int max) {
        QComboBox* box = namedComboBox(parent, name);
        for (int i = 0; i <= max; ++i)
            box->addItem(QString::number(i), i);
        return box;
    };

    // Reused for all four groups, so the rows of one group must be added before the next call to
    // group().
    QFormLayout* form = nullptr;
    Grp_Genel = group("Grp_Genel", QStringLiteral("Genel Ayarlar "), form);
    DB_PARA_ONDALIK = decimals(Grp_Genel, "DB_PARA_ONDALIK", 6);
    form->addRow(QStringLiteral("Fiyat Ondalık Hane :"), DB_PARA_ONDALIK);
    DB_MIKTAR_ONDALIK = decimals(Grp_Genel, "DB_MIKTAR_ONDALIK", 4);
    form->addRow(QStringLiteral("Miktar Ondalık Hane :"), DB_MIKTAR_ONDALIK);
    DB_DEPO_ID = namedComboBox(Grp_Genel, "DB_DEPO_ID");
    form->addRow(QStringLiteral("Varsayılan Depo :"), DB_DEPO_ID);
    DB_VARSAYILAN_KDV = namedLineEdit(Grp_Genel, "DB_VARSAYILAN_KDV");
    form->addRow(QStringLiteral("Varsayılan KDV Oranı :"), DB_VARSAYILAN_KDV);
    // The withholding ratio is kept but not offered.
    auto* tevkifat = new QWidget(Grp_Genel);
    auto* tevkifatRow = new QHBoxLayout(tevkifat);
    tevkifatRow->setContentsMargins(0, 0, 0, 0);
    DB_TEVKIFAT_PAY = namedLineEdit(tevkifat, "DB_TEVKIFAT_PAY");
    Lbl_Tevkifat_Bolu = new QLabel(QStringLiteral("/"), tevkifat);
    Lbl_Tevkifat_Bolu->setObjectName(QStringLiteral("Lbl_Tevkifat_Bolu"));
    DB_TEVKIFAT_PAYDA = namedLineEdit(tevkifat, "DB_TEVKIFAT_PAYDA");
    tevkifatRow->addWidget(DB_TEVKIFAT_PAY);
    tevkifatRow->addWidget(Lbl_Tevkifat_Bolu);
    tevkifatRow->addWidget(DB_TEVKIFAT_PAYDA);
    Lbl_Tevkifat = new QLabel(QStringLiteral("Tevkifat Oranı :"), Grp_Genel);
    Lbl_Tevkifat->setObjectName(QStringLiteral("Lbl_Tevkifat"));
    form->addRow(Lbl_Tevkifat, tevkifat);
    // Hides the label and both edits as one row. The controls still exist and are bound below, so
    // the two columns keep taking part in load and flush.
    form->setRowVisible(tevkifat, false);
    DB_FAIZ_ORAN = namedLineEdit(Grp_Genel, "DB_FAIZ_ORAN");
    form->addRow(QStringLiteral("Çek/Senet Faiz Oranı :"), DB_FAIZ_ORAN);
    DB_FIYAT_GUNCEL = new QCheckBox(QStringLiteral("Fatura/Fiş işlemlerinde stok fiyatları güncellensin."), Grp_Genel);
    DB_FIYAT_GUNCEL->setObjectName(QStringLiteral("DB_FIYAT_GUNCEL"));
    form->addRow(DB_FIYAT_GUNCEL);

    Grp_Fis_Nolari = group("Grp_Fis_Nolari", QStringLiteral("Fiş Noları"), form);
    // Reads `form` when it is called, not when it is defined. Call it while `form` still belongs
    // to Grp_Fis_Nolari, or the rows appear in another group.
    auto counter = [&](const char* name, const QString& caption) {
        QLineEdit* edit = namedLineEdit(Grp_Fis_Nolari, name);
        form->addRow(caption, edit);
        return edit;
    };
    DB_FATURA_NO = counter("DB_FATURA_NO", QStringLiteral("Fatura No :"));
    DB_IRSALIYE_NO = counter("DB_IRSALIYE_NO", QStringLiteral("İrsaliye No :"));
    DB_SIPARIS_NO = counter("DB_SIPARIS_NO", QStringLiteral("Sipariş No :"));
    DB_PORTFOYNO = counter("DB_PORTFOYNO", QStringLiteral("Portföy No :"));
    DB_BORDRONO = counter("DB_BORDRONO", QStringLiteral("Bordro No :"));
    DB_FIS_NO = counter("DB_FIS_NO", QStringLiteral("Fiş No :"));
    DB_HIZLI_SATIS_NO = counter("DB_HIZLI_SATIS_NO", QStringLiteral("Hızlı Satış  No :"));
    DB_URETIM_NO = counter("DB_URETIM_NO", QStringLiteral("Üretim Emri No :"));

    Grp_Fiyat_Etiket = group("Grp_Fiyat_Etiket", QStringLiteral("Stok Fiyat Etiket"), form);
    DB_OZEL_FIYAT_1 = namedLineEdit(Grp_Fiyat_Etiket, "DB_OZEL_FIYAT_1");
    form->addRow(QStringLiteral("Fiyat 1 Etiket Adı :"), DB_OZEL_FIYAT_1);
    DB_OZEL_FIYAT_2 = namedLineEdit(Grp_Fiyat_Etiket, "DB_OZEL_FIYAT_2");
    form->addRow(QStringLiteral("Fiyat 2 Etiket Adı :"), DB_OZEL_FIYAT_2);
    DB_OZEL_FIYAT_3 = namedLineEdit(Grp_Fiyat_Etiket, "DB_OZEL_FIYAT_3");
    form->addRow(QStringLiteral("Fiyat 3 Etiket Adı :"), DB_OZEL_FIYAT_3);

    Grp_Hizli_Satis = group("Grp_Hizli_Satis", QStringLiteral("Hızlı Satış Ayarlar "), form);
    DB_HIZLI_SATIS_DEPO = namedComboBox(Grp_Hizli_Satis, "DB_HIZLI_SATIS_DEPO");
    form->addRow(QStringLiteral("Varsayılan Depo :"), DB_HIZLI_SATIS_DEPO);
    // Accounts are picked through a search box instead of a filled list, so FormCreate() has no
    // rows to load for it.
    DB_HIZLI_SATIS_CARI = qv::shell::cariKutusu(Grp_Hizli_Satis, "DB_HIZLI_SATIS_CARI");
    form->addRow(QStringLiteral("Varsayılan Cari Hesap:"), DB_HIZLI_SATIS_CARI);
    DB_NAKIT_KASA = namedComboBox(Grp_Hizli_Satis, "DB_NAKIT_KASA");
    form->addRow(QStringLiteral("Varsayılan Nakit Kasa :"), DB_NAKIT_KASA);
    DB_KREDI_KARTI_KASA = namedComboBox(Grp_Hizli_Satis, "DB_KREDI_KARTI_KASA");
    form->addRow(QStringLiteral("Varsayılan K.Kartı Kasa :"), DB_KREDI_KARTI_KASA);
    DB_ACILIS_HIZLISATIS = new QCheckBox(QStringLiteral("Açılışta Hızlı Satış Ekranı Açılsın."), Grp_Hizli_Satis);
    DB_ACILIS_HIZLISATIS->setObjectName(QStringLiteral("DB_ACILIS_HIZLISATIS"));
    form->addRow(DB_ACILIS_HIZLISATIS);

    Btn_Kaydet = qv::platform::namedButton(this, "Btn_Kaydet", QStringLiteral("Kaydet"));
    Btn_Iptal = qv::platform::namedButton(this, "Btn_Iptal", QStringLiteral("İptal"));
    connect(Btn_Kaydet, &QPushButton::clicked, this, &TFrm_Tanimlar::Btn_KaydetClick);
    connect(Btn_Iptal, &QPushButton::clicked, this, &TFrm_Tanimlar::Btn_IptalClick);

    auto* groups = new QGridLayout;
    groups->addWidget(Grp_Genel, 0, 0);
    groups->addWidget(Grp_Fis_Nolari, 0, 1);
    groups->addWidget(Grp_Fiyat_Etiket, 1, 0);
    groups->addWidget(Grp_Hizli_Satis, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_Kaydet);
    buttons->addWidget(Btn_Iptal);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    // Must run after the combo boxes exist, because it fills them, and before load(), so that a
    // stored ID has an item to match.
    FormCreate();

    // Column names are plain strings here, so a renamed column has to be changed by hand, and also
    // in bosMetinleriTemizle() when it is one of the texts listed there.
    m_binder->bind(DB_PARA_ONDALIK, QStringLiteral("PARA_ONDALIK"));
    m_binder->bind(DB_MIKTAR_ONDALIK, QStringLiteral("MIKTAR_ONDALIK"));
    m_binder->bind(DB_DEPO_ID, QStringLiteral("DEPO_ID"));
    // This rate and FAIZ_ORAN below are displayed with the price format, so the price decimals
    // setting also governs how they look.
    m_binder->bind(DB_VARSAYILAN_KDV, QStringLiteral("VARSAYILAN_KDV"), money);
    m_binder->bind(DB_TEVKIFAT_PAY, QStringLiteral("TEVKIFAT_PAY"));
    m_binder->bind(DB_TEVKIFAT_PAYDA, QStringLiteral("TEVKIFAT_PAYDA"));
    m_binder->bind(DB_FAIZ_ORAN, QStringLiteral("FAIZ_ORAN"), money);
    m_binder->bind(DB_FIYAT_GUNCEL, QStringLiteral("FIYAT_GUNCEL"));
    m_binder->bind(DB_FATURA_NO, QStringLiteral("FATURA_NO"));
    m_binder->bind(DB_IRSALIYE_NO, QStringLiteral("IRSALIYE_NO"));
    m_binder->bind(DB_SIPARIS_NO, QStringLiteral("SIPARIS_NO"));
    m_binder->bind(DB_PORTFOYNO, QStringLiteral("PORTFOYNO"));
    m_binder->bind(DB_BORDRONO, QStringLiteral("BORDRONO"));
    m_binder->bind(DB_FIS_NO, QStringLiteral("FIS_NO"));
    m_binder->bind(DB_HIZLI_SATIS_NO, QStringLiteral("HIZLI_SATIS_NO"));
    m_binder->bind(DB_URETIM_NO, QStringLiteral("URETIM_NO"));
    m_binder->bind(DB_OZEL_FIYAT_1, QStringLiteral("OZEL_FIYAT_1"));
    m_binder->bind(DB_OZEL_FIYAT_2, QStringLiteral("OZEL_FIYAT_2"));
    m_binder->bind(DB_OZEL_FIYAT_3, QStringLiteral("OZEL_FIYAT_3"));
    m_binder->bind(DB_HIZLI_SATIS_DEPO, QStringLiteral("HIZLI_SATIS_DEPO"));
    // The column holds an account ID, which means nothing to the user. The callback hands that ID
    // to the search box so that it can present the account.
    m_binder->bindKey(DB_HIZLI_SATIS_CARI, QStringLiteral("HIZLI_SATIS_CARI"),
                      [this](const QVariant& id) { DB_HIZLI_SATIS_CARI->sun(id); });
    m_binder->bind(DB_NAKIT_KASA, QStringLiteral("NAKIT_KASA"));
    m_binder->bind(DB_KREDI_KARTI_KASA, QStringLiteral("KREDI_KARTI_KASA"));
    m_binder->bind(DB_ACILIS_HIZLISATIS, QStringLiteral("ACILIS_HIZLISATIS"));
    // Comes after the last binding, so that one call fills all the controls from the row.
    m_binder->load();

    // The window previews keys: Enter moves on, F2 and F3 act wherever the focus is.
    auto* keys = new qv::platform::WindowKeys(this);
    // The keys are tied to the buttons themselves, so F2 and F3 take the same path as a click.
    keys->bind(Qt::Key_F2, Btn_Kaydet);
    keys->bind(Qt::Key_F3, Btn_Iptal);
    keys->setEnterMovesFocus(true);
    // Set last: a constructor that fails on the database leaves no dangling instance.
    m_tek.tut(this);
}

TFrm_Tanimlar::~TFrm_Tanimlar() = default;

// Opens what the window reads and fills the four lookup boxes. The constructor calls it once,
// halfway through, before anything is bound.
void TFrm_Tanimlar::FormCreate()
{
    TFrm_DataModule* dm = Frm_DataModule;
    // Normally open since the main window started; the row is what we edit.
    TFrm_DataModule::ensureOpen(dm->Tbl_Tanimlar);
    // Both lookups must be open before fillLookup() asks them for fields and rows.
    for (DataSet* lookup : {dm->Tbl_Depo_Lkp, dm->Tbl_Kasa})
        TFrm_DataModule::ensureOpen(lookup);
    // Two boxes share each lookup. This works because fillLookup() reads by position and leaves no
    // cursor behind for the next call.
    fillLookup(DB_DEPO_ID, dm->Tbl_Depo_Lkp, QStringLiteral("DEPO_ADI"));
    fillLookup(DB_HIZLI_SATIS_DEPO, dm->Tbl_Depo_Lkp, QStringLiteral("DEPO_ADI"));
    fillLookup(DB_NAKIT_KASA, dm->Tbl_Kasa, QStringLiteral("KASA"));
    fillLookup(DB_KREDI_KARTI_KASA, dm->Tbl_Kasa, QStringLiteral("KASA"));
}

// Closes the warehouse lookup, so the next FormCreate() opens it afresh. Tbl_Kasa and Tbl_Tanimlar
// stay open.
void TFrm_Tanimlar::FormClose()
{
    // The data module may already be gone when the window closes during shutdown.
    if (Frm_DataModule)
        Frm_DataModule->Tbl_Depo_Lkp->close();
}

// Lets the dialog go only once a button has set m_closing. Until then a reject request is
// swallowed and the row stays in edit.
void TFrm_Tanimlar::reject()
{
    // Esc would leave the row half edited: only the two buttons close.
    if (m_closing)
        QDialog::reject();
}

// Each step relies on the one before it. If one of them throws, m_closing is still false, so the
// window stays open with the entries in place.
void TFrm_Tanimlar::Btn_KaydetClick()
{
    TFrm_DataModule* dm = Frm_DataModule;
    // F2 can arrive while an edit still has the focus, so its text is pushed into the row before
    // the row is examined and saved.
    m_binder->flush();
    bosMetinleriTemizle();
    dm->ayarSatiriniKaydet(dm->Tbl_Tanimlar);
    // Open grids and editors follow the formats at once.
    dm->Para_Ondalik();
    // Runs after the save, like the price format above, so that both are worked out from the
    // stored settings and not from the old ones.
    dm->Miktar_Ondalik();
    m_closing = true;
    close();
}

// Has to run between flush() and the save: earlier the typed text is not in the row yet, later the
// blanks would already be stored.
void TFrm_Tanimlar::bosMetinleriTemizle()
{
    // A cleared box means "not set": an empty counter numbers again from
    // 000001, an empty price caption gives the card its built-in one.
    DataSet* tanimlar = Frm_DataModule->Tbl_Tanimlar;
    // Without an edit in progress nothing was changed, and a field must not be written outside an
    // edit.
    if (!tanimlar->isEditing())
        return;
    // The eight counters and three price captions, which are the free-text columns. Numeric
    // settings are left out, as a blank there is not a text to clear.
    static const char* const columns[] = {"FATURA_NO",      "IRSALIYE_NO",  "SIPARIS_NO",   "PORTFOYNO",
                                          "BORDRONO",       "FIS_NO",       "HIZLI_SATIS_NO", "URETIM_NO",
                                          "OZEL_FIYAT_1",   "OZEL_FIYAT_2", "OZEL_FIYAT_3"};
    for (const char* c : columns) {
        qv::data::Field f = tanimlar->fieldByName(QString::fromLatin1(c));
        // NULL fields are skipped because they are unset already. A text of three blanks trims to
        // nothing and is cleared, while "000123" is left exactly as typed.
        if (!f.isNull() && f.asString().trimmed().isEmpty())
            f.clear();
    }
}

// Drops the edit and closes. The controls are not flushed, so text still sitting in a focused box
// is not pushed into the row.
void TFrm_Tanimlar::Btn_IptalClick()
{
    // Comes before close(): the dataset is shared and outlives the window, so an edit left open
    // would remain in it.
    Frm_DataModule->ayarSatiriniIptal(Frm_DataModule->Tbl_Tanimlar);
    m_closing = true;
    close();
}

void Tanimlar_Ac()
{
    // There is no delete here because the window frees itself. Do not touch `window` after
    // runModal() returns.
    auto* window = new TFrm_Tanimlar(Frm_Ana_Form);
    qv::platform::runModal(*window);
}
