/*
 * Builds the e-document page of the invoice form, ties its editors to the invoice header row and
 * applies the rules that make one field's choice change others. The constructor creates the
 * binder, lays out the widgets in kur() and wires them in bagla(). After that, a user's change
 * goes through the binder into the row, a handler reads the row back, EBelgeBasligi writes the
 * dependent columns, and the handler saves the header and adjusts what is visible or enabled.
 * Handlers that read the row after typing flush the binder first, because the rules look at
 * columns and not at editor text. EBelgeBasligi at the end holds the header rules without any
 * widgets, and also changes the invoice's lines and return references when the invoice type
 * changes.
 */
#include "documents/fatura_ebelge.h"

#include "accounts/accountsui.h"
#include "data/binder.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "documents/fatura.h"
#include "documents/fatura_detay.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::platform::namedComboBox;
using qv::platform::namedLineEdit;

namespace {

// Flag columns are written as the texts "True" and "False", not as booleans.
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");
// These codes must stay equal to the item values given to cb_ef_senaryo and cb_ef_fatura_turu in
// kur(). The rules compare the row with them, so a code changed in one place only would silently
// stop matching.
const QString kKamu = QStringLiteral("KAMU");
const QString kTemel = QStringLiteral("TEMELFATURA");
const QString kIade = QStringLiteral("IADE");
const QString kTevkifatIade = QStringLiteral("TEVKIFATIADE");
// Eleven characters long, so the VKN rules take it for a person's number. It is also the value of
// the first item of cb_vergi_no_perakende, which lets that box show the number perakende() writes.
const QString kPerakendeSahis = QStringLiteral("11111111111");
// The "other" payment means, which needs a free-text detail.
const QString kInternetDiger = QStringLiteral("97");
// The general payment page has its own code list, so its "other" differs from the one of the
// internet page although both are stored in EF_ODEME_SEKLI.
const QString kOdemeDiger = QStringLiteral("ZZZ");

QString kolonAdi(const char* kolon)
{
    return QString::fromLatin1(kolon);
}

// A null, closed or empty dataset all count as having no lines, so callers need no check of their
// own.
bool satirVar(DataSet* ds)
{
    return ds && ds->isActive() && !ds->isEmpty();
}

} // namespace

TFaturaEBelge::TFaturaEBelge(TFrm_Fatura* fatura)
    : QWidget(fatura)
    , m_fatura(fatura)
    , m_kurallar(fatura->baslik(), [this] { m_binder->flush(); })
{
    // The callback given to m_kurallar uses m_binder, which is created only below. That works
    // because EBelgeBasligi's constructor just stores the callback; it first runs when yaz() opens
    // an edit.
    setObjectName(QStringLiteral("tab_ebelge"));
    m_binder = new qv::data::Binder(fatura->baslik(), this);
    // The widgets must exist before bagla() binds and connects them.
    kur();
    bagla();
}

TFaturaEBelge::~TFaturaEBelge() = default;

void TFaturaEBelge::kur()
{
    // Returns the widget with its own type, so a control can be created, named and assigned in one
    // expression.
    auto adla = [](auto* w, const char* ad) {
        w->setObjectName(QString::fromLatin1(ad));
        return w;
    };
    auto tarih = [&](QWidget* ust, const char* ad) {
        return qv::platform::optionalDateEdit(ust, ad);
    };
    // Each item carries the visible text and, as item data, the code that belongs to it. Both go
    // through UTF-8 because the labels contain Turkish letters.
    auto kutu = [&](QWidget* ust, const char* ad, std::initializer_list<std::pair<const char*, const char*>> ogeler) {
        auto* c = namedComboBox(ust, ad);
        for (const auto& [metin, deger] : ogeler)
            c->addItem(QString::fromUtf8(metin), QString::fromUtf8(deger));
        return c;
    };
    auto etiket = [&](QWidget* ust, const QString& metin) {
        auto* l = new QLabel(ust);
        qv::accounts::setCaption(l, metin);
        return l;
    };
    auto isaret = [&](QWidget* ust, const char* ad, const QString& metin) {
        return adla(new QCheckBox(metin, ust), ad);
    };

    // Flags and the kind of e-document.
    cb_ef_kullanicisi = isaret(this, "cb_ef_kullanicisi", QStringLiteral("eFATURA Kullanıcısı"));
    cb_ea_perakende = isaret(this, "cb_ea_perakende", QStringLiteral("Perakende Müşteri"));
    cb_internet_satis = isaret(this, "cb_internet_satis", QStringLiteral("İnternet Satış"));
    cb_irsaliye_ygecer = isaret(this, "cb_irsaliye_ygecer", QStringLiteral("İrsaliye yerine geçer."));
    lbl_efatura_amblem = adla(new QLabel(QStringLiteral("e-FATURA"), this), "lbl_efatura_amblem");
    lbl_efatura_amblem->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: #c8102e; font-weight: bold; padding: 2px 8px; }"));
    // Hidden until efDuzeni() finds that the buyer is an e-invoice user.
    lbl_efatura_amblem->hide();
    auto* bayraklar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cb_ef_kullanicisi, cb_ea_perakende, cb_internet_satis,
                                                      cb_irsaliye_ygecer})
        bayraklar->addWidget(w);
    bayraklar->addStretch();
    bayraklar->addWidget(lbl_efatura_amblem);

    auto* form = new QFormLayout;
    cb_ef_fatura_tipi = kutu(this, "cb_ef_fatura_tipi", {{"E-FATURA", "1"}, {"E-ARŞİV FATURA", "3"}});
    // The kind is shown but not chosen by hand: efKullanici() and perakende() write 1 or 3 into
    // EF_FATURA_TIPI, depending on the buyer.
    cb_ef_fatura_tipi->setEnabled(false);
    form->addRow(etiket(this, QString()), cb_ef_fatura_tipi);
    cb_ef_senaryo = kutu(this, "cb_ef_senaryo",
                         {{"TEMEL FATURA", "TEMELFATURA"}, {"TİCARİ FATURA", "TICARIFATURA"}, {"KAMU FATURA", "KAMU"}});
    form->addRow(etiket(this, QStringLiteral("Senaryo * :")), cb_ef_senaryo);
    cb_ef_fatura_turu = kutu(this, "cb_ef_fatura_turu",
                             {{"SATIŞ", "SATIS"},
                              {"İADE", "IADE"},
                              {"TEVKİFAT", "TEVKIFAT"},
                              {"İSTİSNA", "ISTISNA"},
                              {"TEVKİFAT İADE", "TEVKIFATIADE"}});
    form->addRow(etiket(this, QStringLiteral("Fatura Türü * :")), cb_ef_fatura_turu);
    cb_ea_gonderim = kutu(this, "cb_ea_gonderim", {{"KAĞIT", "KAGIT"}, {"ELEKTRONİK", "ELEKTRONIK"}});
    form->addRow(etiket(this, QStringLiteral("Gönderim Şekli * :")), cb_ea_gonderim);

    // The buyer.
    ed_vergi_dairesi = namedLineEdit(this, "ed_vergi_dairesi");
    form->addRow(etiket(this, QStringLiteral("Vergi Dairesi *:")), ed_vergi_dairesi);
    auto* vkn = new QWidget(this);
    auto* vknSatiri = new QHBoxLayout(vkn);
    vknSatiri->setContentsMargins(0, 0, 0, 0);
    ed_vergi_no = namedLineEdit(vkn, "ed_vergi_no");
    // Eleven characters is the longer of the two accepted lengths: 10 for a company and 11 for a
    // person.
    ed_vergi_no->setMaxLength(11);
    // Shares the place and the VERGI_NO column with ed_vergi_no. perakendeDuzeni() shows one of
    // the two and hides the other.
    cb_vergi_no_perakende = kutu(vkn, "cb_vergi_no_perakende",
                                 {{"11111111111 (ŞAHIS)", "11111111111"}, {"2222222222 (FİRMA)", "2222222222"}});
    cb_vergi_no_perakende->hide();
    lbl_vkn_sayac = adla(new QLabel(QStringLiteral("0"), vkn), "lbl_vkn_sayac");
    // Room for three digits, so the row does not shift when the count goes from 9 to 10.
    lbl_vkn_sayac->setMinimumWidth(lbl_vkn_sayac->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    bt_gib_sorgu = qv::platform::namedButton(vkn, "bt_gib_sorgu", QStringLiteral("GİB Kullanıcı Sorgula"));
    vknSatiri->addWidget(ed_vergi_no, 1);
    vknSatiri->addWidget(cb_vergi_no_perakende, 1);
    vknSatiri->addWidget(lbl_vkn_sayac);
    vknSatiri->addWidget(bt_gib_sorgu);
    form->addRow(etiket(this, QStringLiteral("VKN/TCKN * :")), vkn);
    lbl_unvani = adla(etiket(this, QStringLiteral("Ünvan * :")), "lbl_unvani");
    ed_unvani = namedLineEdit(this, "ed_unvani");
    form->addRow(lbl_unvani, ed_unvani);
    lbl_adi = adla(etiket(this, QStringLiteral("Adı * :")), "lbl_adi");
    ed_adi = namedLineEdit(this, "ed_adi");
    form->addRow(lbl_adi, ed_adi);
    lbl_soyadi = adla(etiket(this, QStringLiteral("Soyadı * :")), "lbl_soyadi");
    ed_soyadi = namedLineEdit(this, "ed_soyadi");
    form->addRow(lbl_soyadi, ed_soyadi);
    // Takes the member pointer by reference, so one call creates the editor, stores it in its
    // member and adds the labelled row.
    auto alan = [&](QLineEdit*& ed, const char* ad, const QString& baslik) {
        ed = namedLineEdit(this, ad);
        form->addRow(etiket(this, baslik), ed);
    };
    alan(ed_adres, "ed_adres", QStringLiteral("Adres :"));
    alan(ed_adres_devami, "ed_adres_devami", QStringLiteral("Adres Devamı :"));
    alan(ed_il, "ed_il", QStringLiteral("Şehir * :"));
    alan(ed_ilce, "ed_ilce", QStringLiteral("İlçe * :"));
    alan(ed_telefon, "ed_telefon", QStringLiteral("Telefon  :"));
    alan(ed_faks, "ed_faks", QStringLiteral("Faks :"));
    alan(ed_eposta, "ed_eposta", QStringLiteral("E-Posta  :"));
    alan(ed_web, "ed_web", QStringLiteral("Web Sitesi :"));
    alan(ed_ef_etiket, "ed_ef_etiket", QStringLiteral("P.Kutusu Etiketi:"));
    // The mailbox label can be seen and copied but not typed; efKullanici() and perakende() empty
    // it when the invoice becomes an e-archive one.
    ed_ef_etiket->setReadOnly(true);
    alan(ed_ef_xslt_adi, "ed_ef_xslt_adi", QStringLiteral("XSLT Dosyası * :"));
    alan(ed_ef_uuid, "ed_ef_uuid", QStringLiteral("ETTN : "));
    alan(ed_ef_siparis_no, "ed_ef_siparis_no", QStringLiteral("Sipariş No :"));
    ed_ef_siparis_tarihi = tarih(this, "ed_ef_siparis_tarihi");
    form->addRow(etiket(this, QStringLiteral("Sipariş Tarihi :")), ed_ef_siparis_tarihi);

    // Payment area.
    odemeAlani = adla(new QStackedWidget(this), "odemeAlani");

    page_internet = adla(new QWidget(odemeAlani), "page_internet");
    auto* internet = new QVBoxLayout(page_internet);
    internet->addWidget(new QLabel(QStringLiteral("İnternet satış için aşağıdaki bilgiler zorunludur."), page_internet));
    auto* internetForm = new QFormLayout;
    // Its codes are not those of cb_odeme_sekli, though both boxes write EF_ODEME_SEKLI: a bank
    // transfer is 30 here and 42 there, "Diğer" is 97 here and ZZZ there. Code that tests the
    // column must know which page the value came from.
    cb_internet_odeme_sekli = kutu(page_internet, "cb_internet_odeme_sekli",
                                   {{"Kredi kartı/Banka kartı", "48"},
                                    {"EFT/Havale", "30"},
                                    {"Kapıda Ödeme", "10"},
                                    {"Ödeme Aracısı", "1"},
                                    {"Diğer", "97"}});
    internetForm->addRow(etiket(page_internet, QStringLiteral("Ödeme Şekli*")), cb_internet_odeme_sekli);
    ed_internet_odeme_detayi = namedLineEdit(page_internet, "ed_internet_odeme_detayi");
    internetForm->addRow(etiket(page_internet, QStringLiteral("Ödeme Detayı*")), ed_internet_odeme_detayi);
    ed_satis_web_site = namedLineEdit(page_internet, "ed_satis_web_site");
    internetForm->addRow(etiket(page_internet, QStringLiteral("Satış Web Sitesi")), ed_satis_web_site);
    ed_internet_odeme_tarihi = tarih(page_internet, "ed_internet_odeme_tarihi");
    internetForm->addRow(etiket(page_internet, QStringLiteral("Ödeme Tarihi*")), ed_internet_odeme_tarihi);
    internet->addLayout(internetForm);
    auto* tasiyici = new QGroupBox(QStringLiteral("Taşıyıcı Bilgileri"), page_internet);
    auto* tasiyiciForm = new QFormLayout(tasiyici);
    ed_tasiyici_tarih = tarih(tasiyici, "ed_tasiyici_tarih");
    tasiyiciForm->addRow(etiket(tasiyici, QStringLiteral("Gönderim Tarihi *")), ed_tasiyici_tarih);
    ed_tasiyici_tcvkn = namedLineEdit(tasiyici, "ed_tasiyici_tcvkn");
    ed_tasiyici_tcvkn->setMaxLength(11);
    tasiyiciForm->addRow(etiket(tasiyici, QStringLiteral("VKN/TCKN *")), ed_tasiyici_tcvkn);
    ed_tasiyici_unvan = namedLineEdit(tasiyici, "ed_tasiyici_unvan");
    tasiyiciForm->addRow(etiket(tasiyici, QStringLiteral("Ünvan")), ed_tasiyici_unvan);
    ed_tasiyici_adi = namedLineEdit(tasiyici, "ed_tasiyici_adi");
    tasiyiciForm->addRow(etiket(tasiyici, QStringLiteral("Adı")), ed_tasiyici_adi);
    ed_tasiyici_soyadi = namedLineEdit(tasiyici, "ed_tasiyici_soyadi");
    tasiyiciForm->addRow(etiket(tasiyici, QStringLiteral("Soyadı")), ed_tasiyici_soyadi);
    internet->addWidget(tasiyici);
    internet->addStretch();

    page_odeme = adla(new QWidget(odemeAlani), "page_odeme");
    auto* odemeForm = new QFormLayout(page_odeme);
    cb_odeme_sekli = kutu(page_odeme, "cb_odeme_sekli",
                          {{"Ödeme Tipi Muhtelif", "1"},
                           {"Nakit", "10"},
                           {"Çek", "20"},
                           {"Banka Çeki", "23"},
                           {"Eft/Havale", "42"},
                           {"Kredi Kartı/Banka Kartı", "48"},
                           {"Diğer", "ZZZ"}});
    odemeForm->addRow(etiket(page_odeme, QStringLiteral("Ödeme Şekli")), cb_odeme_sekli);
    ed_odeme_detayi = namedLineEdit(page_odeme, "ed_odeme_detayi");
    odemeForm->addRow(etiket(page_odeme, QStringLiteral("Ödeme Detayı")), ed_odeme_detayi);
    ed_iban = namedLineEdit(page_odeme, "ed_iban");
    odemeForm->addRow(etiket(page_odeme, QStringLiteral("IBAN")), ed_iban);
    ed_odeme_tarihi = tarih(page_odeme, "ed_odeme_tarihi");
    odemeForm->addRow(etiket(page_odeme, QStringLiteral("Ödeme Tarihi")), ed_odeme_tarihi);
    ed_odeme_kanali = namedLineEdit(page_odeme, "ed_odeme_kanali");
    odemeForm->addRow(etiket(page_odeme, QStringLiteral("Ödeme Kanalı")), ed_odeme_kanali);

    page_kamu = adla(new QWidget(odemeAlani), "page_kamu");
    auto* kamu = new QVBoxLayout(page_kamu);
    kamu->addWidget(new QLabel(QStringLiteral("Kamu Kurumu Bilgileri"), page_kamu));
    auto* kamuForm = new QFormLayout;
    ed_kamu_iban = namedLineEdit(page_kamu, "ed_kamu_iban");
    kamuForm->addRow(etiket(page_kamu, QStringLiteral("IBAN")), ed_kamu_iban);
    ed_kamu_odeme_tarihi = tarih(page_kamu, "ed_kamu_odeme_tarihi");
    kamuForm->addRow(etiket(page_kamu, QStringLiteral("Ödeme Tarihi")), ed_kamu_odeme_tarihi);
    ed_kamu_vkn = namedLineEdit(page_kamu, "ed_kamu_vkn");
    ed_kamu_vkn->setMaxLength(11);
    kamuForm->addRow(etiket(page_kamu, QStringLiteral("VKN :")), ed_kamu_vkn);
    ed_kamu_unvan = namedLineEdit(page_kamu, "ed_kamu_unvan");
    kamuForm->addRow(etiket(page_kamu, QStringLiteral("Ünvan :")), ed_kamu_unvan);
    ed_kamu_il = namedLineEdit(page_kamu, "ed_kamu_il");
    kamuForm->addRow(etiket(page_kamu, QStringLiteral("Şehir :")), ed_kamu_il);
    kamu->addLayout(kamuForm);
    bt_alici_kopyala = qv::platform::namedButton(page_kamu, "bt_alici_kopyala", QStringLiteral("Alıcı Kopyala"));
    kamu->addWidget(bt_alici_kopyala, 0, Qt::AlignRight);
    kamu->addStretch();

    odemeAlani->addWidget(page_internet);
    odemeAlani->addWidget(page_odeme);
    odemeAlani->addWidget(page_kamu);
    // A default page is chosen, but the area stays hidden until a rule calls odemeAlaniniGoster().
    odemeAlani->setCurrentWidget(page_odeme);
    odemeAlani->hide();

    // Buttons.
    bt_gonder = qv::platform::namedButton(this, "bt_gonder", QStringLiteral("GİB'e\nFaturayı\nGönder"));
    bt_onizleme = qv::platform::namedButton(this, "bt_onizleme", QStringLiteral("Fatura\nÖnizleme"));
    bt_iade_ekle = qv::platform::namedButton(this, "bt_iade_ekle", QStringLiteral("İade Faturası Ekle"));
    // Shown only for the return types; see turDegisti() and duzeniUygula().
    bt_iade_ekle->hide();
    bt_cari_guncelle = qv::platform::namedButton(this, "bt_cari_guncelle", QStringLiteral("Cari Kartı Güncelle"));
    // Not bound to any column: it is a one-time permission for bt_gonderClick() and is unticked
    // whenever the form is shown.
    cb_hatali_gonder = isaret(this, "cb_hatali_gonder", QStringLiteral("Hatalı Fatura Gönder"));
    auto* dugmeler = new QGridLayout;
    dugmeler->addWidget(bt_gonder, 0, 0);
    dugmeler->addWidget(bt_onizleme, 0, 1);
    dugmeler->addWidget(cb_hatali_gonder, 1, 0, 1, 2);
    dugmeler->addWidget(bt_iade_ekle, 2, 0, 1, 2);
    dugmeler->addWidget(bt_cari_guncelle, 3, 0, 1, 2);

    auto* sol = new QVBoxLayout;
    sol->addLayout(bayraklar);
    sol->addLayout(form);
    sol->addStretch();
    auto* sag = new QVBoxLayout;
    sag->addWidget(odemeAlani);
    sag->addStretch();
    sag->addLayout(dugmeler);
    auto* sayfa = new QHBoxLayout(this);
    sayfa->addLayout(sol, 3);
    sayfa->addLayout(sag, 2);
}

void TFaturaEBelge::bagla()
{
    // The type's rule depends on what the invoice had before: read it before
    // the binder writes the choice into the row.
    connect(cb_ef_fatura_turu, &QComboBox::activated, this,
            [this] { m_eskiTur = deger("EF_FATURA_TURU"); });

    // Some columns have more than one editor: EF_ODEME_SEKLI_DIGER and EF_IBAN appear twice here,
    // and VERGI_NO also has the retail box below. The editors sit on different pages or replace
    // each other, so a value entered in one is the value of the other.
    const std::pair<QLineEdit*, const char*> satirlar[] = {
        {ed_vergi_dairesi, "VERGI_DAIRESI"},
        {ed_vergi_no, "VERGI_NO"},
        {ed_unvani, "UNVANI"},
        {ed_adi, "ADI"},
        {ed_soyadi, "SOYADI"},
        {ed_adres, "ADRES"},
        {ed_adres_devami, "ADRES_DEVAMI"},
        {ed_il, "IL"},
        {ed_ilce, "ILCE"},
        {ed_telefon, "TELEFON"},
        {ed_faks, "FAKS"},
        {ed_eposta, "EPOSTA"},
        {ed_web, "WEB"},
        {ed_ef_etiket, "EF_ETIKET"},
        {ed_ef_xslt_adi, "EF_XSLT_ADI"},
        {ed_ef_uuid, "EF_UUID"},
        {ed_ef_siparis_no, "EF_SIPARIS_NO"},
        {ed_internet_odeme_detayi, "EF_ODEME_SEKLI_DIGER"},
        {ed_satis_web_site, "EF_SATIS_WEB_SITE"},
        {ed_tasiyici_tcvkn, "EF_TASIYICI_TCVKN"},
        {ed_tasiyici_unvan, "EF_TASIYICI_UNVAN"},
        {ed_tasiyici_adi, "EF_TASIYICI_ADI"},
        {ed_tasiyici_soyadi, "EF_TASIYICI_SOYADI"},
        {ed_odeme_detayi, "EF_ODEME_SEKLI_DIGER"},
        {ed_iban, "EF_IBAN"},
        {ed_odeme_kanali, "EF_ODEME_KANALI"},
        {ed_kamu_iban, "EF_IBAN"},
        {ed_kamu_vkn, "EF_KAMU_VKN"},
        {ed_kamu_unvan, "EF_KAMU_UNVAN"},
        {ed_kamu_il, "EF_KAMU_IL"},
    };
    for (const auto& [ed, kolon] : satirlar)
        m_binder->bind(ed, kolonAdi(kolon));
    // The three payment dates all stand for EF_ODEME_TARIHI; each payment page has its own editor
    // for it.
    const std::pair<QDateEdit*, const char*> tarihler[] = {
        {ed_ef_siparis_tarihi, "EF_SIPARIS_TARIHI"}, {ed_internet_odeme_tarihi, "EF_ODEME_TARIHI"},
        {ed_tasiyici_tarih, "EF_TASIYICI_TARIH"},    {ed_odeme_tarihi, "EF_ODEME_TARIHI"},
        {ed_kamu_odeme_tarihi, "EF_ODEME_TARIHI"},
    };
    for (const auto& [ed, kolon] : tarihler)
        m_binder->bind(ed, kolonAdi(kolon));
    const std::pair<QComboBox*, const char*> kutular[] = {
        {cb_ef_fatura_tipi, "EF_FATURA_TIPI"},     {cb_ef_senaryo, "EF_SENARYO"},
        {cb_ef_fatura_turu, "EF_FATURA_TURU"},     {cb_ea_gonderim, "EA_GONDERIM"},
        {cb_vergi_no_perakende, "VERGI_NO"},       {cb_internet_odeme_sekli, "EF_ODEME_SEKLI"},
        {cb_odeme_sekli, "EF_ODEME_SEKLI"},
    };
    // Must come after the connection that fills m_eskiTur and before the rule connections below.
    // Qt calls the slots of a signal in the order they were connected, so moving this loop would
    // change which value the handlers find in the row.
    for (const auto& [kutu, kolon] : kutular)
        m_binder->bind(kutu, kolonAdi(kolon));
    const std::pair<QCheckBox*, const char*> isaretler[] = {
        {cb_ef_kullanicisi, "EF_KULLANICISI"},
        {cb_ea_perakende, "EA_PERAKENDE"},
        {cb_internet_satis, "EF_INTERNET_SATIS"},
        {cb_irsaliye_ygecer, "EF_IRSALIYE_YGECER"},
    };
    for (const auto& [kutu, kolon] : isaretler)
        m_binder->bind(kutu, kolonAdi(kolon));

    // The rules run after the binder has written the change into the row.
    connect(ed_vergi_no, &QLineEdit::textEdited, this, &TFaturaEBelge::vknDegisti);
    // Typing and leaving the field are handled apart: textEdited updates the count and the layout,
    // editingFinished also empties the names that do not fit the number.
    connect(ed_vergi_no, &QLineEdit::editingFinished, this, &TFaturaEBelge::vknBitti);
    // A choice from the list is a finished number at once, so both steps run together.
    connect(cb_vergi_no_perakende, &QComboBox::activated, this, [this] {
        vknDegisti();
        vknBitti();
    });
    // clicked and activated come from the user alone, not from setChecked() or setCurrentIndex().
    // Loading a row into the controls therefore does not set off the rules.
    connect(cb_ef_kullanicisi, &QCheckBox::clicked, this, &TFaturaEBelge::efKullaniciDegisti);
    connect(cb_ea_perakende, &QCheckBox::clicked, this, &TFaturaEBelge::perakendeDegisti);
    connect(cb_internet_satis, &QCheckBox::clicked, this, &TFaturaEBelge::internetSatisDegisti);
    connect(cb_ef_senaryo, &QComboBox::activated, this, &TFaturaEBelge::senaryoDegisti);
    connect(cb_ef_fatura_turu, &QComboBox::activated, this, &TFaturaEBelge::turDegisti);
    connect(cb_internet_odeme_sekli, &QComboBox::activated, this, [this] { odemeSekliDegisti(true); });
    connect(cb_odeme_sekli, &QComboBox::activated, this, [this] { odemeSekliDegisti(false); });
    // E-mail and web addresses are kept in lower case.
    for (QLineEdit* ed : {ed_eposta, ed_web}) {
        // setText() emits no textEdited, so the correction does not call itself again. It does
        // move the cursor to the end, hence the saved position: without it, a capital typed in the
        // middle of an address would send the cursor to the end.
        connect(ed, &QLineEdit::textEdited, this, [ed](const QString& metin) {
            const QString kucuk = metin.toLower();
            if (kucuk != metin) {
                const int imlec = ed->cursorPosition();
                ed->setText(kucuk);
                ed->setCursorPosition(imlec);
            }
        });
    }
    // Connected after the lower-casing above, so the rule runs on the corrected address.
    connect(ed_eposta, &QLineEdit::textEdited, this, &TFaturaEBelge::epostaDegisti);
    connect(ed_adi, &QLineEdit::textEdited, this, &TFaturaEBelge::adDegisti);
    connect(ed_soyadi, &QLineEdit::textEdited, this, &TFaturaEBelge::adDegisti);
    connect(ed_tasiyici_tcvkn, &QLineEdit::textEdited, this, &TFaturaEBelge::tasiyiciVknDegisti);
    connect(ed_tasiyici_tcvkn, &QLineEdit::editingFinished, this, &TFaturaEBelge::tasiyiciVknBitti);

    connect(bt_gonder, &QPushButton::clicked, this, &TFaturaEBelge::bt_gonderClick);
    connect(bt_onizleme, &QPushButton::clicked, this, &TFaturaEBelge::bt_onizlemeClick);
    connect(bt_gib_sorgu, &QPushButton::clicked, this, &TFaturaEBelge::bt_gib_sorguClick);
    connect(bt_iade_ekle, &QPushButton::clicked, this, &TFaturaEBelge::bt_iade_ekleClick);
    connect(bt_cari_guncelle, &QPushButton::clicked, this, &TFaturaEBelge::bt_cari_guncelleClick);
    connect(bt_alici_kopyala, &QPushButton::clicked, this, &TFaturaEBelge::bt_alici_kopyalaClick);
}

// ---------------------------------------------------------------------------
// Row access

bool TFaturaEBelge::aktifSayfa() const
{
    // The tab control may not exist yet while the form is being built; the page then counts as not
    // active. vknKurali() and turDegisti() use this to leave the row alone when the user is not on
    // this page.
    return isEnabled() && m_fatura->sekmeler && m_fatura->sekmeler->currentWidget() == this;
}

QString TFaturaEBelge::deger(const char* kolon) const
{
    return m_kurallar.deger(kolon);
}

void TFaturaEBelge::yaz(const char* kolon, const QVariant& deger)
{
    m_kurallar.yaz(kolon, deger);
}

void TFaturaEBelge::bosalt(std::initializer_list<const char*> kolonlar)
{
    m_kurallar.bosalt(kolonlar);
}

void TFaturaEBelge::kaydet()
{
    m_fatura->basligiKaydet();
}

QString TFaturaEBelge::ayar(const char* kolon) const
{
    return qv::documents::EBelgeBasligi::ayar(kolon);
}

int TFaturaEBelge::vknUzunlugu() const
{
    // Counts the characters in the row, not in the editor. After typing, the binder has to be
    // flushed before this is right.
    return int(deger("VERGI_NO").size());
}

// ---------------------------------------------------------------------------
// Showing

void TFaturaEBelge::FormShow()
{
    // Everything left from the previous showing is reset before the row is loaded, because
    // duzeniUygula() shows the return button when needed but does not hide it.
    odemeAlani->setCurrentWidget(page_odeme);
    odemeAlani->hide();
    bt_iade_ekle->hide();
    cb_hatali_gonder->setChecked(false);
    // The layout methods read the check boxes, so the row has to be in the controls before they
    // run.
    m_binder->load();
    duzeniUygula();
    dugmeleriAyarla();
}

void TFaturaEBelge::FormClose()
{
    // The remembered type belongs to the invoice being closed and must not act on the lines of the
    // next one.
    m_eskiTur.clear();
}

void TFaturaEBelge::sekmeGosterildi()
{
    // The page can be selected while no invoice is open; there is nothing to show then.
    if (!m_fatura->baslik() || !m_fatura->baslik()->isActive())
        return;
    // The settings are opened here so that the rules find the XSLT names and the IBAN.
    if (Frm_DataModule->Tbl_EfTanim)
        TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_EfTanim);
    dugmeleriAyarla();
    duzeniUygula();
    // Also empties the name columns that do not fit the number, unless the invoice is read only.
    // It comes after duzeniUygula() so that the name fields follow the current number.
    vknKurali(true);
    // An invoice that has never been given its e-document kind gets it from
    // the buyer's e-invoice state.
    if (!m_fatura->saltOkunur() && deger("EF_FATURA_TIPI").toInt() == 0)
        efKullaniciDegisti();
}

void TFaturaEBelge::dugmeleriAyarla()
{
    const bool yazilir = !m_fatura->saltOkunur();
    const int tipi = m_fatura->tipi();
    // Purchases and sale returns are received, never sent.
    const bool gonderilir = yazilir && tipi != 70 && tipi != 75 && satirVar(m_fatura->satirlar());
    // The send and preview actions are optional hooks. With no hook set the buttons stay disabled,
    // and their click handlers test for it again. An invoice without lines can be neither sent nor
    // previewed.
    bt_gonder->setEnabled(gonderilir && bool(Fatura_EFatura_Gonder));
    bt_onizleme->setEnabled(gonderilir && bool(Fatura_EFatura_Gonder));
    const int n = vknUzunlugu();
    // A query needs a complete number: 10 or 11 characters, so a number of 9 leaves the button
    // disabled.
    bt_gib_sorgu->setEnabled(yazilir && (n == 10 || n == 11) && bool(Fatura_Gib_Sorgu));
    bt_iade_ekle->setEnabled(yazilir);
    bt_cari_guncelle->setEnabled(yazilir);
    bt_alici_kopyala->setEnabled(yazilir);
}

void TFaturaEBelge::efDuzeni(bool efatura)
{
    // Scenario and mailbox label belong to the e-invoice, the delivery method and internet sale to
    // the e-archive one, so the two groups are switched in opposite directions.
    cb_ef_senaryo->setEnabled(efatura);
    ed_ef_etiket->setEnabled(efatura);
    cb_ea_gonderim->setEnabled(!efatura);
    lbl_efatura_amblem->setVisible(efatura);
    cb_internet_satis->setVisible(!efatura);
}

void TFaturaEBelge::perakendeDuzeni(bool perakende)
{
    ed_vergi_no->setVisible(!perakende);
    cb_vergi_no_perakende->setVisible(perakende);
    bt_gib_sorgu->setVisible(!perakende);
    // A retail buyer overrides what efDuzeni() has set, so this has to run after it.
    if (perakende) {
        ed_ef_etiket->setEnabled(false);
        cb_ef_senaryo->setEnabled(false);
        cb_ea_gonderim->setEnabled(true);
    } else {
        // Going back gives the mailbox label the state of the e-invoice flag; scenario and
        // delivery keep what efDuzeni() gave them.
        ed_ef_etiket->setEnabled(cb_ef_kullanicisi->isChecked());
    }
}

void TFaturaEBelge::odemeAlaniniGoster(QWidget* sayfa)
{
    odemeAlani->setCurrentWidget(sayfa);
    odemeAlani->show();
    if (sayfa == page_internet) {
        // Whether the detail is open depends on the stored code. On this page 97 opens it, while
        // ZZZ is the code tested on the general page.
        ed_internet_odeme_detayi->setEnabled(deger("EF_ODEME_SEKLI") == kInternetDiger);
        // A carrier with an 11-character number is a person and has names instead of a title. Any
        // other length, including an empty field, leaves the title open.
        ed_tasiyici_unvan->setEnabled(ed_tasiyici_tcvkn->text().size() != 11);
    } else if (sayfa == page_odeme) {
        ed_odeme_detayi->setEnabled(deger("EF_ODEME_SEKLI") == kOdemeDiger);
    }
}

void TFaturaEBelge::duzeniUygula()
{
    lbl_vkn_sayac->setText(QString::number(vknUzunlugu()));
    const bool efatura = cb_ef_kullanicisi->isChecked();
    // The order counts: the e-invoice layout first, then the retail layout on top of it, and last
    // the internet page, which replaces any payment page shown before.
    efDuzeni(efatura);
    if (efatura && deger("EF_SENARYO") == kKamu)
        odemeAlaniniGoster(odemeAlani->currentWidget());
    else
        odemeAlani->hide();
    perakendeDuzeni(cb_ea_perakende->isChecked());
    if (cb_internet_satis->isChecked())
        odemeAlaniniGoster(page_internet);
    const QString tur = deger("EF_FATURA_TURU");
    if (tur == kIade || tur == kTevkifatIade)
        bt_iade_ekle->show();
    // vknKurali() and dugmeleriAyarla() apply the same read-only limit, so the order in which
    // callers run them does not open these buttons again.
    if (m_fatura->saltOkunur()) {
        bt_gonder->setEnabled(false);
        bt_onizleme->setEnabled(false);
        bt_gib_sorgu->setEnabled(false);
    }
}

// ---------------------------------------------------------------------------
// Rules

void TFaturaEBelge::vknKurali(bool bosaltilsin)
{
    if (!aktifSayfa())
        return;
    const int n = vknUzunlugu();
    // The helper arranges the name fields for the length and returns the kind of buyer, read here
    // as 10 for a company and 11 for a person. Any other result means the number is not complete.
    const int tur = qv::accounts::applyTaxNumberLayout(n, ed_adi, lbl_adi, ed_soyadi, lbl_soyadi, ed_unvani, lbl_unvani);
    const bool firma = tur == 10;
    const bool sahis = tur == 11;
    bt_gib_sorgu->setEnabled((firma || sahis) && !m_fatura->saltOkunur() && bool(Fatura_Gib_Sorgu));
    // The layout above is applied for read-only invoices too; from here on the row is changed.
    if (!bosaltilsin || m_fatura->saltOkunur())
        return;
    // A company has no first and last name; a number that is neither a
    // company's nor a person's leaves no buyer name at all.
    if (!sahis)
        bosalt({"ADI", "SOYADI"});
    if (!firma && !sahis)
        bosalt({"UNVANI"});
}

void TFaturaEBelge::vknDegisti()
{
    if (m_fatura->saltOkunur())
        return;
    // The count and the rule read the row, so the typed text has to get there first.
    m_binder->flush();
    lbl_vkn_sayac->setText(QString::number(vknUzunlugu()));
    // While a number is being typed its length passes through every value:
    // the names are emptied only for the number the user leaves behind.
    vknKurali(false);
}

void TFaturaEBelge::vknBitti()
{
    if (m_fatura->saltOkunur())
        return;
    // Leaving the field is the point where the number counts as final, so names that do not match
    // it are now emptied.
    m_binder->flush();
    vknKurali(true);
}

void TFaturaEBelge::efKullaniciDegisti()
{
    if (m_fatura->saltOkunur())
        return;
    const bool efatura = cb_ef_kullanicisi->isChecked();
    // Has to come before efKullanici(), which reads the scenario. A return still marked KAMU would
    // otherwise get the IBAN and payment date of a public invoice instead of having them cleared.
    if (efatura && deger("EF_FATURA_TURU") == kIade)
        yaz("EF_SENARYO", kTemel);
    m_kurallar.efKullanici(efatura);
    kaydet();
    efDuzeni(efatura);
    odemeAlani->hide();
}

void TFaturaEBelge::perakendeDegisti()
{
    if (m_fatura->saltOkunur())
        return;
    // Unticking changes the layout alone; no column is written here.
    if (!cb_ea_perakende->isChecked()) {
        perakendeDuzeni(false);
        return;
    }
    m_kurallar.perakende();
    kaydet();
    // A retail customer is no e-invoice user: the invoice is an e-archive one.
    efDuzeni(false);
    perakendeDuzeni(true);
    // perakende() has written the fixed number into the row, so the counter now shows 11 and the
    // name fields are those of a person.
    lbl_vkn_sayac->setText(QString::number(vknUzunlugu()));
    vknKurali(true);
}

void TFaturaEBelge::internetSatisDegisti()
{
    if (m_fatura->saltOkunur())
        return;
    if (cb_internet_satis->isChecked()) {
        // Internet sales use their own XSLT setting, EAIF_XSLT; unticking goes back to EAF_XSLT,
        // the one of other e-archive invoices.
        yaz("EF_XSLT_ADI", ayar("EAIF_XSLT"));
        kaydet();
        odemeAlaniniGoster(page_internet);
        return;
    }
    // The payment and carrier columns are emptied together with the page that shows them, so that
    // no hidden values stay behind in the invoice.
    bosalt({"EF_ODEME_SEKLI", "EF_ODEME_SEKLI_DIGER", "EF_SATIS_WEB_SITE", "EF_ODEME_TARIHI", "EF_TASIYICI_TARIH",
            "EF_TASIYICI_TCVKN", "EF_TASIYICI_UNVAN", "EF_TASIYICI_ADI", "EF_TASIYICI_SOYADI"});
    yaz("EF_XSLT_ADI", ayar("EAF_XSLT"));
    kaydet();
    odemeAlani->hide();
}

void TFaturaEBelge::senaryoDegisti()
{
    if (m_fatura->saltOkunur())
        return;
    // The chosen scenario is saved first, then the columns that follow from it are filled or
    // emptied and saved in turn.
    kaydet();
    const bool kamu = deger("EF_SENARYO") == kKamu;
    m_kurallar.kamu(kamu);
    kaydet();
    if (kamu)
        odemeAlaniniGoster(page_kamu);
    else
        odemeAlani->hide();
}

void TFaturaEBelge::turDegisti()
{
    if (m_fatura->saltOkunur() || !aktifSayfa())
        return;
    DataSet* l = m_fatura->satirlar();
    // m_eskiTur was filled by the first connection in bagla(), before the binder wrote the new
    // choice. It is copied here because the next line replaces it with the new type.
    const QString eski = m_eskiTur;
    m_eskiTur = deger("EF_FATURA_TURU");
    // Leaving ISTISNA or TEVKIFAT changes the lines themselves. Only when that happened do the VAT
    // summary and the balance have to be opened again.
    if (qv::documents::EBelgeBasligi::turuBirak(eski, l)) {
        m_fatura->kdvOzetiniAc();
        m_fatura->bakiyeyiAc();
    }
    kaydet();
    const QString yeni = deger("EF_FATURA_TURU");
    // References to returned invoices belong to the two return types, so any other type deletes
    // them. Changing between IADE and TEVKIFATIADE keeps them.
    if (yeni != kIade && yeni != kTevkifatIade) {
        qv::documents::EBelgeBasligi::iadeleriSil();
        bt_iade_ekle->hide();
    } else {
        // A return sent as an e-invoice takes the basic scenario. For an e-archive invoice (3) the
        // scenario is left as it is.
        if (deger("EF_FATURA_TIPI") == QStringLiteral("1")) {
            yaz("EF_SENARYO", kTemel);
            kaydet();
        }
        bt_iade_ekle->show();
    }
}

void TFaturaEBelge::odemeSekliDegisti(bool internet)
{
    if (m_fatura->saltOkunur())
        return;
    QLineEdit* detay = internet ? ed_internet_odeme_detayi : ed_odeme_detayi;
    // Both payment boxes write the same column, so the flag says which page's code for "other"
    // applies.
    if (deger("EF_ODEME_SEKLI") == (internet ? kInternetDiger : kOdemeDiger)) {
        detay->setEnabled(true);
        detay->setFocus();
        // Nothing is saved yet on this path: the user is first sent to the detail that this choice
        // requires.
        return;
    }
    detay->setEnabled(false);
    // With an ordinary means of payment the old free text would no longer describe it, so it is
    // removed along with disabling its editor.
    bosalt({"EF_ODEME_SEKLI_DIGER"});
    kaydet();
}

void TFaturaEBelge::epostaDegisti()
{
    if (m_fatura->saltOkunur())
        return;
    m_binder->flush();
    // The delivery method exists only for the e-archive kind; efKullanici() empties it for an
    // e-invoice.
    if (deger("EF_FATURA_TIPI") != QStringLiteral("3"))
        return;
    // An empty address means paper, any text means electronic. As this runs on every keystroke,
    // the first letter switches to ELEKTRONIK and deleting the last one switches back to KAGIT.
    yaz("EA_GONDERIM", deger("EPOSTA").isEmpty() ? QStringLiteral("KAGIT") : QStringLiteral("ELEKTRONIK"));
    kaydet();
}

void TFaturaEBelge::adDegisti()
{
    if (m_fatura->saltOkunur())
        return;
    kaydet();
}

void TFaturaEBelge::tasiyiciVknDegisti()
{
    if (m_fatura->saltOkunur())
        return;
    m_binder->flush();
    const qsizetype n = deger("EF_TASIYICI_TCVKN").size();
    // Acts on exact lengths while typing. Entering an 11-character number passes through 10, which
    // empties the first and last name, and then reaches 11, which empties the title. Other lengths
    // change nothing.
    if (n == 11) {
        bosalt({"EF_TASIYICI_UNVAN"});
        kaydet();
    } else if (n == 10) {
        bosalt({"EF_TASIYICI_ADI", "EF_TASIYICI_SOYADI"});
        kaydet();
    }
}

void TFaturaEBelge::tasiyiciVknBitti()
{
    if (m_fatura->saltOkunur())
        return;
    // Sets the editors only; the columns were already emptied during typing. With 11 characters
    // the focus goes to the first name, with 10 to the title, and with any other length the
    // editors stay as they were.
    const qsizetype n = ed_tasiyici_tcvkn->text().size();
    if (n == 11) {
        ed_tasiyici_unvan->setEnabled(false);
        ed_tasiyici_adi->setEnabled(true);
        ed_tasiyici_soyadi->setEnabled(true);
        ed_tasiyici_adi->setFocus();
    } else if (n == 10) {
        ed_tasiyici_unvan->setEnabled(true);
        ed_tasiyici_adi->setEnabled(false);
        ed_tasiyici_soyadi->setEnabled(false);
        ed_tasiyici_unvan->setFocus();
    }
}

// ---------------------------------------------------------------------------
// Buttons

void TFaturaEBelge::bt_gonderClick()
{
    if (m_fatura->saltOkunur() || !Fatura_EFatura_Gonder)
        return;
    // Text still in an editor has to be in the row before the invoice is checked and handed over.
    m_binder->flush();
    // An invoice that already has a number would be sent a second time,
    // unless the user says its earlier send failed.
    if (!deger("EVRAK_NO").trimmed().isEmpty() && !cb_hatali_gonder->isChecked()) {
        qv::platform::dialogs().info(QStringLiteral("\"Evrak No\" mevcut !\n"
                                                    "eFATURA gönderim için \"Evrak No\" boş olması gerekli."),
                                     QStringLiteral("Bilgi"));
        // The document number is on the first tab, so the user is taken there to empty it.
        m_fatura->ilkSekmeyiGoster();
        m_fatura->ed_evrakno->setFocus();
        return;
    }
    // The second argument tells the hook what to do: 0 sends the invoice, 1 in bt_onizlemeClick()
    // asks for the preview.
    Fatura_EFatura_Gonder(m_fatura, 0);
}

void TFaturaEBelge::bt_onizlemeClick()
{
    if (m_fatura->saltOkunur() || !Fatura_EFatura_Gonder)
        return;
    m_binder->flush();
    // A preview does not look at the document number, so an invoice that already has one can still
    // be previewed.
    Fatura_EFatura_Gonder(m_fatura, 1);
}

void TFaturaEBelge::bt_gib_sorguClick()
{
    if (m_fatura->saltOkunur() || !Fatura_Gib_Sorgu)
        return;
    // The hook gets the number from the row, so what has just been typed must be written there
    // first.
    m_binder->flush();
    Fatura_Gib_Sorgu(m_fatura, deger("VERGI_NO"));
    // The query may have written a registered user into the invoice.
    if (m_fatura->baslik()->isActive()) {
        m_binder->load();
        duzeniUygula();
        // Layout only: the names the query may have filled in are not emptied here.
        vknKurali(false);
    }
}

void TFaturaEBelge::bt_iade_ekleClick()
{
    if (m_fatura->saltOkunur())
        return;
    // The dialog works on the same invoice, so pending input goes into the row before it opens.
    m_binder->flush();
    Iade_Fatura_Goster(m_fatura);
}

void TFaturaEBelge::bt_cari_guncelleClick()
{
    if (m_fatura->saltOkunur())
        return;
    // The account gets what the editors show, typing included.
    m_binder->flush();
    m_fatura->cariKartiGuncelle();
}

void TFaturaEBelge::bt_alici_kopyalaClick()
{
    if (m_fatura->saltOkunur())
        return;
    m_binder->flush();
    // Copies the buyer as stored in the row. An empty source empties its target as well, since
    // yaz() turns an empty text into null.
    yaz("EF_KAMU_VKN", deger("VERGI_NO"));
    yaz("EF_KAMU_UNVAN", deger("UNVANI"));
    yaz("EF_KAMU_IL", deger("IL"));
    kaydet();
}

// ---------------------------------------------------------------------------
// Shared header rules

namespace qv::documents {

// Keeps the dataset pointer without owning it. The callback is optional and is called each time a
// rule has to put the row into edit mode.
EBelgeBasligi::EBelgeBasligi(DataSet* baslik, std::function<void()> duzenlemede)
    : m_baslik(baslik)
    , m_duzenlemede(std::move(duzenlemede))
{
}

QString EBelgeBasligi::deger(const char* kolon) const
{
    DataSet* h = m_baslik;
    // No dataset, a closed one, no current row or an unknown column all give an empty text, so the
    // rules can compare values without further checks. yaz() has no such guard and needs an open
    // header with a current row.
    if (!h || !h->isActive() || h->recNo() < 0 || h->fieldIndex(kolonAdi(kolon)) < 0)
        return {};
    return h->fieldByName(kolonAdi(kolon)).asString();
}

void EBelgeBasligi::yaz(const char* kolon, const QVariant& deger)
{
    DataSet* h = m_baslik;
    // The callback runs once, when the edit is opened, and before the new value is set. Input
    // waiting in the page's editors thus reaches the row first and cannot replace the value the
    // rule writes below. Further writes in the same edit skip it.
    if (!h->isEditing()) {
        h->edit();
        if (m_duzenlemede)
            m_duzenlemede();
    }
    // An invalid or null value and an empty text are all stored as null. A missing setting
    // therefore empties its column, while a number 0 is stored as 0.
    const bool bos = !deger.isValid() || deger.isNull()
                     || (deger.metaType().id() == QMetaType::QString && deger.toString().isEmpty());
    if (bos)
        h->fieldByName(kolonAdi(kolon)).clear();
    else
        h->fieldByName(kolonAdi(kolon)).setValue(deger);
}

void EBelgeBasligi::bosalt(std::initializer_list<const char*> kolonlar)
{
    // Columns that are already empty are skipped, so a header with nothing to clear is not put
    // into edit mode.
    for (const char* kolon : kolonlar)
        if (!deger(kolon).isEmpty())
            yaz(kolon, QVariant());
}

QString EBelgeBasligi::ayar(const char* kolon)
{
    // The settings row may not exist yet: its values are then empty.
    DataSet* t = Frm_DataModule->Tbl_EfTanim;
    if (!t)
        return {};
    // Has to be open before isEmpty() or a field can be asked for.
    TFrm_DataModule::ensureOpen(t);
    if (t->isEmpty() || t->fieldIndex(kolonAdi(kolon)) < 0)
        return {};
    return t->fieldByName(kolonAdi(kolon)).asString();
}

void EBelgeBasligi::efKullanici(bool efatura)
{
    if (efatura) {
        // Of the e-invoice scenarios only KAMU carries an IBAN and a payment date here: it gets
        // the IBAN from the settings and today's date. The scenario must therefore be in the row
        // before this method is called.
        if (deger("EF_SENARYO") != kKamu) {
            bosalt({"EF_IBAN", "EF_ODEME_TARIHI"});
        } else {
            yaz("EF_IBAN", ayar("IBAN"));
            yaz("EF_ODEME_TARIHI", QDate::currentDate());
        }
        yaz("EF_FATURA_TIPI", QStringLiteral("1"));
        bosalt({"EA_GONDERIM"});
        // An e-invoice is not an internet sale in this program, and efDuzeni() hides that box for
        // it; the flag is reset so that it does not stay set unseen.
        yaz("EF_INTERNET_SATIS", kFalse);
        yaz("EF_IRSALIYE_YGECER", kTrue);
        bosalt({"EF_ODEME_KANALI", "EF_ODEME_SEKLI", "EF_ODEME_SEKLI_DIGER"});
        yaz("EF_XSLT_ADI", ayar("EF_XSLT"));
    } else {
        // The e-archive side drops the scenario and the mailbox label and takes EAF_XSLT. Payment
        // columns are not touched here, and saving is left to the caller.
        bosalt({"EF_SENARYO"});
        yaz("EF_FATURA_TIPI", QStringLiteral("3"));
        bosalt({"EF_ETIKET"});
        yaz("EF_IRSALIYE_YGECER", kTrue);
        yaz("EF_XSLT_ADI", ayar("EAF_XSLT"));
    }
}

void EBelgeBasligi::perakende()
{
    // Gives the invoice the fixed person's number and turns it into an e-archive one. The buyer's
    // names are not changed, and the caller has to save.
    yaz("VERGI_NO", kPerakendeSahis);
    bosalt({"EF_KULLANICISI", "EF_ETIKET", "EF_SENARYO"});
    yaz("EF_FATURA_TIPI", QStringLiteral("3"));
}

void EBelgeBasligi::kamu(bool kamu)
{
    if (!kamu) {
        // These five columns are the ones on the public institution page, so leaving the scenario
        // empties that page completely.
        bosalt({"EF_IBAN", "EF_ODEME_TARIHI", "EF_KAMU_VKN", "EF_KAMU_UNVAN", "EF_KAMU_IL"});
        return;
    }
    // Replaces whatever IBAN and date the row had, including values typed earlier.
    yaz("EF_IBAN", ayar("IBAN"));
    yaz("EF_ODEME_TARIHI", QDate::currentDate());
}

bool EBelgeBasligi::turuBirak(const QString& eskiTur, DataSet* l)
{
    const bool istisna = eskiTur == QStringLiteral("ISTISNA");
    // Only these two types leave marks on the lines. For any other old type, or without lines, the
    // result is false and nothing is touched.
    if ((!istisna && eskiTur != QStringLiteral("TEVKIFAT")) || !satirVar(l))
        return false;
    // A line still being edited is posted before the loop moves to the first row, so the user's
    // input is kept.
    if (l->isEditing())
        l->post();
    for (l->first(); !l->eof(); l->next()) {
        l->edit();
        if (istisna) {
            // An exempt line gets back the VAT of its product.
            l->fieldByName(QStringLiteral("KDV_ISTISNA_KODU")).clear();
            const QVariant stok = l->value(QStringLiteral("STOK_ID"));
            // A line without a product, or whose product has no VAT rate, keeps its present rate.
            // With a product rate of 20, a line that stood at 0 goes back to 20. The query runs in
            // the transaction of the lines.
            if (!stok.isNull() && stok.isValid()) {
                const QVariant kdv = qv::data::selectValue(Frm_DataModule->IBDatabase, l->transaction(),
                                                           QStringLiteral("select KDV from STOK where ID = ?"), {stok});
                if (kdv.isValid() && !kdv.isNull())
                    l->fieldByName(QStringLiteral("KDV_ORANI")).setValue(kdv);
            }
        } else {
            // The withheld amount follows from the rate in the database.
            l->fieldByName(QStringLiteral("TEVKIFAT_KODU")).clear();
            l->fieldByName(QStringLiteral("TEVKIFAT_ORAN")).setValue(0);
        }
        // Each line is posted on its own before next() moves on.
        l->post();
    }
    // The lines end up on the first row, not on the one that was current before. The result true
    // tells the caller to refresh the totals.
    l->first();
    return true;
}

void EBelgeBasligi::iadeleriSil()
{
    DataSet* iade = Frm_DataModule->Tbl_Fatura_iade;
    if (!iade)
        return;
    TFrm_DataModule::ensureOpen(iade);
    // A row that is being entered or changed is about to be deleted anyway, so its edit is dropped
    // instead of posted.
    if (iade->isEditing())
        iade->cancel();
    while (!iade->isEmpty()) {
        // Deleting shortens the list, so each pass takes the first row again until none is left;
        // no step to the next row is needed.
        iade->first();
        iade->remove();
    }
}

} // namespace qv::documents
