/*
 * Edits one row of CARI in a modal card that shares the data module's dataset with the openers at
 * the end of the code. An opener checks that no card is open and that the user has the right,
 * loads or inserts the row, then runs the window, and FormShow fills the editors from it. Handlers
 * write dependent fields and often post the row before it is saved, so posting is not saving:
 * "Kaydet" commits the transaction and "İptal" rolls it back. The outcome is left in globals,
 * because the window deletes itself on closing.
 */
#include "accounts/cari_kart.h"

#include "accounts/accountsui.h"
#include "accounts/cari_bolge.h"
#include "accounts/cari_grup.h"
#include "accounts/ozel_fiyat.h"
#include "data/binder.h"
#include "data/dataset.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/screens.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/rights.h"
#include "ui/bildirimler.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

// The two tax numbers offered for a retail customer. Their lengths matter as well: 11 digits is
// the person length and 10 the company length that VknAlanDuzenle tells apart.
const QString kPerakendeSahis = QStringLiteral("11111111111");
const QString kPerakendeFirma = QStringLiteral("2222222222");
const QString kTrue = QStringLiteral("True");
// The text a flag column gives when it is stored as false. An unset flag gives another text, so a
// comparison with this value does not match a card where the flag was never filled in.
const QString kFalse = QStringLiteral("False");

QString fieldText(DataSet* ds, const char* field)
{
    return ds->fieldByName(QString::fromLatin1(field)).asString();
}

} // namespace

// Places the query window right of the card, or left of it when it would pass the desktop's edge.
// With a desktop of 1920, a card at 100 that is 800 wide and a query of 400, 900 + 400 fits and
// left is 900. With the card at 1000, 1800 + 400 is too wide, so left is 1000 - 400 = 600.
QPoint gibSorguKonumu(const QRect& card, int queryWidth, int desktopWidth)
{
    int left = card.left() + card.width();
    if (card.left() + card.width() + queryWidth > desktopWidth)
        left = card.left() - queryWidth;
    // When neither side has room the query overlaps the card instead of starting off screen: a
    // card at 200 with a query of 400 would give -200, which becomes 0.
    return QPoint(qMax(0, left), card.top());
}

TFrm_Cari_Kart::TFrm_Cari_Kart(QWidget* parent)
    // No border icons: the card closes only through "Kaydet" or "İptal".
    : Pencere(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Frm_Cari_Kart"));
    setWindowTitle(QStringLiteral("Cari Hesap Kartı"));
    // Closing destroys the window, so callers must not touch it after the modal run; they read
    // Cari_Kaydedildi and the Kaydedilen_ globals instead.
    setAttribute(Qt::WA_DeleteOnClose);
    // The dataset belongs to the data module and is already on the card's row when an opener
    // builds the window. Two cards at once would edit the same row buffer.
    m_ds = Frm_DataModule->Tbl_Cari_Kart;
    m_binder = new qv::data::Binder(m_ds, this);

    // Sets the object name and hands back the same pointer with its own type, so a widget can be
    // created, named and stored in its member in one expression.
    auto name = []<class W>(W* w, const char* objectName) {
        w->setObjectName(QString::fromLatin1(objectName));
        return w;
    };
    using qv::platform::namedButton;
    using qv::platform::namedComboBox;
    using qv::platform::namedLineEdit;
    auto label = [&](QWidget* parent, const char* objectName, const QString& text) {
        auto* l = name(new QLabel(parent), objectName);
        qv::accounts::setCaption(l, text);
        return l;
    };

    cxPageControl1 = name(new QTabWidget(this), "cxPageControl1");
    tab_genel = name(new QWidget(cxPageControl1), "tab_genel");
    tab_diger = name(new QWidget(cxPageControl1), "tab_diger");
    tab_notlar = name(new QWidget(cxPageControl1), "tab_notlar");
    cxPageControl1->addTab(tab_genel, QStringLiteral("&Genel Bilgiler"));
    cxPageControl1->addTab(tab_diger, QStringLiteral("&Diğer Bilgiler"));
    cxPageControl1->addTab(tab_notlar, QStringLiteral("&Notlar"));

    // Page "Genel Bilgiler": identity and address on the left, e-documents on the right.
    auto* genel = new QFormLayout;
    DB_EA_PERAKENDE = name(new QCheckBox(QStringLiteral("Perakende Müşteri"), tab_genel), "DB_EA_PERAKENDE");
    genel->addRow(DB_EA_PERAKENDE);
    lbl_vkn = label(tab_genel, "lbl_vkn", QStringLiteral("VKN/TCKN * :"));
    auto* vkn = new QWidget(tab_genel);
    auto* vknRow = new QHBoxLayout(vkn);
    vknRow->setContentsMargins(0, 0, 0, 0);
    DB_VERGI_NO = namedLineEdit(vkn, "DB_VERGI_NO");
    // 11 is the longer of the two valid lengths; a company number of 10 fits as well.
    DB_VERGI_NO->setMaxLength(11);
    DB_VERGI_NO_PERAKENDE = namedComboBox(vkn, "DB_VERGI_NO_PERAKENDE");
    // The caption carries the kind for the user, while the item's data holds the bare number.
    DB_VERGI_NO_PERAKENDE->addItem(QStringLiteral("11111111111 (ŞAHIS)"), kPerakendeSahis);
    DB_VERGI_NO_PERAKENDE->addItem(QStringLiteral("2222222222 (FİRMA)"), kPerakendeFirma);
    // Hidden until applyRetailLayout swaps it with DB_VERGI_NO; just one of the two is shown at a
    // time.
    DB_VERGI_NO_PERAKENDE->hide();
    lbl_vkn_sayac = label(vkn, "lbl_vkn_sayac", QStringLiteral("0"));
    cxButton3 = namedButton(vkn, "cxButton3", QStringLiteral("GİB Kullanıcı Sorgula"));
    vknRow->addWidget(DB_VERGI_NO, 1);
    vknRow->addWidget(DB_VERGI_NO_PERAKENDE, 1);
    vknRow->addWidget(lbl_vkn_sayac);
    vknRow->addWidget(cxButton3);
    genel->addRow(lbl_vkn, vkn);
    lbl_adi = label(tab_genel, "lbl_adi", QStringLiteral("Adı * :"));
    DB_ADI = namedLineEdit(tab_genel, "DB_ADI");
    genel->addRow(lbl_adi, DB_ADI);
    lbl_soyadi = label(tab_genel, "lbl_soyadi", QStringLiteral("Soyadı * :"));
    DB_SOYADI = namedLineEdit(tab_genel, "DB_SOYADI");
    genel->addRow(lbl_soyadi, DB_SOYADI);
    lbl_unvani = label(tab_genel, "lbl_unvani", QStringLiteral("Ünvan * :"));
    DB_UNVANI = namedLineEdit(tab_genel, "DB_UNVANI");
    genel->addRow(lbl_unvani, DB_UNVANI);
    auto row = [&](QFormLayout* form, QWidget* parent, const char* labelName, const QString& caption, QWidget* editor) {
        form->addRow(label(parent, labelName, caption), editor);
    };
    DB_VERGI_DAIRESI = namedLineEdit(tab_genel, "DB_VERGI_DAIRESI");
    row(genel, tab_genel, "lbl_vergi_dairesi", QStringLiteral("Vergi Dairesi* :"), DB_VERGI_DAIRESI);
    DB_SEHIR = namedLineEdit(tab_genel, "DB_SEHIR");
    row(genel, tab_genel, "lbl_sehir", QStringLiteral("Şehir * :"), DB_SEHIR);
    DB_ILCE = namedLineEdit(tab_genel, "DB_ILCE");
    row(genel, tab_genel, "lbl_ilce", QStringLiteral("İlçe * :"), DB_ILCE);
    DB_ADRES = namedLineEdit(tab_genel, "DB_ADRES");
    row(genel, tab_genel, "lbl_adres", QStringLiteral("Adres :"), DB_ADRES);
    DB_ADRES_DEVAMI = namedLineEdit(tab_genel, "DB_ADRES_DEVAMI");
    row(genel, tab_genel, "lbl_adres_devami", QStringLiteral("Adres Devamı :"), DB_ADRES_DEVAMI);
    DB_MAHALLE_KOY = namedLineEdit(tab_genel, "DB_MAHALLE_KOY");
    row(genel, tab_genel, "lbl_mahalle_koy", QStringLiteral("Mahalle/Köy* :"), DB_MAHALLE_KOY);
    DB_POSTA_KODU = namedLineEdit(tab_genel, "DB_POSTA_KODU");
    row(genel, tab_genel, "lbl_posta_kodu", QStringLiteral("Posta Kodu* :"), DB_POSTA_KODU);
    DB_TELEFON_1 = namedLineEdit(tab_genel, "DB_TELEFON_1");
    row(genel, tab_genel, "lbl_telefon_1", QStringLiteral("Telefon 1 :"), DB_TELEFON_1);
    DB_I_EPOSTA = namedLineEdit(tab_genel, "DB_I_EPOSTA");
    row(genel, tab_genel, "lbl_i_eposta", QStringLiteral("E-Posta  :"), DB_I_EPOSTA);

    grp_efatura = name(new QGroupBox(QStringLiteral("e-FATURA"), tab_genel), "grp_efatura");
    auto* ef = new QFormLayout(grp_efatura);
    DB_EF_KULLANICISI =
        name(new QCheckBox(QStringLiteral("e FATURA Kullanıcısı"), grp_efatura), "DB_EF_KULLANICISI");
    ef->addRow(DB_EF_KULLANICISI);
    DB_EF_ETIKET = namedLineEdit(grp_efatura, "DB_EF_ETIKET");
    row(ef, grp_efatura, "lbl_ef_etiket", QStringLiteral("P.Kutusu Etiketi :"), DB_EF_ETIKET);
    DB_EF_SENARYO = namedComboBox(grp_efatura, "DB_EF_SENARYO");
    // The item data are the codes of the EF_SENARYO column. efKullaniciChanged writes
    // "TICARIFATURA" itself, so a code changed here must be changed there too.
    DB_EF_SENARYO->addItem(QStringLiteral("TEMEL FATURA"), QStringLiteral("TEMELFATURA"));
    DB_EF_SENARYO->addItem(QStringLiteral("TİCARİ FATURA"), QStringLiteral("TICARIFATURA"));
    DB_EF_SENARYO->addItem(QStringLiteral("KAMU FATURA"), QStringLiteral("KAMU"));
    row(ef, grp_efatura, "lbl_ef_senaryo", QStringLiteral("Senaryo :"), DB_EF_SENARYO);
    DB_EA_GONDERIM = namedComboBox(grp_efatura, "DB_EA_GONDERIM");
    // The same codes are written to EA_GONDERIM by epostaChanged and efKullaniciChanged and must
    // stay equal to them.
    DB_EA_GONDERIM->addItem(QStringLiteral("KAĞIT"), QStringLiteral("KAGIT"));
    DB_EA_GONDERIM->addItem(QStringLiteral("ELEKTRONİK"), QStringLiteral("ELEKTRONIK"));
    row(ef, grp_efatura, "lbl_ea_gonderim", QStringLiteral("Gönderim Şekli :"), DB_EA_GONDERIM);

    grp_eirsaliye = name(new QGroupBox(QStringLiteral("e-İRSALİYE"), tab_genel), "grp_eirsaliye");
    auto* eirs = new QFormLayout(grp_eirsaliye);
    DB_EIRS_KULLANICISI =
        name(new QCheckBox(QStringLiteral("e İRSALİYE Kullanıcısı"), grp_eirsaliye), "DB_EIRS_KULLANICISI");
    eirs->addRow(DB_EIRS_KULLANICISI);
    DB_EIRS_ETIKET = namedLineEdit(grp_eirsaliye, "DB_EIRS_ETIKET");
    row(eirs, grp_eirsaliye, "lbl_eirs_etiket", QStringLiteral("P.Kutusu Etiketi :"), DB_EIRS_ETIKET);

    auto* edocs = new QVBoxLayout;
    edocs->addWidget(grp_efatura);
    edocs->addWidget(grp_eirsaliye);
    edocs->addStretch();
    auto* genelPage = new QHBoxLayout(tab_genel);
    genelPage->addLayout(genel, 3);
    genelPage->addLayout(edocs, 2);

    // Page "Diğer Bilgiler".
    auto* diger = new QFormLayout;
    DB_KODU = namedLineEdit(tab_diger, "DB_KODU");
    row(diger, tab_diger, "lbl_kodu", QStringLiteral("Cari Kodu :"), DB_KODU);
    // Builds a combo box with a "..." button beside it. The box and the button are taken by
    // reference to pointer, because the lambda creates the widgets and stores them in the members
    // passed in.
    auto lookupRow = [&](const char* labelName, const QString& caption, QComboBox*& box, const char* boxName,
                         QPushButton*& editorButton, const char* buttonName) {
        auto* w = new QWidget(tab_diger);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        box = namedComboBox(w, boxName);
        editorButton = namedButton(w, buttonName, QStringLiteral("..."));
        h->addWidget(box, 1);
        h->addWidget(editorButton);
        row(diger, tab_diger, labelName, caption, w);
    };
    lookupRow("lbl_cari_grup", QStringLiteral("Cari Grubu :"), DB_CARI_GRUP_ID, "DB_CARI_GRUP_ID", cxButton1,
              "cxButton1");
    lookupRow("lbl_cari_bolge", QStringLiteral("Cari Bölge :"), DB_BOLGE_ID, "DB_BOLGE_ID", cxButton2, "cxButton2");
    DB_TELEFON_2 = namedLineEdit(tab_diger, "DB_TELEFON_2");
    row(diger, tab_diger, "lbl_telefon_2", QStringLiteral("Telefon 2 :"), DB_TELEFON_2);
    DB_ACIKLAMA = namedLineEdit(tab_diger, "DB_ACIKLAMA");
    row(diger, tab_diger, "lbl_aciklama", QStringLiteral("Açıklama :"), DB_ACIKLAMA);
    grp_yetkili = name(new QGroupBox(QStringLiteral("Yetkili Bilgileri "), tab_diger), "grp_yetkili");
    auto* yetkili = new QFormLayout(grp_yetkili);
    DB_I_ISIM = namedLineEdit(grp_yetkili, "DB_I_ISIM");
    row(yetkili, grp_yetkili, "lbl_i_isim", QStringLiteral("Yetkili İsim :"), DB_I_ISIM);
    DB_I_ADRES = name(new QPlainTextEdit(grp_yetkili), "DB_I_ADRES");
    row(yetkili, grp_yetkili, "lbl_i_adres", QStringLiteral("Adres :"), DB_I_ADRES);
    DB_I_TELEFON_1 = namedLineEdit(grp_yetkili, "DB_I_TELEFON_1");
    row(yetkili, grp_yetkili, "lbl_i_telefon_1", QStringLiteral("Telefon 1 :"), DB_I_TELEFON_1);
    DB_I_TELEFON_2 = namedLineEdit(grp_yetkili, "DB_I_TELEFON_2");
    row(yetkili, grp_yetkili, "lbl_i_telefon_2", QStringLiteral("Telefon 2 :"), DB_I_TELEFON_2);
    DB_I_FAKS = namedLineEdit(grp_yetkili, "DB_I_FAKS");
    row(yetkili, grp_yetkili, "lbl_i_faks", QStringLiteral("Faks :"), DB_I_FAKS);
    DB_I_WEB = namedLineEdit(grp_yetkili, "DB_I_WEB");
    row(yetkili, grp_yetkili, "lbl_i_web", QStringLiteral("Web :"), DB_I_WEB);
    auto* digerPage = new QVBoxLayout(tab_diger);
    digerPage->addLayout(diger);
    digerPage->addWidget(grp_yetkili);
    digerPage->addStretch();

    // Page "Notlar".
    DB_NOTLAR = name(new QPlainTextEdit(tab_notlar), "DB_NOTLAR");
    auto* notlarPage = new QVBoxLayout(tab_notlar);
    notlarPage->addWidget(DB_NOTLAR);

    bt_yeni = namedButton(this, "bt_yeni", QStringLiteral("Yeni"));
    bt_ozelfiyat = namedButton(this, "bt_ozelfiyat", QStringLiteral("Özel Fiyat"));
    bt_kaydet = namedButton(this, "bt_kaydet", QStringLiteral("Kaydet"));
    cxButton8 = namedButton(this, "cxButton8", QStringLiteral("İptal"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bt_yeni);
    buttons->addWidget(bt_ozelfiyat);
    buttons->addStretch();
    buttons->addWidget(bt_kaydet);
    buttons->addWidget(cxButton8);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxPageControl1);
    layout->addLayout(buttons);

    // Editors show and write the card's row.
    const std::pair<QLineEdit*, const char*> lines[] = {
        {DB_VERGI_NO, "VERGI_NO"},       {DB_ADI, "ADI"},
        {DB_SOYADI, "SOYADI"},           {DB_UNVANI, "UNVANI"},
        {DB_VERGI_DAIRESI, "VERGI_DAIRESI"}, {DB_SEHIR, "SEHIR"},
        {DB_ILCE, "ILCE"},               {DB_ADRES, "ADRES"},
        {DB_ADRES_DEVAMI, "ADRES_DEVAMI"}, {DB_MAHALLE_KOY, "MAHALLE_KOY"},
        {DB_POSTA_KODU, "POSTA_KODU"},   {DB_TELEFON_1, "TELEFON_1"},
        {DB_I_EPOSTA, "I_EPOSTA"},       {DB_EF_ETIKET, "EF_ETIKET"},
        {DB_EIRS_ETIKET, "EIRS_ETIKET"}, {DB_KODU, "KODU"},
        {DB_TELEFON_2, "TELEFON_2"},     {DB_ACIKLAMA, "ACIKLAMA"},
        {DB_I_ISIM, "I_ISIM"},           {DB_I_TELEFON_1, "I_TELEFON_1"},
        {DB_I_TELEFON_2, "I_TELEFON_2"}, {DB_I_FAKS, "I_FAKS"},
        {DB_I_WEB, "I_WEB"},
    };
    for (const auto& [edit, field] : lines)
        m_binder->bind(edit, QString::fromLatin1(field));
    // A second editor on the column that DB_VERGI_NO is already bound to: the retail choice is
    // stored as an ordinary tax number, not in a field of its own.
    m_binder->bind(DB_VERGI_NO_PERAKENDE, QStringLiteral("VERGI_NO"));
    m_binder->bind(DB_I_ADRES, QStringLiteral("I_ADRES"));
    m_binder->bind(DB_NOTLAR, QStringLiteral("NOTLAR"));
    m_binder->bind(DB_EA_PERAKENDE, QStringLiteral("EA_PERAKENDE"));
    m_binder->bind(DB_EF_KULLANICISI, QStringLiteral("EF_KULLANICISI"));
    m_binder->bind(DB_EIRS_KULLANICISI, QStringLiteral("EIRS_KULLANICISI"));
    m_binder->bind(DB_EF_SENARYO, QStringLiteral("EF_SENARYO"));
    m_binder->bind(DB_EA_GONDERIM, QStringLiteral("EA_GONDERIM"));
    m_binder->bind(DB_CARI_GRUP_ID, QStringLiteral("CARI_GRUP_ID"));
    m_binder->bind(DB_BOLGE_ID, QStringLiteral("BOLGE_ID"));

    // The change handlers run after the binder has written the change into the row.
    connect(DB_VERGI_NO, &QLineEdit::textEdited, this, [this] {
        if (viewOnly())
            return;
        lbl_vkn_sayac->setText(QString::number(DB_VERGI_NO->text().size()));
        // The typed number has to be in the row before VknAlanDuzenle runs, as that may put the
        // row into edit state and clear the name fields.
        m_binder->flush();
        VknAlanDuzenle(true);
    });
    connect(DB_VERGI_NO_PERAKENDE, &QComboBox::activated, this, [this] {
        if (viewOnly())
            return;
        lbl_vkn_sayac->setText(QString::number(DB_VERGI_NO->text().size()));
        VknAlanDuzenle(true);
    });
    // clicked and textEdited are used because Qt sends them for the user's actions and not for
    // setChecked or setText. Loading a row into the editors therefore does not run the handlers
    // and change the row.
    connect(DB_EA_PERAKENDE, &QCheckBox::clicked, this, &TFrm_Cari_Kart::perakendeChanged);
    connect(DB_EF_KULLANICISI, &QCheckBox::clicked, this, &TFrm_Cari_Kart::efKullaniciChanged);
    connect(DB_EIRS_KULLANICISI, &QCheckBox::clicked, this, &TFrm_Cari_Kart::eirsKullaniciChanged);
    connect(DB_ADI, &QLineEdit::textEdited, this, &TFrm_Cari_Kart::nameChanged);
    connect(DB_SOYADI, &QLineEdit::textEdited, this, &TFrm_Cari_Kart::nameChanged);
    // The e-mail address is kept in lower case.
    connect(DB_I_EPOSTA, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Remembers that the user really typed here. editingFinished also comes when the focus
        // merely passes through, and epostaChanged must then leave the delivery mode alone.
        m_epostaEdited = true;
        const QString lower = text.toLower();
        if (lower != text) {
            // setText moves the cursor to the end, so its place is kept and put back; otherwise a
            // capital typed in the middle would throw the user to the end of the text. setText
            // does not send textEdited, so this handler does not call itself.
            const int at = DB_I_EPOSTA->cursorPosition();
            DB_I_EPOSTA->setText(lower);
            DB_I_EPOSTA->setCursorPosition(at);
        }
    });
    connect(DB_I_EPOSTA, &QLineEdit::editingFinished, this, &TFrm_Cari_Kart::epostaChanged);

    connect(bt_yeni, &QPushButton::clicked, this, &TFrm_Cari_Kart::bt_yeniClick);
    connect(bt_ozelfiyat, &QPushButton::clicked, this, &TFrm_Cari_Kart::bt_ozelfiyatClick);
    connect(bt_kaydet, &QPushButton::clicked, this, &TFrm_Cari_Kart::bt_kaydetClick);
    connect(cxButton8, &QPushButton::clicked, this, &TFrm_Cari_Kart::cxButton8Click);
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_Cari_Kart::cxButton3Click);
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Cari_Kart::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Cari_Kart::cxButton2Click);

    // Enter moves on; F2, F3 and Insert act wherever the focus is.
    auto* keys = new qv::platform::WindowKeys(this);
    keys->setEnterMovesFocus(true);
    keys->bind(Qt::Key_F2, bt_kaydet);
    keys->bind(Qt::Key_F3, cxButton8);
    keys->bind(Qt::Key_Insert, bt_yeni);
    m_tek.tut(this);
}

TFrm_Cari_Kart::~TFrm_Cari_Kart() = default;

// Mode 2 is set by Cari_Kart_Incele and lasts until FormClose sets it back to 0. Each handler that
// writes in response to an editor asks this first.
bool TFrm_Cari_Kart::viewOnly() const
{
    return Cari_Kart_Modu == 2;
}

// Call this before setting fields from code. It brings pending editor text into the row first, so
// a value set afterwards is not overwritten by a later flush of older text.
void TFrm_Cari_Kart::ensureEdit()
{
    if (!m_ds->isEditing())
        m_ds->edit();
    // What is still being typed goes in first: the handlers write over it.
    m_binder->flush();
}

// Sends the row to the database and goes straight back to editing, so that values the database
// derives can appear while the card stays open. The post is not committed, so "İptal" can still
// undo it.
void TFrm_Cari_Kart::postAndEdit()
{
    ensureEdit();
    m_ds->post();
    m_ds->edit();
}

// Run after fillLookups has rebuilt the combo boxes, so that they show the row's group and region
// again.
void TFrm_Cari_Kart::reloadEditors()
{
    // What is typed but not yet in the row goes in first, or it would be lost.
    if (m_ds->isEditing())
        m_binder->flush();
    m_binder->load();
}

void TFrm_Cari_Kart::fillLookups()
{
    TFrm_DataModule* dm = Frm_DataModule;
    qv::accounts::fillLookup(DB_CARI_GRUP_ID, dm->Tbl_Cari_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    qv::accounts::fillLookup(DB_BOLGE_ID, dm->Tbl_Cari_Bolge, QStringLiteral("BOLGE"));
}

// The order matters: tables are opened before the lookups are filled, the lookups are filled
// before the binder loads so the boxes have an item to show for the row's id, and the layout comes
// last because it reads the loaded check boxes and number.
void TFrm_Cari_Kart::FormShow()
{
    TFrm_DataModule* dm = Frm_DataModule;
    // Cleared on each showing, since "İptal" does not touch it: a 1 left by an earlier save would
    // otherwise make Cari_Kart_Goster report a cancelled card as saved.
    Cari_Kaydedildi = 0;
    cxPageControl1->setCurrentIndex(0);
    TFrm_DataModule::ensureOpen(m_ds);
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Grup);
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Bolge);
    TFrm_DataModule::ensureOpen(dm->Tbl_Ozel_Fiyat);
    fillLookups();
    m_binder->load();
    // "İptal" is left enabled on purpose: reject() ignores Esc, so it is the way out of a card
    // opened for viewing.
    if (viewOnly()) {
        for (QPushButton* b : {bt_yeni, bt_kaydet, bt_ozelfiyat, cxButton3})
            b->setEnabled(false);
    }
    applyLayout();
    if (DB_EA_PERAKENDE->isChecked())
        DB_VERGI_NO_PERAKENDE->setFocus();
    else
        DB_VERGI_NO->setFocus();
}

// Derives the look of the card from what the editors hold, without changing the row, so it can be
// run again after any change. A viewed card gets just the digit count and the retail switch.
void TFrm_Cari_Kart::applyLayout()
{
    lbl_vkn_sayac->setText(QString::number(DB_VERGI_NO->text().size()));
    applyRetailLayout();
    if (viewOnly()) {
        cxButton3->setEnabled(false);
        return;
    }
    // Must follow applyRetailLayout, which enables the e-document editors for every customer who
    // is not retail. This call narrows that by the two user flags; in the other order a customer
    // who is no e-invoice user would get an editable label.
    applyEInvoiceEnabling();
    VknAlanDuzenle(false);
}

void TFrm_Cari_Kart::applyRetailLayout()
{
    const bool retail = DB_EA_PERAKENDE->isChecked();
    DB_VERGI_NO->setVisible(!retail);
    cxButton3->setVisible(!retail);
    DB_VERGI_NO_PERAKENDE->setVisible(retail);
    for (QWidget* w : std::initializer_list<QWidget*>{DB_EF_KULLANICISI, DB_EF_ETIKET, DB_EF_SENARYO,
                                                      DB_EIRS_KULLANICISI, DB_EIRS_ETIKET})
        w->setEnabled(!retail);
}

// Label and scenario belong to e-invoice users, the delivery mode to the others. With the
// e-invoice flag on and retail off, EF_ETIKET and EF_SENARYO are enabled and EA_GONDERIM is
// disabled; with the flag off it is the reverse.
void TFrm_Cari_Kart::applyEInvoiceEnabling()
{
    const bool retail = DB_EA_PERAKENDE->isChecked();
    const bool ef = DB_EF_KULLANICISI->isChecked();
    DB_EF_ETIKET->setEnabled(ef && !retail);
    DB_EF_SENARYO->setEnabled(ef && !retail);
    DB_EA_GONDERIM->setEnabled(!ef);
    DB_EIRS_ETIKET->setEnabled(DB_EIRS_KULLANICISI->isChecked() && !retail);
}

// Lays out the name fields by the length of the tax number: kind 10 is a company, 11 a person, and
// anything else is neither. Pass typed as true only for a change made by the user; with false the
// row is left untouched, so opening a card cannot erase names.
void TFrm_Cari_Kart::VknAlanDuzenle(bool typed)
{
    const int count = int(DB_VERGI_NO->text().size());
    const int kind =
        qv::accounts::applyTaxNumberLayout(count, DB_ADI, lbl_adi, DB_SOYADI, lbl_soyadi, DB_UNVANI, lbl_unvani);
    const bool company = kind == 10;
    const bool person = kind == 11;
    // The query needs a complete number and an installed GibSorgu_Olustur; without that hook the
    // button stays off.
    cxButton3->setEnabled((company || person) && !viewOnly() && bool(GibSorgu_Olustur));

    // A company has no first name or surname. The title is never erased here:
    // a person's title follows the names in the database as they are typed,
    // and any other count (an empty number while typing one) must not throw
    // away the name every list shows the account by.
    if (typed && company && !viewOnly()
        && (!fieldText(m_ds, "ADI").isEmpty() || !fieldText(m_ds, "SOYADI").isEmpty())) {
        // Reached only when a name is really there, so a company card is not put into edit state
        // at each keystroke. The cleared fields are not posted here; they go out with the next
        // post.
        ensureEdit();
        m_ds->fieldByName(QStringLiteral("ADI")).clear();
        m_ds->fieldByName(QStringLiteral("SOYADI")).clear();
    }
}

// Ticking the box starts the card with the person number, clears the e-invoice and e-waybill
// fields and posts the row. Unticking writes none of these fields and only changes the layout.
void TFrm_Cari_Kart::perakendeChanged()
{
    if (viewOnly())
        return;
    if (DB_EA_PERAKENDE->isChecked()) {
        ensureEdit();
        m_ds->fieldByName(QStringLiteral("VERGI_NO")).setValue(kPerakendeSahis);
        for (const char* f : {"EF_KULLANICISI", "EF_ETIKET", "EF_SENARYO", "EIRS_KULLANICISI", "EIRS_ETIKET"})
            m_ds->fieldByName(QString::fromLatin1(f)).clear();
        postAndEdit();
    }
    applyLayout();
    if (DB_EA_PERAKENDE->isChecked())
        DB_VERGI_NO_PERAKENDE->setFocus();
}

// Keeps the dependent fields in step with the flag. Ticked: the scenario becomes "TICARIFATURA"
// and the delivery mode is emptied. Unticked: scenario and label are emptied, and the delivery
// mode becomes "ELEKTRONIK" if it has no value. A later change of the e-mail address can still
// turn that into "KAGIT" through epostaChanged.
void TFrm_Cari_Kart::efKullaniciChanged()
{
    if (viewOnly())
        return;
    ensureEdit();
    if (DB_EF_KULLANICISI->isChecked()) {
        m_ds->fieldByName(QStringLiteral("EF_SENARYO")).setValue(QStringLiteral("TICARIFATURA"));
        m_ds->fieldByName(QStringLiteral("EA_GONDERIM")).clear();
    } else {
        m_ds->fieldByName(QStringLiteral("EF_SENARYO")).clear();
        m_ds->fieldByName(QStringLiteral("EF_ETIKET")).clear();
        if (fieldText(m_ds, "EA_GONDERIM").isEmpty())
            m_ds->fieldByName(QStringLiteral("EA_GONDERIM")).setValue(QStringLiteral("ELEKTRONIK"));
    }
    postAndEdit();
    applyEInvoiceEnabling();
}

void TFrm_Cari_Kart::eirsKullaniciChanged()
{
    if (viewOnly())
        return;
    // Only switching off has a dependent field to clear; switching on just opens the label for
    // typing.
    if (!DB_EIRS_KULLANICISI->isChecked()) {
        ensureEdit();
        m_ds->fieldByName(QStringLiteral("EIRS_ETIKET")).clear();
        postAndEdit();
    }
    applyEInvoiceEnabling();
}

// Chooses the delivery mode from the e-mail address. With the e-invoice flag stored as false, a
// filled address gives "ELEKTRONIK" and an empty one "KAGIT"; with the flag true or unset, nothing
// is written. "Yeni" and "Kaydet" call it too, as their keys can act while the focus is still in
// the address.
void TFrm_Cari_Kart::epostaChanged()
{
    if (viewOnly() || !m_epostaEdited || !m_ds->isActive() || m_ds->recNo() < 0)
        return;
    // Cleared before the flag is checked, so one edit is handled once whether or not it leads to a
    // write.
    m_epostaEdited = false;
    if (m_ds->isEditing())
        m_binder->flush();
    // Only a card that says it is no e-invoice user gets its delivery mode.
    if (fieldText(m_ds, "EF_KULLANICISI") != kFalse)
        return;
    // The new mode stays in the edited row without a post; whoever posts next stores it.
    ensureEdit();
    m_ds->fieldByName(QStringLiteral("EA_GONDERIM"))
        .setValue(fieldText(m_ds, "I_EPOSTA").isEmpty() ? QStringLiteral("KAGIT") : QStringLiteral("ELEKTRONIK"));
}

void TFrm_Cari_Kart::nameChanged()
{
    if (viewOnly())
        return;
    // Posted at once, so the title the database composes shows while typing.
    postAndEdit();
}

// Starts another card in the same window. The current row is posted but not committed, so both
// cards share the transaction: a later "Kaydet" commits them together and "İptal" takes back both.
void TFrm_Cari_Kart::bt_yeniClick()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")))
        return;
    cxPageControl1->setCurrentIndex(0);
    // Has to come before the post below, so the delivery mode that follows from a just typed
    // address is stored with the card being left.
    epostaChanged();
    m_binder->flush();
    if (m_ds->isEditing())
        m_ds->post();
    m_ds->refresh();
    m_ds->insert();
    m_ds->post();
    m_ds->edit();
    // The new card's address has not been typed in yet; a flag carried over would let
    // epostaChanged set its delivery mode.
    m_epostaEdited = false;
    applyLayout();
    DB_VERGI_NO->setFocus();
}

// Saves in a fixed order: finish the row, post it, check the code, post the prices, commit,
// announce, close. A duplicate code stops it before the commit, with the card still open.
void TFrm_Cari_Kart::bt_kaydetClick()
{
    TFrm_DataModule* dm = Frm_DataModule;
    epostaChanged();
    ensureEdit();
    m_ds->post();
    m_ds->refresh();

    const QString code = fieldText(m_ds, "KODU");
    // Cards without a code are not compared, so any number of them may have it empty.
    if (!code.isEmpty()) {
        // Same transaction as the card: its own unsaved row is counted too.
        DataSet* kontrol = dm->Tbl_CariKontrol;
        kontrol->close();
        kontrol->setSelectSql(QStringLiteral("select KODU from cari where 1=1 and KODU=:p1"));
        kontrol->setParam(QStringLiteral("P1"), code);
        kontrol->open();
        const int found = kontrol->recordCount();
        kontrol->close();
        // The posted card is one of the rows found, so 1 means the code is unique. If another card
        // already has the code, the count is 2 and the save is refused.
        if (found > 1) {
            qv::platform::dialogs().info(QStringLiteral("Cari Kod Mevcut !"), QStringLiteral("Bilgi"),
                                         qv::platform::MessageIcon::Information);
            cxPageControl1->setCurrentWidget(tab_diger);
            DB_KODU->setFocus();
            // The post ended the edit state; it is entered again so the user can correct the code
            // and save once more.
            m_ds->edit();
            return;
        }
    }

    // A price still being edited would miss the commit below if it were not posted first.
    if (dm->Tbl_Ozel_Fiyat->isActive())
        dm->Tbl_Ozel_Fiyat->post();
    m_ds->transaction()->commitRetaining();
    // Sent after the commit, because other transactions can see the card only from then on.
    qv::ui::bildir(qv::ui::Aile::Cari, m_ds->fieldByName(QStringLiteral("ID")).asInteger());

    Cari_Kaydedildi = 1;
    // The id and title are copied out before finish(), since FormClose closes the dataset they are
    // read from.
    Kaydedilen_Cari_Id = m_ds->fieldByName(QStringLiteral("ID")).asInteger();
    Kaydedilen_Cari_Unvan = fieldText(m_ds, "UNVANI");
    finish();
}

// Two steps are needed: cancel() drops what has not been posted, and the rollback takes back the
// rows posted while typing, including the one an opener inserted for a new card.
void TFrm_Cari_Kart::cxButton8Click()
{
    TFrm_DataModule* dm = Frm_DataModule;
    m_ds->cancel();
    if (dm->Tbl_Ozel_Fiyat->isActive())
        dm->Tbl_Ozel_Fiyat->cancel();
    m_ds->transaction()->rollbackRetaining();
    finish();
}

void TFrm_Cari_Kart::bt_ozelfiyatClick()
{
    // The prices are rows of this account: it must exist in the database first.
    ensureEdit();
    // This post is still uncommitted, so "İptal" can remove a new account even after its price
    // window was used.
    m_ds->post();
    m_ds->edit();
    Ozel_Fiyat_Ac(this);
}

void TFrm_Cari_Kart::cxButton3Click()
{
    if (!GibSorgu_Olustur)
        return;
    // Brings a number still being typed into the row, since the query is given the row's value and
    // not the editor's text.
    m_binder->flush();
    // A guarded pointer, as the dialog may be destroyed during its modal run; it then turns null
    // and the delete below does nothing.
    QPointer<QDialog> query = GibSorgu_Olustur(this, fieldText(m_ds, "VERGI_NO"));
    if (!query)
        return;
    // The size must be settled before the move, because the width decides on which side of the
    // card the query goes.
    query->adjustSize();
    query->move(gibSorguKonumu(frameGeometry(), query->frameGeometry().width(),
                               qv::platform::screens().primaryWorkArea().width()));
    qv::platform::runModal(*query);
    delete query.data();
}

void TFrm_Cari_Kart::cxButton1Click()
{
    Cari_Grup_Modu = 1;
    Cari_Grup_Ac(this);
    // The boxes are refilled whatever happened in the group window, and before reloadEditors,
    // which needs the new items to show the row's group.
    fillLookups();
    reloadEditors();
}

void TFrm_Cari_Kart::cxButton2Click()
{
    Cari_Bolge_Ac(this);
    fillLookups();
    reloadEditors();
}

void TFrm_Cari_Kart::finish()
{
    // Must be set before close(): QDialog closes by way of reject(), which refuses while this is
    // false.
    m_closing = true;
    close();
}

void TFrm_Cari_Kart::FormClose()
{
    TFrm_DataModule* dm = Frm_DataModule;
    // The data module may already be gone when the application shuts down; there is then nothing
    // left to release.
    if (!dm)
        return;
    m_ds->close();
    dm->Tbl_Ozel_Fiyat->close();
    // Makes the shared dataset writable again for the next card. The test must come before the
    // mode is reset below, because viewOnly() reads that mode.
    if (viewOnly())
        m_ds->setCanModify(true);
    Cari_Kart_Modu = 0;
}

void TFrm_Cari_Kart::reject()
{
    // Esc would leave the card half done: only "Kaydet" and "İptal" close it.
    if (m_closing)
        QDialog::reject();
}

qv::data::Transaction* Cari_Kart_Transaction()
{
    return Frm_DataModule->Tbl_Cari_Kart->transaction();
}

namespace {

// Puts the shared card dataset on the rows of the given select and returns it. The id is left out
// for a new card, whose select has no parameter.
DataSet* cardOn(const QString& select, const QVariant& id = {})
{
    return qv::accounts::kartSatiri(Frm_DataModule->Tbl_Cari_Kart, select, id);
}

const QString kByIdSelect = QStringLiteral("Select * from CARI where  ID = :ID");

// One card at a time, and only with the user's right.
bool mayOpen(const QString& right)
{
    // An open card is tested first, so the right is not even asked for while another card holds
    // the dataset.
    return !Frm_Cari_Kart && qv::shell::checkRight(right);
}

// A new row is stored at once and the card edits it.
bool editNew(DataSet* ds, QWidget* parent)
{
    // The row exists in the database from here on, though uncommitted, so "İptal" in the card
    // removes it again.
    ds->post();
    ds->edit();
    return Cari_Kart_Goster(parent);
}

} // namespace

// Expects the dataset to be on the row to show. It blocks until the card closes and is true only
// after "Kaydet"; a card that is already open gives false at once, without a second window.
bool Cari_Kart_Goster(QWidget* parent)
{
    if (Frm_Cari_Kart)
        return false;
    auto* window = new TFrm_Cari_Kart(parent);
    qv::platform::runModal(*window);
    return Cari_Kaydedildi == 1;
}
bool Cari_Kart_Yeni(QWidget* parent)
{
    if (!mayOpen(QStringLiteral("EKLE")))
        return false;
    DataSet* ds = cardOn(QStringLiteral("Select * from CARI "));
    ds->insert();
    return editNew(ds, parent);
}

// Makes a new card from an existing one. The code is copied with the rest, so a copy of a card
// with code "C1" is refused by "Kaydet" as a duplicate until the user changes or empties the code.
bool Cari_Kart_Kopyala(QWidget* parent, qint64 id)
{
    if (!mayOpen(QStringLiteral("EKLE")))
        return false;
    DataSet* ds = cardOn(kByIdSelect, id);
    if (!qv::accounts::kartBulundu(ds))
        return false;
    // The values are taken before insert(), because afterwards the dataset stands on the new row
    // and the source can no longer be read.
    QVariantList values;
    for (int i = 0; i < ds->fieldCount(); ++i)
        values << ds->value(i);
    ds->insert();
    // The key is left out of the copy: the new row must not carry the id of the card it came from.
    const int key = ds->fieldIndex(QStringLiteral("ID"));
    for (int i = 0; i < ds->fieldCount(); ++i)
        if (i != key)
            ds->field(i).setValue(values[i]);
    return editNew(ds, parent);
}

// Loads the row without starting an edit; the handlers do that through ensureEdit. False can mean
// a missing right, an open card, an id that was not found or a cancelled edit, and the caller
// cannot tell these apart.
bool Cari_Kart_Duzenle(QWidget* parent, qint64 id)
{
    if (!mayOpen(QStringLiteral("DEGISTIR")))
        return false;
    if (!qv::accounts::kartBulundu(cardOn(kByIdSelect, id)))
        return false;
    return Cari_Kart_Goster(parent);
}

void Cari_Kart_Incele(QWidget* parent, qint64 id)
{
    if (!mayOpen(QStringLiteral("INCELE")))
        return;
    if (!qv::accounts::kartSatiriIncele(Frm_DataModule->Tbl_Cari_Kart, kByIdSelect, id))
        return;
    // Set only once the row was found, because FormClose is what resets it: a mode set before an
    // early return would make the next card view-only. It must also precede the showing, as
    // FormShow reads it.
    Cari_Kart_Modu = 2;
    Cari_Kart_Goster(parent);
}
