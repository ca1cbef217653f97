/*
 * Builds four searchable line lists from one window class: invoice, slip and order lines, and
 * order quantities summed per product. Each list is a static description holding its tables,
 * select columns, type codes, grid columns and footer sums, and the constructor turns that into
 * criteria, buttons, model and query. Two flags in the description switch on the order-only parts
 * and the summed form. The base list window receives the criteria and query parts, and pressing
 * the query button runs them; the order lists also run once when shown. The subclasses add only a
 * description, a single-instance slot and an object name.
 */
#include "documents/satir_liste.h"

#include "accounts/accountsui.h"
#include "accounts/cari_sec.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "documents/siparis.h"
#include "platform/displayformat.h"
#include "platform/widgets.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/yenibelge.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Describes one list. The instances below are filled by position, so a member added in the middle
// shifts everything after it. `siparis` and `toplam` are independent flags: the order totals set
// both.
struct SatirListeTanimi {
    QString pencereBasligi;
    QString baslik;
    QString belge;   // "fatura"
    QString satir;   // "fatura_satir"
    QString duzen;   // the grid layout's file, none when empty
    // Zero means no column chooser: the constructor then leaves out its button and uses the plain
    // Excel caption.
    int kolonKaynak = 0;
    // Caption and code of each document type offered in the type filter.
    QList<std::pair<QString, int>> tipler;
    bool siparis = false; // delivery dates, line statuses and the order actions
    bool toplam = false;  // sums per kind and product
    // The select list. A name or alias in it is what `izgara` and, for summed lists, `toplamlar`
    // refer to, so renaming an alias means changing those too.
    QString kolonlar;
    // The tail of the query, starting with a space because it follows other text. The totals list
    // keeps its group by here instead of an order by.
    QString siralama;
    QList<BelgeKolonu> izgara;
    QString sayiBasligi;
    // Footer sums: the column of the select and its caption.
    QList<std::pair<const char*, const char*>> toplamlar;
};

namespace {

// Relies on the line table naming its parent key after the document table: for "fatura" and
// "fatura_satir" the join reads fatura_satir.fatura_id = fatura.id. The left joins keep lines
// whose account, product or unit is missing.
QString kaynak(const QString& belge, const QString& satir)
{
    return QStringLiteral("from %2 left join %1 on (%2.%1_id = %1.id) left join cari on (%1.cari_id = cari.id) "
                          "left join stok on (%2.stok_id = stok.id) left join birim on (stok.birim = birim.efkodu)")
        .arg(belge, satir);
}

const QHash<int, QString> kKdvDurum = {{1, QStringLiteral("Hariç")}, {2, QStringLiteral("Dahil")}};
const QHash<int, QString> kSiparisTuru = {{100, QStringLiteral("Alınan Sipariş")},
                                          {101, QStringLiteral("Verilen Sipariş")}};

// Invoice lines together with waybill lines (types 50 and 54), newest date first and the higher ID
// first within a day. The six type codes stand both in the filter list and in the texts of the
// TIPI column, so a new type has to be added in both. IPTAL_DURUMU comes from the document header,
// hence its separate place in the select.
const SatirListeTanimi& faturaSatirlari()
{
    // A function-local static is built on the first call and lives until the program ends, so the
    // returned reference stays valid for windows opened later.
    static const SatirListeTanimi t{
        QStringLiteral("Fatura Satır Listesi"),
        QStringLiteral("FATURA SATIR LİSTESİ"),
        QStringLiteral("fatura"),
        QStringLiteral("fatura_satir"),
        {},
        0,
        {{QStringLiteral("Alış Faturası"), 70},
         {QStringLiteral("Satış Faturası"), 74},
         {QStringLiteral("Alış İade Faturası"), 71},
         {QStringLiteral("Satış İade Faturası"), 75},
         {QStringLiteral("Alış İrsaliye"), 50},
         {QStringLiteral("Satış İrsaliye"), 54}},
        false,
        false,
        QStringLiteral("fatura_satir.*, cari.KODU as CARI_KODU, cari.UNVANI as CARI_UNVANI, fatura.IPTAL_DURUMU, "
                       "stok.STOK_KODU, birim.BIRIM, stok.STOK_ADI"),
        QStringLiteral(" order by fatura_satir.TARIH desc, fatura_satir.ID desc"),
        {{"STOK_ADI", "Ürün Adı"},
         {"STOK_KODU", "Ürün Kodu"},
         {"SATIR_FIYAT", "Fiyat", true},
         {"MIKTAR", "Miktar"},
         {"BIRIM", "Birim"},
         {"KDV_ORANI", "Kdv %"},
         {"ISKONTO_ORANI", "İsk. %"},
         {"KDV_DURUM", "Kdv Durumu", false, BelgeGorunum::Kod, kKdvDurum},
         {"CARI_KODU", "Cari Kodu"},
         {"CARI_UNVANI", "Cari Adı/Ünvanı"},
         {"EVRAK_NO", "Evrak No"},
         {"TARIH", "Tarih"},
         {"TIPI", "İşlem Tipi", false, BelgeGorunum::Kod,
          {{70, QStringLiteral("Alış Ftr.")},
           {71, QStringLiteral("Alış İade Ftr.")},
           {74, QStringLiteral("Satış Ftr.")},
           {75, QStringLiteral("Satış İade Ftr.")},
           {50, QStringLiteral("Alış İrs.")},
           {54, QStringLiteral("Satış İrs.")}}},
         {"ACIKLAMA", "Satır Açıklama"},
         {"INDIRIM_TUTARI", "İndirim Tutarı", true},
         {"KDV_TUTARI", "Kdv Tutarı", true},
         {"MATRAH", "Matrah", true},
         {"KDVLI_MATRAH", "Satır Toplam", true},
         {"SATIR_TUTAR", "Satır Tutar", true},
         {"IPTAL_DURUMU", "İptal Durum", false, BelgeGorunum::Iptal}},
        QStringLiteral("Kayıt:"),
        {{"INDIRIM_TUTARI", "İndirim Tutarı"},
         {"KDV_TUTARI", "Kdv Tutarı"},
         {"MATRAH", "Matrah"},
         {"KDVLI_MATRAH", "Satır Toplam"},
         {"SATIR_TUTAR", "Satır Tutar"}},
    };
    return t;
}

// Slip lines carry no VAT columns. Mind the captions: "Satır Toplam" belongs to MATRAH here,
// whereas in the invoice list the same caption belongs to KDVLI_MATRAH.
const SatirListeTanimi& fisSatirlari()
{
    static const SatirListeTanimi t{
        QStringLiteral("Fiş Satır Listesi"),
        QStringLiteral("FİŞ SATIR LİSTESİ"),
        QStringLiteral("fis"),
        QStringLiteral("fis_satir"),
        {},
        0,
        {{QStringLiteral("Alış Fişi"), 161},
         {QStringLiteral("Satış Fişi"), 162},
         {QStringLiteral("Alış İade Fişi"), 163},
         {QStringLiteral("Satış İade Fişi"), 164}},
        false,
        false,
        QStringLiteral("fis_satir.*, cari.KODU as CARI_KODU, cari.UNVANI as CARI_UNVANI, stok.STOK_KODU, birim.BIRIM, "
                       "stok.STOK_ADI"),
        QStringLiteral(" order by fis_satir.TARIH desc, fis_satir.ID desc"),
        {{"STOK_ADI", "Ürün Adı"},
         {"STOK_KODU", "Ürün Kodu"},
         {"FIYAT", "Fiyat", true},
         {"MIKTAR", "Miktar"},
         {"BIRIM", "Birim"},
         {"ISKONTO_ORANI", "İsk. %"},
         {"CARI_KODU", "Cari Kodu"},
         {"CARI_UNVANI", "Cari Adı/Ünvanı"},
         {"EVRAK_NO", "Evrak No"},
         {"TARIH", "Tarih"},
         {"TIPI", "İşlem Tipi", false, BelgeGorunum::Kod,
          {{161, QStringLiteral("Alış")},
           {163, QStringLiteral("Alış İade")},
           {162, QStringLiteral("Satış")},
           {164, QStringLiteral("Satış İade")}}},
         {"ACIKLAMA", "Satır Açıklama"},
         {"TUTAR", "Tutar", true},
         {"INDIRIM_TUTARI", "İndirim Tutarı", true},
         {"MATRAH", "Satır Toplam", true}},
        QStringLiteral("Kayıt:"),
        {{"TUTAR", "Tutar"}, {"INDIRIM_TUTARI", "İndirim Tutarı"}, {"MATRAH", "Satır Toplam"}},
    };
    return t;
}

// Shared by both order lists so that they offer the same types; the codes must match those in
// kSiparisTuru, which gives the grid its texts.
const QList<std::pair<QString, int>> kSiparisTipleri = {{QStringLiteral("Alınan Sipariş"), 100},
                                                        {QStringLiteral("Verilen Sipariş"), 101}};

// One row per order line, latest ID first. The order's date is selected as SIPARIS_TARIHI to keep
// it apart from the line's own TARIH. GENEL_TOPLAM is the total of the whole order and repeats on
// each of its lines, so it is shown but kept out of the footer: an order of 500 with three lines
// would add 1500.
const SatirListeTanimi& siparisSatirlari()
{
    static const SatirListeTanimi t{
        QStringLiteral("Sipariş Listesi"),
        QStringLiteral("ÜRÜN BAZINDA SİPARİŞ İZLEME"),
        QStringLiteral("siparis"),
        QStringLiteral("siparis_satir"),
        QStringLiteral("SiparisListe"),
        100,
        kSiparisTipleri,
        true,
        false,
        QStringLiteral("siparis_satir.*, cari.KODU as CARI_KODU, cari.UNVANI as CARI_UNVANI, cari.TELEFON_1, "
                       "cari.ADRES, cari.ADRES_DEVAMI, siparis.GENEL_TOPLAM, siparis.VADE_TARIHI, "
                       "siparis.TARIH as SIPARIS_TARIHI, stok.STOK_KODU, stok.STOK_ADI, birim.BIRIM"),
        QStringLiteral(" order by siparis_satir.ID desc"),
        {{"TESLIM_TARIHI", "Teslim Tarihi"},
         {"STOK_ADI", "Ürün Adı"},
         {"STOK_KODU", "Ürün Kodu"},
         {"FIYAT", "Birim Fiyat", true},
         {"TUTAR", "Tutar", true},
         {"BIRIM", "Birim"},
         {"KDV_ORANI", "Kdv %"},
         {"ISKONTO_ORANI", "İsk. %"},
         {"KDV_DURUM", "Kdv Durumu", false, BelgeGorunum::Kod, kKdvDurum},
         {"STATU", "Statü", false, BelgeGorunum::Kod, {{1, QStringLiteral("Bekliyor")}, {2, QStringLiteral("Kapandı")}}},
         {"KDV_TUTARI", "Kdv Tutarı", true},
         {"INDIRIM_TUTARI", "İndirim Tutarı", true},
         {"CARI_KODU", "Cari Kodu"},
         {"CARI_UNVANI", "Cari Adı/Ünvanı"},
         {"EVRAK_NO", "Evrak No"},
         {"SIPARIS_TARIHI", "Sipariş Tarihi"},
         {"TIPI", "Sipariş Türü", false, BelgeGorunum::Kod, kSiparisTuru},
         {"ACIKLAMA", "Satır Açıklama"},
         {"VADE_TARIHI", "Vade Tarihi"},
         {"TELEFON_1", "Telefon"},
         {"ADRES", "Adres"},
         {"ADRES_DEVAMI", "Adres Devamı"},
         {"KDVLI_MATRAH", "Kdvli Tutar", true},
         {"GENEL_TOPLAM", "Sipariş Toplam", true},
         {"MIKTAR", "Miktar"},
         {"TESLIM_MIKTARI", "Teslim Miktarı"},
         {"BEKLEYEN_MIKTAR", "Bekleyen Miktar"}},
        QStringLiteral("Ürün:"),
        {{"TUTAR", "Tutar"},
         {"MIKTAR", "Miktar"},
         {"TESLIM_MIKTARI", "Teslim Miktarı"},
         {"BEKLEYEN_MIKTAR", "Bekleyen Miktar"},
         {"KDVLI_MATRAH", "Kdvli Tutar"},
         {"KDV_TUTARI", "Kdv Tutarı"},
         {"INDIRIM_TUTARI", "İndirim Tutarı"}},
    };
    return t;
}

// One row per order type and product, so a product that was both sold and purchased on order gives
// two rows. A column selected here without sum() must also stand in the group by. The grid and
// footer use the aliases MIKTARI, TESLIM and BEKLEYEN, not the line table's column names.
const SatirListeTanimi& siparisToplamlari()
{
    static const SatirListeTanimi t{
        QStringLiteral("Sipariş Listesi"),
        QStringLiteral("ÜRÜN BAZINDA SİPARİŞ TOPLAM"),
        QStringLiteral("siparis"),
        QStringLiteral("siparis_satir"),
        {},
        0,
        kSiparisTipleri,
        true,
        true,
        QStringLiteral("sum(siparis_satir.TESLIM_MIKTARI) as TESLIM, sum(siparis_satir.BEKLEYEN_MIKTAR) as BEKLEYEN, "
                       "sum(siparis_satir.MIKTAR) as MIKTARI, birim.BIRIM, stok.STOK_KODU, stok.STOK_ADI, "
                       "siparis_satir.TIPI"),
        // By product key: two cards with one code are two rows.
        QStringLiteral(" group by siparis_satir.TIPI, siparis_satir.STOK_ID, stok.STOK_KODU, stok.STOK_ADI, birim.BIRIM"),
        {{"STOK_ADI", "Ürün Adı"},
         {"STOK_KODU", "Ürün Kodu"},
         {"BIRIM", "Birim"},
         {"TIPI", "Sipariş Türü", false, BelgeGorunum::Kod, kSiparisTuru},
         {"MIKTARI", "Miktar"},
         {"TESLIM", "Teslim Miktarı"},
         {"BEKLEYEN", "Bekleyen Miktar"}},
        QStringLiteral("Satır: "),
        {{"MIKTARI", "Miktar"}, {"TESLIM", "Teslim Miktarı"}, {"BEKLEYEN", "Bekleyen Miktar"}},
    };
    return t;
}

qv::ui::ListeTanimi listeTanimi(const SatirListeTanimi& t)
{
    qv::ui::ListeTanimi l{t.duzen, t.kolonKaynak, t.pencereBasligi, {}};
    // A summed row selects no ID, so the totals list names STOK_KODU as its key field.
    if (t.toplam)
        l.anahtar = QStringLiteral("STOK_KODU");
    return l;
}

} // namespace

// The base is constructed before m_tanim, so its arguments are taken from the `tanim` parameter.
// After that the order of the body matters: criteria come first, then buttons, then model and
// query, and last the layout that places them all.
TBelgeSatirListesi::TBelgeSatirListesi(QWidget* parent, const SatirListeTanimi& tanim)
    : ListePenceresi(parent, new qv::data::DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                     listeTanimi(tanim))
    , m_tanim(tanim)
{
    setWindowTitle(m_tanim.pencereBasligi);
    listeyiAdlandir(QStringLiteral("Tbl_Rapor1"));
    TFrm_DataModule* dm = Frm_DataModule;
    const QString b = m_tanim.belge;
    const QString s = m_tanim.satir;

    lbl_baslik = Baslik_Etiketi(this, m_tanim.baslik);

    // Every typed text a bound value under the Turkish contains-match, keys
    // and codes bound as numbers, dates as dates.
    Sorgu_evrak_no = metinKriteri("Sorgu_evrak_no", 50, kolon("belge", "EVRAK_NO"));
    Sorgu_cari = metinKriteri("Sorgu_cari", 200, QStringLiteral("cari.UNVANI"));
    Sorgu_stok = metinKriteri("Sorgu_stok", 200, QStringLiteral("stok.STOK_ADI"));
    Sorgu_urun_kodu = metinKriteri("Sorgu_urun_kodu", 50, QStringLiteral("stok.STOK_KODU"));
    Sorgu_ozel_alan1 = metinKriteri("Sorgu_ozel_alan1", 150, kolon("belge", "OZEL_ALAN1"));
    Sorgu_ozel_alan2 = metinKriteri("Sorgu_ozel_alan2", 150, kolon("belge", "OZEL_ALAN2"));
    Sorgu_ozel_alan3 = metinKriteri("Sorgu_ozel_alan3", 150, kolon("belge", "OZEL_ALAN3"));
    Sorgu_ftarih = tarihKriteri("Sorgu_ftarih");
    Sorgu_etarih = tarihKriteri("Sorgu_etarih");
    // The range applies to the date on the line, not to the one on the document header.
    tarihAraligi(Sorgu_ftarih, Sorgu_etarih, kolon("satir", "TARIH"));
    // The delivery range is created for the order lists alone; the layout below tests the same
    // flag before it places these two fields.
    if (m_tanim.siparis) {
        Sorgu_tftarih = tarihKriteri("Sorgu_tftarih");
        Sorgu_tetarih = tarihKriteri("Sorgu_tetarih");
        tarihAraligi(Sorgu_tftarih, Sorgu_tetarih, kolon("satir", "TESLIM_TARIHI"));
    }
    // The box is tied to Secilen_Tipler by address, the same string FormShow resets. The choices
    // come from the description, so they differ per list.
    cb_tipi = tipKriteri("cb_tipi", kolon("satir", "TIPI"), &Secilen_Tipler);
    for (const auto& [metin, kod] : m_tanim.tipler)
        cb_tipi->addTip(metin, kod);
    if (m_tanim.siparis) {
        // Exists only in the order lists, which is why FormShow tests the pointer before using it.
        // The codes match the STATU texts in the order line grid.
        cb_durum = tipKriteri("cb_durum", kolon("satir", "STATU"), &Secilen_Durumlar);
        cb_durum->addTip(QStringLiteral("Bekliyor"), 1);
        cb_durum->addTip(QStringLiteral("Kapandı"), 2);
    }
    Sorgu_GRUP_ID = secimKriteri("Sorgu_GRUP_ID", QStringLiteral("stok.STOK_GRUP_ID"), qv::accounts::lookupKey);
    Sorgu_cari_grup_id = secimKriteri("Sorgu_cari_grup_id", QStringLiteral("cari.CARI_GRUP_ID"), qv::accounts::lookupKey);
    Sorgu_bolge_id = secimKriteri("Sorgu_bolge_id", QStringLiteral("cari.BOLGE_ID"), qv::accounts::lookupKey);
    for (QComboBox* c : {Sorgu_GRUP_ID, Sorgu_cari_grup_id, Sorgu_bolge_id})
        qv::accounts::clearWithDelete(c);
    // The lookup tables must be open before fillLookup reads them.
    TFrm_DataModule::ensureOpen(dm->Tbl_Stok_Grup);
    qv::accounts::fillLookup(Sorgu_GRUP_ID, dm->Tbl_Stok_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Grup);
    qv::accounts::fillLookup(Sorgu_cari_grup_id, dm->Tbl_Cari_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Bolge);
    qv::accounts::fillLookup(Sorgu_bolge_id, dm->Tbl_Cari_Bolge, QStringLiteral("BOLGE"));
    // A combo box selects its first entry when items are added to an empty one. Without this reset
    // the list would start out narrowed to the first group and region.
    for (QComboBox* c : {Sorgu_GRUP_ID, Sorgu_cari_grup_id, Sorgu_bolge_id})
        c->setCurrentIndex(-1);
    if (!m_tanim.siparis) {
        // "Tümü" is added without data, so reading it returns an invalid QVariant instead of 1 or
        // 2. It is the third entry, hence index 2 as the starting choice.
        Sorgu_giris_cikis = secimKriteri("Sorgu_giris_cikis", kolon("satir", "GIRIS_CIKIS"),
                                         [](const QComboBox* c) { return c->currentData(); });
        Sorgu_giris_cikis->addItem(QStringLiteral("Giriş"), 1);
        Sorgu_giris_cikis->addItem(QStringLiteral("Çıkış"), 2);
        Sorgu_giris_cikis->addItem(QStringLiteral("Tümü"));
        Sorgu_giris_cikis->setCurrentIndex(2);
    }
    bt_cari_sec = qv::platform::namedButton(this, "bt_cari_sec", QStringLiteral("Seç"));
    connect(bt_cari_sec, &QPushButton::clicked, this, &TBelgeSatirListesi::Cari_Sec);

    auto* criteria = new QGridLayout;
    // Each logical column takes two grid columns, caption then field: col 3 lands in grid columns
    // 6 and 7. A second widget shares the field's cell and keeps its natural width, unless it
    // stretches by itself, while the first one takes the rest.
    auto ekle = [&](int row, int col, const QString& caption, QWidget* w, QWidget* w2 = nullptr) {
        criteria->addWidget(new QLabel(caption, this), row, col * 2);
        if (!w2) {
            criteria->addWidget(w, row, col * 2 + 1);
            return;
        }
        auto* h = new QHBoxLayout;
        h->addWidget(w, 1);
        h->addWidget(w2);
        criteria->addLayout(h, row, col * 2 + 1);
    };
    ekle(0, 0, QStringLiteral("Evrak No "), Sorgu_evrak_no);
    ekle(1, 0, QStringLiteral("Evrak Tarihi"), Sorgu_ftarih, Sorgu_etarih);
    ekle(2, 0, QStringLiteral("Cari Hesap"), Sorgu_cari, bt_cari_sec);
    ekle(3, 0, QStringLiteral("Belge Türü"), cb_tipi);
    ekle(0, 1, QStringLiteral("Ürün Kodu"), Sorgu_urun_kodu);
    ekle(1, 1, QStringLiteral("Ürün Adı"), Sorgu_stok);
    ekle(2, 1, QStringLiteral("Ürün Grup Adı"), Sorgu_GRUP_ID);
    ekle(3, 1, QStringLiteral("Cari Grup Adı"), Sorgu_cari_grup_id);
    ekle(0, 2, QStringLiteral("Bölge Adı"), Sorgu_bolge_id);
    if (m_tanim.siparis) {
        ekle(1, 2, QStringLiteral("Teslim Tarihi"), Sorgu_tftarih, Sorgu_tetarih);
        ekle(2, 2, QStringLiteral("Sipariş Durumu"), cb_durum);
    } else {
        ekle(1, 2, QString(), Sorgu_giris_cikis);
    }
    ekle(0, 3, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan1);
    ekle(1, 3, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan2);
    ekle(2, 3, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan3);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    bt_sorgula = button("bt_sorgula", QStringLiteral("Sorgula"));
    // The caption differs where the column chooser exists, which is the order line list alone.
    bt_excel = button("bt_excel", m_tanim.kolonKaynak ? QStringLiteral("Excel'e Aktar >>") : QStringLiteral("Excel'e Aktar"));
    bt_kapat = button("bt_kapat", QStringLiteral("KAPAT"));
    connect(bt_sorgula, &QPushButton::clicked, this, &TBelgeSatirListesi::Sorgula);
    sorguDugmesi(bt_sorgula);
    connect(bt_excel, &QPushButton::clicked, this, &TBelgeSatirListesi::Excel_Aktar);
    connect(bt_kapat, &QPushButton::clicked, this, &QWidget::close);
    QList<QPushButton*> dugmeler;
    if (m_tanim.siparis) {
        bt_yeni = new QToolButton(this);
        bt_yeni->setObjectName(QStringLiteral("bt_yeni"));
        bt_yeni->setText(QStringLiteral("&Yeni"));
        // A click opens the menu at once, so the button needs no clicked handler of its own.
        bt_yeni->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(this);
        // The menu shows a short text, but the command is looked up under its full name, so the
        // string passed on must stay equal to the registered command's name.
        connect(menu->addAction(QStringLiteral("Alınan Sipariş")), &QAction::triggered, this,
                [this] { yeniSiparis(QStringLiteral("Alınan Sipariş (Satış)")); });
        connect(menu->addAction(QStringLiteral("Verilen Sipariş")), &QAction::triggered, this,
                [this] { yeniSiparis(QStringLiteral("Verilen Sipariş (Satınalma)")); });
        // QToolButton does not take ownership of its menu; the window is the menu's parent and
        // deletes it.
        bt_yeni->setMenu(menu);
    }
    // A summed row stands for many orders and carries no order's key: the
    // totals have no order to open.
    if (m_tanim.siparis && !m_tanim.toplam) {
        bt_duzenle = button("bt_duzenle", QStringLiteral("&Düzenle"));
        bt_incele = button("bt_incele", QStringLiteral("İ&ncele"));
        connect(bt_duzenle, &QPushButton::clicked, this, &TBelgeSatirListesi::Duzenle);
        connect(bt_incele, &QPushButton::clicked, this, &TBelgeSatirListesi::Incele);
        dugmeler << bt_duzenle << bt_incele;
    }
    if (m_tanim.kolonKaynak) {
        bt_kolon = button("bt_kolon", QStringLiteral("Kolon Gizle/&Göster"));
        connect(bt_kolon, &QPushButton::clicked, this, &TBelgeSatirListesi::Kolon_Gizle_Goster);
        dugmeler << bt_kolon;
    }
    dugmeler << bt_excel;

    setModel(Belge_Modeli(liste(), this, m_tanim.izgara, true,
                          m_tanim.siparis && !m_tanim.toplam ? QStringLiteral("STATU") : QStringLiteral("IPTAL_DURUMU"),
                          !m_tanim.siparis));
    adKolonlari({QStringLiteral("STOK_ADI"), QStringLiteral("CARI_UNVANI")});
    // The select list, the joined tables and the tail are handed over separately. The tail comes
    // from a lambda that captures this window, so it may be called only while the window lives.
    setSorgu(m_tanim.kolonlar, kaynak(b, s), [this] { return m_tanim.siralama; });
    if (m_tanim.toplam)
        toplamlarSorgudan();
    QLineEdit* filtre = filtreKutusu("ed_filtre");

    auto* footer = new QHBoxLayout;
    auto etiket = [this, footer](const char* name, const QString& caption) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        footer->addWidget(new QLabel(caption, this));
        footer->addWidget(l);
        footer->addSpacing(12);
        return l;
    };
    // Takes the number as whole units plus a scale instead of turning it into a double first.
    auto bicim = [](const qv::data::Numeric& n) {
        return qv::platform::formatPicture(QStringLiteral(",0.00"), n.units(), n.scale());
    };
    lbl_kayit_sayisi = etiket("lbl_kayit_sayisi", m_tanim.sayiBasligi);
    // A record count has no decimals, so the scale passed is a fixed 0.
    kayitSayisi(lbl_kayit_sayisi, [](const qv::data::Numeric& n) {
        return qv::platform::formatPicture(QStringLiteral(" ,0"), n.units(), 0);
    });
    footer->addStretch();
    for (const auto& [alan, baslik] : m_tanim.toplamlar) {
        const QString a = QString::fromLatin1(alan);
        QLabel* l = etiket(("lbl_" + a.toLower()).toLatin1().constData(), QString::fromUtf8(baslik) + u':');
        // On a line list the summed column is qualified, as in fatura_satir.MATRAH, because joined
        // tables may hold a column of the same name. On the totals list it is the bare alias,
        // which belongs to no table.
        toplam(m_tanim.toplam ? a : s + u'.' + a, a, l, bicim);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_baslik);
    layout->addLayout(Kriter_Ustu(criteria, bt_sorgula));
    layout->addWidget(filtre);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(footer);
    layout->addLayout(Dugme_Alti(bt_yeni, dugmeSatiri(dugmeler, bt_kapat)));
}

TBelgeSatirListesi::~TBelgeSatirListesi() = default;

// Puts the real table name before a column, so the criteria can be written once for all lists:
// "belge" and EVRAK_NO give fatura.EVRAK_NO for invoices and siparis.EVRAK_NO for orders. Anything
// other than "belge" means the line table, so a misspelt word is not reported.
QString TBelgeSatirListesi::kolon(const char* tablo, const char* ad) const
{
    return (qstrcmp(tablo, "belge") == 0 ? m_tanim.belge : m_tanim.satir) + u'.' + QLatin1String(ad);
}

void TBelgeSatirListesi::FormShow()
{
    // An explicit "False" in EKLE takes the line list's "&Yeni" away; the
    // commands it runs check EKLE anyway.
    if (bt_yeni && !m_tanim.toplam)
        bt_yeni->setEnabled(!Hak_Yasak(QStringLiteral("EKLE")));
    ListePenceresi::FormShow();
    // Clears the ticks of both boxes, skipping cb_durum where the list has none.
    for (TTipKutusu* k : {cb_tipi, cb_durum})
        if (k)
            for (int tag : k->tickedTags())
                k->setTicked(tag, false);
    // Set after the unticking so that a single space is what remains in both strings, and before
    // Sorgula, so that an order list opens without a type or status filter.
    Secilen_Tipler = QStringLiteral(" ");
    Secilen_Durumlar = QStringLiteral(" ");
    // The order lists open filled; the others wait for "Sorgula".
    if (m_tanim.siparis)
        Sorgula();
}

// Does nothing while the account picker is already open. A pick replaces the typed text with the
// account's title, not its key, so the filter still matches by contained text and other accounts
// with that title inside theirs are listed too. The query is not run here.
void TBelgeSatirListesi::Cari_Sec()
{
    if (Frm_Cari_Sec)
        return;
    if (Cari_Sec_Ac(this) && !Secilen_Cari_Unvan.isEmpty())
        Sorgu_cari->setText(Secilen_Cari_Unvan);
}

// A row is an order line, so the order to open is given by SIPARIS_ID; ID would be the line's own
// key. Nothing happens on an empty list or while an order window is already open.
void TBelgeSatirListesi::Duzenle()
{
    if (hasRows() && !Frm_Siparis)
        Siparis_Duzenle(this, liste()->value(QStringLiteral("SIPARIS_ID")).toLongLong());
}

// Uses the same guard and key as Duzenle; only the call that opens the order differs.
void TBelgeSatirListesi::Incele()
{
    if (hasRows() && !Frm_Siparis)
        Siparis_Incele(this, liste()->value(QStringLiteral("SIPARIS_ID")).toLongLong());
}

void TBelgeSatirListesi::yeniSiparis(const QString& komut)
{
    // The main window's command with its rights (EKLE); a pending order.
    qv::shell::Command c = qv::shell::commands().command(QStringLiteral("Siparis"), komut);
    // Only this local copy gets the new handler; it starts the document with STATU 1, the code
    // shown as "Bekliyor". The lambda captures `komut` by reference, so it has to run before this
    // method returns and must not be stored for later.
    c.handler = [&] {
        qv::shell::Yeni_Belge(QStringLiteral("Siparis"), komut,
                              {{QStringLiteral("STATU"), 1}, {QStringLiteral("KAPANDI"), 1}});
    };
    qv::shell::commands().run(c);
}

// The list classes below differ in three things: the description passed to the base, the global
// slot that m_tek ties to the window, and the object name. A further list needs all three.
TFrm_Fatura_Liste_Stok::TFrm_Fatura_Liste_Stok(QWidget* parent)
    : TBelgeSatirListesi(parent, faturaSatirlari())
    , m_tek(Frm_Fatura_Liste_Stok, this)
{
    setObjectName(QStringLiteral("Frm_Fatura_Liste_Stok"));
}

TFrm_Fis_Liste_Stok::TFrm_Fis_Liste_Stok(QWidget* parent)
    : TBelgeSatirListesi(parent, fisSatirlari())
    , m_tek(Frm_Fis_Liste_Stok, this)
{
    setObjectName(QStringLiteral("Frm_Fis_Liste_Stok"));
}

TFrm_Siparis_Liste_Stok::TFrm_Siparis_Liste_Stok(QWidget* parent)
    : TBelgeSatirListesi(parent, siparisSatirlari())
    , m_tek(Frm_Siparis_Liste_Stok, this)
{
    setObjectName(QStringLiteral("Frm_Siparis_Liste_Stok"));
}

TFrm_Siparis_Stok_Toplam::TFrm_Siparis_Stok_Toplam(QWidget* parent)
    : TBelgeSatirListesi(parent, siparisToplamlari())
    , m_tek(Frm_Siparis_Stok_Toplam, this)
{
    setObjectName(QStringLiteral("Frm_Siparis_Stok_Toplam"));
}

// Ties each list to a command by module and name. The names are lookup keys and need not equal the
// window titles: "Fis Satır Listesi" is written with a plain s, while the window's title has
// "Fiş". The lambdas capture nothing, since the slots they pass are global.
void registerDocumentLineLists()
{
    Liste_Komutu(QStringLiteral("Fatura"), QStringLiteral("Fatura Satır Listesi"),
                 [] { Liste_Ac(Frm_Fatura_Liste_Stok); });
    Liste_Komutu(QStringLiteral("Fis"), QStringLiteral("Fis Satır Listesi"), [] { Liste_Ac(Frm_Fis_Liste_Stok); });
    Liste_Komutu(QStringLiteral("Siparis"), QStringLiteral("Ürün Bazında Sipariş İzleme"),
                 [] { Liste_Ac(Frm_Siparis_Liste_Stok); });
    Liste_Komutu(QStringLiteral("Siparis"), QStringLiteral("Ürün Bazında Sipariş Toplam"),
                 [] { Liste_Ac(Frm_Siparis_Stok_Toplam); });
}
