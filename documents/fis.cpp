#include "documents/fis.h"

#include "accounts/accountsui.h"
#include "data/binder.h"
#include "data/dataset.h"
#include "documents/fatura_aktar.h"
#include "documents/fatura_satir.h"
#include "platform/displayformat.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/belgeaileleri.h"
#include "shell/belgemodlari.h"
#include "shell/datamodule.h"
#include "shell/sablon.h"
#include "shell/yenibelge.h"
#include "ui/bildirimler.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::platform::namedButton;
using qv::platform::namedComboBox;
using qv::platform::namedLineEdit;

namespace {

template <class W> W* adli(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QDateEdit* tarihEditoru(QWidget* parent, const char* name)
{
    auto* e = adli(new QDateEdit(parent), name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(qv::platform::kDateFormat);
    return e;
}

QString tipAdi(int tipi)
{
    switch (tipi) {
    case 161: return QStringLiteral("ALIŞ FİŞ");
    case 162: return QStringLiteral("SATIŞ FİŞİ");
    case 163: return QStringLiteral("ALIŞ İADE FİŞİ");
    case 164: return QStringLiteral("SATIŞ İADE FİŞİ");
    default: return QString();
    }
}

} // namespace

TFrm_Fis::TFrm_Fis(QWidget* parent)
    : TBelgePenceresi(qv::shell::belgeAilesi(qv::shell::BelgeAilesiTuru::Fis), parent)
{
    setObjectName(QStringLiteral("Frm_Fis"));
    setWindowTitle(QStringLiteral("Fis İşlemler"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    kur();
    bagla();
    tuslariBagla(satirPaneli->bt_ekle, satirPaneli->bt_sil, bt_yazdir);
}

TFrm_Fis::~TFrm_Fis()
{
    kapanisiBitir();
    disconnect(Frm_DataModule->Tbl_Bakiye, nullptr, this, nullptr);
}

void TFrm_Fis::kur()
{
    auto* kok = new QVBoxLayout(this);
    lbl_tipi = adli(new QLabel(this), "lbl_tipi");
    QFont kalin = lbl_tipi->font();
    kalin.setBold(true);
    lbl_tipi->setFont(kalin);
    kok->addWidget(lbl_tipi);
    sekmeler = adli(new QTabWidget(this), "sekmeler");
    kok->addWidget(sekmeler, 1);

    tab_genel = adli(new QWidget(this), "tab_genel");
    auto* genel = new QVBoxLayout(tab_genel);
    auto* ust = new QGridLayout;
    genel->addLayout(ust);
    ed_evrakno = namedLineEdit(tab_genel, "ed_evrakno");
    ed_tarih = tarihEditoru(tab_genel, "ed_tarih");
    ed_saat = adli(new QTimeEdit(tab_genel), "ed_saat");
    ed_saat->setDisplayFormat(QStringLiteral("HH:mm"));
    ed_cari = namedComboBox(tab_genel, "ed_cari");
    ed_cari->setMinimumContentsLength(30);
    bt_yeni_cari = namedButton(tab_genel, "bt_yeni_cari", QStringLiteral("+"));
    bt_yeni_cari->setToolTip(QStringLiteral("Yeni Cari Hesap"));
    bt_cari_sec = namedButton(tab_genel, "bt_cari_sec", QStringLiteral("Seç"));
    bt_cari_kart = namedButton(tab_genel, "bt_cari_kart", QStringLiteral("Cari Kart"));
    ed_vade = namedLineEdit(tab_genel, "ed_vade");
    ed_vade_tarihi = tarihEditoru(tab_genel, "ed_vade_tarihi");
    cb_cari_isle = adli(new QCheckBox(QStringLiteral("Carilere İşle"), tab_genel), "cb_cari_isle");
    cb_stok_isle = adli(new QCheckBox(QStringLiteral("Stoklara İşle"), tab_genel), "cb_stok_isle");
    cb_kapali = adli(new QCheckBox(QStringLiteral("Kapalı Fiş"), tab_genel), "cb_kapali");
    ed_kasa = namedComboBox(tab_genel, "ed_kasa");
    cb_yazdirildi = adli(new QCheckBox(QStringLiteral("Fiş Yazdırıldı mı ?"), tab_genel), "cb_yazdirildi");
    lbl_borc = adli(new QLabel(tab_genel), "lbl_borc");
    lbl_alacak = adli(new QLabel(tab_genel), "lbl_alacak");
    lbl_bakiye = adli(new QLabel(tab_genel), "lbl_bakiye");
    lbl_bakiye_txt = adli(new QLabel(tab_genel), "lbl_bakiye_txt");

    ust->addWidget(new QLabel(QStringLiteral("Fiş No :"), tab_genel), 0, 0);
    ust->addWidget(ed_evrakno, 0, 1);
    ust->addWidget(new QLabel(QStringLiteral("Fiş Tarihi :"), tab_genel), 0, 2);
    auto* tarihSatiri = new QHBoxLayout;
    tarihSatiri->addWidget(ed_tarih);
    tarihSatiri->addWidget(ed_saat);
    ust->addLayout(tarihSatiri, 0, 3);
    ust->addWidget(new QLabel(QStringLiteral("Cari Hesap :"), tab_genel), 1, 0);
    auto* cariSatiri = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{ed_cari, bt_yeni_cari, bt_cari_sec, bt_cari_kart})
        cariSatiri->addWidget(w, w == ed_cari ? 1 : 0);
    ust->addLayout(cariSatiri, 1, 1, 1, 3);
    ust->addWidget(new QLabel(QStringLiteral("Vade Tarihi :"), tab_genel), 2, 0);
    auto* vadeSatiri = new QHBoxLayout;
    vadeSatiri->addWidget(ed_vade);
    vadeSatiri->addWidget(ed_vade_tarihi);
    ust->addLayout(vadeSatiri, 2, 1);
    auto* isle = new QHBoxLayout;
    isle->addWidget(cb_cari_isle);
    isle->addWidget(cb_stok_isle);
    ust->addLayout(isle, 2, 2, 1, 2);
    auto* bakiye = new QHBoxLayout;
    for (auto [baslik, etiket] : {std::pair{"Borç :", lbl_borc}, std::pair{"Alacak :", lbl_alacak},
                                  std::pair{"Bakiye :", lbl_bakiye}}) {
        bakiye->addWidget(new QLabel(QString::fromUtf8(baslik), tab_genel));
        bakiye->addWidget(etiket);
    }
    bakiye->addWidget(lbl_bakiye_txt);
    bakiye->addStretch(1);
    ust->addLayout(bakiye, 3, 0, 1, 4);

    satirPaneli = new TFaturaSatirlari(this);
    // A receipt has no VAT and no line detail.
    for (QWidget* w : std::initializer_list<QWidget*>{satirPaneli->bt_duzenle, satirPaneli->bt_kdv_dahil,
                                                      satirPaneli->bt_kdv_haric})
        w->hide();
    genel->addWidget(satirPaneli, 1);

    ed_toplam = toplamEditoru(tab_genel, QStringLiteral("ed_toplam"), QStringLiteral("TOPLAM"));
    ed_iskonto_toplam = toplamEditoru(tab_genel, QStringLiteral("ed_iskonto_toplam"), QStringLiteral("ISKONTO_TOPLAM"));
    ed_genel_toplam = toplamEditoru(tab_genel, QStringLiteral("ed_genel_toplam"), QStringLiteral("GENEL_TOPLAM"));
    auto* alt = new QHBoxLayout;
    auto* sol = new QVBoxLayout;
    auto* kapali = new QHBoxLayout;
    kapali->addWidget(cb_kapali);
    kapali->addWidget(ed_kasa);
    kapali->addStretch(1);
    sol->addLayout(kapali);
    sol->addWidget(cb_yazdirildi);
    sol->addStretch(1);
    alt->addLayout(sol, 1);
    auto* toplamlar = new QFormLayout;
    toplamlar->addRow(QStringLiteral("Toplam :"), ed_toplam);
    toplamlar->addRow(QStringLiteral("İskonto Toplam :"), ed_iskonto_toplam);
    toplamlar->addRow(QStringLiteral("Genel Toplam :"), ed_genel_toplam);
    alt->addLayout(toplamlar);
    genel->addLayout(alt);

    detaySekmesiniKur();
    aktarim = new TFaturaAktarim(this);
    // Receipts take order lines only.
    aktarim->tab_irsaliyeler->hide();
    aktarim->tab_bagli->hide();
    sekmeler->addTab(tab_genel, QStringLiteral("&Genel Bilgiler"));
    sekmeler->addTab(tab_detay, QStringLiteral("&Detay Bilgiler"));
    sekmeler->addTab(aktarim->tab_siparisler, QStringLiteral("Aktarılacak &Siparişler"));

    bt_yazdir = namedButton(this, "bt_yazdir", QStringLiteral("Yazdır"));
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(bt_yazdir);
    dugmeler->addWidget(bt_kaydet);
    dugmeler->addWidget(bt_iptal);
    kok->addLayout(dugmeler);

    m_binder->bind(ed_evrakno, QStringLiteral("EVRAK_NO"));
    m_binder->bind(ed_tarih, QStringLiteral("TARIH"));
    m_binder->bind(ed_saat, QStringLiteral("SAAT"));
    m_binder->bind(ed_cari, QStringLiteral("CARI_ID"));
    m_binder->bind(ed_vade, QStringLiteral("VADE"));
    m_binder->bind(ed_vade_tarihi, QStringLiteral("VADE_TARIHI"));
    m_binder->bind(cb_cari_isle, QStringLiteral("CARI_ISLE"));
    m_binder->bind(cb_stok_isle, QStringLiteral("STOK_ISLE"));
    m_binder->bind(cb_kapali, QStringLiteral("KAPALI_FIS"));
    m_binder->bind(ed_kasa, QStringLiteral("KASA_ID"));
    m_binder->bind(cb_yazdirildi, QStringLiteral("YAZDIRILDI"));
    m_kapaliKolonu = QStringLiteral("KAPALI_FIS");
    m_kasaKutusu = ed_kasa;
}

void TFrm_Fis::detaySekmesiniKur()
{
    tab_detay = adli(new QWidget(this), "tab_detay");
    auto* lay = new QHBoxLayout(tab_detay);
    auto* sol = new QFormLayout;
    auto* sag = new QFormLayout;
    lay->addLayout(sol, 1);
    lay->addLayout(sag, 1);

    ed_unvani = namedLineEdit(tab_detay, "ed_unvani");
    ed_adres = namedLineEdit(tab_detay, "ed_adres");
    ed_adres_devami = namedLineEdit(tab_detay, "ed_adres_devami");
    ed_vergi_dairesi = namedLineEdit(tab_detay, "ed_vergi_dairesi");
    ed_vergi_no = namedLineEdit(tab_detay, "ed_vergi_no");
    ed_ozel_alan_1 = namedLineEdit(tab_detay, "ed_ozel_alan_1");
    ed_ozel_alan_2 = namedLineEdit(tab_detay, "ed_ozel_alan_2");
    ed_ozelalan1 = namedLineEdit(tab_detay, "ed_ozelalan1");
    ed_ozelalan2 = namedLineEdit(tab_detay, "ed_ozelalan2");
    ed_ozelalan3 = namedLineEdit(tab_detay, "ed_ozelalan3");
    ed_gonderim_tarihi = tarihEditoru(tab_detay, "ed_gonderim_tarihi");
    ed_teslim_tarihi = tarihEditoru(tab_detay, "ed_teslim_tarihi");
    ed_teslim_sekli = namedLineEdit(tab_detay, "ed_teslim_sekli");
    ed_teslim_yeri = adli(new QPlainTextEdit(tab_detay), "ed_teslim_yeri");
    ed_teslim_eden = namedLineEdit(tab_detay, "ed_teslim_eden");
    ed_teslim_alan = namedLineEdit(tab_detay, "ed_teslim_alan");
    ed_notlar = adli(new QPlainTextEdit(tab_detay), "ed_notlar");
    ed_aciklama = namedLineEdit(tab_detay, "ed_aciklama");
    ed_alt_isk_oran = namedLineEdit(tab_detay, "ed_alt_isk_oran");
    ed_alt_isk_tutar = namedLineEdit(tab_detay, "ed_alt_isk_tutar");
    ed_yuvarla = namedLineEdit(tab_detay, "ed_yuvarla");
    for (QPlainTextEdit* e : {ed_teslim_yeri, ed_notlar})
        e->setMaximumHeight(60);

    const std::pair<const char*, QWidget*> solda[] = {
        {"Ünvanı :", ed_unvani},         {"Adres :", ed_adres},           {"", ed_adres_devami},
        {"Vergi Dairesi :", ed_vergi_dairesi}, {"Vergi No :", ed_vergi_no}, {"Özel Kod 1 :", ed_ozel_alan_1},
        {"Özel Kod 2 :", ed_ozel_alan_2}, {"Özel Alan 1:", ed_ozelalan1}, {"Özel Alan 2:", ed_ozelalan2},
        {"Özel Alan 3:", ed_ozelalan3}};
    for (const auto& [baslik, w] : solda)
        sol->addRow(QString::fromUtf8(baslik), w);
    const std::pair<const char*, QWidget*> sagda[] = {
        {"Gönderim Tarihi :", ed_gonderim_tarihi}, {"Teslim Tarihi :", ed_teslim_tarihi},
        {"Teslim Şekli :", ed_teslim_sekli},       {"Teslim Yeri :", ed_teslim_yeri},
        {"Teslim Eden :", ed_teslim_eden},         {"Teslim Alan :", ed_teslim_alan},
        {"Notlar :", ed_notlar},                   {"Açıklama :", ed_aciklama},
        {"Alt İskonto % :", ed_alt_isk_oran},      {"Alt İskonto :", ed_alt_isk_tutar},
        {"Toplam Yuvarla :", ed_yuvarla}};
    for (const auto& [baslik, w] : sagda)
        sag->addRow(QString::fromUtf8(baslik), w);
    sag->addRow(QStringLiteral("Toplam :"),
                toplamEditoru(tab_detay, QStringLiteral("ed_toplam2"), QStringLiteral("TOPLAM")));
    sag->addRow(QStringLiteral("İskonto Toplam :"),
                toplamEditoru(tab_detay, QStringLiteral("ed_iskonto_toplam2"), QStringLiteral("ISKONTO_TOPLAM")));
    sag->addRow(QStringLiteral("Genel Toplam :"),
                toplamEditoru(tab_detay, QStringLiteral("ed_genel_toplam2"), QStringLiteral("GENEL_TOPLAM")));

    static qv::platform::DisplayFormat oran;
    oran.setFormats(2, QStringLiteral("0.00"), QStringLiteral("0.00"));
    const std::pair<QLineEdit*, const char*> metinler[] = {
        {ed_unvani, "UNVANI"},           {ed_adres, "ADRES"},         {ed_adres_devami, "ADRES_DEVAMI"},
        {ed_vergi_dairesi, "VERGI_DAIRESI"}, {ed_vergi_no, "VERGI_NO"}, {ed_ozel_alan_1, "OZEL_ALAN_1"},
        {ed_ozel_alan_2, "OZEL_ALAN_2"}, {ed_ozelalan1, "OZEL_ALAN1"}, {ed_ozelalan2, "OZEL_ALAN2"},
        {ed_ozelalan3, "OZEL_ALAN3"},    {ed_teslim_sekli, "TESLIM_SEKLI"}, {ed_teslim_eden, "TESLIM_EDEN"},
        {ed_teslim_alan, "TESLIM_ALAN"}, {ed_aciklama, "ACIKLAMA"}};
    for (const auto& [e, kolon] : metinler)
        m_binder->bind(e, QString::fromLatin1(kolon));
    m_binder->bind(ed_gonderim_tarihi, QStringLiteral("GONDERIM_TARIHI"));
    m_binder->bind(ed_teslim_tarihi, QStringLiteral("TESLIM_TARIHI"));
    m_binder->bind(ed_teslim_yeri, QStringLiteral("TESLIM_YERI"));
    m_binder->bind(ed_notlar, QStringLiteral("NOTLAR"));
    m_binder->bind(ed_alt_isk_oran, QStringLiteral("ALT_ISK_ORAN"), &oran);
    m_binder->bind(ed_alt_isk_tutar, QStringLiteral("ALT_ISK_TUTAR"), Frm_DataModule->para_ondalik_format);
    m_binder->bind(ed_yuvarla, QStringLiteral("YUVARLA"), Frm_DataModule->para_ondalik_format);
}

void TFrm_Fis::bagla()
{
    auto kolon = [this](const char* ad) { return [this, ad] { baslikKolonuDegisti(QString::fromLatin1(ad)); }; };
    auto kaydet = [this] { basligiKaydet(); };
    const std::pair<QLineEdit*, std::function<void()>> metinler[] = {
        {ed_evrakno, kolon("EVRAK_NO")},
        {ed_ozelalan1, kolon("OZEL_ALAN1")},
        {ed_ozelalan2, kolon("OZEL_ALAN2")},
        {ed_ozelalan3, kolon("OZEL_ALAN3")},
        {ed_alt_isk_oran, [this] { ed38PropertiesEditValueChanged(); }},
        {ed_alt_isk_tutar, [this] { ed38PropertiesEditValueChanged(); }},
        {ed_yuvarla, [this] { ed40PropertiesEditValueChanged(); }}};
    for (const auto& [e, f] : metinler)
        metinDegisince(e, f);
    for (QLineEdit* e : {ed_unvani, ed_adres, ed_adres_devami, ed_vergi_dairesi, ed_vergi_no, ed_ozel_alan_1,
                         ed_ozel_alan_2, ed_teslim_sekli, ed_teslim_eden, ed_teslim_alan, ed_aciklama, ed_vade})
        metinDegisince(e, kaydet);
    for (QPlainTextEdit* e : {ed_teslim_yeri, ed_notlar})
        ayrilincaKaydet(e);
    // The date goes into the lines; the delivery date stays the header's.
    tarihDegisince(ed_tarih, QStringLiteral("TARIH"), kolon("TARIH"));
    tarihDegisince(ed_teslim_tarihi, QStringLiteral("TESLIM_TARIHI"), kaydet);
    tarihDegisince(ed_gonderim_tarihi, QStringLiteral("GONDERIM_TARIHI"), kaydet);
    connect(ed_saat, &QTimeEdit::editingFinished, this, kaydet);
    for (QWidget* e : std::initializer_list<QWidget*>{ed_vade, ed_vade_tarihi})
        odaktaKaydet(e);
    connect(ed_cari, &QComboBox::activated, this, kolon("CARI_ID"));
    connect(cb_cari_isle, &QCheckBox::clicked, this, [this] { isleDegisti(true); });
    connect(cb_stok_isle, &QCheckBox::clicked, this, [this] { isleDegisti(false); });
    connect(cb_kapali, &QCheckBox::clicked, this, [this] { kapaliDegisti(); });
    connect(cb_yazdirildi, &QCheckBox::clicked, this, [this] { kapaliDegisti(); });
    connect(ed_kasa, &QComboBox::activated, this, [this] { kasaDegisti(); });

    connect(bt_yazdir, &QPushButton::clicked, this, &TFrm_Fis::bt_yazdirClick);
    connect(bt_cari_sec, &QPushButton::clicked, this, &TFrm_Fis::bt_cari_secClick);
    connect(bt_yeni_cari, &QPushButton::clicked, this, [this] { yeniCariEkle(ed_cari); });
    connect(bt_cari_kart, &QPushButton::clicked, this, [this] { cariKartiniGoster(); });
    connect(sekmeler, &QTabWidget::currentChanged, this, [this](int i) { aktarim->sekmeGosterildi(sekmeler->widget(i)); });
    connect(Frm_DataModule->Tbl_Bakiye, &DataSet::resetDone, this, &TFrm_Fis::bakiyeyiGoster);
}

QWidget* TFrm_Fis::cariEditoru()
{
    return ed_cari;
}

void TFrm_Fis::cariKilitle(bool kilitli)
{
    for (QWidget* w : std::initializer_list<QWidget*>{bt_yeni_cari, ed_cari, bt_cari_sec})
        w->setEnabled(!kilitli && !saltOkunur());
}

void TFrm_Fis::ilkSekmeyiGoster()
{
    sekmeler->setCurrentWidget(tab_genel);
}

void TFrm_Fis::basligiGoster()
{
    m_binder->load();
}

void TFrm_Fis::satirlarYenilendi()
{
    satirPaneli->satirlariYenile();
}

void TFrm_Fis::FormShow()
{
    m_yukleniyor = true;
    cariKutusunuDoldur(ed_cari, false);
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Kasa);
    qv::accounts::fillLookup(ed_kasa, Frm_DataModule->Tbl_Kasa, QStringLiteral("KASA"));
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Depo_Lkp);
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Tanimlar);
    m_binder->load();
    lbl_tipi->setText(tipAdi(tipi()));
    ilkSekmeyiGoster();
    kasaGorunumu();
    TBelgePenceresi::FormShow();
    if (saltOkunur()) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 bt_yazdir, bt_yeni_cari, bt_cari_kart, bt_cari_sec, ed_evrakno, ed_tarih, ed_saat, ed_cari, ed_vade,
                 ed_vade_tarihi, cb_cari_isle, cb_stok_isle, cb_kapali, ed_kasa, cb_yazdirildi, ed_unvani, ed_adres,
                 ed_adres_devami, ed_vergi_dairesi, ed_vergi_no, ed_ozel_alan_1, ed_ozel_alan_2, ed_ozelalan1,
                 ed_ozelalan2, ed_ozelalan3, ed_gonderim_tarihi, ed_teslim_tarihi, ed_teslim_sekli, ed_teslim_yeri,
                 ed_teslim_eden, ed_teslim_alan, ed_notlar, ed_aciklama, ed_alt_isk_oran, ed_alt_isk_tutar,
                 ed_yuvarla})
            w->setEnabled(false);
    }
    // Lines pulled in from orders keep the account they were ordered for.
    satirPaneli->FormShow();
    aktarim->FormShow();
    m_yukleniyor = false;
    sonTarihleriAl();
    bakiyeyiGoster();
}

void TFrm_Fis::FormClose()
{
    satirPaneli->FormClose();
    aktarim->FormClose();
    TBelgePenceresi::FormClose();
}

void TFrm_Fis::yanTablolariKaydet()
{
    m_binder->flush();
}

void TFrm_Fis::kaydedildi()
{
    qv::ui::bildir(qv::ui::Aile::Fis, baslik()->fieldByName(QStringLiteral("ID")).asInteger());
}

void TFrm_Fis::bakiyeyiGoster()
{
    bakiyeyiYaz(lbl_borc, lbl_alacak, lbl_bakiye, lbl_bakiye_txt);
}

void TFrm_Fis::bt_yazdirClick()
{
    if (saltOkunur() || !bt_yazdir->isEnabled())
        return;
    m_binder->flush();
    Sablon_Turu = 9;
    Sablon_Ac();
    basligiGoster();
}

void TFrm_Fis::bt_cari_secClick()
{
    if (bt_cari_sec->isEnabled() && cariyiSec(ed_cari))
        baslikKolonuDegisti(QStringLiteral("CARI_ID"));
}

namespace {

void goster(QWidget* parent)
{
    TFrm_Fis w(parent);
    qv::platform::runModal(w);
}

} // namespace

bool Fis_Duzenle(QWidget* parent, qint64 id)
{
    return Belge_Ac(qv::shell::belgeAilesi(qv::shell::BelgeAilesiTuru::Fis), id, false, Frm_Fis != nullptr,
                    [parent] { goster(parent); });
}

bool Fis_Incele(QWidget* parent, qint64 id)
{
    return Belge_Ac(qv::shell::belgeAilesi(qv::shell::BelgeAilesiTuru::Fis), id, true, Frm_Fis != nullptr,
                    [parent] { goster(parent); });
}

void registerReceiptWindow()
{
    qv::shell::setDocumentWindow(QStringLiteral("Fis"), {[] { return Frm_Fis != nullptr; },
                                                         [] { goster(QApplication::activeWindow()); }});
}
