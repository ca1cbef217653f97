#include "documents/fatura.h"

#include "accounts/accountsui.h"
#include "accounts/cari_kart.h"
#include "accounts/cari_sec.h"
#include "data/binder.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/belgeaileleri.h"
#include "shell/belgemodlari.h"
#include "documents/fatura_aktar.h"
#include "documents/fatura_detay.h"
#include "documents/fatura_ebelge.h"
#include "documents/fatura_liste.h"
#include "documents/fatura_satir.h"
#include "edocs/evrakno_sec.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/inifile.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/numbering.h"
#include "shell/rights.h"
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
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::platform::namedButton;
using qv::platform::namedComboBox;
using qv::platform::namedLineEdit;

namespace {


QString tipAdi(int tipi)
{
    switch (tipi) {
    case 70: return QStringLiteral("ALIŞ FATURASI");
    case 71: return QStringLiteral("ALIŞ İADE FATURASI");
    case 74: return QStringLiteral("SATIŞ FATURASI");
    case 75: return QStringLiteral("SATIŞ İADE FATURASI");
    case 80: return QStringLiteral("HIZLI SATIŞ");
    case 81: return QStringLiteral("HIZLI SATIŞ İADE");
    default: return QString();
    }
}

QLineEdit* salt(QLineEdit* e)
{
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QDateEdit* tarihEditoru(QWidget* parent, const char* name)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setCalendarPopup(true);
    e->setDisplayFormat(qv::platform::kDateFormat);
    return e;
}

template <class W> W* adli(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TFrm_Fatura::TFrm_Fatura(QWidget* parent)
    : TBelgePenceresi(qv::shell::belgeAilesi(qv::shell::BelgeAilesiTuru::Fatura), parent)
{
    setObjectName(QStringLiteral("Frm_Fatura"));
    setWindowTitle(QStringLiteral("Fatura İşlemler"));
    kur();
    bagla();
    tuslariBagla(satirPaneli->bt_ekle, satirPaneli->bt_sil, bt_yazdir);
}

TFrm_Fatura::~TFrm_Fatura()
{
    // Destroyed without "Kaydet" or "İptal" (an error on the way): give back
    // what the opener changed while this window's parts still exist.
    kapanisiBitir();
    disconnect(Frm_DataModule->Tbl_Bakiye, nullptr, this, nullptr);
}

void TFrm_Fatura::kur()
{
    auto* kok = new QVBoxLayout(this);
    lbl_tipi = adli(new QLabel(this), "lbl_tipi");
    QFont kalin = lbl_tipi->font();
    kalin.setBold(true);
    lbl_tipi->setFont(kalin);
    kok->addWidget(lbl_tipi);

    sekmeler = adli(new QTabWidget(this), "sekmeler");
    kok->addWidget(sekmeler, 1);

    // "&Genel Bilgiler".
    tab_genel = adli(new QWidget(this), "tab_genel");
    auto* genel = new QVBoxLayout(tab_genel);
    auto* ust = new QGridLayout;
    genel->addLayout(ust);

    ed_evrakno = namedLineEdit(tab_genel, "ed_evrakno");
    ed_tarih = tarihEditoru(tab_genel, "ed_tarih");
    ed_saat = adli(new QTimeEdit(tab_genel), "ed_saat");
    ed_cari = namedComboBox(tab_genel, "ed_cari");
    ed_cari->setMinimumContentsLength(30);
    bt_yeni_cari = namedButton(tab_genel, "bt_yeni_cari", QStringLiteral("+"));
    bt_yeni_cari->setToolTip(QStringLiteral("Yeni Cari Hesap"));
    bt_cari_sec = namedButton(tab_genel, "bt_cari_sec", QStringLiteral("Seç"));
    bt_cari_kart = namedButton(tab_genel, "bt_cari_kart", QStringLiteral("Cari Kart"));
    ed_irsaliye_no = namedLineEdit(tab_genel, "ed_irsaliye_no");
    ed_irsaliye_tarihi = tarihEditoru(tab_genel, "ed_irsaliye_tarihi");
    ed_vade = namedLineEdit(tab_genel, "ed_vade");
    ed_vade_tarihi = tarihEditoru(tab_genel, "ed_vade_tarihi");
    cb_cari_isle = adli(new QCheckBox(QStringLiteral("Carilere İşle"), tab_genel), "cb_cari_isle");
    cb_stok_isle = adli(new QCheckBox(QStringLiteral("Stoklara İşle"), tab_genel), "cb_stok_isle");
    lbl_borc = adli(new QLabel(tab_genel), "lbl_borc");
    lbl_alacak = adli(new QLabel(tab_genel), "lbl_alacak");
    lbl_bakiye = adli(new QLabel(tab_genel), "lbl_bakiye");
    lbl_bakiye_txt = adli(new QLabel(tab_genel), "lbl_bakiye_txt");

    int r = 0;
    ust->addWidget(new QLabel(QStringLiteral("Evrak No :"), tab_genel), r, 0);
    ust->addWidget(ed_evrakno, r, 1);
    ust->addWidget(new QLabel(QStringLiteral("Evrak Tarihi :"), tab_genel), r, 2);
    auto* tarihSatiri = new QHBoxLayout;
    tarihSatiri->addWidget(ed_tarih);
    tarihSatiri->addWidget(ed_saat);
    ust->addLayout(tarihSatiri, r, 3);
    ++r;
    ust->addWidget(new QLabel(QStringLiteral("Cari Hesap :"), tab_genel), r, 0);
    auto* cariSatiri = new QHBoxLayout;
    cariSatiri->addWidget(ed_cari, 1);
    cariSatiri->addWidget(bt_yeni_cari);
    cariSatiri->addWidget(bt_cari_sec);
    cariSatiri->addWidget(bt_cari_kart);
    ust->addLayout(cariSatiri, r, 1, 1, 3);
    ++r;
    ust->addWidget(new QLabel(QStringLiteral("İrsaliye No :"), tab_genel), r, 0);
    ust->addWidget(ed_irsaliye_no, r, 1);
    ust->addWidget(new QLabel(QStringLiteral("İrsaliye Tarihi :"), tab_genel), r, 2);
    ust->addWidget(ed_irsaliye_tarihi, r, 3);
    ++r;
    ust->addWidget(new QLabel(QStringLiteral("Vade Tarihi :"), tab_genel), r, 0);
    auto* vadeSatiri = new QHBoxLayout;
    vadeSatiri->addWidget(ed_vade);
    vadeSatiri->addWidget(ed_vade_tarihi);
    ust->addLayout(vadeSatiri, r, 1);
    auto* isle = new QHBoxLayout;
    isle->addWidget(cb_cari_isle);
    isle->addWidget(cb_stok_isle);
    ust->addLayout(isle, r, 2, 1, 2);
    ++r;
    auto* bakiye = new QHBoxLayout;
    bakiye->addWidget(new QLabel(QStringLiteral("Borç :"), tab_genel));
    bakiye->addWidget(lbl_borc);
    bakiye->addWidget(new QLabel(QStringLiteral("Alacak :"), tab_genel));
    bakiye->addWidget(lbl_alacak);
    bakiye->addWidget(new QLabel(QStringLiteral("Bakiye :"), tab_genel));
    bakiye->addWidget(lbl_bakiye);
    bakiye->addWidget(lbl_bakiye_txt);
    bakiye->addStretch(1);
    ust->addLayout(bakiye, r, 0, 1, 4);

    satirPaneli = new TFaturaSatirlari(this);
    genel->addWidget(satirPaneli, 1);

    cb_kapali = adli(new QCheckBox(QStringLiteral("Kapalı Fatura"), tab_genel), "cb_kapali");
    ed_kasa = namedComboBox(tab_genel, "ed_kasa");
    bt_kapali_fatura = namedButton(tab_genel, "bt_kapali_fatura", QStringLiteral("Kapalı Fatura"));
    bt_kapali_fatura->hide();
    cb_yazdirildi = adli(new QCheckBox(QStringLiteral("Fatura Yazdırıldı mı ?"), tab_genel), "cb_yazdirildi");
    ed_toplam = toplamEditoru(tab_genel, QStringLiteral("ed_toplam"), QStringLiteral("TOPLAM"));
    ed_iskonto_toplam = toplamEditoru(tab_genel, QStringLiteral("ed_iskonto_toplam"), QStringLiteral("ISKONTO_TOPLAM"));
    ed_kdv_toplam = toplamEditoru(tab_genel, QStringLiteral("ed_kdv_toplam"), QStringLiteral("KDV_TOPLAM"));
    ed_genel_toplam = toplamEditoru(tab_genel, QStringLiteral("ed_genel_toplam"), QStringLiteral("GENEL_TOPLAM"));
    bt_yazdir = namedButton(this, "bt_yazdir", QStringLiteral("Yazdır"));
    bt_irsaliye_aktar = namedButton(tab_genel, "bt_irsaliye_aktar", QStringLiteral("İrsaliye &Aktar"));

    auto* alt = new QHBoxLayout;
    auto* sol = new QVBoxLayout;
    auto* kapali = new QHBoxLayout;
    kapali->addWidget(cb_kapali);
    kapali->addWidget(ed_kasa);
    kapali->addWidget(bt_kapali_fatura);
    kapali->addStretch(1);
    sol->addLayout(kapali);
    sol->addWidget(cb_yazdirildi);
    sol->addWidget(bt_irsaliye_aktar, 0, Qt::AlignLeft);
    sol->addStretch(1);
    alt->addLayout(sol, 1);
    auto* toplamlar = new QFormLayout;
    toplamlar->addRow(QStringLiteral("Toplam :"), ed_toplam);
    toplamlar->addRow(QStringLiteral("İskonto Toplam :"), ed_iskonto_toplam);
    toplamlar->addRow(QStringLiteral("Kdv Toplam :"), ed_kdv_toplam);
    toplamlar->addRow(QStringLiteral("Genel Toplam :"), ed_genel_toplam);
    alt->addLayout(toplamlar);
    genel->addLayout(alt);

    eBelge = new TFaturaEBelge(this);
    eBelge->setObjectName(QStringLiteral("tab_ebelge"));
    detaySekmesiniKur();
    aktarim = new TFaturaAktarim(this);

    sekmeler->addTab(tab_genel, QStringLiteral("&Genel Bilgiler"));
    sekmeler->addTab(eBelge, QStringLiteral("eFatura-eArşiv"));
    sekmeler->addTab(tab_detay, QStringLiteral("&Detay Bilgiler"));
    sekmeler->addTab(aktarim->tab_irsaliyeler, QStringLiteral("&Faturalandırılacak İrsaliyeler"));
    sekmeler->addTab(aktarim->tab_bagli, QStringLiteral("Bağlı İ&rsaliyeler"));
    sekmeler->addTab(aktarim->tab_siparisler, QStringLiteral("Faturalandırılacak &Siparişler"));

    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(bt_yazdir);
    dugmeler->addWidget(bt_kaydet);
    dugmeler->addWidget(bt_iptal);
    kok->addLayout(dugmeler);

    // Editors bound to the header.
    m_binder->bind(ed_evrakno, QStringLiteral("EVRAK_NO"));
    m_binder->bind(ed_tarih, QStringLiteral("TARIH"));
    m_binder->bind(ed_saat, QStringLiteral("SAAT"));
    ed_saat->setDisplayFormat(QStringLiteral("HH:mm"));
    m_binder->bind(ed_cari, QStringLiteral("CARI_ID"));
    m_binder->bind(ed_irsaliye_no, QStringLiteral("IRSALIYE_NO"));
    m_binder->bind(ed_irsaliye_tarihi, QStringLiteral("IRSALIYE_TARIHI"));
    m_binder->bind(ed_vade, QStringLiteral("VADE"));
    m_binder->bind(ed_vade_tarihi, QStringLiteral("VADE_TARIHI"));
    m_binder->bind(cb_cari_isle, QStringLiteral("CARI_ISLE"));
    m_binder->bind(cb_stok_isle, QStringLiteral("STOK_ISLE"));
    m_binder->bind(cb_kapali, QStringLiteral("KAPALI_FATURA"));
    m_binder->bind(ed_kasa, QStringLiteral("KASA_ID"));
    m_binder->bind(cb_yazdirildi, QStringLiteral("YAZDIRILDI"));
    m_kapaliKolonu = QStringLiteral("KAPALI_FATURA");
    m_kasaKutusu = ed_kasa;
}

void TFrm_Fatura::detaySekmesiniKur()
{
    tab_detay = adli(new QWidget(this), "tab_detay");
    auto* lay = new QHBoxLayout(tab_detay);
    auto* sol = new QFormLayout;
    auto* sag = new QVBoxLayout;
    lay->addLayout(sol, 1);
    lay->addLayout(sag, 1);

    ed_ozel_alan_1 = namedLineEdit(tab_detay, "ed_ozel_alan_1");
    ed_ozel_alan_2 = namedLineEdit(tab_detay, "ed_ozel_alan_2");
    ed_gonderim_tarihi = tarihEditoru(tab_detay, "ed_gonderim_tarihi");
    ed_teslim_tarihi = tarihEditoru(tab_detay, "ed_teslim_tarihi");
    ed_teslim_sekli = namedLineEdit(tab_detay, "ed_teslim_sekli");
    ed_teslim_yeri = adli(new QPlainTextEdit(tab_detay), "ed_teslim_yeri");
    ed_notlar = adli(new QPlainTextEdit(tab_detay), "ed_notlar");
    ed_aciklama = namedLineEdit(tab_detay, "ed_aciklama");
    ed_ozelalan1 = namedLineEdit(tab_detay, "ed_ozelalan1");
    ed_ozelalan2 = namedLineEdit(tab_detay, "ed_ozelalan2");
    ed_ozelalan3 = namedLineEdit(tab_detay, "ed_ozelalan3");
    ed_teslim_eden = namedLineEdit(tab_detay, "ed_teslim_eden");
    ed_teslim_alan = namedLineEdit(tab_detay, "ed_teslim_alan");
    for (QPlainTextEdit* e : {ed_teslim_yeri, ed_notlar})
        e->setMaximumHeight(60);

    auto* kodlar = new QHBoxLayout;
    kodlar->addWidget(ed_ozel_alan_1);
    kodlar->addWidget(ed_ozel_alan_2);
    sol->addRow(QStringLiteral("Özel Kodlar :"), kodlar);
    sol->addRow(QStringLiteral("Gönderim Tarihi :"), ed_gonderim_tarihi);
    sol->addRow(QStringLiteral("Teslim Tarihi :"), ed_teslim_tarihi);
    sol->addRow(QStringLiteral("Teslim Şekli :"), ed_teslim_sekli);
    sol->addRow(QStringLiteral("Teslim Yeri :"), ed_teslim_yeri);
    sol->addRow(QStringLiteral("Notlar :"), ed_notlar);
    sol->addRow(QStringLiteral("Açıklama :"), ed_aciklama);
    sol->addRow(QStringLiteral("Özel Alan 1:"), ed_ozelalan1);
    sol->addRow(QStringLiteral("Özel Alan 2:"), ed_ozelalan2);
    sol->addRow(QStringLiteral("Özel Alan 3:"), ed_ozelalan3);
    sol->addRow(QStringLiteral("Teslim Eden :"), ed_teslim_eden);
    sol->addRow(QStringLiteral("Teslim Alan :"), ed_teslim_alan);

    grid_kdv = kdvOzetiGridi(tab_detay);
    sag->addWidget(grid_kdv, 1);

    ed_alt_isk_oran = namedLineEdit(tab_detay, "ed_alt_isk_oran");
    ed_alt_isk_tutar = namedLineEdit(tab_detay, "ed_alt_isk_tutar");
    ed_tevkifat = salt(namedLineEdit(tab_detay, "ed_tevkifat"));
    ed_tevkifat_pay = namedLineEdit(tab_detay, "ed_tevkifat_pay");
    ed_tevkifat_payda = namedLineEdit(tab_detay, "ed_tevkifat_payda");
    ed_tevkifat_pay->hide();
    ed_tevkifat_payda->hide();
    ed_yuvarla = namedLineEdit(tab_detay, "ed_yuvarla");
    auto* toplamlar = new QFormLayout;
    auto* altIsk = new QHBoxLayout;
    altIsk->addWidget(ed_alt_isk_oran);
    altIsk->addWidget(ed_alt_isk_tutar);
    toplamlar->addRow(QStringLiteral("Alt İskonto :"), altIsk);
    auto* tevkifat = new QHBoxLayout;
    tevkifat->addWidget(ed_tevkifat);
    tevkifat->addWidget(ed_tevkifat_pay);
    tevkifat->addWidget(ed_tevkifat_payda);
    toplamlar->addRow(QStringLiteral("Tevkifat :"), tevkifat);
    toplamlar->addRow(QStringLiteral("Toplam Yuvarla :"), ed_yuvarla);
    const auto* para = Frm_DataModule->para_ondalik_format;
    const char* adlar[] = {"ed_toplam2", "ed_iskonto_toplam2", "ed_kdv_toplam2", "ed_genel_toplam2"};
    const char* kolonlar[] = {"TOPLAM", "ISKONTO_TOPLAM", "KDV_TOPLAM", "GENEL_TOPLAM"};
    const char* basliklar[] = {"Toplam :", "İskonto Toplam :", "Kdv Toplam :", "Genel Toplam :"};
    for (int i = 0; i < 4; ++i)
        toplamlar->addRow(QString::fromUtf8(basliklar[i]),
                          toplamEditoru(tab_detay, QString::fromLatin1(adlar[i]), QString::fromLatin1(kolonlar[i])));
    sag->addLayout(toplamlar);

    // The document discount rate shows two decimals.
    static qv::platform::DisplayFormat oran;
    oran.setFormats(2, QStringLiteral("0.00"), QStringLiteral("0.00"));
    m_binder->bind(ed_ozel_alan_1, QStringLiteral("OZEL_ALAN_1"));
    m_binder->bind(ed_ozel_alan_2, QStringLiteral("OZEL_ALAN_2"));
    m_binder->bind(ed_gonderim_tarihi, QStringLiteral("GONDERIM_TARIHI"));
    m_binder->bind(ed_teslim_tarihi, QStringLiteral("TESLIM_TARIHI"));
    m_binder->bind(ed_teslim_sekli, QStringLiteral("TESLIM_SEKLI"));
    m_binder->bind(ed_teslim_yeri, QStringLiteral("TESLIM_YERI"));
    m_binder->bind(ed_notlar, QStringLiteral("NOTLAR"));
    m_binder->bind(ed_aciklama, QStringLiteral("ACIKLAMA"));
    m_binder->bind(ed_ozelalan1, QStringLiteral("OZEL_ALAN1"));
    m_binder->bind(ed_ozelalan2, QStringLiteral("OZEL_ALAN2"));
    m_binder->bind(ed_ozelalan3, QStringLiteral("OZEL_ALAN3"));
    m_binder->bind(ed_teslim_eden, QStringLiteral("TESLIM_EDEN"));
    m_binder->bind(ed_teslim_alan, QStringLiteral("TESLIM_ALAN"));
    m_binder->bind(ed_alt_isk_oran, QStringLiteral("ALT_ISK_ORAN"), &oran);
    m_binder->bind(ed_alt_isk_tutar, QStringLiteral("ALT_ISK_TUTAR"), para);
    m_binder->bind(ed_tevkifat, QStringLiteral("TEVKIFAT"), para);
    m_binder->bind(ed_tevkifat_pay, QStringLiteral("TEVKIFAT_PAY"));
    m_binder->bind(ed_tevkifat_payda, QStringLiteral("TEVKIFAT_PAYDA"));
    m_binder->bind(ed_yuvarla, QStringLiteral("YUVARLA"), para);
}

void TFrm_Fatura::bagla()
{
    auto metin = [this](QLineEdit* e, std::function<void()> f) { metinDegisince(e, std::move(f)); };
    auto kolon = [this](const char* ad) {
        return [this, ad] { baslikKolonuDegisti(QString::fromLatin1(ad)); };
    };
    auto kaydet = [this] { basligiKaydet(); };

    metin(ed_evrakno, [this] {
        try {
            baslikKolonuDegisti(QStringLiteral("EVRAK_NO"));
        } catch (const qv::data::DbError& e) {
            // The header stays in edit with the number; "Kaydet" refuses it again.
            if (!faturaNoCakisti(e))
                throw;
            faturaNoMevcut();
        }
    });
    metin(ed_ozelalan1, kolon("OZEL_ALAN1"));
    metin(ed_ozelalan2, kolon("OZEL_ALAN2"));
    metin(ed_ozelalan3, kolon("OZEL_ALAN3"));
    metin(ed_alt_isk_oran, [this] { ed38PropertiesEditValueChanged(); });
    metin(ed_alt_isk_tutar, [this] { ed38PropertiesEditValueChanged(); });
    metin(ed_yuvarla, [this] { ed40PropertiesEditValueChanged(); });
    metin(ed_tevkifat_pay, [this] { tevkifatDegisti(); });
    metin(ed_tevkifat_payda, [this] { tevkifatDegisti(); });
    for (QLineEdit* e : {ed_irsaliye_no, ed_teslim_sekli, ed_aciklama, ed_teslim_eden, ed_teslim_alan, ed_ozel_alan_1,
                         ed_ozel_alan_2, ed_vade})
        metin(e, kaydet);
    for (QPlainTextEdit* e : {ed_teslim_yeri, ed_notlar})
        ayrilincaKaydet(e);
    auto tarih = [this](QDateEdit* e, const char* ad, std::function<void()> f) {
        tarihDegisince(e, QString::fromLatin1(ad), std::move(f));
    };
    tarih(ed_tarih, "TARIH", kolon("TARIH"));
    for (auto [e, ad] : {std::pair{ed_irsaliye_tarihi, "IRSALIYE_TARIHI"}, std::pair{ed_gonderim_tarihi, "GONDERIM_TARIHI"},
                         std::pair{ed_teslim_tarihi, "TESLIM_TARIHI"}})
        tarih(e, ad, kaydet);
    connect(ed_saat, &QTimeEdit::editingFinished, this, kaydet);
    // The due date posts when it is entered or left.
    odaktaKaydet(ed_vade_tarihi);
    odaktaKaydet(ed_vade);

    connect(ed_cari, &QComboBox::activated, this, [this] { cariDegisti(); });
    connect(cb_cari_isle, &QCheckBox::clicked, this, [this] { isleDegisti(true); });
    connect(cb_stok_isle, &QCheckBox::clicked, this, [this] { isleDegisti(false); });
    connect(cb_kapali, &QCheckBox::clicked, this, [this] { kapaliDegisti(); });
    connect(cb_yazdirildi, &QCheckBox::clicked, this, [this] { kapaliDegisti(); });
    connect(ed_kasa, &QComboBox::activated, this, [this] { kasaDegisti(); });

    connect(bt_yazdir, &QPushButton::clicked, this, &TFrm_Fatura::bt_yazdirClick);
    connect(bt_irsaliye_aktar, &QPushButton::clicked, this, &TFrm_Fatura::bt_irsaliye_aktarClick);
    connect(bt_cari_sec, &QPushButton::clicked, this, &TFrm_Fatura::bt_cari_secClick);
    connect(bt_yeni_cari, &QPushButton::clicked, this, &TFrm_Fatura::bt_yeni_cariClick);
    connect(bt_cari_kart, &QPushButton::clicked, this, &TFrm_Fatura::bt_cari_kartClick);
    connect(bt_kapali_fatura, &QPushButton::clicked, this, [this] { Kapali_Fatura_Goster(this); });

    connect(sekmeler, &QTabWidget::currentChanged, this, [this](int i) {
        QWidget* sayfa = sekmeler->widget(i);
        if (sayfa == eBelge)
            eBelge->sekmeGosterildi();
        aktarim->sekmeGosterildi(sayfa);
    });

    // What the database computed and the balance follow every re-read.
    connect(Frm_DataModule->Tbl_Bakiye, &DataSet::resetDone, this, &TFrm_Fatura::bakiyeyiGoster);
}

QWidget* TFrm_Fatura::cariEditoru()
{
    return ed_cari;
}

void TFrm_Fatura::cariKilitle(bool kilitli)
{
    for (QWidget* w : {static_cast<QWidget*>(bt_yeni_cari), static_cast<QWidget*>(ed_cari),
                       static_cast<QWidget*>(bt_cari_sec)})
        w->setEnabled(!kilitli && !saltOkunur());
}

void TFrm_Fatura::ilkSekmeyiGoster()
{
    sekmeler->setCurrentWidget(tab_genel);
}

void TFrm_Fatura::basligiGoster()
{
    m_binder->load();
}

void TFrm_Fatura::satirlarYenilendi()
{
    satirPaneli->satirlariYenile();
}

void TFrm_Fatura::bekleyenlerDegisti()
{
    if (aktarim)
        aktarim->listeleriYenile();
}

void TFrm_Fatura::FormShow()
{
    DataSet* h = baslik();
    m_yukleniyor = true;
    // A number the dialog gave an earlier invoice says nothing about this one.
    Verilen_EvrakNo_Turu = 0;
    EvrakNo_Verildi = 0;
    // Lookups of the header.
    cariKutusunuDoldur(ed_cari, false);
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Kasa);
    qv::accounts::fillLookup(ed_kasa, Frm_DataModule->Tbl_Kasa, QStringLiteral("KASA"));
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Depo_Lkp);
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Tanimlar);
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Tevkifat_Kodu);
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Istisna);
    m_binder->load();

    // A new document's number has never been saved: a preset number is
    // checked for duplicates like a typed one.
    const QString no = h->value(QStringLiteral("EVRAK_NO")).toString();
    if (!no.isEmpty() && mod() != 1)
        Eski_Fatura_No = no;

    const qv::platform::IniFile ini(qv::platform::resolvePath(QStringLiteral("Ayarlar\\EFTanim.ini")));
    auto anahtar = [&ini](const char* ad) { return ini.readString(QStringLiteral("TANIM"), QString::fromLatin1(ad)); };
    Ef_Stok_Gosterme = anahtar("STOK");
    Ef_Marka_Gosterme = anahtar("MARKA");
    Ef_Model_Gosterme = anahtar("MODEL");
    Ef_Aciklama_Gosterme = anahtar("ACIKLAMA");
    Ef_Bakiye_Gosterme = anahtar("BAKIYE");
    Ef_Vade_Gosterme = anahtar("VTARIH");

    const int tip = tipi();
    lbl_tipi->setText(tipAdi(tip));
    ilkSekmeyiGoster();
    kasaGorunumu();

    TBelgePenceresi::FormShow();
    if (saltOkunur()) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 bt_irsaliye_aktar, bt_yazdir, bt_yeni_cari, bt_cari_kart, bt_cari_sec, ed_evrakno, ed_tarih, ed_saat,
                 ed_cari, ed_irsaliye_no, ed_irsaliye_tarihi, ed_vade, ed_vade_tarihi, cb_cari_isle, cb_stok_isle,
                 cb_kapali, ed_kasa, cb_yazdirildi, ed_ozel_alan_1, ed_ozel_alan_2, ed_gonderim_tarihi,
                 ed_teslim_tarihi, ed_teslim_sekli, ed_teslim_yeri, ed_notlar, ed_aciklama, ed_ozelalan1,
                 ed_ozelalan2, ed_ozelalan3, ed_teslim_eden, ed_teslim_alan, ed_alt_isk_oran, ed_alt_isk_tutar,
                 ed_yuvarla})
            w->setEnabled(false);
    }
    satirPaneli->FormShow();
    eBelge->setEnabled(!h->fieldByName(QStringLiteral("CARI_ID")).isNull());
    eBelge->FormShow();
    aktarim->FormShow();

    if (tip == 80 || tip == 81) {
        // The till's sales are paid through their own rows.
        m_kasaKutusu = nullptr;
        cb_kapali->hide();
        ed_kasa->hide();
        bt_kapali_fatura->show();
        bt_kapali_fatura->setEnabled(true);
    }
    if ((tip == 71 || tip == 74) && no.isEmpty())
        ed_evrakno->setPlaceholderText(QStringLiteral("eFatura için boş bırakınız..."));
    m_yukleniyor = false;
    sonTarihleriAl();
    bakiyeyiGoster();
}

void TFrm_Fatura::FormClose()
{
    Eski_Fatura_No.clear();
    satirPaneli->FormClose();
    eBelge->FormClose();
    aktarim->FormClose();
    if (Frm_DataModule->Tbl_KapaliFatura && Frm_DataModule->Tbl_KapaliFatura->isActive())
        Frm_DataModule->Tbl_KapaliFatura->close();
    if (Frm_DataModule->Tbl_Fatura_iade && Frm_DataModule->Tbl_Fatura_iade->isActive())
        Frm_DataModule->Tbl_Fatura_iade->close();
    for (DataSet* ds : {Frm_DataModule->Tbl_Tevkifat_Kodu, Frm_DataModule->Tbl_Istisna})
        if (ds->isActive() && !ds->isEditing())
            ds->close();
    TBelgePenceresi::FormClose();
    Irsaliyeden_Ac = 0;
    Aktarilacak_Irsaliye = -1;
}

void TFrm_Fatura::bakiyeyiGoster()
{
    bakiyeyiYaz(lbl_borc, lbl_alacak, lbl_bakiye, lbl_bakiye_txt);
}

void TFrm_Fatura::cariDegisti()
{
    if (saltOkunur())
        return;
    baslikKolonuDegisti(QStringLiteral("CARI_ID"));
    eBelge->setEnabled(!baslik()->fieldByName(QStringLiteral("CARI_ID")).isNull());
}

bool TFrm_Fatura::kaydetmeyeUygun()
{
    m_binder->flush();
    DataSet* h = baslik();
    const QString no = h->value(QStringLiteral("EVRAK_NO")).toString();
    bool mevcut = false;
    if (!no.isEmpty() && no != Eski_Fatura_No) {
        // Committed invoices only: the one being edited is never among them.
        mevcut = qv::data::selectValue(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit1,
                                       QStringLiteral(" select EVRAK_NO from fatura where 1=1 and EVRAK_NO=? "), {no})
                     .isValid();
    }
    // Another copy saving the same outgoing number at the same moment passes
    // that query too; the database's unique rule refuses the header instead,
    // and the header stays in edit with the number as typed.
    if (!mevcut && h->isEditing()) {
        try {
            h->post();
            h->edit();
        } catch (const qv::data::DbError& e) {
            if (!faturaNoCakisti(e))
                throw;
            mevcut = true;
        }
    }
    if (!mevcut)
        return true;
    faturaNoMevcut();
    return false;
}

bool TFrm_Fatura::faturaNoCakisti(const qv::data::DbError& e)
{
    // The unique rule over outgoing invoice numbers (db/data).
    return e.isConstraintViolation() && e.message().contains(QStringLiteral("FATURA_GIDEN_EVRAK_NO"));
}

void TFrm_Fatura::faturaNoMevcut()
{
    qv::platform::dialogs().info(QStringLiteral("Fatura No Mevcut !"), QStringLiteral("Bilgi"));
    ilkSekmeyiGoster();
    ed_evrakno->setFocus();
}

bool TFrm_Fatura::sayacYazilabilir()
{
    // The invoice moves its counter by the number it was saved with
    // (kaydedildi), not by the number last handed out.
    return false;
}

void TFrm_Fatura::yanTablolariKaydet()
{
    m_binder->flush();
    for (DataSet* ds : {Frm_DataModule->Tbl_Irsaliye_Aktar, Frm_DataModule->Tbl_Fatura_iade})
        if (ds && ds->isEditing())
            ds->post();
}

void TFrm_Fatura::yanTablolariIptal()
{
    for (DataSet* ds : {Frm_DataModule->Tbl_Irsaliye_Aktar, Frm_DataModule->Tbl_Fatura_iade})
        if (ds && ds->isEditing())
            ds->cancel();
}

void TFrm_Fatura::kaydedildi()
{
    Fatura_Kaydedildi = 1;
    // In any mode, typed or given: "Yazdır" must never propose a number an
    // outgoing invoice already carries.
    DataSet* h = baslik();
    const QString no = h->value(QStringLiteral("EVRAK_NO")).toString().trimmed();
    if (h->value(QStringLiteral("GIRIS_CIKIS")).toInt() == 2 && !no.isEmpty()
        && Sayac_Ilerlet(Frm_DataModule->Tbl_Tanimlar, QStringLiteral("FATURA_NO"), no))
        Frm_DataModule->Tr_Edit1->commitRetaining();
    qv::ui::bildir(qv::ui::Aile::Fatura, baslik()->fieldByName(QStringLiteral("ID")).asInteger());
}

void TFrm_Fatura::bt_yazdirClick()
{
    if (saltOkunur() || !bt_yazdir->isEnabled())
        return;
    m_binder->flush();
    const int tip = tipi();
    if ((tip == 71 || tip == 74) && baslik()->value(QStringLiteral("EVRAK_NO")).toString().isEmpty()) {
        EvrakNo_Turu = 4;
        EvrakNo_Ver_Goster(this);
    }
    Sablon_Turu = 1;
    Sablon_Ac();
    basligiGoster();
}

void TFrm_Fatura::bt_irsaliye_aktarClick()
{
    if (!cariVar())
        return;
    sekmeler->setCurrentWidget(aktarim->tab_irsaliyeler);
}

void TFrm_Fatura::bt_cari_secClick()
{
    if (bt_cari_sec->isEnabled() && cariyiSec(ed_cari))
        cariDegisti();
}

void TFrm_Fatura::bt_yeni_cariClick()
{
    yeniCariEkle(ed_cari);
}

void TFrm_Fatura::bt_cari_kartClick()
{
    cariKartiniGoster();
}

void TFrm_Fatura::cariKartiGuncelle()
{
    DataSet* h = baslik();
    const QVariant cari = h->value(QStringLiteral("CARI_ID"));
    if (saltOkunur() || cari.isNull() || !cari.isValid())
        return;
    m_binder->flush();
    DataSet* c = Frm_DataModule->Tbl_CariGuncel;
    c->close();
    c->open();
    if (!c->locate(QStringLiteral("ID"), cari)) {
        c->close();
        return;
    }
    c->edit();
    for (const char* ad : {"VERGI_NO", "ADI", "SOYADI", "UNVANI", "VERGI_DAIRESI", "ILCE", "ADRES", "ADRES_DEVAMI",
                           "EF_ETIKET", "EF_KULLANICISI"})
        c->fieldByName(QString::fromLatin1(ad)).setValue(h->value(QString::fromLatin1(ad)));
    c->fieldByName(QStringLiteral("SEHIR")).setValue(h->value(QStringLiteral("IL")));
    c->fieldByName(QStringLiteral("TELEFON_1")).setValue(h->value(QStringLiteral("TELEFON")));
    c->fieldByName(QStringLiteral("I_EPOSTA")).setValue(h->value(QStringLiteral("EPOSTA")));
    c->fieldByName(QStringLiteral("I_WEB")).setValue(h->value(QStringLiteral("WEB")));
    c->post();
    // Committed at once: the card keeps the change whatever the invoice does.
    Frm_DataModule->Tr_List->commitRetaining();
    c->close();
    qv::platform::dialogs().info(QStringLiteral("Cari Kart Bilgileri Güncellendi."), QStringLiteral("Bilgi"));
}

namespace {

bool goster(QWidget* parent)
{
    TFrm_Fatura w(parent);
    qv::platform::runModal(w);
    return true;
}

bool mevcutuAc(QWidget* parent, qint64 id, bool incele)
{
    return Belge_Ac(qv::shell::belgeAilesi(qv::shell::BelgeAilesiTuru::Fatura), id, incele, Frm_Fatura != nullptr,
                    [parent] { goster(parent); });
}

} // namespace

bool Fatura_Duzenle(QWidget* parent, qint64 id)
{
    return mevcutuAc(parent, id, false);
}

bool Fatura_Incele(QWidget* parent, qint64 id)
{
    return mevcutuAc(parent, id, true);
}

void registerInvoiceWindow()
{
    registerInvoiceList();
    qv::shell::setDocumentWindow(QStringLiteral("Fatura"),
                                 {[] { return Frm_Fatura != nullptr; },
                                  [] { goster(QApplication::activeWindow()); }});
}
