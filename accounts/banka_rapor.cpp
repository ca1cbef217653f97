/*
 * Builds the queries behind six bank reports in one window, with the kind from tur() deciding both
 * which criteria rows the constructor lays out and which branch sorguyuKur takes. The criteria
 * widgets are created whatever the kind, and FormShow then sets their default choices. sorguyuKur
 * gathers the input into Criteria objects, whose conditions go into the SQL text while their
 * values travel beside it in the order of the placeholders. sorguyaKoy receives both for
 * Tbl_Rapor1; kind 6 also fills Tbl_Rapor3, which ekSlotlar hands out as R2.
 */
#include "accounts/banka_rapor.h"

#include "accounts/banka_fis_liste.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "platform/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>

using qv::data::Criteria;
using qv::data::DataSet;

namespace {

const RaporPenceresiTanimi& bankaRaporu()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the base. It holds the addresses of Banka_Rapor_Acik and Banka_Rapor_Turu, not
    // copies of their values.
    static const RaporPenceresiTanimi t{
        QStringLiteral("Banka Sorgula"), Banka_Rapor, &Banka_Rapor_Acik, &Banka_Rapor_Turu,
        {QStringLiteral("Rp131.fr3"), QStringLiteral("Rp132.fr3"), QStringLiteral("Rp133.fr3"),
         QStringLiteral("Rp134.fr3"), QStringLiteral("Rp135.fr3"), QStringLiteral("Rp136.fr3")}};
    return t;
}

// Shared by kinds 2, 3, 5 and 6. Kind 6 also puts it into its group by, so the entries must stay
// plain columns without an "as" alias, and a query using it must have banka in its from clause
// under that name.
const QString kHesap = QStringLiteral("banka.banka_kodu, banka.banka_adi, banka.hesap_no, banka.iban_no, banka.sube_adi");

} // namespace

// The kind is read from Banka_Rapor_Turu at this moment, so it must be set before the window is
// built.
TFrm_Banka_Rapor::TFrm_Banka_Rapor(QWidget* parent)
    : TRaporPenceresi(parent, bankaRaporu(), Banka_Rapor_Turu)
    , m_tek(Frm_Banka_Rapor, this)
{
    setObjectName(QStringLiteral("Frm_Banka_Rapor"));
    Tbl_Rapor3 = veriSeti("Tbl_Rapor3");
    auto metin = [this](const char* ad, int uzunluk) { return qv::platform::namedLineEdit(this, ad, uzunluk); };
    Sorgu_KODU = metin("Sorgu_KODU", 50);
    Sorgu_banka = metin("Sorgu_banka", 250);
    Sorgu_hesapno = metin("Sorgu_hesapno", 50);
    Sorgu_SIRALA = qv::platform::namedComboBox(this, "Sorgu_SIRALA");
    // The numbers are item data for sorguyuKur: 2 sorts by bank name, anything else by code.
    Sorgu_SIRALA->addItem(QStringLiteral("Koda Göre"), 1);
    Sorgu_SIRALA->addItem(QStringLiteral("Bankaya Göre"), 2);
    Sorgu_evrak_no = metin("Sorgu_evrak_no", 30);
    Sorgu_borc_alacak = qv::platform::namedComboBox(this, "Sorgu_borc_alacak");
    Sorgu_borc_alacak->addItem(QStringLiteral("Borç"), 1);
    Sorgu_borc_alacak->addItem(QStringLiteral("Alacak"), 2);
    // Has no item data, so currentData() gives an invalid QVariant here instead of 1 or 2. It sits
    // at index 2, the one FormShow selects.
    Sorgu_borc_alacak->addItem(QStringLiteral("Tümü"));
    Sorgu_aciklama = metin("Sorgu_aciklama", 250);
    Sorgu_diger = bakiyeKutusu();
    // Kind 2 reads banka_fis and the others banka_hareket, so the types offered must be those that
    // the TIPI column of the queried table holds.
    cb_tipi = tipKutusu("cb_tipi", tur() == 2 ? qv::accounts::bankaFisTipleri() : qv::accounts::bankaHareketTipleri());

    QFormLayout* f = kriterler();
    if (tur() == 1) {
        f->addRow(QStringLiteral("Kodu "), Sorgu_KODU);
        f->addRow(QStringLiteral("Banka"), Sorgu_banka);
        f->addRow(QStringLiteral("Hesap No"), Sorgu_hesapno);
        f->addRow(QStringLiteral("Sıralama"), Sorgu_SIRALA);
    } else {
        // The kinds share rows by range: kind 5, for example, gets dates, bank, type and balance,
        // while kind 6 stops after dates and bank.
        if (tur() == 2)
            f->addRow(QStringLiteral("Evrak No "), Sorgu_evrak_no);
        f->addRow(QStringLiteral("Evrak Tarihi"), tarihAraligi());
        f->addRow(QStringLiteral("Banka"), Sorgu_banka);
        if (tur() <= 5)
            f->addRow(QStringLiteral("Hareket  Tipi"), cb_tipi);
        if (tur() <= 4) {
            f->addRow(QStringLiteral("Borç/Alacak"), Sorgu_borc_alacak);
            f->addRow(QStringLiteral("Açıklama"), Sorgu_aciklama);
            f->addRow(QStringLiteral("Özel Alan 1"), Sorgu_ozel_alan1);
            f->addRow(QStringLiteral("Özel Alan 2"), Sorgu_ozel_alan2);
            f->addRow(QStringLiteral("Özel Alan 3"), Sorgu_ozel_alan3);
        }
        if (tur() == 4)
            f->addRow(QString(), sayfaAtla(QStringLiteral("Bankalar arasında sayfa atla")));
        if (tur() == 5)
            f->addRow(QStringLiteral("Bakiye"), Sorgu_diger);
    }
    // Comes last, once the rows of the kind are in the form: the widgets it does not use exist all
    // the same and have no place in the layout.
    yerlesmeyenleriGizle();
}

void TFrm_Banka_Rapor::FormShow()
{
    // The base runs first so that the defaults below have the last word: sort by code, both debit
    // and credit, and the fourth entry of the balance box.
    TRaporPenceresi::FormShow();
    Sorgu_SIRALA->setCurrentIndex(0);
    Sorgu_borc_alacak->setCurrentIndex(2);
    Sorgu_diger->setCurrentIndex(3);
}

QList<std::pair<QString, DataSet*>> TFrm_Banka_Rapor::ekSlotlar() const
{
    // Only kind 6 gives Tbl_Rapor3 a query, so only its report gets the extra slot.
    if (tur() == 6)
        return {{QStringLiteral("R2"), Tbl_Rapor3}};
    return {};
}

// Kinds 1 to 3 use the single Criteria c and leave the switch for the shared call at the end.
// Kinds 4 to 6 take values from more than one place and return on their own, because the value
// list has to follow the order in which the question marks appear in the finished SQL.
void TFrm_Banka_Rapor::sorguyuKur()
{
    const QVariant ftarih = qv::platform::optionalDate(Sorgu_ftarih);
    const QVariant etarih = qv::platform::optionalDate(Sorgu_etarih);
    // True only when both dates are filled in; kind 4 alone uses it. With just a start date, the
    // statement gets neither a carry-over nor a date limit, whereas the other dated kinds pass
    // each date to between() as it is.
    const bool ikiTarih = !ftarih.isNull() && ftarih.isValid() && !etarih.isNull() && etarih.isValid();
    // The criteria on a ledger's or a voucher's rows.
    auto satirlar = [this](Criteria& c, const QString& t) {
        // t is the table whose columns the conditions name, which lets vouchers and movements
        // share them. Both tables must therefore carry the same column names.
        ozelAlanKosullari(c, t);
        c.inCodes(t + QStringLiteral(".TIPI"), Secilen_Tipler);
        c.equals(t + QStringLiteral(".BORC_ALACAK"), Sorgu_borc_alacak->currentData());
        c.contains(t + QStringLiteral(".ACIKLAMA"), Sorgu_aciklama->text());
    };
    Criteria c;
    QString sql;
    switch (tur()) {
    case 1:
        c.contains(QStringLiteral("banka.BANKA_KODU"), Sorgu_KODU->text());
        c.contains(QStringLiteral("banka.BANKA_ADI"), Sorgu_banka->text());
        c.contains(QStringLiteral("banka.HESAP_NO"), Sorgu_hesapno->text());
        // "where 1=1" gives the criteria something to attach to, so the statement stays valid when
        // none is set. The ID as last sort key settles the order of rows with equal names or
        // codes.
        sql = QStringLiteral("SELECT * from banka where 1=1") + c.andClause()
            + (Sorgu_SIRALA->currentData().toInt() == 2 ? QStringLiteral(" order by banka_adi collate pxw_turk, ID")
                                                        : QStringLiteral(" order by banka_kodu collate pxw_turk, ID"));
        break;
    case 2:
        c.contains(QStringLiteral("banka_fis.EVRAK_NO"), Sorgu_evrak_no->text());
        c.contains(QStringLiteral("banka.BANKA_ADI"), Sorgu_banka->text());
        c.between(QStringLiteral("banka_fis.TARIH"), ftarih, etarih);
        satirlar(c, QStringLiteral("banka_fis"));
        // The criteria text is appended after arg() has run, so the substitution cannot touch it.
        // The outer join keeps a voucher whose account is not found, with null account columns.
        // Sorting by account first keeps its vouchers together.
        sql = QStringLiteral("SELECT banka_fis.*, %1 from banka_fis "
                             "left outer join banka on (banka_fis.banka_id = banka.id) where 1=1")
                  .arg(kHesap)
            + c.andClause() + QStringLiteral(" order by banka_fis.BANKA_ID, banka_fis.tarih, banka_fis.id");
        break;
    case 3:
        c.contains(QStringLiteral("banka.BANKA_ADI"), Sorgu_banka->text());
        c.between(QStringLiteral("banka_hareket.TARIH"), ftarih, etarih);
        satirlar(c, QStringLiteral("banka_hareket"));
        // cari and kasa are joined outer because a movement need not refer to either; it still
        // lists, with null in those columns.
        sql = QStringLiteral("SELECT banka_hareket.*, %1, cari.unvani, kasa.kasa from banka_hareket "
                             "left outer join banka on (banka_hareket.banka_id = banka.id) "
                             "left outer join cari on (banka_hareket.cari_id = cari.id) "
                             "left outer join kasa on (banka_hareket.kasa_id = kasa.id) where 1=1")
                  .arg(kHesap)
            + c.andClause() + QStringLiteral(" order by banka_hareket.banka_id, banka_hareket.tarih, banka_hareket.id");
        break;
    case 4: {
        // The carry-over counts every movement of the account before the
        // start: the criteria on the rows narrow the period only.
        Ekstre e;
        QVariantList degerler;
        if (ikiTarih) {
            Criteria d;
            // Strictly before the start, while the period below includes it, so the start day
            // counts once: with a start of 1 March, a movement of 28 February goes into the
            // carry-over and one of 1 March into the period.
            d.add(QStringLiteral("banka_hareket.TARIH < ?"), {ftarih});
            d.contains(QStringLiteral("banka.BANKA_ADI"), Sorgu_banka->text());
            // The columns match those of donem in name and order, and the casts give the constants
            // a fixed type; a column added to one must be added to the other. SIRA is 0 here and 1
            // there, which sets the carry-over ahead of the period rows. An account without
            // earlier movements gets no row from this part.
            e.devir = QStringLiteral("SELECT banka_hareket.BANKA_ID, cast(? as date) as TARIH, banka.BANKA_KODU, "
                                     "banka.BANKA_ADI, cast('' as varchar(30)) as EVRAK_NO, 0 as TIPI, "
                                     "cast('DEVİR' as varchar(250)) as ACIKLAMA, sum(banka_hareket.BORC) as BORC, "
                                     "sum(banka_hareket.ALACAK) as ALACAK, cast('' as varchar(250)) as UNVANI, "
                                     "cast('' as varchar(50)) as KASA, 0 as SIRA, 0 as ID "
                                     "from banka_hareket join banka on (banka_hareket.banka_id = banka.id) where 1=1")
                + d.andClause() + QStringLiteral(" group by banka_hareket.BANKA_ID, banka.BANKA_KODU, banka.BANKA_ADI");
            // ftarih is needed twice: first for the cast in the select list, then, within
            // d.values(), for the date condition. The values of c follow later, so the
            // carry-over's placeholders have to precede the period's in the final SQL.
            degerler << ftarih << d.values();
            c.add(QStringLiteral("banka_hareket.TARIH >= ? and banka_hareket.TARIH <= ?"), {ftarih, etarih});
        }
        c.contains(QStringLiteral("banka.BANKA_ADI"), Sorgu_banka->text());
        satirlar(c, QStringLiteral("banka_hareket"));
        e.donem = QStringLiteral("SELECT banka_hareket.BANKA_ID, banka_hareket.TARIH, banka.BANKA_KODU, banka.BANKA_ADI, "
                                 "banka_hareket.EVRAK_NO, banka_hareket.TIPI, banka_hareket.ACIKLAMA, "
                                 "banka_hareket.BORC, banka_hareket.ALACAK, cari.UNVANI, kasa.KASA, 1 as SIRA, "
                                 "banka_hareket.ID from banka_hareket join banka on (banka_hareket.banka_id = banka.id) "
                                 "left outer join cari on (banka_hareket.cari_id = cari.id) "
                                 "left outer join kasa on (banka_hareket.kasa_id = kasa.id) where 1=1")
            + c.andClause();
        degerler << c.values();
        e.anahtar = QStringLiteral("BANKA_ID");
        // The ID follows the name because two accounts can bear the same bank name and their rows
        // must not mix.
        e.siralama = QStringLiteral("e.BANKA_ADI, e.BANKA_ID");
        // Debit minus credit, the same sign as BAKIYE in kinds 5 and 6: 500 debit and 200 credit
        // add up to 300.
        e.tutar = QStringLiteral("e.BORC - e.ALACAK");
        sorguyaKoy(Tbl_Rapor1, ekstreSorgusu(e), degerler);
        return;
    }
    case 5: {
        // The criteria on the movements stand in the join, so an account
        // without any under them still lists with zero.
        Criteria h;
        h.between(QStringLiteral("banka_hareket.TARIH"), ftarih, etarih);
        h.inCodes(QStringLiteral("banka_hareket.TIPI"), Secilen_Tipler);
        const QString kaynak = toplamKaynagi(QStringLiteral("BANKA_BAKIYE"), QStringLiteral("BANKA_HAREKET banka_hareket"),
                                             QStringLiteral("BANKA_ID"), QStringLiteral("BORC"),
                                             QStringLiteral("ALACAK"), h.andClause());
        c.contains(QStringLiteral("banka.BANKA_ADI"), Sorgu_banka->text());
        // An account without matching movements has null totals from the outer join, and coalesce
        // turns them into zero. The expression is kept as a string because the balance condition
        // in the where clause repeats it; a select alias cannot be used there.
        const QString bakiye = QStringLiteral("(coalesce(b.TBORC, 0) - coalesce(b.TALACAK, 0))");
        bakiyeSarti(c, bakiye, Sorgu_diger->currentData());
        sql = QStringLiteral("select banka.ID, %1, coalesce(b.TBORC, 0) as TBORC, coalesce(b.TALACAK, 0) as TALACAK, "
                             "%2 as BAKIYE from banka left outer join %3 b on (b.BANKA_ID = banka.ID) where 1=1")
                  .arg(kHesap, bakiye, kaynak)
            + c.andClause() + QStringLiteral(" order by banka.banka_adi collate pxw_turk, banka.ID");
        // kaynak stands in the from clause, ahead of the where clause, so its values go first.
        QVariantList degerler = h.values();
        degerler << c.values();
        sorguyaKoy(Tbl_Rapor1, sql, degerler);
        return;
    }
    default: {
        c.contains(QStringLiteral("banka.BANKA_ADI"), Sorgu_banka->text());
        // Every account lists, one without movements (in the period) once
        // at zero: the dates stand in the join. The months of all accounts
        // are those that moved.
        Criteria h;
        h.between(QStringLiteral("banka_hareket.TARIH"), ftarih, etarih);
        // Copies c while it holds only the bank name. The totals over all accounts use an inner
        // join, where the dates can stand in the where clause, so t carries both, while h keeps
        // the dates apart for the join of the main query.
        Criteria t = c;
        t.between(QStringLiteral("banka_hareket.TARIH"), ftarih, etarih);
        const QString ay = QStringLiteral("extract(month from banka_hareket.tarih)");
        const QString yil = QStringLiteral("extract(year from banka_hareket.tarih)");
        const QString toplamlar =
            QStringLiteral("%1 as AY_DEGER, %2 as YIL_DEGER, coalesce(sum(banka_hareket.borc), 0) as TBORC, "
                           "coalesce(sum(banka_hareket.alacak), 0) as TALACAK, "
                           "coalesce(sum(banka_hareket.borc - banka_hareket.alacak), 0) as BAKIYE")
                .arg(ay, yil);
        // Year and month enter the select list and the group by from the same strings, so the
        // grouped expressions agree. If account 1 moved in January and March and account 2 not at
        // all, the rows are 1/January, 1/March and one for account 2 with null month and year and
        // zero totals.
        sql = QStringLiteral("select %1, banka.ID, %2, max(banka_hareket.tarih) as TARIH from banka "
                             "left outer join banka_hareket on (banka.id = banka_hareket.banka_id%3) where 1=1")
                  .arg(kHesap, toplamlar, h.andClause())
            + c.andClause()
            + QStringLiteral(" group by banka.ID, %1, %2, %3 order by banka.ID, %2, %3").arg(kHesap, yil, ay);
        // Leaves out the account columns and groups by year and month alone, which gives one row
        // for each month across the accounts.
        sorguyaKoy(Tbl_Rapor3,
                   QStringLiteral("select %1 from banka join banka_hareket on (banka.id = banka_hareket.banka_id) "
                                  "where 1=1")
                           .arg(toplamlar)
                       + t.andClause() + QStringLiteral(" group by %1, %2 order by %1, %2").arg(yil, ay),
                   t.values());
        QVariantList degerler = h.values();
        degerler << c.values();
        sorguyaKoy(Tbl_Rapor1, sql, degerler);
        return;
    }
    }
    // Reached by kinds 1 to 3 only.
    sorguyaKoy(Tbl_Rapor1, sql, c.values());
}

void Banka_Rapor_Ac()
{
    // Takes no kind as argument: the caller sets Banka_Rapor_Turu first.
    raporPenceresiAc<TFrm_Banka_Rapor>();
}
