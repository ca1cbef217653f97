#include "stock/stok_rapor.h"

#include "accounts/accountsui.h"
#include "accounts/cari_sec.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "platform/widgets.h"
#include "stock/belgesatiri.h"
#include "stock/stok_ekstresi.h"
#include "stock/stok_hareket.h"
#include "ui/tipkutusu.h"

#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using qv::data::Criteria;

namespace {

const RaporPenceresiTanimi& stokRaporu()
{
    static const RaporPenceresiTanimi t{
        QStringLiteral("Stok Sorgula"), Stok_Rapor, &Stok_Rapor_Acik, &Stok_Rapor_Turu,
        {QStringLiteral("Rp20.fr3"), QStringLiteral("Rp21.fr3"), QStringLiteral("Rp22.fr3"), QStringLiteral("Rp23.fr3"),
         QStringLiteral("Rp24.fr3"), QStringLiteral("Rp25.fr3"), QStringLiteral("Rp25.fr3"), QStringLiteral("Rp26.fr3"),
         QStringLiteral("Rp27.fr3"), QStringLiteral("Rp28.fr3"), QStringLiteral("Rp29.fr3")}};
    return t;
}

bool dolu(const QVariant& v)
{
    return v.isValid() && !v.isNull();
}

// The product card's columns a list prints; the pictures and notes stay
// behind, and the unit's name stands in for its code.
const QString kStokKolonlari = QStringLiteral(
    "stok.ID, stok.STOK_KODU, stok.STOK_ADI, stok.BARKOD, stok.STOK_GRUP_ID, stok.STOK_TIPI, stok.URETICI_KODU, "
    "stok.URETICI, stok.MARKA, stok.MODEL, stok.KDV, stok.ALIS_FIYAT, stok.ALIS_KDV_DURUM, stok.SATIS_FIYAT, "
    "stok.SATIS_KDV_DURUM, stok.FIYAT_1, stok.FIYAT_1_KDV_DURUM, stok.FIYAT_2, stok.FIYAT_2_KDV_DURUM, stok.FIYAT_3, "
    "stok.FIYAT_3_KDV_DURUM, stok.HIZLI_SATIS_FIYAT, stok.HIZLI_SATIS_KDV_DURUM, stok.AGIRLIK, stok.OZELKOD1, "
    "stok.OZELKOD2, stok.OZELKOD3, stok.RAF, stok.GOZ, stok.\"MINIMUM\", stok.MAKSIMUM, stok.KISAYOL, "
    "stok.KATEGORI_ID, stok_grup.PR_NAME, BIRIM.BIRIM");

const QString kHareketKatilimlari = QStringLiteral(
    " left outer join depo on (stok_hareket.depo_id = depo.id)"
    " left outer join cari on (stok_hareket.cari_id = cari.id)"
    " left outer join stok on (stok_hareket.stok_id = stok.id)"
    " left outer join BIRIM on (STOK.BIRIM = BIRIM.EFKODU)");

// The kept monthly sums (STOK_AYLIK_TOPLAM) against the days up to and
// including `son`: the months before `alt` lie wholly within them, those
// from `ust` on wholly after; the days between come from the ledger.
struct AySiniri {
    QDate alt;
    QDate ust;
};

AySiniri aySiniri(const QDate& son)
{
    const QDate ayBasi(son.year(), son.month(), 1);
    const QDate sonraki = ayBasi.addMonths(1);
    return {son == sonraki.addDays(-1) ? sonraki : ayBasi, sonraki};
}

// The pattern a contains-match binds, checked as the lists check it; null
// when nothing is typed.
QVariant desen(const QString& text)
{
    Criteria c;
    c.contains(QStringLiteral("x"), text);
    return c.values().value(0);
}

// A block's columns from "table.COLUMN" entries (the column may be quoted):
// each returned under its own name, typed as its column.
struct BlokKolonlari {
    QString secilen; // the select list
    QString donus;   // the returns
    QString hedef;   // the into list
};

BlokKolonlari blokKolonlari(const QStringList& kolonlar)
{
    QStringList donus;
    QStringList hedef;
    for (const QString& k : kolonlar) {
        const qsizetype nokta = k.indexOf(u'.');
        const QString ad = k.mid(nokta + 1);
        donus << QStringLiteral("%1 TYPE OF COLUMN %2.%1").arg(ad, k.left(nokta).toUpper());
        hedef << ad;
    }
    return {kolonlar.join(QStringLiteral(", ")), donus.join(QStringLiteral(", ")), hedef.join(QStringLiteral(", "))};
}

// The product lists by name (kinds 1 and 9) as one selectable block: the
// cards in the Turkish order of their names, each read by key with its
// group and unit. The first page shows at once, where sorting the whole
// catalogue held it back.
std::pair<QString, QVariantList> adaGoreUrunler(const Criteria& kartlar)
{
    PsqlBlogu blok;
    const BlokKolonlari k = blokKolonlari(kStokKolonlari.split(QStringLiteral(", ")));
    const AdSirasiylaKartlar urunler = adSirasiylaKartlar(
        blok, kartlar, QStringLiteral("stok.ID"), QStringLiteral("K"),
        QStringLiteral("for select %1 from stok left outer join stok_grup on (stok.stok_grup_id = stok_grup.pr_id) "
                       "left outer join BIRIM on (STOK.BIRIM = BIRIM.EFKODU) where stok.ID = : K "
                       "plan join (join (stok index (PK_STOK), stok_grup index (PK_STOK_GRUP)), "
                       "BIRIM index (BIRIM_EFKODU)) into %2 do suspend;")
            .arg(k.secilen, k.hedef));
    return {blok.metin(k.donus, QStringLiteral("declare K integer; ") + urunler.degiskenler + QStringLiteral("begin ")
                                    + urunler.dongu + QStringLiteral("end")),
            blok.degerler()};
}

// The movement lists (kinds 3 and 4) as one selectable block: the ledger's
// columns, whatever they are, then the warehouse's, account's, product's and
// unit's names, by product key, date and key. The rows without a product
// come first (unless the cards are narrowed, which leaves them out); then the
// cards are walked by key and each one's rows read through the ledger's
// product index, so the first page is printed while later products are
// still to be read, and nothing wider than one product's rows is sorted.
// The plan is fixed: given the dates the engine would read the whole period
// through the date index for every product.
std::pair<QString, QVariantList> hareketListesi(qv::data::Database* db, qv::data::Transaction* tr,
                                                const Criteria& kartlar, const Criteria& satirlar)
{
    QStringList kolonlar;
    qv::data::Statement st(db, tr);
    st.setSql(QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS "
                             "where RDB$RELATION_NAME = 'STOK_HAREKET' order by RDB$FIELD_POSITION"));
    for (st.execute(); !st.eof(); st.next())
        kolonlar << st.field(0).asString();
    st.close();

    QStringList secilen;
    for (const QString& k : std::as_const(kolonlar))
        secilen << QStringLiteral("stok_hareket.\"%1\"").arg(k);
    secilen << QStringLiteral("depo.DEPO_ADI") << QStringLiteral("cari.UNVANI") << QStringLiteral("stok.STOK_ADI")
            << QStringLiteral("stok.STOK_KODU") << QStringLiteral("BIRIM.BIRIM");
    const BlokKolonlari k = blokKolonlari(secilen);

    PsqlBlogu blok;
    const auto urununSatirlari = [&](const QString& urun) {
        return QStringLiteral("for select %1 from stok_hareket").arg(k.secilen)
            + kHareketKatilimlari + QStringLiteral(" where stok_hareket.STOK_ID ") + urun
            + blok.parca(satirlar.andClause(), satirlar.values())
            + QStringLiteral(" plan sort (join (join (join (join (stok_hareket index (STOK_HAREKET_STOK_TARIH), "
                             "depo index (PK_DEPO)), cari index (PK_CARI)), stok index (PK_STOK)), "
                             "BIRIM index (BIRIM_EFKODU))) "
                             "order by stok_hareket.TARIH, stok_hareket.ID into %1 do suspend; ")
                  .arg(k.hedef);
    };
    QString govde = QStringLiteral("declare K integer; begin ");
    if (kartlar.isEmpty())
        govde += urununSatirlari(QStringLiteral("is null"));
    govde += QStringLiteral("for select stok.ID from stok where 1=1%1 plan (stok order PK_STOK) order by stok.ID "
                            "into K do begin ")
                 .arg(blok.parca(kartlar.andClause(), kartlar.values()))
        + urununSatirlari(QStringLiteral("= : K")) + QStringLiteral("end end");
    return {blok.metin(k.donus, govde), blok.degerler()};
}

} // namespace

TFrm_Stok_Rapor::TFrm_Stok_Rapor(QWidget* parent)
    : TRaporPenceresi(parent, stokRaporu(), Stok_Rapor_Turu)
    , m_tek(Frm_Stok_Rapor, this)
{
    setObjectName(QStringLiteral("Frm_Stok_Rapor"));
    Tbl_Depo = qv::stock::lookupDataSet(this, "Tbl_Depo", QStringLiteral("SELECT * from depo order by depo_adi collate pxw_turk"));
    Tbl_Stok_Grup =
        qv::stock::lookupDataSet(this, "Tbl_Stok_Grup", QStringLiteral("select * from stok_grup order by pr_name collate pxw_turk"));
    Tbl_Depo->open();
    Tbl_Stok_Grup->open();

    auto metin = [this](const char* ad, int uzunluk) { return qv::platform::namedLineEdit(this, ad, uzunluk); };
    Sorgu_STOK_KODU = metin("Sorgu_STOK_KODU", 50);
    Sorgu_STOK_ADI = metin("Sorgu_STOK_ADI", 250);
    Sorgu_GRUP_ID = qv::platform::namedComboBox(this, "Sorgu_GRUP_ID");
    qv::accounts::fillLookup(Sorgu_GRUP_ID, Tbl_Stok_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    qv::accounts::clearWithDelete(Sorgu_GRUP_ID);
    Sorgu_SIRALA = qv::platform::namedComboBox(this, "Sorgu_SIRALA");
    Sorgu_SIRALA->addItem(QStringLiteral("Ürün Koduna Göre"), 1);
    Sorgu_SIRALA->addItem(QStringLiteral("Ürün Adına Göre"), 2);
    Sorgu_evrak_no = metin("Sorgu_evrak_no", 30);
    Sorgu_cari = metin("Sorgu_cari", 250);
    bt_cari_sec = qv::platform::namedButton(this, "bt_cari_sec", QStringLiteral("Seç"));
    connect(bt_cari_sec, &QPushButton::clicked, this, &TFrm_Stok_Rapor::Cari_Sec);
    Sorgu_depo_id = qv::platform::namedComboBox(this, "Sorgu_depo_id");
    qv::accounts::fillLookup(Sorgu_depo_id, Tbl_Depo, QStringLiteral("DEPO_ADI"));
    qv::accounts::clearWithDelete(Sorgu_depo_id);
    Sorgu_giris_cikis = qv::platform::namedComboBox(this, "Sorgu_giris_cikis");
    Sorgu_giris_cikis->addItem(QStringLiteral("Ürün Giriş"), 1);
    Sorgu_giris_cikis->addItem(QStringLiteral("Ürün Çıkış"), 2);
    Sorgu_giris_cikis->addItem(QStringLiteral("Tümü"));
    Sorgu_diger = qv::platform::namedComboBox(this, "Sorgu_diger");
    if (tur() == 8) {
        // Every valuation needs its basis: there is no empty choice.
        Sorgu_diger->addItem(QStringLiteral("Ortalama Alış"), 1);
        Sorgu_diger->addItem(QStringLiteral("Ortalama Satış"), 2);
        Sorgu_diger->addItem(QStringLiteral("Stok Alış Fiyatı"), 3);
        Sorgu_diger->addItem(QStringLiteral("Stok Satış Fiyatı"), 4);
    } else {
        Sorgu_diger->addItem(QStringLiteral("Stokta Bulunan Ürünler"), 1);
        Sorgu_diger->addItem(QStringLiteral("Minumum Sevide Olan Ürünler"), 2);
        Sorgu_diger->addItem(QStringLiteral("Maksimum Sevide Olan Ürünler"), 3);
        Sorgu_diger->addItem(QStringLiteral("Ekside Olan Ürünler"), 4);
        Sorgu_diger->addItem(QStringLiteral("Mevcut Sıfır Olan Ürünler"), 5);
        Sorgu_diger->addItem(QStringLiteral("Tümü"));
    }
    Sorgu_mevcut = sayiKriteri("Sorgu_mevcut");
    const auto& tipler = qv::stock::stokHareketTipleri();
    cb_tipi = tipKutusu("cb_tipi", tur() == 2 ? tipler.mid(0, 10) : tipler);

    auto* cari = new QHBoxLayout;
    cari->addWidget(Sorgu_cari, 1);
    cari->addWidget(bt_cari_sec);
    QFormLayout* f = kriterler();
    auto ozelAlanlar = [&] {
        f->addRow(QStringLiteral("Özel Alan 1"), Sorgu_ozel_alan1);
        f->addRow(QStringLiteral("Özel Alan 2"), Sorgu_ozel_alan2);
        f->addRow(QStringLiteral("Özel Alan 3"), Sorgu_ozel_alan3);
    };
    switch (tur()) {
    case 1:
    case 9:
        f->addRow(QStringLiteral("Ürün Kodu "), Sorgu_STOK_KODU);
        f->addRow(QStringLiteral("Ürün Adı "), Sorgu_STOK_ADI);
        f->addRow(QStringLiteral("Grup Adı"), Sorgu_GRUP_ID);
        f->addRow(QStringLiteral("Sıralama"), Sorgu_SIRALA);
        break;
    case 2:
        f->addRow(QStringLiteral("Evrak No "), Sorgu_evrak_no);
        f->addRow(QStringLiteral("Evrak Tarihi"), tarihAraligi());
        f->addRow(QStringLiteral("Cari Hesap"), cari);
        f->addRow(QStringLiteral("Depo"), Sorgu_depo_id);
        f->addRow(QStringLiteral("İşlem Tipi"), cb_tipi);
        f->addRow(QStringLiteral("Giriş/Çıkış"), Sorgu_giris_cikis);
        ozelAlanlar();
        break;
    case 6:
    case 7:
    case 10:
        f->addRow(QStringLiteral("Ürün Kodu"), Sorgu_STOK_KODU);
        f->addRow(QStringLiteral("Tarih"), tarihAraligi());
        f->addRow(QStringLiteral("Ürün Adı"), Sorgu_STOK_ADI);
        f->addRow(QStringLiteral("Ürün Grubu"), Sorgu_GRUP_ID);
        f->addRow(QStringLiteral("Depo"), Sorgu_depo_id);
        f->addRow(QStringLiteral("İşlem Tipi"), cb_tipi);
        f->addRow(QStringLiteral("Sorgu Türü"), Sorgu_diger);
        break;
    case 8:
        f->addRow(QStringLiteral("Ürün Kodu"), Sorgu_STOK_KODU);
        f->addRow(QStringLiteral("Tarih"), Sorgu_ftarih);
        f->addRow(QStringLiteral("Ürün Adı"), Sorgu_STOK_ADI);
        f->addRow(QStringLiteral("Ürün Grubu"), Sorgu_GRUP_ID);
        f->addRow(QStringLiteral("Fiyat Bilgisi"), Sorgu_diger);
        f->addRow(QStringLiteral("Mevcut >="), Sorgu_mevcut);
        break;
    default: // 3, 4, 5, 11
        f->addRow(QStringLiteral("Evrak Tarihi"), tarihAraligi());
        f->addRow(QStringLiteral("Cari Hesap"), cari);
        f->addRow(QStringLiteral("Depo"), Sorgu_depo_id);
        f->addRow(QStringLiteral("İşlem Tipi"), cb_tipi);
        f->addRow(QStringLiteral("Giriş/Çıkış"), Sorgu_giris_cikis);
        f->addRow(QStringLiteral("Ürün Kodu "), Sorgu_STOK_KODU);
        f->addRow(QStringLiteral("Ürün Adı"), Sorgu_STOK_ADI);
        f->addRow(QStringLiteral("Grup Adı"), Sorgu_GRUP_ID);
        ozelAlanlar();
        break;
    }
    yerlesmeyenleriGizle();
}

void TFrm_Stok_Rapor::FormShow()
{
    TRaporPenceresi::FormShow();
    Sorgu_SIRALA->setCurrentIndex(0);
    Sorgu_GRUP_ID->setCurrentIndex(-1);
    Sorgu_depo_id->setCurrentIndex(-1);
    Sorgu_giris_cikis->setCurrentIndex(2);
    // Kinds 7 and 10 count up to the start date alone.
    Sorgu_etarih->setEnabled(tur() != 7 && tur() != 10);
    if (tur() == 8) {
        Sorgu_ftarih->setDate(QDate::currentDate());
        Sorgu_diger->setCurrentIndex(0);
    } else {
        Sorgu_diger->setCurrentIndex(5);
    }
}

void TFrm_Stok_Rapor::FormClose()
{
    TRaporPenceresi::FormClose();
    Tbl_Depo->close();
    Tbl_Stok_Grup->close();
}

void TFrm_Stok_Rapor::Cari_Sec()
{
    Cari_Sec_Unvan(this, Sorgu_cari);
}

void TFrm_Stok_Rapor::sorguyuKur()
{
    const QVariant ftarih = qv::platform::optionalDate(Sorgu_ftarih);
    const QVariant etarih = qv::platform::optionalDate(Sorgu_etarih);
    const bool ikiTarih = dolu(ftarih) && dolu(etarih);

    // What picks the products, on the code, name and group columns given.
    auto urunler = [this](Criteria& c, const QString& kod, const QString& ad, const QString& grup) {
        c.contains(kod, Sorgu_STOK_KODU->text());
        c.contains(ad, Sorgu_STOK_ADI->text());
        c.equals(grup, qv::accounts::lookupKey(Sorgu_GRUP_ID));
    };
    auto kartlar = [&](Criteria& c) {
        urunler(c, QStringLiteral("stok.STOK_KODU"), QStringLiteral("stok.STOK_ADI"), QStringLiteral("stok.STOK_GRUP_ID"));
    };
    // What picks a ledger's or a voucher's rows besides their dates and
    // warehouse.
    auto satirSartlari = [this](Criteria& c, const QString& t) {
        c.contains(QStringLiteral("cari.UNVANI"), Sorgu_cari->text());
        c.inCodes(t + QStringLiteral(".TIPI"), Secilen_Tipler);
        c.equals(t + QStringLiteral(".GIRIS_CIKIS"), Sorgu_giris_cikis->currentData());
        ozelAlanKosullari(c, t);
    };
    auto satirlar = [&](Criteria& c, const QString& t) {
        c.equals(t + QStringLiteral(".DEPO_ID"), qv::accounts::lookupKey(Sorgu_depo_id));
        satirSartlari(c, t);
    };
    auto hareketler = [&](Criteria& c) {
        satirlar(c, QStringLiteral("stok_hareket"));
        kartlar(c);
    };

    Criteria c;
    QString sql;
    switch (tur()) {
    case 1:
    case 9:
        kartlar(c);
        if (Sorgu_SIRALA->currentData().toInt() == 2) {
            const auto [sorgu, degerler] = adaGoreUrunler(c);
            sorguyaKoy(Tbl_Rapor1, sorgu, degerler);
            return;
        }
        sql = QStringLiteral("SELECT %1 from stok left outer join stok_grup on (stok.stok_grup_id = stok_grup.pr_id) "
                             "left outer join BIRIM on (STOK.BIRIM = BIRIM.EFKODU) where 1=1")
                  .arg(kStokKolonlari)
            + c.andClause() + QStringLiteral(" order by stok.STOK_KODU, stok.ID");
        break;
    case 2:
        c.contains(QStringLiteral("stok_fis.EVRAK_NO"), Sorgu_evrak_no->text());
        c.between(QStringLiteral("stok_fis.TARIH"), ftarih, etarih);
        satirlar(c, QStringLiteral("stok_fis"));
        sql = QStringLiteral("SELECT stok_fis.*, depo.depo_adi, cari.unvani from stok_fis "
                             "left outer join depo on (stok_fis.depo_id = depo.id) "
                             "left outer join cari on (stok_fis.cari_id = cari.id) where 1=1")
            + c.andClause() + QStringLiteral(" order by stok_fis.TARIH, stok_fis.ID");
        break;
    case 3:
    case 4: {
        Criteria kartta;
        kartlar(kartta);
        c.between(QStringLiteral("stok_hareket.TARIH"), ftarih, etarih);
        satirlar(c, QStringLiteral("stok_hareket"));
        const auto [sorgu, degerler] = hareketListesi(Tbl_Rapor1->database(), Tbl_Rapor1->transaction(), kartta, c);
        sorguyaKoy(Tbl_Rapor1, sorgu, degerler);
        return;
    }
    case 5: {
        // One carry-over row per product with every movement before the
        // start under the same criteria, then the period's rows.
        StokEkstresi e;
        kartlar(e.kartlar);
        satirlar(e.satirlar, QStringLiteral("stok_hareket"));
        if (ikiTarih) {
            e.bas = ftarih;
            e.son = etarih;
            Criteria satirda;
            satirSartlari(satirda, QStringLiteral("stok_hareket"));
            e.satirSarti = !satirda.isEmpty();
            e.ayBasi = aySiniri(ftarih.toDate().addDays(-1)).alt;
            e.depo = qv::accounts::lookupKey(Sorgu_depo_id);
        }
        const auto [sorgu, degerler] = stokEkstresiSorgusu(e);
        sorguyaKoy(Tbl_Rapor1, sorgu, degerler);
        return;
    }
    case 6:
    case 7:
    case 10:
        bakiyeSorgusu();
        return;
    case 8: {
        // The procedure picks the products itself, so only theirs are read.
        if (const auto mevcut = sayi(Sorgu_mevcut))
            c.add(QStringLiteral("MEVCUT >= cast(? as numeric(18,4))"), {mevcut->toString()});
        QVariantList degerler{Sorgu_diger->currentData(),
                              dolu(ftarih) ? QVariant(ftarih.toDate().toString(QStringLiteral("dd.MM.yyyy")))
                                           : QVariant(),
                              qv::accounts::lookupKey(Sorgu_GRUP_ID), desen(Sorgu_STOK_KODU->text()),
                              desen(Sorgu_STOK_ADI->text())};
        degerler << c.values();
        sorguyaKoy(Tbl_Rapor1,
                   QStringLiteral("SELECT * from STOKENVANTER(?, cast(? as varchar(10)), ?, ?, ?) where 1=1")
                       + c.andClause(),
                   degerler);
        return;
    }
    default: { // 11
        Criteria digerleri;
        digerleri.inCodes(QStringLiteral("stok_hareket.TIPI"), Secilen_Tipler);
        digerleri.equals(QStringLiteral("stok_hareket.GIRIS_CIKIS"), Sorgu_giris_cikis->currentData());
        ozelAlanKosullari(digerleri, QStringLiteral("stok_hareket"));
        if (ikiTarih && digerleri.andClause().isEmpty()) {
            // Account by account in the report's order: the first page
            // shows after its own accounts' rows.
            sorguyaKoy(Tbl_Rapor1,
                       QStringLiteral("select CARI_ID, STOK_ID, UNVANI, STOK_ADI, STOK_KODU, BIRIM, TGIRIS, TCIKIS, "
                                      "GIRIS, CIKIS from SP_STOK_CARI_TOPLAM(?, ?, ?, ?, ?, ?, ?)"),
                       {ftarih, etarih, qv::accounts::lookupKey(Sorgu_depo_id), desen(Sorgu_cari->text()),
                        qv::accounts::lookupKey(Sorgu_GRUP_ID), desen(Sorgu_STOK_KODU->text()),
                        desen(Sorgu_STOK_ADI->text())});
            return;
        }
        c.between(QStringLiteral("stok_hareket.TARIH"), ftarih, etarih);
        hareketler(c);
        // The keys are grouped too: two accounts or products of one name
        // stay apart.
        sql = QStringLiteral("SELECT stok_hareket.CARI_ID, stok_hareket.STOK_ID, cari.unvani, stok.stok_adi, "
                             "stok.stok_kodu, BIRIM.BIRIM, coalesce(sum(stok_hareket.GIRIS_TUTAR),0) tgiris, "
                             "coalesce(sum(stok_hareket.CIKIS_TUTAR),0) tcikis, coalesce(sum(stok_hareket.GIRIS),0) giris, "
                             "coalesce(sum(stok_hareket.CIKIS),0) cikis from stok_hareket")
            + kHareketKatilimlari + QStringLiteral(" where 1=1") + c.andClause()
            + QStringLiteral(" group by stok_hareket.CARI_ID, stok_hareket.STOK_ID, cari.unvani, stok.stok_adi, "
                             "stok.stok_kodu, BIRIM.BIRIM order by cari.unvani collate pxw_turk, stok_hareket.CARI_ID, stok.stok_adi collate pxw_turk, "
                             "stok_hareket.STOK_ID");
        break;
    }
    }
    sorguyaKoy(Tbl_Rapor1, sql, c.values());
}

// Quantities per product and warehouse: in a period (6), or up to and
// including the start date (7, 10). Without a date or kinds they are the
// kept balances, and with kinds the ledger's rows under the criteria: the
// sums come first, by product and warehouse, and the cards are joined to
// them. With a date and no kinds a procedure walks the products in the
// report's order and sums each one's rows through its index (up to a date
// from the kept monthly sums and balances and the ledger's rows of the
// date's month), so the first page shows after its own products. Where the
// movements are narrowed, a product without any of them is left out.
void TFrm_Stok_Rapor::bakiyeSorgusu()
{
    const QVariant ftarih = qv::platform::optionalDate(Sorgu_ftarih);
    const QVariant etarih = qv::platform::optionalDate(Sorgu_etarih);
    const QVariant depo = qv::accounts::lookupKey(Sorgu_depo_id);
    const QVariant grup = qv::accounts::lookupKey(Sorgu_GRUP_ID);
    const bool tipler = Secilen_Tipler.trimmed().size() > 0;
    const bool sadeceBaslangic = tur() != 6;
    const bool tarihli = sadeceBaslangic ? dolu(ftarih) : dolu(ftarih) && dolu(etarih);

    QString seviye;
    switch (Sorgu_diger->currentData().toInt()) {
    case 1: seviye = QStringLiteral(" and x.TGIRIS - x.TCIKIS > 0"); break;
    case 2: seviye = QStringLiteral(" and x.TGIRIS - x.TCIKIS <= s.\"MINIMUM\""); break;
    case 3: seviye = QStringLiteral(" and x.TGIRIS - x.TCIKIS >= s.MAKSIMUM"); break;
    case 4: seviye = QStringLiteral(" and x.TGIRIS - x.TCIKIS < 0"); break;
    case 5: seviye = QStringLiteral(" and x.TGIRIS - x.TCIKIS = 0"); break;
    default: break;
    }
    // `kaynak` gives x and joins s, the product's card.
    const auto sorgu = [&](const QString& kaynak, const QString& siralama, const QVariantList& degerler) {
        sorguyaKoy(Tbl_Rapor1,
                   QStringLiteral("select depo.DEPO_ADI, stok_grup.PR_NAME, s.STOK_KODU, s.URETICI_KODU, s.MARKA, "
                                  "s.STOK_ADI, s.ALIS_FIYAT, s.SATIS_FIYAT, BIRIM.BIRIM, x.STOK_ID, x.DEPO_ID, "
                                  "x.TGIRIS, x.TCIKIS, x.TGIRIS - x.TCIKIS as MEVCUT from %1 "
                                  "left outer join depo on (depo.ID = x.DEPO_ID) "
                                  "left outer join stok_grup on (s.STOK_GRUP_ID = stok_grup.PR_ID) "
                                  "left outer join BIRIM on (s.BIRIM = BIRIM.EFKODU) where 1=1%2%3")
                       .arg(kaynak, seviye, siralama),
                   degerler);
    };

    if (tarihli && !tipler) {
        QString kaynak;
        QVariantList degerler;
        if (sadeceBaslangic) {
            // The kept monthly sums up to the date's month, or, when fewer
            // months of movements follow the date than precede it, the kept
            // balances less the months after it: both give the same sums.
            const QDate son = ftarih.toDate();
            const AySiniri s = aySiniri(son);
            const bool oncekiler =
                qv::data::selectValue(Tbl_Rapor1->database(), Tbl_Rapor1->transaction(),
                                      QStringLiteral("select iif(datediff(month from (select min(TARIH) from "
                                                     "STOK_HAREKET) to cast(? as date)) <= datediff(month from "
                                                     "cast(? as date) to (select max(TARIH) from STOK_HAREKET)), 1, 0) "
                                                     "from RDB$DATABASE"),
                                      {son, son})
                    .toInt()
                == 1;
            kaynak = QStringLiteral("SP_STOK_TARIHE_MIKTAR(?, ?, ?, ?, ?, ?, ?, ?)");
            degerler = {son, s.alt, s.ust, oncekiler ? 1 : 0};
        } else {
            kaynak = QStringLiteral("SP_STOK_DONEM_MIKTAR(?, ?, ?, ?, ?, ?)");
            degerler = {ftarih, etarih};
        }
        degerler << depo << grup << desen(Sorgu_STOK_KODU->text()) << desen(Sorgu_STOK_ADI->text());
        // The procedure's order is the report's: nothing to sort.
        sorgu(kaynak + QStringLiteral(" x left outer join stok s on (s.ID = x.STOK_ID)"), QString(), degerler);
        return;
    }

    Criteria c;
    c.contains(QStringLiteral("stok.STOK_KODU"), Sorgu_STOK_KODU->text());
    c.contains(QStringLiteral("stok.STOK_ADI"), Sorgu_STOK_ADI->text());
    c.equals(QStringLiteral("stok.STOK_GRUP_ID"), grup);
    c.equals(QStringLiteral("h.DEPO_ID"), depo);
    if (tarihli && sadeceBaslangic)
        c.add(QStringLiteral("h.TARIH <= ?"), {ftarih});
    else if (tarihli)
        c.add(QStringLiteral("h.TARIH between ? and ?"), {ftarih, etarih});
    c.inCodes(QStringLiteral("h.TIPI"), Secilen_Tipler);
    const QString toplamlar = QStringLiteral("select stok.ID as STOK_ID, h.DEPO_ID, coalesce(sum(h.GIRIS),0) as TGIRIS, "
                                             "coalesce(sum(h.CIKIS),0) as TCIKIS from stok left outer join %1 h "
                                             "on (h.STOK_ID = stok.ID) where 1=1%2 group by stok.ID, h.DEPO_ID")
                                  .arg(!tarihli && !tipler ? QStringLiteral("stok_bakiye") : QStringLiteral("stok_hareket"),
                                       c.andClause());
    sorgu(QStringLiteral("(%1) x join stok s on (s.ID = x.STOK_ID)").arg(toplamlar),
          QStringLiteral(" order by s.STOK_KODU, s.ID, depo.DEPO_ADI collate pxw_turk, x.DEPO_ID"), c.values());
}

void Stok_Rapor_Ac()
{
    raporPenceresiAc<TFrm_Stok_Rapor>();
}

void registerStockReports()
{
    raporKomutlari(QStringLiteral("StokRapor"),
                   {{"Stok Listesi", 1},
                    {"Stok Fiş Listesi", 2},
                    {"Stok Hareket-1", 3},
                    {"Stok Hareket-2", 4},
                    {"Stok Ektresi", 5},
                    {"Stok Bakiye-1", 6},
                    {"Stok Bakiye-2", 7},
                    {"Stok Değer ", 8},
                    {"Stok Fiyat Listesi", 9},
                    {"Stok Sayım Listesi", 10},
                    {"Stok Cari Toplam", 11}},
                   &Stok_Rapor_Turu, Stok_Rapor_Ac);
}
