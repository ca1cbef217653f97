/*
 * Edits the buyer and e-document columns of the current row of Tbl_Fatura and hands that row to
 * efatura_gonder. Text moves from the editors into the row through m_binder. m_kurallar then reads
 * and rewrites columns of the same row, and kaydet() posts the result and reopens the row for
 * editing. The layout methods come last and set which editors are shown or enabled. Most handlers
 * keep this order of rule, post, layout, and return early when no row is open. m_eskiTur carries
 * the invoice type from one choice to the next, because leaving a type has its own rule.
 */
#include "till/fatura_baslik.h"

#include "accounts/accountsui.h"
#include "data/binder.h"
#include "data/dataset.h"
#include "documents/fatura_detay.h"
#include "edocs/ef_tanim.h"
#include "edocs/efatura_gonder.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::platform::namedButton;
using qv::platform::namedComboBox;
using qv::platform::namedLineEdit;

namespace {

// These are values as stored in the columns, not captions: "KAMU FATURA" on screen is KAMU in
// EF_SENARYO, and "İADE" is IADE in EF_FATURA_TURU.
const QString kKamu = QStringLiteral("KAMU");
const QString kIade = QStringLiteral("IADE");

DataSet* baslik()
{
    return Frm_DataModule->Tbl_Fatura;
}

// True only with a dataset that exists, is active and stands on a row. The pointer is tested
// first, so the later calls never run on null.
bool acik()
{
    return baslik() && baslik()->isActive() && baslik()->recNo() >= 0;
}

} // namespace

// The rules object gets a callback that flushes the binder, so it can have text still sitting in
// the editors written into the row. kur() must run before bagla(), which uses the widget pointers
// that kur() assigns.
TFrm_Fatura_Baslik::TFrm_Fatura_Baslik(QWidget* parent)
    : DialogPencere(parent)
    , m_binder(new qv::data::Binder(Frm_DataModule->Tbl_Fatura, this))
    , m_kurallar(Frm_DataModule->Tbl_Fatura, [this] { m_binder->flush(); })
{
    setObjectName(QStringLiteral("Frm_Fatura_Baslik"));
    setWindowTitle(QStringLiteral("Fatura Bilgileri"));
    // Qt deletes the dialog once it closes, so it has to live on the heap and pointers to it must
    // not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    kur();
    bagla();
    // What the dialog and the sender read beside the header.
    TFrm_DataModule* dm = Frm_DataModule;
    // A dataset pointer that is null is skipped, so the dialog can still open without it.
    for (DataSet* ds : {dm->Tbl_Depo, dm->Tbl_Kdv_Toplam, dm->Tbl_Kasa, dm->Tbl_Tevkifat_Kodu,
                        dm->Tbl_Istisna, dm->Tbl_Fatura_iade, dm->Tbl_Bagli_Irsaliyeler})
        if (ds)
            TFrm_DataModule::ensureOpen(ds);
}

// Called from this destructor's body because the members and child widgets still exist here, and
// virtual calls still reach this class's overrides. In a base destructor neither would hold.
TFrm_Fatura_Baslik::~TFrm_Fatura_Baslik()
{
    kapanisiBitir();
}

// Only creates and arranges widgets; no data is read and no signal is connected. Enter moves along
// Qt's focus chain, which by default follows creation order, so moving a creation line also
// changes the order in which the cashier passes through the fields.
void TFrm_Fatura_Baslik::kur()
{
    auto etiket = [this](const QString& metin) {
        auto* l = new QLabel(this);
        qv::accounts::setCaption(l, metin);
        return l;
    };
    // In each pair the first text is shown and the second is kept as item data. Both go through
    // fromUtf8 because the captions contain Turkish letters.
    auto kutu = [this](const char* ad, std::initializer_list<std::pair<const char*, const char*>> ogeler) {
        QComboBox* c = namedComboBox(this, ad);
        for (const auto& [metin, deger] : ogeler)
            c->addItem(QString::fromUtf8(metin), QString::fromUtf8(deger));
        return c;
    };
    auto* form = new QFormLayout;

    auto* vkn = new QHBoxLayout;
    ed_vergi_no = namedLineEdit(this, "ed_vergi_no");
    // Takes the place of ed_vergi_no for retail customers. Its entries have 11 and 10 characters,
    // and that length is what Vkn_Kontrol goes by, so picking one also selects the name fields.
    cb_vergi_no_perakende =
        kutu("cb_vergi_no_perakende", {{"11111111111 (ŞAHIS)", "11111111111"}, {"2222222222 (FİRMA)", "2222222222"}});
    cb_vergi_no_perakende->hide();
    lbl_vkn_sayac = new QLabel(QStringLiteral("0"), this);
    lbl_vkn_sayac->setObjectName(QStringLiteral("lbl_vkn_sayac"));
    bt_gib_sorgu = namedButton(this, "bt_gib_sorgu", QStringLiteral("GİB Kullanıcı Sorgula"));
    vkn->addWidget(ed_vergi_no, 1);
    vkn->addWidget(cb_vergi_no_perakende, 1);
    vkn->addWidget(lbl_vkn_sayac);
    vkn->addWidget(bt_gib_sorgu);
    form->addRow(etiket(QStringLiteral("VKN/TCKN * :")), vkn);
    // Inside this lambda baslik is the caption and hides the function of the same name; the same
    // goes for kamuAlani below.
    auto alan = [&](const char* ad, const QString& baslik) {
        QLineEdit* ed = namedLineEdit(this, ad);
        form->addRow(etiket(baslik), ed);
        return ed;
    };
    ed_vergi_dairesi = alan("ed_vergi_dairesi", QStringLiteral("Vergi Dairesi :"));
    lbl_unvani = etiket(QStringLiteral("Ünvan * :"));
    ed_unvani = namedLineEdit(this, "ed_unvani");
    form->addRow(lbl_unvani, ed_unvani);
    lbl_adi = etiket(QStringLiteral("Adı * :"));
    ed_adi = namedLineEdit(this, "ed_adi");
    form->addRow(lbl_adi, ed_adi);
    lbl_soyadi = etiket(QStringLiteral("Soyadı * :"));
    ed_soyadi = namedLineEdit(this, "ed_soyadi");
    form->addRow(lbl_soyadi, ed_soyadi);
    ed_adres = alan("ed_adres", QStringLiteral("Adres :"));
    ed_adres_devami = alan("ed_adres_devami", QStringLiteral("Adres Devamı :"));
    ed_il = alan("ed_il", QStringLiteral("Şehir * :"));
    ed_ilce = alan("ed_ilce", QStringLiteral("İlçe * :"));
    ed_telefon = alan("ed_telefon", QStringLiteral("Telefon  :"));
    ed_eposta = alan("ed_eposta", QStringLiteral("E-Posta  :"));
    ed_web = alan("ed_web", QStringLiteral("Web Sitesi :"));

    // The e-document side.
    auto* ef = new QFormLayout;
    auto* bayraklar = new QHBoxLayout;
    cb_ea_perakende = new QCheckBox(QStringLiteral("Perakende Müşteri"), this);
    cb_ea_perakende->setObjectName(QStringLiteral("cb_ea_perakende"));
    cb_ef_kullanicisi = new QCheckBox(QStringLiteral("eFATURA Kullanıcısı"), this);
    cb_ef_kullanicisi->setObjectName(QStringLiteral("cb_ef_kullanicisi"));
    // Disabled so that the cashier cannot tick it; the state comes from the EF_KULLANICISI column
    // when the binder loads.
    cb_ef_kullanicisi->setEnabled(false);
    lbl_efatura_amblem = new QLabel(QStringLiteral("e-FATURA"), this);
    lbl_efatura_amblem->setObjectName(QStringLiteral("lbl_efatura_amblem"));
    lbl_efatura_amblem->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: #c8102e; font-weight: bold; padding: 2px 8px; }"));
    bayraklar->addWidget(cb_ea_perakende);
    bayraklar->addWidget(cb_ef_kullanicisi);
    bayraklar->addStretch();
    bayraklar->addWidget(lbl_efatura_amblem);
    ef->addRow(bayraklar);
    lbl_ef_etiket = etiket(QStringLiteral("P.Kutusu Etiketi:"));
    ed_ef_etiket = namedLineEdit(this, "ed_ef_etiket");
    ef->addRow(lbl_ef_etiket, ed_ef_etiket);
    cb_ef_senaryo =
        kutu("cb_ef_senaryo", {{"TEMEL FATURA", "TEMELFATURA"}, {"TİCARİ FATURA", "TICARIFATURA"}, {"KAMU FATURA", "KAMU"}});
    ef->addRow(etiket(QStringLiteral("Senaryo * :")), cb_ef_senaryo);
    cb_ef_fatura_tipi = kutu("cb_ef_fatura_tipi", {{"E-FATURA", "1"}, {"E-ARŞİV FATURA", "3"}});
    cb_ef_fatura_tipi->setEnabled(false);
    ef->addRow(etiket(QStringLiteral("Fatura Tipi * :")), cb_ef_fatura_tipi);
    cb_ef_fatura_turu = kutu("cb_ef_fatura_turu",
                             {{"SATIŞ", "SATIS"}, {"İADE", "IADE"}, {"TEVKİFAT", "TEVKIFAT"}, {"İSTİSNA", "ISTISNA"}});
    ef->addRow(etiket(QStringLiteral("Fatura Türü * :")), cb_ef_fatura_turu);
    ed_ef_xslt_adi = namedLineEdit(this, "ed_ef_xslt_adi");
    ef->addRow(etiket(QStringLiteral("XSLT Dosyası * :")), ed_ef_xslt_adi);
    cb_ea_gonderim = kutu("cb_ea_gonderim", {{"KAĞIT", "KAGIT"}, {"ELEKTRONİK", "ELEKTRONIK"}});
    ef->addRow(etiket(QStringLiteral("Gönderim Şekli * :")), cb_ea_gonderim);
    ed_ef_uuid = namedLineEdit(this, "ed_ef_uuid");
    ef->addRow(etiket(QStringLiteral("ETTN : ")), ed_ef_uuid);

    // Notes and the public body.
    sekmeler = new QTabWidget(this);
    tab_notlar = new QWidget(sekmeler);
    ed_notlar = new QPlainTextEdit(tab_notlar);
    ed_notlar->setObjectName(QStringLiteral("ed_notlar"));
    // Tab types a tab character in the notes instead of moving on. Enter is left to the notes as
    // well, see keyPressEvent.
    ed_notlar->setTabChangesFocus(false);
    (new QVBoxLayout(tab_notlar))->addWidget(ed_notlar);
    tab_kamu = new QWidget(sekmeler);
    auto* kamu = new QFormLayout(tab_kamu);
    auto kamuAlani = [&](const char* ad, const QString& baslik) {
        QLineEdit* ed = namedLineEdit(tab_kamu, ad);
        kamu->addRow(baslik, ed);
        return ed;
    };
    ed_iban = kamuAlani("ed_iban", QStringLiteral("IBAN"));
    ed_odeme_tarihi = qv::platform::optionalDateEdit(tab_kamu, "ed_odeme_tarihi");
    kamu->addRow(QStringLiteral("Ödeme Tarihi"), ed_odeme_tarihi);
    kamu->addRow(new QLabel(QStringLiteral("Kamu Kurumu Bilgileri"), tab_kamu));
    ed_kamu_vkn = kamuAlani("ed_kamu_vkn", QStringLiteral("VKN :"));
    ed_kamu_unvan = kamuAlani("ed_kamu_unvan", QStringLiteral("Ünvan :"));
    ed_kamu_il = kamuAlani("ed_kamu_il", QStringLiteral("Şehir :"));
    bt_alici_kopyala = namedButton(tab_kamu, "bt_alici_kopyala", QStringLiteral("Alıcı Kopyala"));
    kamu->addRow(bt_alici_kopyala);
    sekmeler->addTab(tab_notlar, QStringLiteral("Fatura Notlar"));
    sekmeler->addTab(tab_kamu, QStringLiteral("Kamu Kurum Bilgileri"));

    bt_gonder = namedButton(this, "bt_gonder", QStringLiteral("GİB'e\nFaturayı\nGönder"));
    bt_onizleme = namedButton(this, "bt_onizleme", QStringLiteral("Fatura\nÖnizleme"));
    bt_iade_ekle = namedButton(this, "bt_iade_ekle", QStringLiteral("İade Faturası Ekle"));
    // Stays hidden unless the invoice type is IADE; FormShow and turDegisti decide.
    bt_iade_ekle->hide();
    bt_kapat = namedButton(this, "bt_kapat", QStringLiteral("Kapat"));
    auto* dugmeler = new QHBoxLayout;
    for (QPushButton* b : {bt_gonder, bt_onizleme, bt_iade_ekle})
        dugmeler->addWidget(b);
    dugmeler->addStretch();
    dugmeler->addWidget(bt_kapat);
    // Enter moves on through the fields; no button is pressed by it.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    // The buyer form and the e-document form share the width equally, and the tabs below take the
    // spare height.
    auto* ust = new QHBoxLayout;
    ust->addLayout(form, 1);
    ust->addLayout(ef, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(ust);
    l->addWidget(sekmeler, 1);
    l->addLayout(dugmeler);
    resize(900, 620);
}

// Binds the editors to their columns, then connects the handlers. textEdited, activated and
// clicked are emitted for the user's actions and not for setText, setCurrentIndex or setChecked,
// so filling the editors from the row does not set off the rules.
void TFrm_Fatura_Baslik::bagla()
{
    const std::pair<QLineEdit*, const char*> satirlar[] = {
        {ed_vergi_no, "VERGI_NO"},     {ed_vergi_dairesi, "VERGI_DAIRESI"}, {ed_unvani, "UNVANI"},
        {ed_adi, "ADI"},               {ed_soyadi, "SOYADI"},               {ed_adres, "ADRES"},
        {ed_adres_devami, "ADRES_DEVAMI"}, {ed_il, "IL"},                   {ed_ilce, "ILCE"},
        {ed_telefon, "TELEFON"},       {ed_eposta, "EPOSTA"},               {ed_web, "WEB"},
        {ed_ef_etiket, "EF_ETIKET"},   {ed_ef_xslt_adi, "EF_XSLT_ADI"},     {ed_ef_uuid, "EF_UUID"},
        {ed_iban, "EF_IBAN"},          {ed_kamu_vkn, "EF_KAMU_VKN"},        {ed_kamu_unvan, "EF_KAMU_UNVAN"},
        {ed_kamu_il, "EF_KAMU_IL"},
    };
    for (const auto& [ed, kolon] : satirlar)
        m_binder->bind(ed, QString::fromLatin1(kolon));
    // cb_vergi_no_perakende is bound to VERGI_NO just as ed_vergi_no is; perakendeDuzeni shows one
    // of the two at a time.
    const std::pair<QComboBox*, const char*> kutular[] = {
        {cb_vergi_no_perakende, "VERGI_NO"}, {cb_ef_senaryo, "EF_SENARYO"},       {cb_ef_fatura_tipi, "EF_FATURA_TIPI"},
        {cb_ef_fatura_turu, "EF_FATURA_TURU"}, {cb_ea_gonderim, "EA_GONDERIM"},
    };
    for (const auto& [kutu, kolon] : kutular)
        m_binder->bind(kutu, QString::fromLatin1(kolon));
    m_binder->bind(cb_ea_perakende, QStringLiteral("EA_PERAKENDE"));
    m_binder->bind(cb_ef_kullanicisi, QStringLiteral("EF_KULLANICISI"));
    m_binder->bind(ed_notlar, QStringLiteral("NOTLAR"));
    m_binder->bind(ed_odeme_tarihi, QStringLiteral("EF_ODEME_TARIHI"));
    // The binder gives an editor its column's width (20); a tax number has
    // at most 11 characters.
    for (QLineEdit* ed : {ed_vergi_no, ed_kamu_vkn})
        ed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,11}")), ed));

    // The flush comes first because the counter and Vkn_Kontrol read VERGI_NO from the row, not
    // from the editor. Passing false keeps the names: someone typing 11 digits passes through 10
    // on the way, and ADI and SOYADI must survive that.
    connect(ed_vergi_no, &QLineEdit::textEdited, this, [this] {
        m_binder->flush();
        sayaciGoster();
        Vkn_Kontrol(false);
    });
    // The number is complete once the field is left or Enter is pressed, so names that do not fit
    // it may now be emptied.
    connect(ed_vergi_no, &QLineEdit::editingFinished, this, [this] {
        m_binder->flush();
        Vkn_Kontrol(true);
    });
    // A picked number is complete at once, so there is no typing stage to wait for.
    connect(cb_vergi_no_perakende, &QComboBox::activated, this, [this] {
        m_binder->flush();
        sayaciGoster();
        Vkn_Kontrol(true);
    });
    // The two name fields post the row at each keystroke, while the tax number is only flushed as
    // it is typed.
    for (QLineEdit* ed : {ed_adi, ed_soyadi})
        connect(ed, &QLineEdit::textEdited, this, [this] { kaydet(); });
    connect(cb_ea_perakende, &QCheckBox::clicked, this, &TFrm_Fatura_Baslik::perakendeDegisti);
    connect(cb_ef_senaryo, &QComboBox::activated, this, &TFrm_Fatura_Baslik::senaryoDegisti);
    connect(cb_ef_fatura_turu, &QComboBox::activated, this, &TFrm_Fatura_Baslik::turDegisti);
    connect(bt_gib_sorgu, &QPushButton::clicked, this, &TFrm_Fatura_Baslik::bt_gib_sorguClick);
    connect(bt_alici_kopyala, &QPushButton::clicked, this, &TFrm_Fatura_Baslik::bt_alici_kopyalaClick);
    connect(bt_gonder, &QPushButton::clicked, this, &TFrm_Fatura_Baslik::bt_gonderClick);
    connect(bt_onizleme, &QPushButton::clicked, this, &TFrm_Fatura_Baslik::bt_onizlemeClick);
    // Flushed first so that the row already holds what was typed when the other window opens.
    connect(bt_iade_ekle, &QPushButton::clicked, this, [this] {
        m_binder->flush();
        Iade_Fatura_Goster(this);
    });
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::close);
}

// ---------------------------------------------------------------------------
// Showing and layout

void TFrm_Fatura_Baslik::FormShow()
{
    qv::edocs::efTanimOku();
    // Loading comes before the rest because the code below reads the check boxes that it fills.
    m_binder->load();
    sayaciGoster();
    kamuSekmesi(false);
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_EfTanim);
    const bool perakende = cb_ea_perakende->isChecked();
    efDuzeni(cb_ef_kullanicisi->isChecked());
    perakendeDuzeni(perakende);
    Vkn_Kontrol(true);
    // The box says which kind the sale is, whatever was chosen before.
    efKullaniciDegisti();
    // The type's rule depends on the type the sale had before the choice.
    m_eskiTur = m_kurallar.deger("EF_FATURA_TURU");
    // A sale that is already a return shows the button from the start, without the type being
    // chosen again.
    bt_iade_ekle->setVisible(m_eskiTur == kIade);
    if (perakende)
        cb_vergi_no_perakende->setFocus();
    else
        ed_vergi_no->setFocus();
}

// Text still in the editors is moved into the row but not posted here.
void TFrm_Fatura_Baslik::FormClose()
{
    m_binder->flush();
    Fatura_Baslik_Modu = 0;
}

// Counts the characters in the column, so the figure is right for both number editors: picking
// 2222222222 shows 10. Callers that follow an edit must flush first.
void TFrm_Fatura_Baslik::sayaciGoster()
{
    lbl_vkn_sayac->setText(QString::number(m_kurallar.deger("VERGI_NO").size()));
}

// Scenario and mailbox label belong to e-invoice users, the delivery method to everyone else, so
// the two groups are enabled in opposition.
void TFrm_Fatura_Baslik::efDuzeni(bool efatura)
{
    cb_ef_senaryo->setEnabled(efatura);
    ed_ef_etiket->setEnabled(efatura);
    lbl_ef_etiket->setEnabled(efatura);
    cb_ea_gonderim->setEnabled(!efatura);
    lbl_efatura_amblem->setVisible(efatura);
}

// Must run after efDuzeni, because it overrides part of what that sets: for a retail sale with the
// e-invoice box ticked, efDuzeni enables the scenario and this disables it again. With false it
// leaves the scenario and delivery boxes as they are.
void TFrm_Fatura_Baslik::perakendeDuzeni(bool perakende)
{
    ed_vergi_no->setVisible(!perakende);
    cb_vergi_no_perakende->setVisible(perakende);
    bt_gib_sorgu->setVisible(!perakende);
    ed_ef_etiket->setEnabled(!perakende && cb_ef_kullanicisi->isChecked());
    if (perakende) {
        cb_ef_senaryo->setEnabled(false);
        cb_ea_gonderim->setEnabled(true);
    }
}

// The tab is made visible before it is selected, since a hidden tab cannot usefully be the current
// one.
void TFrm_Fatura_Baslik::kamuSekmesi(bool kamu)
{
    sekmeler->setTabVisible(sekmeler->indexOf(tab_kamu), kamu);
    sekmeler->setCurrentWidget(kamu ? tab_kamu : tab_notlar);
}

void TFrm_Fatura_Baslik::Vkn_Kontrol(bool bosalt)
{
    if (!acik())
        return;
    const int n = int(m_kurallar.deger("VERGI_NO").size());
    // A result of 11 keeps all the names and 0 empties all three. Any other value empties ADI and
    // SOYADI but keeps UNVANI. The emptying happens only with bosalt; the editors' layout is
    // adjusted either way.
    const int tur =
        qv::accounts::applyTaxNumberLayout(n, ed_adi, lbl_adi, ed_soyadi, lbl_soyadi, ed_unvani, lbl_unvani);
    // The query needs both a usable number and an installed handler.
    bt_gib_sorgu->setEnabled(tur != 0 && bool(Fatura_Baslik_Gib_Sorgu));
    // While a number is being typed its length passes through every value:
    // the names are emptied only for the number the cashier leaves behind.
    if (!bosalt)
        return;
    if (tur != 11)
        m_kurallar.bosalt({"ADI", "SOYADI"});
    if (tur == 0)
        m_kurallar.bosalt({"UNVANI"});
}

// Puts the row in edit mode if needed so that the flush can write to it, posts it, and opens it
// for editing again. The caller therefore gets back a posted row that is ready for the next
// change.
void TFrm_Fatura_Baslik::kaydet()
{
    DataSet* h = baslik();
    if (!acik())
        return;
    if (!h->isEditing())
        h->edit();
    m_binder->flush();
    h->post();
    h->edit();
}

// ---------------------------------------------------------------------------
// Rules

void TFrm_Fatura_Baslik::efKullaniciDegisti()
{
    if (!acik())
        return;
    // FormShow calls this too, so the rule is applied on opening without any click. The layout
    // follows the post, with the retail layout last so that it can override the e-invoice one.
    const bool efatura = cb_ef_kullanicisi->isChecked();
    m_kurallar.efKullanici(efatura);
    kaydet();
    efDuzeni(efatura);
    perakendeDuzeni(cb_ea_perakende->isChecked());
}

void TFrm_Fatura_Baslik::perakendeDegisti()
{
    if (!acik())
        return;
    // Unticking changes only the layout: no rule runs, nothing is posted, and the values already
    // in the row stay.
    if (!cb_ea_perakende->isChecked()) {
        perakendeDuzeni(false);
        return;
    }
    m_kurallar.perakende();
    kaydet();
    // Passes false whatever the e-invoice box says, because a retail sale uses the delivery method
    // and not the scenario. The counter and the name check come after the rule and the post, since
    // they read the number from the row.
    efDuzeni(false);
    perakendeDuzeni(true);
    sayaciGoster();
    Vkn_Kontrol(true);
}

void TFrm_Fatura_Baslik::senaryoDegisti()
{
    if (!acik())
        return;
    // The first kaydet() brings the chosen scenario into the row before it is compared; the second
    // posts what the rule then changed. Choosing "KAMU FATURA" gives KAMU, so the rule gets true
    // and the tab appears.
    kaydet();
    const bool kamu = m_kurallar.deger("EF_SENARYO") == kKamu;
    m_kurallar.kamu(kamu);
    kaydet();
    kamuSekmesi(kamu);
}

void TFrm_Fatura_Baslik::turDegisti()
{
    if (!acik())
        return;
    // The previous type is set aside and m_eskiTur moved on before any rule runs. If the sale was
    // TEVKIFAT, turuBirak gets TEVKIFAT here, and the next choice will be measured against the
    // type chosen now.
    const QString eski = m_eskiTur;
    m_eskiTur = m_kurallar.deger("EF_FATURA_TURU");
    // When the rule reports true, the VAT totals are closed and reopened so that they are read
    // afresh. A dataset that is not open is left closed.
    if (qv::documents::EBelgeBasligi::turuBirak(eski, Frm_DataModule->Tbl_Fatura_Satir)) {
        DataSet* kdv = Frm_DataModule->Tbl_Kdv_Toplam;
        if (kdv && kdv->isActive()) {
            kdv->close();
            kdv->open();
        }
    }
    kaydet();
    // Runs for every type other than IADE, whatever the previous type was, so no return entries
    // are meant to stay on a sale that is not a return.
    if (m_eskiTur != kIade) {
        qv::documents::EBelgeBasligi::iadeleriSil();
        bt_iade_ekle->hide();
        return;
    }
    // Type 1 is "E-FATURA": a return sent that way is put on the basic scenario, replacing any
    // other choice. An e-archive return, type 3, keeps its scenario.
    if (m_kurallar.deger("EF_FATURA_TIPI") == QStringLiteral("1")) {
        m_kurallar.yaz("EF_SENARYO", QStringLiteral("TEMELFATURA"));
        kaydet();
    }
    bt_iade_ekle->show();
}

// ---------------------------------------------------------------------------
// Buttons

void TFrm_Fatura_Baslik::bt_alici_kopyalaClick()
{
    if (!acik())
        return;
    // The flush makes sure the copy takes the text as typed. The three public body columns are
    // overwritten even if they were filled, and an empty source empties its target.
    m_binder->flush();
    m_kurallar.yaz("EF_KAMU_VKN", m_kurallar.deger("VERGI_NO"));
    m_kurallar.yaz("EF_KAMU_UNVAN", m_kurallar.deger("UNVANI"));
    m_kurallar.yaz("EF_KAMU_IL", m_kurallar.deger("IL"));
    kaydet();
}

void TFrm_Fatura_Baslik::bt_gib_sorguClick()
{
    // The handler is tested as well as the row, because calling an empty std::function throws.
    if (!acik() || !Fatura_Baslik_Gib_Sorgu)
        return;
    m_binder->flush();
    Fatura_Baslik_Gib_Sorgu(this, m_kurallar.deger("VERGI_NO"));
    // The query may have written a registered user into the sale.
    m_binder->load();
    sayaciGoster();
    efDuzeni(cb_ef_kullanicisi->isChecked());
    perakendeDuzeni(cb_ea_perakende->isChecked());
    // Passes false so that names the query may have written are not emptied; only the layout
    // follows the new number.
    Vkn_Kontrol(false);
}

// Shared by both buttons: deger is 2 for sending and 1 for the preview, and goes on to
// efatura_gonder unchanged. The row is posted first so that the sender works from what is on the
// screen.
void TFrm_Fatura_Baslik::gonder(int deger)
{
    if (!acik())
        return;
    kaydet();
    EFaturaPenceresi p;
    p.pencere = this;
    // Lets the sender start the same registered user query with this dialog as parent. Without a
    // handler the call does nothing.
    p.gibSorgu = [this](const QString& vkn) {
        if (Fatura_Baslik_Gib_Sorgu)
            Fatura_Baslik_Gib_Sorgu(this, vkn);
    };
    // The number, the UUID and the sending state stay in the sale's open
    // row, shown here even when the send ends in an error.
    struct Yenile {
        TFrm_Fatura_Baslik* w;
        // The reload sits in a destructor so that it runs on a normal return and also while an
        // exception unwinds. The dialog must still exist when efatura_gonder ends.
        ~Yenile() { w->m_binder->load(); }
    } yenile{this};
    efatura_gonder(p, deger);
}

void TFrm_Fatura_Baslik::bt_gonderClick()
{
    gonder(2);
}

void TFrm_Fatura_Baslik::bt_onizlemeClick()
{
    gonder(1);
}

void TFrm_Fatura_Baslik::keyPressEvent(QKeyEvent* event)
{
    // Qt reports the main key as Key_Return and the keypad key as Key_Enter. A line edit emits
    // editingFinished before it lets Enter through to the dialog, so the tax number check has run
    // by the time the focus moves. Returning here keeps the key from QDialog; with the notes
    // focused, and for other keys, the base class decides.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !ed_notlar->hasFocus()) {
        focusNextChild();
        return;
    }
    DialogPencere::keyPressEvent(event);
}

void Fatura_Baslik_Goster(QWidget* parent)
{
    // Without a parent the active window is used, which is null when none of the application's
    // windows is active.
    qv::ui::tekModalAc<TFrm_Fatura_Baslik>(Frm_Fatura_Baslik, parent ? parent : QApplication::activeWindow());
}
