#include "documents/siparis.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/statement.h"
#include "documents/fatura_aktar.h"
#include "documents/fatura_satir.h"
#include "platform/dialogs.h"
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

const QString kStatu = QStringLiteral("STATU");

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

QComboBox* secenekler(QWidget* parent, const char* name, const QStringList& adlar)
{
    QComboBox* k = namedComboBox(parent, name);
    for (int i = 0; i < adlar.size(); ++i)
        k->addItem(adlar[i], QVariant(qlonglong(i + 1)));
    return k;
}

// The delivery tab's lines: the state by name, and every edited cell ends
// in the line handshake of the window.
class TeslimatModeli : public qv::data::DataSetModel {
public:
    TeslimatModeli(DataSet* ds, TBelgePenceresi* pencere) : DataSetModel(ds, pencere), m_pencere(pencere) {}

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.isValid() && columns().at(index.column()).field == kStatu) {
            const QVariant v = DataSetModel::data(index, Qt::EditRole);
            if (v.isNull() || !v.isValid())
                return QString();
            return v.toInt() == 2 ? QStringLiteral("Kapandı") : QStringLiteral("Bekliyor");
        }
        return DataSetModel::data(index, role);
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (m_pencere->saltOkunur() || !DataSetModel::setData(index, value, role))
            return false;
        m_pencere->satirDegisti();
        return true;
    }

private:
    TBelgePenceresi* m_pencere;
};

} // namespace

TFrm_Siparis::TFrm_Siparis(QWidget* parent)
    : TBelgePenceresi(qv::shell::belgeAilesi(qv::shell::BelgeAilesiTuru::Siparis), parent)
{
    setObjectName(QStringLiteral("Frm_Siparis"));
    setWindowTitle(QStringLiteral("Sipariş İşlemler"));
    kur();
    bagla();
    tuslariBagla(satirPaneli->bt_ekle, satirPaneli->bt_sil, bt_yazdir);
}

TFrm_Siparis::~TFrm_Siparis()
{
    kapanisiBitir();
    disconnect(Frm_DataModule->Tbl_Bakiye, nullptr, this, nullptr);
}

void TFrm_Siparis::kur()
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
    ed_statu = secenekler(tab_genel, "ed_statu",
                          {QStringLiteral("Bekliyor"), QStringLiteral("Onaylandı"), QStringLiteral("İptal")});
    ed_kapandi = secenekler(tab_genel, "ed_kapandi",
                            {QStringLiteral("Bekliyor"), QStringLiteral("Teslim Edildi"), QStringLiteral("İade Edildi")});
    lbl_borc = adli(new QLabel(tab_genel), "lbl_borc");
    lbl_alacak = adli(new QLabel(tab_genel), "lbl_alacak");
    lbl_bakiye = adli(new QLabel(tab_genel), "lbl_bakiye");
    lbl_bakiye_txt = adli(new QLabel(tab_genel), "lbl_bakiye_txt");

    ust->addWidget(new QLabel(QStringLiteral("Sipariş No :"), tab_genel), 0, 0);
    ust->addWidget(ed_evrakno, 0, 1);
    ust->addWidget(new QLabel(QStringLiteral("Sipariş Tarihi :"), tab_genel), 0, 2);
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
    auto* durum = new QHBoxLayout;
    durum->addWidget(new QLabel(QStringLiteral("Statü :"), tab_genel));
    durum->addWidget(ed_statu);
    durum->addWidget(new QLabel(QStringLiteral("Teslim Durumu :"), tab_genel));
    durum->addWidget(ed_kapandi);
    ust->addLayout(durum, 2, 2, 1, 2);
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
    // The invoice's line detail has no counterpart here.
    satirPaneli->bt_duzenle->hide();
    genel->addWidget(satirPaneli, 1);

    ed_toplam = toplamEditoru(tab_genel, QStringLiteral("ed_toplam"), QStringLiteral("TOPLAM"));
    ed_iskonto_toplam = toplamEditoru(tab_genel, QStringLiteral("ed_iskonto_toplam"), QStringLiteral("ISKONTO_TOPLAM"));
    ed_kdv_toplam = toplamEditoru(tab_genel, QStringLiteral("ed_kdv_toplam"), QStringLiteral("KDV_TOPLAM"));
    ed_genel_toplam = toplamEditoru(tab_genel, QStringLiteral("ed_genel_toplam"), QStringLiteral("GENEL_TOPLAM"));
    auto* toplamlar = new QFormLayout;
    toplamlar->addRow(QStringLiteral("Toplam :"), ed_toplam);
    toplamlar->addRow(QStringLiteral("İskonto Toplam :"), ed_iskonto_toplam);
    toplamlar->addRow(QStringLiteral("Kdv Toplam :"), ed_kdv_toplam);
    toplamlar->addRow(QStringLiteral("Genel Toplam :"), ed_genel_toplam);
    auto* alt = new QHBoxLayout;
    alt->addStretch(1);
    alt->addLayout(toplamlar);
    genel->addLayout(alt);

    detaySekmesiniKur();
    teslimatSekmesiniKur();
    sekmeler->addTab(tab_genel, QStringLiteral("&Genel Bilgiler"));
    sekmeler->addTab(tab_detay, QStringLiteral("&Detay Bilgiler"));
    sekmeler->addTab(tab_teslimat, QStringLiteral("&Teslimat Bilgileri"));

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
    m_binder->bind(ed_statu, QStringLiteral("STATU"));
    m_binder->bind(ed_kapandi, QStringLiteral("KAPANDI"));
}

void TFrm_Siparis::detaySekmesiniKur()
{
    tab_detay = adli(new QWidget(this), "tab_detay");
    auto* lay = new QHBoxLayout(tab_detay);
    auto* sol = new QFormLayout;
    auto* sag = new QVBoxLayout;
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
    ed_notlar = adli(new QPlainTextEdit(tab_detay), "ed_notlar");
    ed_aciklama = namedLineEdit(tab_detay, "ed_aciklama");
    for (QPlainTextEdit* e : {ed_teslim_yeri, ed_notlar})
        e->setMaximumHeight(60);

    sol->addRow(QStringLiteral("Ünvanı :"), ed_unvani);
    sol->addRow(QStringLiteral("Adres :"), ed_adres);
    sol->addRow(QString(), ed_adres_devami);
    sol->addRow(QStringLiteral("Vergi Dairesi :"), ed_vergi_dairesi);
    sol->addRow(QStringLiteral("Vergi No :"), ed_vergi_no);
    auto* kodlar = new QHBoxLayout;
    kodlar->addWidget(ed_ozel_alan_1);
    kodlar->addWidget(ed_ozel_alan_2);
    sol->addRow(QStringLiteral("Özel Kodlar :"), kodlar);
    sol->addRow(QStringLiteral("Özel Alan 1:"), ed_ozelalan1);
    sol->addRow(QStringLiteral("Özel Alan 2:"), ed_ozelalan2);
    sol->addRow(QStringLiteral("Özel Alan 3:"), ed_ozelalan3);
    sol->addRow(QStringLiteral("Gönderim Tarihi :"), ed_gonderim_tarihi);
    sol->addRow(QStringLiteral("Teslim Tarihi :"), ed_teslim_tarihi);
    sol->addRow(QStringLiteral("Teslim Şekli :"), ed_teslim_sekli);
    sol->addRow(QStringLiteral("Teslim Yeri :"), ed_teslim_yeri);
    sol->addRow(QStringLiteral("Notlar :"), ed_notlar);
    sol->addRow(QStringLiteral("Açıklama :"), ed_aciklama);

    grid_kdv = kdvOzetiGridi(tab_detay);
    sag->addWidget(grid_kdv, 1);
    ed_alt_isk_oran = namedLineEdit(tab_detay, "ed_alt_isk_oran");
    ed_alt_isk_tutar = namedLineEdit(tab_detay, "ed_alt_isk_tutar");
    ed_yuvarla = namedLineEdit(tab_detay, "ed_yuvarla");
    auto* toplamlar = new QFormLayout;
    auto* altIsk = new QHBoxLayout;
    altIsk->addWidget(ed_alt_isk_oran);
    altIsk->addWidget(ed_alt_isk_tutar);
    toplamlar->addRow(QStringLiteral("Alt İskonto :"), altIsk);
    toplamlar->addRow(QStringLiteral("Toplam Yuvarla :"), ed_yuvarla);
    const char* adlar[] = {"ed_toplam2", "ed_iskonto_toplam2", "ed_kdv_toplam2", "ed_genel_toplam2"};
    const char* kolonlar[] = {"TOPLAM", "ISKONTO_TOPLAM", "KDV_TOPLAM", "GENEL_TOPLAM"};
    const char* basliklar[] = {"Toplam :", "İskonto Toplam :", "Kdv Toplam :", "Genel Toplam :"};
    for (int i = 0; i < 4; ++i)
        toplamlar->addRow(QString::fromUtf8(basliklar[i]),
                          toplamEditoru(tab_detay, QString::fromLatin1(adlar[i]), QString::fromLatin1(kolonlar[i])));
    sag->addLayout(toplamlar);

    static qv::platform::DisplayFormat oran;
    oran.setFormats(2, QStringLiteral("0.00"), QStringLiteral("0.00"));
    for (auto [e, kolon] : {std::pair{ed_unvani, "UNVANI"}, std::pair{ed_adres, "ADRES"},
                            std::pair{ed_adres_devami, "ADRES_DEVAMI"}, std::pair{ed_vergi_dairesi, "VERGI_DAIRESI"},
                            std::pair{ed_vergi_no, "VERGI_NO"}, std::pair{ed_ozel_alan_1, "OZEL_ALAN_1"},
                            std::pair{ed_ozel_alan_2, "OZEL_ALAN_2"}, std::pair{ed_ozelalan1, "OZEL_ALAN1"},
                            std::pair{ed_ozelalan2, "OZEL_ALAN2"}, std::pair{ed_ozelalan3, "OZEL_ALAN3"},
                            std::pair{ed_teslim_sekli, "TESLIM_SEKLI"}, std::pair{ed_aciklama, "ACIKLAMA"}})
        m_binder->bind(e, QString::fromLatin1(kolon));
    m_binder->bind(ed_gonderim_tarihi, QStringLiteral("GONDERIM_TARIHI"));
    m_binder->bind(ed_teslim_tarihi, QStringLiteral("TESLIM_TARIHI"));
    m_binder->bind(ed_teslim_yeri, QStringLiteral("TESLIM_YERI"));
    m_binder->bind(ed_notlar, QStringLiteral("NOTLAR"));
    m_binder->bind(ed_alt_isk_oran, QStringLiteral("ALT_ISK_ORAN"), &oran);
    m_binder->bind(ed_alt_isk_tutar, QStringLiteral("ALT_ISK_TUTAR"), Frm_DataModule->para_ondalik_format);
    m_binder->bind(ed_yuvarla, QStringLiteral("YUVARLA"), Frm_DataModule->para_ondalik_format);
}

void TFrm_Siparis::teslimatSekmesiniKur()
{
    tab_teslimat = adli(new QWidget(this), "tab_teslimat");
    auto* lay = new QVBoxLayout(tab_teslimat);
    grid_teslimat = adli(new QTableView(tab_teslimat), "grid_teslimat");
    auto* model = new TeslimatModeli(satirlar(), this);
    const auto* miktar = Frm_DataModule->miktar_ondalik_format;
    model->setColumns({{QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
                       {QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), miktar},
                       {QStringLiteral("BIRIM"), QStringLiteral("Birim")},
                       {kStatu, QStringLiteral("Statü"), nullptr, true},
                       {QStringLiteral("TESLIM_TARIHI"), QStringLiteral("Teslim Tarihi"), nullptr, true},
                       {QStringLiteral("TESLIM_MIKTARI"), QStringLiteral("Teslim Miktarı"), miktar},
                       {QStringLiteral("BEKLEYEN_MIKTAR"), QStringLiteral("Bekleyen Miktar"), miktar}});
    grid_teslimat->setModel(model);
    grid_teslimat->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_teslimat->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_teslimat->verticalHeader()->hide();
    grid_teslimat->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    model->bindSelection(grid_teslimat->selectionModel());
    lay->addWidget(grid_teslimat);
}

void TFrm_Siparis::bagla()
{
    auto kolon = [this](const char* ad) { return [this, ad] { baslikKolonuDegisti(QString::fromLatin1(ad)); }; };
    auto kaydet = [this] { basligiKaydet(); };
    metinDegisince(ed_evrakno, kolon("EVRAK_NO"));
    metinDegisince(ed_ozelalan1, kolon("OZEL_ALAN1"));
    metinDegisince(ed_ozelalan2, kolon("OZEL_ALAN2"));
    metinDegisince(ed_ozelalan3, kolon("OZEL_ALAN3"));
    metinDegisince(ed_alt_isk_oran, [this] { ed38PropertiesEditValueChanged(); });
    metinDegisince(ed_alt_isk_tutar, [this] { ed38PropertiesEditValueChanged(); });
    metinDegisince(ed_yuvarla, [this] { ed40PropertiesEditValueChanged(); });
    for (QLineEdit* e : {ed_unvani, ed_adres, ed_adres_devami, ed_vergi_dairesi, ed_vergi_no, ed_ozel_alan_1,
                         ed_ozel_alan_2, ed_teslim_sekli, ed_aciklama, ed_vade})
        metinDegisince(e, kaydet);
    ayrilincaKaydet(ed_teslim_yeri);
    ayrilincaKaydet(ed_notlar);
    tarihDegisince(ed_tarih, QStringLiteral("TARIH"), kolon("TARIH"));
    tarihDegisince(ed_teslim_tarihi, QStringLiteral("TESLIM_TARIHI"), kolon("TESLIM_TARIHI"));
    tarihDegisince(ed_gonderim_tarihi, QStringLiteral("GONDERIM_TARIHI"), kaydet);
    connect(ed_saat, &QTimeEdit::editingFinished, this, kaydet);
    odaktaKaydet(ed_vade);
    odaktaKaydet(ed_vade_tarihi);
    connect(ed_statu, &QComboBox::activated, this, kaydet);
    connect(ed_kapandi, &QComboBox::activated, this, kaydet);
    connect(ed_cari, &QComboBox::activated, this, kolon("CARI_ID"));

    connect(bt_yazdir, &QPushButton::clicked, this, &TFrm_Siparis::bt_yazdirClick);
    connect(bt_cari_sec, &QPushButton::clicked, this, &TFrm_Siparis::bt_cari_secClick);
    connect(bt_yeni_cari, &QPushButton::clicked, this, [this] { yeniCariEkle(ed_cari); });
    connect(bt_cari_kart, &QPushButton::clicked, this, [this] { cariKartiniGoster(); });
    connect(Frm_DataModule->Tbl_Bakiye, &DataSet::resetDone, this, &TFrm_Siparis::bakiyeyiGoster);
}

QWidget* TFrm_Siparis::cariEditoru()
{
    return ed_cari;
}

void TFrm_Siparis::cariKilitle(bool kilitli)
{
    for (QWidget* w : std::initializer_list<QWidget*>{bt_yeni_cari, ed_cari, bt_cari_sec})
        w->setEnabled(!kilitli && !saltOkunur());
}

void TFrm_Siparis::ilkSekmeyiGoster()
{
    sekmeler->setCurrentWidget(tab_genel);
}

void TFrm_Siparis::basligiGoster()
{
    m_binder->load();
}

void TFrm_Siparis::satirlarYenilendi()
{
    satirPaneli->satirlariYenile();
}

bool TFrm_Siparis::satirSilinebilir()
{
    DataSet* l = satirlar();
    if (l->value(kStatu).toInt() != 2)
        return true;
    qv::platform::dialogs().info(QStringLiteral("İşlem gören kayıt silinemez !"), QStringLiteral("Bilgi"));
    return false;
}

bool TFrm_Siparis::cariBaslikKilidi()
{
    // As the database keeps it now, not as the header was last read.
    const QVariant id = baslik()->value(QStringLiteral("ID"));
    return qv::data::selectValue(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit,
                                 QStringLiteral("select statu_satir from siparis where id = ?"), {id})
               .toInt()
           == 2;
}

void TFrm_Siparis::FormShow()
{
    m_yukleniyor = true;
    cariKutusunuDoldur(ed_cari, false);
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Depo_Lkp);
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Tanimlar);
    m_binder->load();
    lbl_tipi->setText(tipi() == 100 ? QStringLiteral("ALINAN SİPARİŞ (SATIŞ SİPARİŞLERİ)")
                                    : QStringLiteral("VERİLEN SİPARİŞ (SATINALMA SİPARİŞLERİ)"));
    ilkSekmeyiGoster();
    TBelgePenceresi::FormShow();
    if (saltOkunur()) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 bt_yazdir, bt_yeni_cari, bt_cari_kart, bt_cari_sec, ed_evrakno, ed_tarih, ed_saat, ed_cari, ed_vade,
                 ed_vade_tarihi, ed_statu, ed_kapandi, ed_unvani, ed_adres, ed_adres_devami, ed_vergi_dairesi,
                 ed_vergi_no, ed_ozel_alan_1, ed_ozel_alan_2, ed_ozelalan1, ed_ozelalan2, ed_ozelalan3,
                 ed_gonderim_tarihi, ed_teslim_tarihi, ed_teslim_sekli, ed_teslim_yeri, ed_notlar, ed_aciklama,
                 ed_alt_isk_oran, ed_alt_isk_tutar, ed_yuvarla})
            w->setEnabled(false);
        grid_teslimat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    satirPaneli->FormShow();
    m_yukleniyor = false;
    sonTarihleriAl();
    bakiyeyiGoster();
}

void TFrm_Siparis::FormClose()
{
    satirPaneli->FormClose();
    TBelgePenceresi::FormClose();
}

void TFrm_Siparis::yanTablolariKaydet()
{
    m_binder->flush();
}

void TFrm_Siparis::kaydedildi()
{
    qv::ui::bildir(qv::ui::Aile::Siparis, baslik()->fieldByName(QStringLiteral("ID")).asInteger());
}

void TFrm_Siparis::bakiyeyiGoster()
{
    bakiyeyiYaz(lbl_borc, lbl_alacak, lbl_bakiye, lbl_bakiye_txt);
}

void TFrm_Siparis::bt_yazdirClick()
{
    if (saltOkunur() || !bt_yazdir->isEnabled())
        return;
    m_binder->flush();
    Sablon_Turu = 4;
    Sablon_Ac();
    basligiGoster();
}

void TFrm_Siparis::bt_cari_secClick()
{
    if (bt_cari_sec->isEnabled() && cariyiSec(ed_cari))
        baslikKolonuDegisti(QStringLiteral("CARI_ID"));
}

namespace {

void goster(QWidget* parent)
{
    TFrm_Siparis w(parent);
    qv::platform::runModal(w);
}

bool mevcutuAc(QWidget* parent, qint64 id, bool incele)
{
    return Belge_Ac(qv::shell::belgeAilesi(qv::shell::BelgeAilesiTuru::Siparis), id, incele,
                    Frm_Siparis != nullptr, [parent] { goster(parent); });
}

} // namespace

bool Siparis_Duzenle(QWidget* parent, qint64 id)
{
    return mevcutuAc(parent, id, false);
}

bool Siparis_Incele(QWidget* parent, qint64 id)
{
    return mevcutuAc(parent, id, true);
}

void registerOrderWindow()
{
    qv::shell::setDocumentWindow(QStringLiteral("Siparis"), {[] { return Frm_Siparis != nullptr; },
                                                             [] { goster(QApplication::activeWindow()); }});
    // The documents that deliver orders show the order read-only inside
    // their own transaction.
    Siparis_Incele_Ac = [](QWidget* parent) {
        if (!Frm_Siparis)
            goster(parent);
    };
}
