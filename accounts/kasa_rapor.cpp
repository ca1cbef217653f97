/*
 * Builds one criteria window for three cash reports and turns its fields into the SQL behind
 * Tbl_Rapor1. The report number, taken from Kasa_Rapor_Turu at construction, decides which fields
 * are laid out and which branch of sorguyuKur runs. Movements and the statement read ledger rows
 * within a period, while balances sum them per box up to one date. Conditions are gathered in
 * Criteria objects whose values are bound by position, so each list of values must follow the
 * order of the question marks in its SQL text.
 */
#include "accounts/kasa_rapor.h"

#include "accounts/accountsui.h"
#include "accounts/cari_sec.h"
#include "accounts/kasa_fis_liste.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using qv::data::Criteria;

namespace {

const RaporPenceresiTanimi& kasaRaporu()
{
    // Built once and kept. It holds the addresses of the two globals, so it follows later changes
    // to them.
    static const RaporPenceresiTanimi t{QStringLiteral("Kasa Sorgula"), Kasa_Rapor, &Kasa_Rapor_Acik, &Kasa_Rapor_Turu,
                                        {QStringLiteral("Rp90.fr3"), QStringLiteral("Rp91.fr3"),
                                         QStringLiteral("Rp92.fr3")}};
    return t;
}

} // namespace

TFrm_Kasa_Rapor::TFrm_Kasa_Rapor(QWidget* parent)
    : TRaporPenceresi(parent, kasaRaporu(), Kasa_Rapor_Turu)
    , m_tek(Frm_Kasa_Rapor, this)
{
    setObjectName(QStringLiteral("Frm_Kasa_Rapor"));
    TFrm_DataModule* dm = Frm_DataModule;
    auto metin = [this](const char* ad, int uzunluk) { return qv::platform::namedLineEdit(this, ad, uzunluk); };
    Sorgu_UNVANI = metin("Sorgu_UNVANI", 250);
    bt_cari_sec = qv::platform::namedButton(this, "bt_cari_sec", QStringLiteral("Seç"));
    connect(bt_cari_sec, &QPushButton::clicked, this, &TFrm_Kasa_Rapor::Cari_Sec);
    Sorgu_kasa = qv::platform::namedComboBox(this, "Sorgu_kasa");
    // The lookup must be open before fillLookup, which takes the choices from its rows.
    TFrm_DataModule::ensureOpen(dm->Tbl_Kasa_Lkp);
    qv::accounts::fillLookup(Sorgu_kasa, dm->Tbl_Kasa_Lkp, QStringLiteral("KASA"));
    qv::accounts::clearWithDelete(Sorgu_kasa);
    Sorgu_giris_cikis = qv::platform::namedComboBox(this, "Sorgu_giris_cikis");
    Sorgu_giris_cikis->addItem(QStringLiteral("Gelir"), 1);
    Sorgu_giris_cikis->addItem(QStringLiteral("Gider"), 2);
    // Added without data, so currentData() is invalid and equals() adds no condition: this choice
    // means both directions.
    Sorgu_giris_cikis->addItem(QStringLiteral("Tümü"));
    Sorgu_aciklama = metin("Sorgu_aciklama", 250);
    Sorgu_islem_turu = qv::platform::namedComboBox(this, "Sorgu_islem_turu");
    TFrm_DataModule::ensureOpen(dm->Tbl_Kasa_Islem_Turu);
    qv::accounts::fillLookup(Sorgu_islem_turu, dm->Tbl_Kasa_Islem_Turu, QStringLiteral("ISLEM_TURU"));
    qv::accounts::clearWithDelete(Sorgu_islem_turu);
    Sorgu_islem_sekli = qv::platform::namedComboBox(this, "Sorgu_islem_sekli");
    // The text is also the item's data, because ISLEM_SEKLI is compared with the word itself and
    // not with a number. The literals are UTF-8 and need fromUtf8 to keep their Turkish letters.
    for (const char* sekil : {"NAKİT", "ÇEK", "SENET", "BANKA", "DİĞER"})
        Sorgu_islem_sekli->addItem(QString::fromUtf8(sekil), QString::fromUtf8(sekil));
    Sorgu_islem_sekli->addItem(QStringLiteral("Tümü"));
    Sorgu_diger = bakiyeKutusu();
    cb_tipi = tipKutusu("cb_tipi", qv::accounts::kasaFisTipleri());

    QFormLayout* f = kriterler();
    // All the fields exist for every report, so FormShow and sorguyuKur can use them without a
    // null test; only their placing differs. The balance report shows a single date, which serves
    // as its upper limit.
    if (tur() == 3) {
        f->addRow(QStringLiteral("Kasa Hesabı"), Sorgu_kasa);
        f->addRow(QStringLiteral("Tarihi"), Sorgu_ftarih);
        f->addRow(QStringLiteral("Hareket Tipi"), Sorgu_giris_cikis);
        f->addRow(QStringLiteral("İşlem Tipi"), cb_tipi);
        f->addRow(QStringLiteral("İşlem Şekli"), Sorgu_islem_sekli);
        f->addRow(QStringLiteral("Hareket Türü"), Sorgu_islem_turu);
        f->addRow(QStringLiteral("Bakiye"), Sorgu_diger);
    } else {
        auto* cari = new QHBoxLayout;
        cari->addWidget(Sorgu_UNVANI, 1);
        cari->addWidget(bt_cari_sec);
        f->addRow(QStringLiteral("Evrak Tarihi"), tarihAraligi());
        f->addRow(QStringLiteral("Cari Hesap"), cari);
        f->addRow(QStringLiteral("Kasa"), Sorgu_kasa);
        f->addRow(QStringLiteral("Hareket Tipi"), Sorgu_giris_cikis);
        f->addRow(QStringLiteral("İşlem Tipi"), cb_tipi);
        f->addRow(QStringLiteral("Açıklama"), Sorgu_aciklama);
        f->addRow(QStringLiteral("Hareket Türü"), Sorgu_islem_turu);
        f->addRow(QStringLiteral("İşlem Şekli"), Sorgu_islem_sekli);
        f->addRow(QStringLiteral("Özel Alan 1"), Sorgu_ozel_alan1);
        f->addRow(QStringLiteral("Özel Alan 2"), Sorgu_ozel_alan2);
        f->addRow(QStringLiteral("Özel Alan 3"), Sorgu_ozel_alan3);
    }
    // A child widget outside every layout would otherwise appear in the window's top left corner.
    yerlesmeyenleriGizle();
}

void TFrm_Kasa_Rapor::FormShow()
{
    // The base runs first, so the starting choices below have the last word.
    TRaporPenceresi::FormShow();
    Sorgu_kasa->setCurrentIndex(-1);
    Sorgu_islem_turu->setCurrentIndex(-1);
    // Positions count from 0: "Gelir" 0, "Gider" 1, "Tümü" 2. In the payment forms five words come
    // first, which puts "Tümü" at 5. Adding an item before either one means changing its number
    // here.
    Sorgu_giris_cikis->setCurrentIndex(2);
    Sorgu_islem_sekli->setCurrentIndex(5);
    Sorgu_diger->setCurrentIndex(3);
}

void TFrm_Kasa_Rapor::Cari_Sec()
{
    Cari_Sec_Unvan(this, Sorgu_UNVANI);
}

void TFrm_Kasa_Rapor::sorguyuKur()
{
    const QVariant ftarih = qv::platform::optionalDate(Sorgu_ftarih);
    const QVariant etarih = qv::platform::optionalDate(Sorgu_etarih);
    // The statement needs both ends of the period. With one missing it has neither a carry-over
    // nor a date limit, and lists every movement that meets the other criteria.
    const bool ikiTarih = !ftarih.isNull() && ftarih.isValid() && !etarih.isNull() && etarih.isValid();
    const QVariant kasa = qv::accounts::lookupKey(Sorgu_kasa);
    // The criteria on the movements besides their box and dates.
    auto satirlar = [this](Criteria& c, bool metinler) {
        c.inCodes(QStringLiteral("kasa_hareket.TIPI"), Secilen_Tipler);
        c.equals(QStringLiteral("kasa_hareket.GIRIS_CIKIS"), Sorgu_giris_cikis->currentData());
        c.equals(QStringLiteral("kasa_hareket.ISLEM_SEKLI"), Sorgu_islem_sekli->currentData());
        c.equals(QStringLiteral("kasa_hareket.ISLEM_TURU"), qv::accounts::lookupKey(Sorgu_islem_turu));
        // The balance report stops here because its source reads KASA_HAREKET alone: a condition
        // on cari.UNVANI would name a table that is not joined. Its window does not lay these text
        // fields out either.
        if (!metinler)
            return;
        c.contains(QStringLiteral("cari.UNVANI"), Sorgu_UNVANI->text());
        c.contains(QStringLiteral("kasa_hareket.ACIKLAMA"), Sorgu_aciklama->text());
        ozelAlanKosullari(c, QStringLiteral("kasa_hareket"));
    };
    // Left outer joins keep movements that have no account or no operation kind. Conditions on
    // cari.UNVANI depend on this text being part of the query.
    const QString katilimlar = QStringLiteral("left outer join cari on (kasa_hareket.cari_id = cari.id) "
                                              "left outer join kasa_islem_turu on (kasa_hareket.islem_turu = kasa_islem_turu.id)");
    Criteria c;
    switch (tur()) {
    case 1: {
        c.equals(QStringLiteral("kasa_hareket.KASA_ID"), kasa);
        c.between(QStringLiteral("kasa_hareket.TARIH"), ftarih, etarih);
        satirlar(c, true);
        // "where 1=1" lets andClause() start with " and" or add nothing. Sorting by KASA_ID after
        // the name keeps two boxes of the same name apart, and SAAT and ID settle the order within
        // a day.
        sorguyaKoy(Tbl_Rapor1,
                   QStringLiteral("SELECT kasa_hareket.*, cari.kodu, cari.unvani, kasa.kasa, "
                                  "kasa_islem_turu.islem_turu as ISLEM_TURU_ADI from kasa_hareket "
                                  "left outer join kasa on (kasa_hareket.kasa_id = kasa.id) %1 where 1=1")
                           .arg(katilimlar)
                       + c.andClause()
                       + QStringLiteral(" order by kasa.kasa collate pxw_turk, kasa_hareket.KASA_ID, kasa_hareket.TARIH, "
                                        "kasa_hareket.SAAT, kasa_hareket.ID"),
                   c.values());
        return;
    }
    case 2: {
        // The carry-over counts the box's movements before the start: the
        // other criteria narrow the period only.
        Ekstre e;
        QVariantList degerler;
        if (ikiTarih) {
            // With a period from 1 March to 31 March, everything up to the end of February is
            // summed into one "DEVİR" row per box, dated 1 March, and the movements start on 1
            // March itself. The typed casts fill the columns a sum cannot supply, in the same
            // order as in e.donem, so a column added to one select must be added to the other.
            // SIRA is 0 here and 1 for movements.
            Criteria d;
            d.add(QStringLiteral("kasa_hareket.TARIH < ?"), {ftarih});
            d.equals(QStringLiteral("kasa_hareket.KASA_ID"), kasa);
            e.devir = QStringLiteral("SELECT kasa_hareket.KASA_ID, cast(? as date) as TARIH, cast(null as time) as SAAT, "
                                     "cast('DEVİR' as varchar(30)) as EVRAK_NO, cast('' as varchar(50)) as KODU, "
                                     "cast('' as varchar(250)) as UNVANI, cast('' as varchar(150)) as OZEL_ALAN1, "
                                     "cast('' as varchar(150)) as OZEL_ALAN2, cast('' as varchar(150)) as OZEL_ALAN3, "
                                     "kasa.KASA, cast('' as varchar(100)) as ISLEM_TURU, "
                                     "cast('' as varchar(30)) as ISLEM_SEKLI, 0 as TIPI, "
                                     "cast('DEVİR' as varchar(250)) as ACIKLAMA, "
                                     "sum(kasa_hareket.GELIR_TUTAR) as GELIR_TUTAR, "
                                     "sum(kasa_hareket.GIDER_TUTAR) as GIDER_TUTAR, 0 as SIRA, 0 as ID "
                                     "from kasa_hareket join kasa on (kasa_hareket.kasa_id = kasa.id) where 1=1")
                + d.andClause() + QStringLiteral(" group by kasa_hareket.KASA_ID, kasa.KASA");
            // The start date comes twice: first for the cast in the select list, then for "TARIH <
            // ?". With start S, end E and box 4, the values begin S, S, 4 for the carry-over and
            // go on S, E, 4 for the period.
            degerler << ftarih << d.values();
            c.add(QStringLiteral("kasa_hareket.TARIH >= ? and kasa_hareket.TARIH <= ?"), {ftarih, etarih});
        }
        // The box limits the period as it limits the carry-over; otherwise the opening sum and the
        // movements would speak of different boxes.
        c.equals(QStringLiteral("kasa_hareket.KASA_ID"), kasa);
        satirlar(c, true);
        e.donem = QStringLiteral("SELECT kasa_hareket.KASA_ID, kasa_hareket.TARIH, kasa_hareket.SAAT, "
                                 "kasa_hareket.EVRAK_NO, cari.KODU, cari.UNVANI, kasa_hareket.OZEL_ALAN1, "
                                 "kasa_hareket.OZEL_ALAN2, kasa_hareket.OZEL_ALAN3, kasa.KASA, "
                                 "kasa_islem_turu.ISLEM_TURU, kasa_hareket.ISLEM_SEKLI, kasa_hareket.TIPI, "
                                 "kasa_hareket.ACIKLAMA, kasa_hareket.GELIR_TUTAR, kasa_hareket.GIDER_TUTAR, "
                                 "1 as SIRA, kasa_hareket.ID from kasa_hareket "
                                 "join kasa on (kasa_hareket.kasa_id = kasa.id) %1 where 1=1")
                      .arg(katilimlar)
            + c.andClause();
        degerler << c.values();
        e.anahtar = QStringLiteral("KASA_ID");
        e.siralama = QStringLiteral("e.KASA, e.KASA_ID");
        // Income counts up and expense counts down: an expense of 40 adds -40. The alias e stands
        // for the selects above, so these settings may use only the column names they return.
        e.tutar = QStringLiteral("e.GELIR_TUTAR - e.GIDER_TUTAR");
        e.sonra = QStringLiteral("e.SAAT, e.ID");
        sorguyaKoy(Tbl_Rapor1, ekstreSorgusu(e), degerler);
        return;
    }
    // Balances take every movement up to and including the one date, or all of them when it is
    // empty. The box is passed separately from the movement criteria, since it limits the boxes
    // listed and not the movements summed.
    default: {
        Criteria h;
        if (!ftarih.isNull() && ftarih.isValid())
            h.add(QStringLiteral("kasa_hareket.TARIH <= ?"), {ftarih});
        satirlar(h, false);
        QString sql;
        QVariantList degerler;
        kasaBakiyeSorgusu(h, kasa, Sorgu_diger->currentData(), sql, degerler);
        sorguyaKoy(Tbl_Rapor1, sql, degerler);
        return;
    }
    }
}

void kasaBakiyeSorgusu(const Criteria& hareketler, const QVariant& kasa, const QVariant& seviye, QString& sql,
                       QVariantList& degerler)
{
    // The criteria on the movements stand in the join, so a box without
    // any under them still lists with zero.
    const QString kaynak = kasaToplamKaynagi(hareketler.andClause());
    // TBORC carries income and TALACAK expense: 500 in and 200 out give 300. A box without
    // matching movements gets nulls from the left join, which coalesce turns into 0. The
    // expression is repeated in the condition because SQL does not let "where" use the alias
    // BAKIYE.
    const QString bakiye = QStringLiteral("(coalesce(b.TBORC, 0) - coalesce(b.TALACAK, 0))");
    Criteria c;
    c.equals(QStringLiteral("kasa.ID"), kasa);
    bakiyeSarti(c, bakiye, seviye);
    sql = QStringLiteral("select kasa.ID, kasa.KASA, coalesce(b.TBORC, 0) as TGELIR, coalesce(b.TALACAK, 0) as TGIDER, "
                         "%1 as BAKIYE from kasa left outer join %2 b on (b.KASA_ID = kasa.ID) where 1=1")
              .arg(bakiye, kaynak)
        + c.andClause() + QStringLiteral(" order by kasa.KASA collate pxw_turk, kasa.ID");
    // The movement conditions sit inside the joined source, ahead of the outer "where", so their
    // values must come first.
    degerler = hareketler.values();
    degerler << c.values();
}

QString kasaToplamKaynagi(const QString& kosullar)
{
    // The table gets the alias kasa_hareket because the callers' conditions name their columns
    // with that prefix. Income and expense are handed over in this order, which makes them TBORC
    // and TALACAK.
    return toplamKaynagi(QStringLiteral("KASA_BAKIYE"), QStringLiteral("KASA_HAREKET kasa_hareket"),
                         QStringLiteral("KASA_ID"), QStringLiteral("GELIR_TUTAR"), QStringLiteral("GIDER_TUTAR"),
                         kosullar);
}

// Set Kasa_Rapor_Turu beforehand, since the constructor reads it to choose the layout.
void Kasa_Rapor_Ac()
{
    raporPenceresiAc<TFrm_Kasa_Rapor>();
}
