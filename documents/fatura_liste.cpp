#include "documents/fatura_liste.h"

#include "accounts/accountsui.h"
#include "accounts/cari_sec.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/belgemodlari.h"
#include "documents/fatura.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/formats.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/mainform.h"
#include "shell/rights.h"
#include "shell/yenibelge.h"

#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>


using qv::data::DataSet;

namespace {

const QString kLayoutName = QStringLiteral("FaturaListe");
const QString kBilgi = QStringLiteral("Bilgi");

// The list's statement without its conditions: the columns the grid, its
// footer and the row actions read, not the whole invoice. The account's
// current title is shown, not the buyer's title kept in the invoice. The
// account is looked up per row rather than joined, so that the engine walks
// the (date, key) index in the list's order and the first screen comes
// without sorting the whole result.
QString cariKolonu(const char* kolon)
{
    return QStringLiteral("(select cari.%1 from cari where cari.ID = fatura.CARI_ID)").arg(QLatin1String(kolon));
}
const QString kKolonlar =
    QStringLiteral("fatura.ID, fatura.EVRAK_NO, fatura.TARIH, fatura.SAAT, fatura.TIPI, fatura.GIRIS_CIKIS, "
                   "fatura.CARI_ID, fatura.GENEL_TOPLAM, fatura.TOPLAM, fatura.ISKONTO_TOPLAM, fatura.KDV_TOPLAM, "
                   "fatura.TEVKIFAT, fatura.OZEL_ALAN1, fatura.OZEL_ALAN2, fatura.OZEL_ALAN3, fatura.KAPALI_FATURA, "
                   "fatura.EF_GONDERIM_DURUM, fatura.EF_STATUS, fatura.IPTAL_DURUMU, fatura.IPTAL_SEBEBI, "
                   "fatura.EF_FATURA_TURU, fatura.EF_FATURA_TIPI, fatura.EF_SENARYO, fatura.EF_UUID, "
                   "fatura.VERGI_NO, fatura.EPOSTA, fatura.VADE_TARIHI, fatura.NOTLAR, fatura.FIS_NO, ")
    + cariKolonu("UNVANI") + QStringLiteral(" as CARI_UNVANI");
const QString kKaynak = QStringLiteral("from fatura");

// Columns the database computes: read back, never written.
const QStringList kFaturaHesap = {QStringLiteral("TOPLAM"), QStringLiteral("ISKONTO_TOPLAM"), QStringLiteral("MATRAH"),
                                  QStringLiteral("KDV_TOPLAM"), QStringLiteral("TEVKIFAT"), QStringLiteral("GENEL_TOPLAM")};
const QStringList kFaturaSatirHesap = {
    QStringLiteral("ISK_TUTAR"), QStringLiteral("ALT_ISK_TUTAR"), QStringLiteral("TUTAR"),
    QStringLiteral("KDV_TUTARI"), QStringLiteral("INDIRIM_TUTARI"), QStringLiteral("MATRAH"),
    QStringLiteral("KDVLI_MATRAH"), QStringLiteral("SATIR_FIYAT"), QStringLiteral("SATIR_TUTAR"),
    QStringLiteral("NET_FIYAT"), QStringLiteral("TEVKIFAT_TUTAR")};

bool bos(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

QString tipAdi(const QVariant& v)
{
    if (bos(v))
        return QString();
    switch (v.toInt()) {
    case 70: return QStringLiteral("Alış");
    case 71: return QStringLiteral("Alış İade");
    case 74: return QStringLiteral("Satış");
    case 75: return QStringLiteral("Satış İade");
    case 80: return QStringLiteral("Hızlı Satış");
    case 81: return QStringLiteral("Hızlı Satış İade");
    default: return v.toString();
    }
}

QString faturaTipiAdi(const QVariant& v)
{
    const QString t = bos(v) ? QString() : v.toString().trimmed();
    if (t == QStringLiteral("1"))
        return QStringLiteral("eFatura");
    if (t == QStringLiteral("3"))
        return QStringLiteral("eArşiv");
    return t;
}

// How a column shows its value.
enum class Gorunum { Duz, Tipi, GonderimDurumu, BelgeDurumu, FaturaTipi, Onay, Iptal };

// The list's grid: state and kind codes by name, states in colour, and the
// rows of cancelled invoices in red.
class ListeModeli : public qv::data::DataSetModel {
public:
    using DataSetModel::DataSetModel;

    void setGorunumler(const QList<Gorunum>& g) { m_gorunum = g; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
            return {};
        const Gorunum g = m_gorunum.value(index.column(), Gorunum::Duz);
        const QVariant ham = DataSetModel::data(index, Qt::EditRole);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // Names also for the export, which writes what the cell shows.
            switch (g) {
            case Gorunum::Tipi: return tipAdi(ham);
            case Gorunum::GonderimDurumu: return Gonderim_Durumu_Metni(ham);
            case Gorunum::BelgeDurumu: return Belge_Durumu_Metni(ham);
            case Gorunum::FaturaTipi: return faturaTipiAdi(ham);
            case Gorunum::Onay:
            case Gorunum::Iptal: return role == Qt::DisplayRole ? QVariant(QString()) : ham;
            case Gorunum::Duz: break;
            }
            break;
        case Qt::CheckStateRole:
            if (g == Gorunum::Iptal)
                return !bos(ham) && ham.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
            if (g == Gorunum::Onay)
                return ham.toString() == QStringLiteral("True") ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::TextAlignmentRole:
            if (g != Gorunum::Duz)
                return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
            break;
        case Qt::BackgroundRole: {
            const QColor c = zemin(g, ham);
            return c.isValid() ? QVariant(QBrush(c)) : QVariant();
        }
        case Qt::ForegroundRole:
            if (zemin(g, ham).isValid())
                return QBrush(Qt::white);
            if (iptal(index.row()))
                return QBrush(Qt::red);
            return {};
        default:
            break;
        }
        return DataSetModel::data(index, role);
    }

private:
    static QColor zemin(Gorunum g, const QVariant& v)
    {
        if (g == Gorunum::GonderimDurumu) {
            switch (bos(v) ? 0 : v.toInt()) {
            case 0: return QColor(182, 32, 0);
            case 14000: return QColor(0, 166, 163);
            case 1300: return QColor(74, 138, 244);
            case 1: return QColor(255, 160, 55);
            default: return {};
            }
        }
        if (g == Gorunum::BelgeDurumu && !bos(v)) {
            switch (v.toInt()) {
            case 7: return QColor(0, 166, 90);
            case 5: return QColor(221, 75, 57);
            default: return QColor(243, 156, 18);
            }
        }
        return {};
    }

    bool iptal(int row) const
    {
        const int fi = dataSet()->fieldIndex(QStringLiteral("IPTAL_DURUMU"));
        if (fi < 0)
            return false;
        const QVariant v = dataSet()->valueAt(row, fi);
        return !bos(v) && v.toInt() == 1;
    }

    QList<Gorunum> m_gorunum;
};

} // namespace

QString Gonderim_Durumu_Metni(const QVariant& kod)
{
    const int k = bos(kod) ? 0 : kod.toInt();
    switch (k) {
    case 0: return QStringLiteral("GIB'e Gönderilecek");
    case 1: return QStringLiteral("GIB'e Gönderildi");
    case 3: return QStringLiteral("Gelen eFatura Aktarım");
    case 4: return QStringLiteral("Gelen Fatura");
    case 10000: return QStringLiteral("KUYRUKTA");
    case 14000: return QStringLiteral("DÖKÜMAN İMZALANDI");
    case 1000: return QStringLiteral("ZARF KUYRUĞA EKLENDİ");
    case 1100: return QStringLiteral("ZARF İŞLENİYOR");
    case 1110: return QStringLiteral("ZIP DOSYASI DEĞİL");
    case 1111: return QStringLiteral("ZARF ID UZUNLUĞU GEÇERSİZ");
    case 1120: return QStringLiteral("ZARF ARŞİVDEN KOPYALANAMADI");
    case 1130: return QStringLiteral("ZIP AÇILAMADI");
    case 1131: return QStringLiteral("ZIP BİR DOSYA İÇERMELİ");
    case 1132: return QStringLiteral("XML DOSYASI DEĞİL");
    case 1133: return QStringLiteral("ZARF ID VE XML DOSYASININ ADI AYNI OLMALI");
    case 1140: return QStringLiteral("DOKUMAN AYRIŞTIRILAMADI");
    case 1141: return QStringLiteral("ZARF ID YOK");
    case 1142: return QStringLiteral("ZARF ID VE ZIP DOSYASI ADI AYNI OLMALI");
    case 1143: return QStringLiteral("GEÇERSİZ VERSİYON");
    case 1150: return QStringLiteral("SCHEMATRON KONTROL SONUCU HATALI");
    case 1160: return QStringLiteral("XML SEMA KONTROLÜNDEN GEÇEMEDİ");
    case 1161: return QStringLiteral("İMZA SAHİBİ TCKN VKN ALINAMADI");
    case 1162: return QStringLiteral("İMZA KAYDEDİLEMEDİ");
    case 1163:
        return QStringLiteral("GÖNDERİLEN ZARF SİSTEMDE DAHA ÖNCE KAYITLI OLAN BİR FATURAYI İÇERMEKTEDİR");
    case 1170: return QStringLiteral("YETKİ KONTROL EDİLEMEDİ");
    case 1171: return QStringLiteral("GÖNDERİCİ BİRİM YETKİSİ YOK");
    case 1172: return QStringLiteral("POSTA KUTUSU YETKİSİ YOK");
    case 1175: return QStringLiteral("İMZA YETKİSİ KONTROL EDİLEMEDİ");
    case 1176: return QStringLiteral("İMZA SAHİBİ YETKİSİZ");
    case 1177: return QStringLiteral("GEÇERSİZ İMZA");
    case 1180: return QStringLiteral("ADRES KONTROL EDİLEMEDİ");
    case 1181: return QStringLiteral("ADRES BULUNAMADI");
    case 1182: return QStringLiteral("KULLANICI EKLENEMEDİ");
    case 1183: return QStringLiteral("KULLANICI SİLİNEMEDİ");
    case 1190: return QStringLiteral("SİSTEM YANITI HAZIRLANAMADI");
    case 1195: return QStringLiteral("SİSTEM HATASI");
    case 1200: return QStringLiteral("ZARF BAŞARIYLA İŞLENDİ");
    case 1210: return QStringLiteral("DOKUMAN BULUNAN ADRESE GÖNDERİLEMEDİ");
    case 1215: return QStringLiteral("DOKÜMAN GÖNDERİMİ BAŞARISIZ. TEKRAR GÖNDERME SONLANDI");
    case 1220: return QStringLiteral("HEDEFTEN SİSTEM YANITI GELMEDİ");
    case 1230: return QStringLiteral("HEDEFTEN SİSTEM YANITI BAŞARISIZ GELDİ");
    case 1300: return QStringLiteral("BAŞARIYLA TAMAMLANDI");
    default: return QString::number(k);
    }
}

QString Belge_Durumu_Metni(const QVariant& kod)
{
    if (bos(kod))
        return QString();
    static const char* const metinler[] = {
        "Taslak", "Test", "Belge Gönderim İptal", "Kuyrukta", "İşleniyor", "Hata", "GIB'e İletildi",
        "Kabul Edildi", "Cevap Bekliyor", "Reddedildi", "İade", "e-Arşiv İptal", "Otomatik Onaylandı",
        "Cevap İşleniyor", "Transfer Belge", "Cevap Verildi", "Cevap Verilmedi", "Cevap Başarılı", "İtiraz Edildi"};
    const int k = kod.toInt();
    if (k >= 0 && k < int(std::size(metinler)))
        return QString::fromUtf8(metinler[k]);
    return QString::number(k);
}

// ---------------------------------------------------------------------------

TFrm_Fatura_Liste::TFrm_Fatura_Liste(QWidget* parent)
    : ListePenceresi(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                     {kLayoutName, 3, QStringLiteral("Fatura Listesi"), {qv::ui::Aile::Fatura}})
    , Tbl_Rapor1(liste())
    , m_tek(Frm_Fatura_Liste, this)
{
    setObjectName(QStringLiteral("Frm_Fatura_Liste"));
    setWindowTitle(QStringLiteral("Fatura Listesi"));
    TFrm_DataModule* dm = Frm_DataModule;

    Tbl_Rapor1->setParent(this);
    Tbl_Rapor1->setObjectName(QStringLiteral("Tbl_Rapor1"));
    Tbl_Rapor1->setUpdateTable(QStringLiteral("FATURA"), QStringLiteral("ID"), kFaturaHesap);
    Tbl_Rapor1->setRefreshSql(QStringLiteral("select ") + kKolonlar + u' ' + kKaynak
                              + QStringLiteral(" where fatura.id = :ID"));
    tbl_df = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    tbl_df->setObjectName(QStringLiteral("tbl_df"));
    tbl_df->setSelectSql(QStringLiteral("select * from fatura where id = :ID"));
    tbl_df->setCanModify(false);
    tbl_df_satir = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    tbl_df_satir->setObjectName(QStringLiteral("tbl_df_satir"));
    tbl_df_satir->setSelectSql(QStringLiteral("select * from fatura_satir where fatura_id = :ID order by id"));
    tbl_df_satir->setCanModify(false);
    tbl_copy_satir = new DataSet(dm->IBDatabase, dm->Tr_Edit, this);
    tbl_copy_satir->setObjectName(QStringLiteral("tbl_copy_satir"));
    tbl_copy_satir->setSelectSql(QStringLiteral("select * from fatura_satir where fatura_id = :FATURA_ID order by id"));
    tbl_copy_satir->setUpdateTable(QStringLiteral("FATURA_SATIR"), QStringLiteral("ID"), kFaturaSatirHesap);
    tbl_copy_satir->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_FATURA_SATIR_ID"));

    lbl_baslik = new QLabel(QStringLiteral("FATURA LİSTESİ"), this);
    lbl_baslik->setObjectName(QStringLiteral("lbl_baslik"));
    QFont heading = lbl_baslik->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    lbl_baslik->setFont(heading);

    // Every typed text is a bound value under the Turkish contains-match;
    // codes and keys are bound as numbers.
    Sorgu_evrak_no = metinKriteri("Sorgu_evrak_no", 50, QStringLiteral("fatura.EVRAK_NO"));
    Sorgu_ftarih = tarihKriteri("Sorgu_ftarih");
    Sorgu_etarih = tarihKriteri("Sorgu_etarih");
    tarihAraligi(Sorgu_ftarih, Sorgu_etarih, QStringLiteral("fatura.TARIH"));
    Sorgu_cari = metinKriteri("Sorgu_cari", 200, cariKolonu("UNVANI"));
    bt_cari_sec = qv::platform::namedButton(this, "bt_cari_sec", QStringLiteral("Seç"));
    Sorgu_giris_cikis = secimKriteri("Sorgu_giris_cikis", QStringLiteral("fatura.GIRIS_CIKIS"),
                                     [](const QComboBox* b) { return b->currentData(); });
    Sorgu_giris_cikis->addItem(QStringLiteral("Giriş"), 1);
    Sorgu_giris_cikis->addItem(QStringLiteral("Çıkış"), 2);
    Sorgu_giris_cikis->addItem(QStringLiteral("Tümü"));
    Sorgu_teslim_eden = metinKriteri("Sorgu_teslim_eden", 200, QStringLiteral("fatura.TESLIM_EDEN"));
    Sorgu_teslim_alan = metinKriteri("Sorgu_teslim_alan", 200, QStringLiteral("fatura.TESLIM_ALAN"));
    Sorgu_bolge_id = secimKriteri("Sorgu_bolge_id", cariKolonu("BOLGE_ID"), qv::accounts::lookupKey);
    qv::accounts::clearWithDelete(Sorgu_bolge_id);
    Sorgu_grup_id = secimKriteri("Sorgu_grup_id", cariKolonu("CARI_GRUP_ID"), qv::accounts::lookupKey);
    qv::accounts::clearWithDelete(Sorgu_grup_id);
    Sorgu_ozel_alan1 = metinKriteri("Sorgu_ozel_alan1", 150, QStringLiteral("fatura.OZEL_ALAN1"));
    Sorgu_ozel_alan2 = metinKriteri("Sorgu_ozel_alan2", 150, QStringLiteral("fatura.OZEL_ALAN2"));
    Sorgu_ozel_alan3 = metinKriteri("Sorgu_ozel_alan3", 150, QStringLiteral("fatura.OZEL_ALAN3"));
    Sorgu_taslak = new QCheckBox(QStringLiteral("GİB'e Gönderilecek Faturalar (Taslaklar)"), this);
    Sorgu_taslak->setObjectName(QStringLiteral("Sorgu_taslak"));
    kriter([this](qv::data::Criteria& c) {
        if (Sorgu_taslak->isChecked())
            c.add(QStringLiteral("fatura.EF_GONDERIM_DURUM = 0"));
    });
    cb_tipi = tipKriteri("cb_tipi", QStringLiteral("fatura.TIPI"), &Secilen_Tipler);
    cb_tipi->addTip(QStringLiteral("Alış Faturası"), 70);
    cb_tipi->addTip(QStringLiteral("Satış Faturası"), 74);
    cb_tipi->addTip(QStringLiteral("Alış İade Faturası"), 71);
    cb_tipi->addTip(QStringLiteral("Satış İade Faturası"), 75);
    cb_tipi->addTip(QStringLiteral("Hızlı Satış"), 80);
    cb_tipi->addTip(QStringLiteral("Hızlı Satış İade"), 81);
    cb_tipi->setMinimumContentsLength(20);

    auto* criteria = new QGridLayout;
    auto criterion = [&](int row, int column, const QString& caption, QWidget* editor) {
        criteria->addWidget(new QLabel(caption, this), row, column * 2);
        criteria->addWidget(editor, row, column * 2 + 1);
    };
    auto* tarihler = new QHBoxLayout;
    tarihler->addWidget(Sorgu_ftarih);
    tarihler->addWidget(new QLabel(QStringLiteral("/"), this));
    tarihler->addWidget(Sorgu_etarih);
    auto* cari = new QHBoxLayout;
    cari->addWidget(Sorgu_cari, 1);
    cari->addWidget(bt_cari_sec);
    criterion(0, 0, QStringLiteral("Evrak No "), Sorgu_evrak_no);
    criteria->addWidget(new QLabel(QStringLiteral("Evrak Tarihi"), this), 1, 0);
    criteria->addLayout(tarihler, 1, 1);
    criteria->addWidget(new QLabel(QStringLiteral("Cari Hesap"), this), 2, 0);
    criteria->addLayout(cari, 2, 1);
    criterion(3, 0, QStringLiteral("Tipi"), cb_tipi);
    criterion(0, 1, QStringLiteral("Teslim Eden"), Sorgu_teslim_eden);
    criterion(1, 1, QStringLiteral("Teslim Alan"), Sorgu_teslim_alan);
    criterion(2, 1, QStringLiteral("Cari Bölge"), Sorgu_bolge_id);
    criterion(3, 1, QStringLiteral("Cari Grup"), Sorgu_grup_id);
    criterion(0, 2, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan1);
    criterion(1, 2, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan2);
    criterion(2, 2, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan3);
    criteria->addWidget(Sorgu_giris_cikis, 3, 4);
    criteria->addWidget(Sorgu_taslak, 3, 5);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    bt_sorgula = button("bt_sorgula", QStringLiteral("Sorgula"));
    bt_yeni = button("bt_yeni", QStringLiteral("&Yeni Fatura Ekle"));
    pm_yeni = new QMenu(this);
    pm_yeni->setObjectName(QStringLiteral("pm_yeni"));
    act_alis = pm_yeni->addAction(QStringLiteral("Alış (Fatura)"));
    act_satis = pm_yeni->addAction(QStringLiteral("Satış (Fatura)"));
    act_alis_iade = pm_yeni->addAction(QStringLiteral("Alış İade (Fatura)"));
    act_satis_iade = pm_yeni->addAction(QStringLiteral("Satış İade (Fatura)"));
    bt_yeni->setMenu(pm_yeni);
    bt_duzenle = button("bt_duzenle", QStringLiteral("&Düzenle"));
    bt_incele = button("bt_incele", QStringLiteral("İ&ncele"));
    bt_sil = button("bt_sil", QStringLiteral("&Sil"));
    bt_kopyala = button("bt_kopyala", QStringLiteral("&Kopyala"));
    bt_excel = button("bt_excel", QStringLiteral("Excel'e &Aktar"));
    bt_kolon = button("bt_kolon", QStringLiteral("Kolon Gizle/&Göster"));
    bt_gib_durum = button("bt_gib_durum", QStringLiteral("GİB Durum Güncelle"));
    bt_ubl_aktar = button("bt_ubl_aktar", QStringLiteral("Ubl-Xml Fatura Aktar"));
    bt_gonderildi = button("bt_gonderildi", QStringLiteral("Gönderildi"));
    bt_gonderilmedi = button("bt_gonderilmedi", QStringLiteral("Gönderilmedi"));
    bt_eposta = button("bt_eposta", QStringLiteral("E-Posta"));
    bt_xml_indir = button("bt_xml_indir", QStringLiteral("XML\nindir"));
    bt_pdf_indir = button("bt_pdf_indir", QStringLiteral("PDF\nindir"));
    bt_html_goster = button("bt_html_goster", QStringLiteral("Göster\n(HTML)"));
    bt_pdf_goster = button("bt_pdf_goster", QStringLiteral("Göster\n(PDF)"));
    bt_kapat = button("bt_kapat", QStringLiteral("KAPAT"));

    connect(bt_sorgula, &QPushButton::clicked, this, &TFrm_Fatura_Liste::Sorgula);
    connect(bt_cari_sec, &QPushButton::clicked, this, &TFrm_Fatura_Liste::Cari_Sec);
    connect(act_alis, &QAction::triggered, this, [this] { Yeni(QStringLiteral("Alış (Fatura)")); });
    connect(act_satis, &QAction::triggered, this, [this] { Yeni(QStringLiteral("Satış (Fatura)")); });
    connect(act_alis_iade, &QAction::triggered, this, [this] { Yeni(QStringLiteral("Alış İade (Fatura)")); });
    connect(act_satis_iade, &QAction::triggered, this, [this] { Yeni(QStringLiteral("Satış İade (Fatura)")); });
    connect(bt_duzenle, &QPushButton::clicked, this, &TFrm_Fatura_Liste::Duzenle);
    connect(bt_incele, &QPushButton::clicked, this, &TFrm_Fatura_Liste::Incele);
    connect(bt_sil, &QPushButton::clicked, this, &TFrm_Fatura_Liste::Sil);
    connect(bt_kopyala, &QPushButton::clicked, this, &TFrm_Fatura_Liste::Kopyala);
    connect(bt_excel, &QPushButton::clicked, this, &TFrm_Fatura_Liste::Excel_Aktar);
    connect(bt_kolon, &QPushButton::clicked, this, &TFrm_Fatura_Liste::Kolon_Gizle_Goster);
    sorguDugmesi(bt_sorgula);
    connect(bt_gib_durum, &QPushButton::clicked, this, &TFrm_Fatura_Liste::Gib_Durum_Guncelle);
    connect(bt_ubl_aktar, &QPushButton::clicked, this, &TFrm_Fatura_Liste::Ubl_Aktar);
    connect(bt_gonderildi, &QPushButton::clicked, this, [this] { Gonderim_Durumu(1); });
    connect(bt_gonderilmedi, &QPushButton::clicked, this, [this] { Gonderim_Durumu(0); });
    connect(bt_eposta, &QPushButton::clicked, this, &TFrm_Fatura_Liste::Eposta);
    connect(bt_xml_indir, &QPushButton::clicked, this, [this] { Dosya_Indir(QStringLiteral("XML")); });
    connect(bt_pdf_indir, &QPushButton::clicked, this, [this] { Dosya_Indir(QStringLiteral("PDF")); });
    connect(bt_html_goster, &QPushButton::clicked, this, [this] { Dosya_Goster(QStringLiteral("HTML")); });
    connect(bt_pdf_goster, &QPushButton::clicked, this, [this] { Dosya_Goster(QStringLiteral("PDF")); });
    connect(bt_kapat, &QPushButton::clicked, this, &QWidget::close);

    // The grid.
    const qv::platform::DisplayFormat* money = dm->para_ondalik_format;
    using Column = qv::data::DataSetModel::Column;
    const struct {
        const char* field;
        const char* caption;
        bool para;
        Gorunum gorunum;
    } kolonlar[] = {
        {"EVRAK_NO", "Evrak No", false, Gorunum::Duz},
        {"TARIH", "Evrak Tarihi", false, Gorunum::Duz},
        {"TIPI", "İşlem Tipi", false, Gorunum::Tipi},
        {"CARI_UNVANI", "Cari Hesap", false, Gorunum::Duz},
        {"GENEL_TOPLAM", "Genel Toplam", true, Gorunum::Duz},
        {"TOPLAM", "Ara Toplam", true, Gorunum::Duz},
        {"ISKONTO_TOPLAM", "İskonto Toplam", true, Gorunum::Duz},
        {"KDV_TOPLAM", "Kdv Toplam", true, Gorunum::Duz},
        {"TEVKIFAT", "Tevkifat Toplam", true, Gorunum::Duz},
        {"OZEL_ALAN1", "Özel Alan 1", false, Gorunum::Duz},
        {"OZEL_ALAN2", "Özel Alan 2", false, Gorunum::Duz},
        {"OZEL_ALAN3", "Özel Alan 3", false, Gorunum::Duz},
        {"KAPALI_FATURA", "Kapalı Fatura", false, Gorunum::Onay},
        {"EF_GONDERIM_DURUM", "Fatura Durumu", false, Gorunum::GonderimDurumu},
        {"IPTAL_DURUMU", "Fatura İptal", false, Gorunum::Iptal},
        {"EF_FATURA_TURU", "Fatura Türü", false, Gorunum::Duz},
        {"EF_FATURA_TIPI", "Fatura Tipi", false, Gorunum::FaturaTipi},
        {"EF_SENARYO", "Senaryo", false, Gorunum::Duz},
        {"EF_UUID", "ETTN", false, Gorunum::Duz},
        {"IPTAL_SEBEBI", "İptal Sebebi", false, Gorunum::Duz},
        {"VERGI_NO", "VKN/TCKN", false, Gorunum::Duz},
        {"VADE_TARIHI", "Vade Tarihi", false, Gorunum::Duz},
        {"NOTLAR", "Notlar", false, Gorunum::Duz},
        {"SAAT", "Saat", false, Gorunum::Duz},
        {"FIS_NO", "Hızlı Satış Fiş No", false, Gorunum::Duz},
        {"EF_GONDERIM_DURUM", "Gönderim Kodu", false, Gorunum::Duz},
        {"EF_STATUS", "Durum", false, Gorunum::BelgeDurumu},
    };
    QList<Column> columns;
    QList<Gorunum> gorunumler;
    for (const auto& k : kolonlar) {
        columns << Column{QString::fromLatin1(k.field), QString::fromUtf8(k.caption), k.para ? money : nullptr, false};
        gorunumler << k.gorunum;
    }
    auto* model = new ListeModeli(Tbl_Rapor1, this);
    model->setGorunumler(gorunumler);
    model->setColumns(columns);
    setModel(model);
    // The date range is bound, so the engine cannot tell that the index in
    // the list's order also bounds it, and sorts the whole range before the
    // first row: the plan walks that index, the range as its bounds. A
    // company made before the index came lists as before.
    const bool sirali = qv::data::selectValue(dm->IBDatabase, dm->Tr_List,
                                              QStringLiteral("select 1 from RDB$INDICES "
                                                             "where RDB$INDEX_NAME = 'FATURA_TARIH_ID_DESC'"))
                            .isValid();
    setSorgu(kKolonlar, kKaynak, [sirali] {
        return (sirali ? QStringLiteral(" plan (fatura order FATURA_TARIH_ID_DESC)") : QString())
               + QStringLiteral(" order by fatura.TARIH desc, fatura.ID desc");
    });
    ed_filtre = filtreKutusu("ed_filtre");

    auto footerLabel = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    lbl_kayit_sayisi = footerLabel("lbl_kayit_sayisi");
    lbl_genel_toplam = footerLabel("lbl_genel_toplam");
    lbl_kdv_toplam = footerLabel("lbl_kdv_toplam");
    lbl_iskonto_toplam = footerLabel("lbl_iskonto_toplam");
    lbl_ara_toplam = footerLabel("lbl_ara_toplam");
    lbl_tevkifat_toplam = footerLabel("lbl_tevkifat_toplam");
    auto tutar = [](const qv::data::Numeric& n) {
        return qv::platform::formatPicture(QStringLiteral(",0.00"), n.units(), n.scale());
    };
    kayitSayisi(lbl_kayit_sayisi, [](const qv::data::Numeric& n) {
        return qv::platform::formatPicture(QStringLiteral(" ,0"), n.units(), 0);
    });
    toplam(QStringLiteral("fatura.GENEL_TOPLAM"), QStringLiteral("GENEL_TOPLAM"), lbl_genel_toplam, tutar);
    toplam(QStringLiteral("fatura.KDV_TOPLAM"), QStringLiteral("KDV_TOPLAM"), lbl_kdv_toplam, tutar);
    toplam(QStringLiteral("fatura.ISKONTO_TOPLAM"), QStringLiteral("ISKONTO_TOPLAM"), lbl_iskonto_toplam, tutar);
    toplam(QStringLiteral("fatura.TOPLAM"), QStringLiteral("TOPLAM"), lbl_ara_toplam, tutar);
    toplam(QStringLiteral("fatura.TEVKIFAT"), QStringLiteral("TEVKIFAT"), lbl_tevkifat_toplam, tutar);
    connect(Tbl_Rapor1, &DataSet::currentChanged, this, &TFrm_Fatura_Liste::updateButtons);

    auto* side = new QVBoxLayout;
    side->addWidget(bt_sorgula);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(criteria, 1);
    top->addLayout(side);

    auto* footer = new QHBoxLayout;
    auto footerItem = [&](const QString& caption, QLabel* value) {
        footer->addWidget(new QLabel(caption, this));
        footer->addWidget(value);
        footer->addSpacing(12);
    };
    footerItem(QStringLiteral("İşlem Tipi:"), lbl_kayit_sayisi);
    footer->addStretch();
    footerItem(QStringLiteral("Genel Toplam:"), lbl_genel_toplam);
    footerItem(QStringLiteral("Ara Toplam:"), lbl_ara_toplam);
    footerItem(QStringLiteral("İskonto Toplam:"), lbl_iskonto_toplam);
    footerItem(QStringLiteral("Kdv Toplam:"), lbl_kdv_toplam);
    footerItem(QStringLiteral("Tevkifat Toplam:"), lbl_tevkifat_toplam);

    auto* ebelge = new QVBoxLayout;
    for (QPushButton* b : {bt_gib_durum, bt_ubl_aktar, bt_gonderildi, bt_gonderilmedi, bt_eposta, bt_xml_indir,
                           bt_pdf_indir, bt_html_goster, bt_pdf_goster})
        ebelge->addWidget(b);
    ebelge->addStretch();
    auto* middle = new QHBoxLayout;
    auto* gridColumn = new QVBoxLayout;
    gridColumn->addWidget(ed_filtre);
    gridColumn->addWidget(cxGrid1, 1);
    gridColumn->addLayout(footer);
    middle->addLayout(gridColumn, 1);
    middle->addLayout(ebelge);

    QLayout* buttons = dugmeSatiri({bt_yeni, bt_duzenle, bt_incele, bt_sil, bt_kopyala, bt_excel, bt_kolon}, bt_kapat);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_baslik);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    FormCreate();
    updateButtons();
}

TFrm_Fatura_Liste::~TFrm_Fatura_Liste() = default;

void TFrm_Fatura_Liste::FormCreate()
{
    TFrm_DataModule* dm = Frm_DataModule;
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Grup);
    qv::accounts::fillLookup(Sorgu_grup_id, dm->Tbl_Cari_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Bolge);
    qv::accounts::fillLookup(Sorgu_bolge_id, dm->Tbl_Cari_Bolge, QStringLiteral("BOLGE"));
    Sorgu_bolge_id->setCurrentIndex(-1);
    Sorgu_grup_id->setCurrentIndex(-1);
    Sorgu_giris_cikis->setCurrentIndex(Sorgu_giris_cikis->count() - 1);
}

void TFrm_Fatura_Liste::FormShow()
{
    // Only an explicit "False" takes adding away here; the buttons that
    // add check the right themselves.
    m_ekleYasak = Frm_DataModule_Firma && Frm_DataModule_Firma->Tbl_Kullanicilar->isActive()
        && Frm_DataModule_Firma->Tbl_Kullanicilar->recNo() >= 0
        && Frm_DataModule_Firma->Tbl_Kullanicilar->value(QStringLiteral("EKLE")).toString() == QStringLiteral("False");
    bt_yeni->setEnabled(!m_ekleYasak);
    ListePenceresi::FormShow();
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    Sorgu_ftarih->setDate(first);
    Sorgu_etarih->setDate(first.addMonths(1).addDays(-1));
    for (int tag : cb_tipi->tickedTags())
        cb_tipi->setTicked(tag, false);
    Secilen_Tipler = QStringLiteral(" ");
    Sorgula();
}

void TFrm_Fatura_Liste::Tipleri_Oku()
{
    Secilen_Tipler = cb_tipi->tickedCodes();
}

void TFrm_Fatura_Liste::listeDegisti()
{
    updateButtons();
}

bool TFrm_Fatura_Liste::sentRow()
{
    if (!hasRows())
        return false;
    const int tipi = Tbl_Rapor1->fieldByName(QStringLiteral("TIPI")).asInt();
    const bool giden = tipi == 71 || tipi == 74 || tipi == 80 || tipi == 81;
    return giden && Tbl_Rapor1->fieldByName(QStringLiteral("EF_GONDERIM_DURUM")).asInt() != 0;
}

void TFrm_Fatura_Liste::updateButtons()
{
    // The rendered files exist once the integrator has the invoice.
    bool dosyaVar = false;
    if (hasRows()) {
        const int durum = Tbl_Rapor1->fieldByName(QStringLiteral("EF_GONDERIM_DURUM")).asInt();
        dosyaVar = durum == 1 || durum == 14000 || durum == 1300;
    }
    bt_eposta->setEnabled(dosyaVar && bool(Fatura_Liste_Eposta));
    for (QPushButton* b : {bt_xml_indir, bt_pdf_indir})
        b->setEnabled(dosyaVar && bool(Fatura_Liste_Dosya_Indir));
    for (QPushButton* b : {bt_html_goster, bt_pdf_goster})
        b->setEnabled(dosyaVar && bool(Fatura_Liste_Dosya_Goster));
    bt_gib_durum->setEnabled(bool(Fatura_Liste_Durum_Guncelle));
    bt_ubl_aktar->setEnabled(!m_ekleYasak && bool(Fatura_Liste_Ubl_Aktar));
}

void TFrm_Fatura_Liste::Cari_Sec()
{
    if (Frm_Cari_Sec)
        return;
    if (Cari_Sec_Ac(this))
        Sorgu_cari->setText(Secilen_Cari_Unvan);
}

void TFrm_Fatura_Liste::Yeni(const QString& menuCaption)
{
    // The main window's commands of the kind, with their rights checks;
    // they return at once while an invoice window is open. A purchase return
    // made here is a basic e-invoice from the start.
    static const QHash<QString, std::pair<QString, QVariantMap>> komutlar = {
        {QStringLiteral("Alış (Fatura)"), {QStringLiteral("Alış Faturası"), {}}},
        {QStringLiteral("Satış (Fatura)"), {QStringLiteral("Satış Faturası"), {}}},
        {QStringLiteral("Alış İade (Fatura)"),
         {QStringLiteral("Alış İade Faturası"), {{QStringLiteral("EF_SENARYO"), QStringLiteral("TEMELFATURA")}}}},
        {QStringLiteral("Satış İade (Fatura)"), {QStringLiteral("Satış İade Faturası"), {}}},
    };
    if (m_ekleYasak || !komutlar.contains(menuCaption))
        return;
    const auto& [caption, ekler] = komutlar[menuCaption];
    qv::shell::Command komut = qv::shell::commands().command(QStringLiteral("Fatura"), caption);
    komut.handler = [&] { qv::shell::Yeni_Belge(QStringLiteral("Fatura"), caption, ekler); };
    qv::shell::commands().run(komut);
}

void TFrm_Fatura_Liste::Duzenle()
{
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")))
        return;
    if (!hasRows() || Frm_Fatura)
        return;
    Fatura_Duzenle(this, currentId());
}

void TFrm_Fatura_Liste::Incele()
{
    if (!qv::shell::checkRight(QStringLiteral("INCELE")))
        return;
    if (!hasRows() || Frm_Fatura)
        return;
    Fatura_Incele(this, currentId());
}

void TFrm_Fatura_Liste::Sil()
{
    if (!qv::shell::checkRight(QStringLiteral("SIL")) || !Tbl_Rapor1->isActive())
        return;
    if (!hasRows()) {
        qv::platform::dialogs().info(QStringLiteral("Silinecek kayıt bulunumadı !"), kBilgi);
        return;
    }
    // Sent to GİB: the invoice exists there and stays here too. Incoming
    // invoices (imported 3, paper 4) and unsent ones may go.
    const int durum = Tbl_Rapor1->fieldByName(QStringLiteral("EF_GONDERIM_DURUM")).asInt();
    if (durum != 0 && durum != 3 && durum != 4) {
        qv::platform::dialogs().info(QStringLiteral("GİB gönderimi yapılan fatura silinemez !"), kBilgi);
        return;
    }
    if (!qv::platform::dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                                          QStringLiteral("Dikkat"), qv::platform::MessageIcon::Warning))
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    // A short transaction of its own: the delete is committed alone, never
    // with what other windows have pending. The lines and every movement of
    // the invoice go with it by the database's cascades.
    qv::data::Transaction tr(dm->IBDatabase);
    qv::data::Statement del(dm->IBDatabase, &tr);
    del.setSql(QStringLiteral("delete from FATURA where ID = :ID"));
    del.setParam(QStringLiteral("ID"), currentId());
    del.execute();
    tr.commit();
    qv::ui::bildir(qv::ui::Aile::Fatura, currentId());
}

void TFrm_Fatura_Liste::Kopyala()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")))
        return;
    if (!hasRows() || Frm_Fatura)
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    const qint64 kaynak = currentId();
    tbl_df->close();
    tbl_df->setParam(QStringLiteral("ID"), kaynak);
    tbl_df->open();
    if (tbl_df->isEmpty()) {
        tbl_df->close();
        qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), kBilgi);
        return;
    }
    DataSet* h = dm->Tbl_Fatura;
    DataSet* l = dm->Tbl_Fatura_Satir;
    TFrm_DataModule::ensureOpen(h);
    TFrm_DataModule::ensureOpen(l);
    try {
        // The header: every column of the source but its key, as a new
        // unnumbered, unsent invoice of today.
        h->append();
        for (int i = 0; i < tbl_df->fieldCount(); ++i) {
            const QString ad = tbl_df->fieldDef(i).name;
            if (ad.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0 || h->fieldIndex(ad) < 0)
                continue;
            h->fieldByName(ad).setValue(tbl_df->value(i));
        }
        const QDate bugun = QDate::currentDate();
        h->fieldByName(QStringLiteral("EVRAK_NO")).clear();
        h->fieldByName(QStringLiteral("TARIH")).setValue(bugun);
        h->fieldByName(QStringLiteral("SAAT")).setValue(QTime::currentTime());
        h->fieldByName(QStringLiteral("EF_UUID")).clear();
        h->fieldByName(QStringLiteral("IPTAL_DURUMU")).setValue(0);
        h->fieldByName(QStringLiteral("IPTAL_TARIHI")).clear();
        h->fieldByName(QStringLiteral("IPTAL_SEBEBI")).clear();
        h->fieldByName(QStringLiteral("EF_GONDERIM_DURUM")).setValue(0);
        h->post();
        const qint64 yeni = h->fieldByName(QStringLiteral("ID")).asInteger();

        // The lines, each computed by the database from the source's price.
        // The copy delivers no order and invoices no waybill; its lines carry
        // the new header's date and number as every line does.
        tbl_df_satir->close();
        tbl_df_satir->setParam(QStringLiteral("ID"), kaynak);
        tbl_df_satir->open();
        tbl_copy_satir->close();
        tbl_copy_satir->setParam(QStringLiteral("FATURA_ID"), yeni);
        tbl_copy_satir->open();
        for (tbl_df_satir->first(); !tbl_df_satir->eof(); tbl_df_satir->next()) {
            tbl_copy_satir->append();
            for (int i = 0; i < tbl_df_satir->fieldCount(); ++i) {
                const QString ad = tbl_df_satir->fieldDef(i).name;
                if (ad.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0 || tbl_copy_satir->fieldIndex(ad) < 0)
                    continue;
                tbl_copy_satir->fieldByName(ad).setValue(tbl_df_satir->value(i));
            }
            tbl_copy_satir->fieldByName(QStringLiteral("FATURA_ID")).setValue(yeni);
            tbl_copy_satir->fieldByName(QStringLiteral("TARIH")).setValue(bugun);
            tbl_copy_satir->fieldByName(QStringLiteral("EVRAK_NO")).clear();
            for (const char* bag : {"SIPARIS_SATIR_ID", "IRSALIYE_ID", "IRSALIYE_SATIR_ID"})
                tbl_copy_satir->fieldByName(QString::fromLatin1(bag)).clear();
            tbl_copy_satir->post();
            tbl_copy_satir->edit();
            tbl_copy_satir->fieldByName(QStringLiteral("FIYAT")).setValue(tbl_df_satir->value(QStringLiteral("FIYAT")));
            tbl_copy_satir->post();
        }
        tbl_copy_satir->close();
        tbl_df_satir->close();
        tbl_df->close();
        // The totals the lines gave the header, and the lines themselves.
        h->refresh();
        l->fullRefresh();
        h->edit();
    } catch (...) {
        // Nothing of a half-made copy may reach a later save.
        if (tbl_copy_satir->isActive())
            tbl_copy_satir->cancel();
        tbl_copy_satir->close();
        tbl_df_satir->close();
        tbl_df->close();
        h->cancel();
        dm->Tr_Edit->rollbackRetaining();
        h->fullRefresh();
        throw;
    }
    // Edited like an existing invoice: no counter is written back.
    Fatura_Modu = 0;
    TFrm_Fatura w(this);
    qv::platform::runModal(w);
}

void TFrm_Fatura_Liste::Gib_Durum_Guncelle()
{
    if (!Fatura_Liste_Durum_Guncelle || !qv::shell::checkRight(QStringLiteral("DEGISTIR")))
        return;
    if (!Tbl_Rapor1->isActive())
        return;
    Fatura_Liste_Durum_Guncelle(*this);
    Listeyi_Yenile();
}

void TFrm_Fatura_Liste::Gonderim_Durumu(int durum)
{
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")) || !hasRows())
        return;
    // Only e-documents have a sending state.
    if (Tbl_Rapor1->value(QStringLiteral("EF_FATURA_TIPI")).toString().trimmed().isEmpty())
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    // Committed at once and alone, whatever else is pending elsewhere.
    qv::data::Transaction tr(dm->IBDatabase);
    qv::data::Statement st(dm->IBDatabase, &tr);
    st.setSql(QStringLiteral("update FATURA set EF_GONDERIM_DURUM = :DURUM where ID = :ID"));
    st.setParam(QStringLiteral("DURUM"), durum);
    st.setParam(QStringLiteral("ID"), currentId());
    st.execute();
    tr.commit();
    Tbl_Rapor1->refresh();
    updateButtons();
    qv::platform::dialogs().info(QStringLiteral("Güncelleme Tamamlandı."), kBilgi);
}

void TFrm_Fatura_Liste::Dosya_Goster(const QString& tur)
{
    if (Fatura_Liste_Dosya_Goster && sentRow())
        Fatura_Liste_Dosya_Goster(*this, tur);
}

void TFrm_Fatura_Liste::Dosya_Indir(const QString& tur)
{
    if (Fatura_Liste_Dosya_Indir && sentRow())
        Fatura_Liste_Dosya_Indir(*this, tur);
}

void TFrm_Fatura_Liste::Eposta()
{
    if (Fatura_Liste_Eposta && sentRow())
        Fatura_Liste_Eposta(*this);
}

void TFrm_Fatura_Liste::Ubl_Aktar()
{
    if (Fatura_Liste_Ubl_Aktar && !m_ekleYasak)
        Fatura_Liste_Ubl_Aktar(*this);
}

void Fatura_Liste_Ac()
{
    if (Frm_Fatura_Liste)
        return;
    auto* window = new TFrm_Fatura_Liste(Frm_Ana_Form);
    window->show();
}

void registerInvoiceList()
{
    // The command table checks the module right before the handler runs.
    qv::shell::commands().setHandler(QStringLiteral("Fatura"), QStringLiteral("Fatura Listesi"),
                                     [] { Fatura_Liste_Ac(); });
}
