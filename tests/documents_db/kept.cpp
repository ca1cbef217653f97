/*
 * Checks summary tables against the ledgers they are kept from by letting the database compare the
 * sums. A check describes its two sides as SQL selects with the same key and figure columns, and
 * one shared routine stacks them, groups them by key and turns each group that differs into a line
 * of text. The last function runs a list of these checks and joins their lines into one message,
 * empty when nothing differs. All reads go through the caller's transaction, so the result is what
 * that transaction sees, its own uncommitted work included.
 */
#include "tests/documents_db/kept.h"

#include "data/numeric.h"
#include "data/statement.h"

#include <algorithm>

// Stays in the global namespace because GoogleTest finds PrintTo by argument-dependent lookup, and
// QString lives there; inside qv::test it would not be found.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}

namespace qv::test {

using data::Numeric;

namespace {

// A kept table and its ledger as two derived tables with the same key and
// figure columns.
struct Compared {
    // Both selects must give their columns these names, since the outer query picks keys and
    // figures by name, not by position.
    QStringList keys;
    QStringList figures;
    // Placed in parentheses as a derived table, so it must be one complete select with its
    // computed columns named; the same holds for kept.
    QString ledger;
    QString kept;
};

// An amount without the trailing zeros of its scale: 31, not 31.0000.
QString plain(const Numeric& n)
{
    QString s = n.toString();
    // Only a text with a decimal point may lose zeros; without this test 100 would be cut to 1.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        // 31.0000 has become "31." by now, so the point goes too; 0.50 stops at 0.5 and never gets
        // here.
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

// Each side fills its own figure columns and puts 0 in the other's. For account 7 with ledger 31
// and kept 21 the stacked rows are (7, 31, 0) and (7, 0, 21), which group to (7, 31, 21). A key
// found on one side only is thus compared with zero: it is reported if a figure is not zero and
// passes if all are.
QStringList differing(data::Database& db, data::Transaction& tr, const Compared& c)
{
    // Both sides stacked and grouped by the key, where a full join on a
    // key that may be NULL could only pair them row by row.
    QStringList keys, ledger, kept, sums, differ;
    // Group by and order by take column positions counted from 1, so two keys give "1, 2". This
    // relies on the keys coming first in the outer select.
    for (int i = 0; i < c.keys.size(); ++i)
        keys << QString::number(i + 1);
    for (const QString& f : c.figures) {
        // The first select of a union names the columns of the whole, so only the ledger side
        // needs the L_ and K_ aliases; the kept side must follow the same order of pairs.
        ledger << QStringLiteral("%1 as L_%1, 0 as K_%1").arg(f);
        kept << QStringLiteral("0, %1").arg(f);
        sums << QStringLiteral("coalesce(sum(L_%1), 0), coalesce(sum(K_%1), 0)").arg(f);
        // A sum over nothing but NULLs is NULL, and a comparison with NULL is not true, so without
        // coalesce such a group would drop out of the having clause unreported.
        differ << QStringLiteral("coalesce(sum(L_%1), 0) <> coalesce(sum(K_%1), 0)").arg(f);
    }
    const QString keyList = c.keys.join(QStringLiteral(", "));
    data::Statement st(&db, &tr);
    // One arg call with all the texts replaces the markers in a single pass, so the inserted
    // selects are not searched for markers again. Chained calls would not give that.
    st.setSql(QStringLiteral("select %1, %2 from (select %1, %3 from (%4) L union all select %1, %5 from (%6) K) B "
                             "group by %7 having %8 order by %7")
                  .arg(keyList, sums.join(QStringLiteral(", ")), ledger.join(QStringLiteral(", ")), c.ledger,
                       kept.join(QStringLiteral(", ")), c.kept, keys.join(QStringLiteral(", ")),
                       differ.join(QStringLiteral(" or "))));
    st.execute();
    QStringList rows;
    for (; !st.eof(); st.next()) {
        QStringList key, what;
        for (int i = 0; i < c.keys.size(); ++i) {
            // Grouping puts NULL keys together, so a NULL key from the ledger meets the one from
            // the kept table and needs a printable form here.
            const auto v = st.field(i);
            key << QStringLiteral("%1 %2").arg(c.keys[i], v.isNull() ? QStringLiteral("null") : v.asString());
        }
        for (int i = 0; i < c.figures.size(); ++i) {
            // Fields count from 0: the keys come first, then a ledger and kept pair per figure.
            // With two keys, figure 1 is read from fields 4 and 5.
            const Numeric ledger = st.field(int(c.keys.size()) + 2 * i).asNumeric();
            const Numeric kept = st.field(int(c.keys.size()) + 2 * i + 1).asNumeric();
            // The group is here because at least one figure differs, so the ones that agree are
            // left out. The number in brackets is kept minus ledger: 31 against 21 prints -10, and
            // a positive number means the table holds too much.
            if (!(ledger == kept))
                what << QStringLiteral("%1 ledger %2 kept %3 (%4)")
                            .arg(c.figures[i], plain(ledger), plain(kept), plain(kept - ledger));
        }
        rows << key.join(QStringLiteral(", ")) + QStringLiteral(": ") + what.join(QStringLiteral("; "));
    }
    return rows;
}

// The monthly columns G1 .. G12 and C1 .. C12.
QStringList months()
{
    QStringList cols;
    for (const char* side : {"G", "C"})
        for (int m = 1; m <= 12; ++m)
            cols << QLatin1String(side) + QString::number(m);
    return cols;
}

} // namespace

// MIKTAR is worked out from the ledger as in minus out, so 12 in and 2.5 out must be kept as 9.5.
// SAYI also catches a row counted wrongly when its quantities are zero and the sums cannot show
// it.
QStringList stockMismatches(data::Database& db, data::Transaction& tr)
{
    // Only the ledger side turns a missing warehouse into 0. The kept side is read as it stands,
    // so a row kept under a NULL warehouse forms a key of its own and shows up unless its figures
    // are zero.
    return differing(db, tr,
                     {{QStringLiteral("STOK_ID"), QStringLiteral("DEPO_ID")},
                      {QStringLiteral("MIKTAR"), QStringLiteral("GIRIS"), QStringLiteral("CIKIS"), QStringLiteral("SAYI")},
                      QStringLiteral("select STOK_ID, coalesce(DEPO_ID, 0) as DEPO_ID, sum(GIRIS - CIKIS) as MIKTAR, "
                                     "sum(GIRIS) as GIRIS, sum(CIKIS) as CIKIS, count(*) as SAYI from STOK_HAREKET "
                                     "where STOK_ID is not null group by 1, 2"),
                      QStringLiteral("select STOK_ID, DEPO_ID, sum(MIKTAR) as MIKTAR, sum(GIRIS) as GIRIS, "
                                     "sum(CIKIS) as CIKIS, sum(SAYI) as SAYI from STOK_BAKIYE group by 1, 2")});
}

// The kept side is summed as well because an account may have several rows, told apart by TX_NO:
// rows of 10 and 21 agree with a ledger of 31.
QStringList accountMismatches(data::Database& db, data::Transaction& tr)
{
    return differing(db, tr,
                     {{QStringLiteral("CARI_ID")},
                      {QStringLiteral("BORC"), QStringLiteral("ALACAK")},
                      QStringLiteral("select CARI_ID, sum(BORC) as BORC, sum(ALACAK) as ALACAK from CARI_HAREKET "
                                     "where CARI_ID is not null group by 1"),
                      QStringLiteral("select CARI_ID, sum(BORC) as BORC, sum(ALACAK) as ALACAK from CARI_BAKIYE "
                                     "group by 1")});
}

// Ledger rows without a bank are left out, but the kept side is not filtered, so amounts kept
// under a NULL bank are reported.
QStringList bankMismatches(data::Database& db, data::Transaction& tr)
{
    return differing(db, tr,
                     {{QStringLiteral("BANKA_ID")},
                      {QStringLiteral("BORC"), QStringLiteral("ALACAK")},
                      QStringLiteral("select BANKA_ID, sum(BORC) as BORC, sum(ALACAK) as ALACAK from BANKA_HAREKET "
                                     "where BANKA_ID is not null group by 1"),
                      QStringLiteral("select BANKA_ID, sum(BORC) as BORC, sum(ALACAK) as ALACAK from BANKA_BAKIYE "
                                     "group by 1")});
}

// The ledger has a row per movement and the kept table a column per month, so the ledger is first
// spread over the same 24 columns.
QStringList monthlyMismatches(data::Database& db, data::Transaction& tr)
{
    QStringList ledger, kept;
    for (const QString& c : months()) {
        // The column name steers the sum: G3 adds GIRIS of rows dated in month 3, and C12 adds
        // CIKIS of month 12. Rows of other months add 0.
        ledger << QStringLiteral("sum(iif(extract(month from TARIH) = %1, %2, 0)) as %3")
                      .arg(c.mid(1), c.startsWith(u'G') ? QStringLiteral("GIRIS") : QStringLiteral("CIKIS"), c);
        kept << QStringLiteral("sum(%1) as %1").arg(c);
    }
    // The figure names come from the same months() list that named the columns on both sides, so
    // the three cannot drift apart.
    return differing(db, tr,
                     {{QStringLiteral("STOK_ID"), QStringLiteral("YIL")},
                      months(),
                      QStringLiteral("select STOK_ID, extract(year from TARIH) as YIL, %1 from STOK_HAREKET "
                                     "where STOK_ID is not null and TARIH is not null group by 1, 2")
                          .arg(ledger.join(QStringLiteral(", "))),
                      QStringLiteral("select STOK_ID, YIL, %1 from STOK_AYLIK group by 1, 2")
                          .arg(kept.join(QStringLiteral(", ")))});
}

// The month key is a date, the first of the month: a movement of 2024-05-17 is cast from
// '2024-5-1' and must meet a kept AY of 2024-05-01.
QStringList monthlyStockMismatches(data::Database& db, data::Transaction& tr)
{
    return differing(db, tr,
                     {{QStringLiteral("STOK_ID"), QStringLiteral("DEPO_ID"), QStringLiteral("AY")},
                      {QStringLiteral("GIRIS"), QStringLiteral("CIKIS"), QStringLiteral("GIRIS_TUTAR"),
                       QStringLiteral("CIKIS_TUTAR"), QStringLiteral("SAYI")},
                      QStringLiteral("select STOK_ID, coalesce(DEPO_ID, 0) as DEPO_ID, "
                                     "cast(extract(year from TARIH) || '-' || extract(month from TARIH) || '-1' as date) "
                                     "as AY, sum(GIRIS) as GIRIS, sum(CIKIS) as CIKIS, sum(GIRIS_TUTAR) as GIRIS_TUTAR, "
                                     "sum(CIKIS_TUTAR) as CIKIS_TUTAR, count(*) as SAYI from STOK_HAREKET "
                                     "where STOK_ID is not null and TARIH is not null group by 1, 2, 3"),
                      QStringLiteral("select STOK_ID, DEPO_ID, AY, sum(GIRIS) as GIRIS, sum(CIKIS) as CIKIS, "
                                     "sum(GIRIS_TUTAR) as GIRIS_TUTAR, sum(CIKIS_TUTAR) as CIKIS_TUTAR, "
                                     "sum(SAYI) as SAYI from STOK_AYLIK_TOPLAM group by 1, 2, 3")});
}

QStringList pricedMonthlyMismatches(data::Database& db, data::Transaction& tr)
{
    // These conditions serve both as row filter and inside each sum. A row let in by one side must
    // not add the other side's quantity when that side has no amount.
    const QString alis = QStringLiteral("GIRIS > 0 and GIRIS_TUTAR <> 0");
    const QString satis = QStringLiteral("CIKIS > 0 and CIKIS_TUTAR <> 0");
    // The ledger reaches the first of the month by going back day minus one days: for 2024-05-17
    // that is 1 - 17 = -16, giving 2024-05-01. Dropping kept keys whose sums are all zero changes
    // no result, as an absent key counts as zero anyway.
    return differing(db, tr,
                     {{QStringLiteral("STOK_ID"), QStringLiteral("AY")},
                      {QStringLiteral("GIRIS"), QStringLiteral("GIRIS_TUTAR"), QStringLiteral("CIKIS"),
                       QStringLiteral("CIKIS_TUTAR")},
                      QStringLiteral("select STOK_ID, dateadd(1 - extract(day from TARIH) day to TARIH) as AY, "
                                     "sum(iif(%1, GIRIS, 0)) as GIRIS, sum(iif(%1, GIRIS_TUTAR, 0)) as GIRIS_TUTAR, "
                                     "sum(iif(%2, CIKIS, 0)) as CIKIS, sum(iif(%2, CIKIS_TUTAR, 0)) as CIKIS_TUTAR "
                                     "from STOK_HAREKET where STOK_ID is not null and TARIH is not null "
                                     "and ((%1) or (%2)) group by 1, 2")
                          .arg(alis, satis),
                      QStringLiteral("select STOK_ID, AY, sum(GIRIS) as GIRIS, sum(GIRIS_TUTAR) as GIRIS_TUTAR, "
                                     "sum(CIKIS) as CIKIS, sum(CIKIS_TUTAR) as CIKIS_TUTAR "
                                     "from STOK_AYLIK_FIYATLI group by 1, 2 "
                                     "having sum(GIRIS) <> 0 or sum(GIRIS_TUTAR) <> 0 or sum(CIKIS) <> 0 "
                                     "or sum(CIKIS_TUTAR) <> 0")});
}

QStringList accountMonthlyMismatches(data::Database& db, data::Transaction& tr)
{
    // The last date is compared as a day number, because figures are summed and coalesced to 0,
    // which a date cannot be. 2024-05-01 becomes 8887. The marker takes the date column, which
    // differs by side.
    const QString gun = QStringLiteral("datediff(day from date '2000-01-01' to max(%1))");
    // While SILINEN sums to zero the last date comes from the kept rows. Otherwise it is looked up
    // in the ledger from AY up to, but not including, the first of the next month, so for those
    // months SON_GUN compares the ledger with itself and only the other figures test the kept
    // rows.
    return differing(
        db, tr,
        {{QStringLiteral("CARI_ID"), QStringLiteral("AY")},
         {QStringLiteral("BORC"), QStringLiteral("ALACAK"), QStringLiteral("SAYI"), QStringLiteral("SON_GUN")},
         QStringLiteral("select CARI_ID, dateadd(1 - extract(day from TARIH) day to TARIH) as AY, sum(BORC) as BORC, "
                        "sum(ALACAK) as ALACAK, count(*) as SAYI, %1 as SON_GUN from CARI_HAREKET "
                        "where CARI_ID is not null and TARIH is not null group by 1, 2")
             .arg(gun.arg(QStringLiteral("TARIH"))),
         QStringLiteral("select k.CARI_ID, k.AY, sum(k.BORC) as BORC, sum(k.ALACAK) as ALACAK, sum(k.SAYI) as SAYI, "
                        "iif(sum(k.SILINEN) = 0, %1, (select %2 from CARI_HAREKET h where h.CARI_ID = k.CARI_ID "
                        "and h.TARIH >= k.AY and h.TARIH < dateadd(1 month to k.AY))) as SON_GUN "
                        "from CARI_AYLIK_TOPLAM k group by 1, 2")
             .arg(gun.arg(QStringLiteral("k.SON_TARIH")), gun.arg(QStringLiteral("h.TARIH")))});
}

// AILE is part of the key because invoices and orders are numbered in separate tables: invoice 5
// and order 5 would otherwise be added together. Lines with a NULL rate are not filtered out and
// are compared as a group of their own.
QStringList vatMismatches(data::Database& db, data::Transaction& tr)
{
    return differing(
        db, tr,
        {{QStringLiteral("AILE"), QStringLiteral("BELGE_ID"), QStringLiteral("KDV_ORANI")},
         {QStringLiteral("SATIR"), QStringLiteral("MATRAH"), QStringLiteral("KDV_TUTARI")},
         QStringLiteral("select cast('F' as char(1)) as AILE, FATURA_ID as BELGE_ID, KDV_ORANI, count(*) as SATIR, "
                        "sum(MATRAH) as MATRAH, sum(KDV_TUTARI) as KDV_TUTARI from FATURA_SATIR "
                        "where FATURA_ID is not null group by 2, 3 "
                        "union all "
                        "select cast('S' as char(1)), SIPARIS_ID, KDV_ORANI, count(*), sum(MATRAH), sum(KDV_TUTARI) "
                        "from SIPARIS_SATIR where SIPARIS_ID is not null group by 2, 3"),
         QStringLiteral("select AILE, BELGE_ID, KDV_ORANI, sum(SATIR) as SATIR, sum(MATRAH) as MATRAH, "
                        "sum(KDV_TUTARI) as KDV_TUTARI from BELGE_KDV group by 1, 2, 3")});
}

// SQL comparison may ignore trailing blanks, so 'ALI' and 'ALI ' could fall into one group; their
// lengths 3 and 4 keep them apart. Papers without a debtor stay in, under a NULL key.
QStringList debtorMismatches(data::Database& db, data::Transaction& tr)
{
    return differing(db, tr,
                     {{QStringLiteral("BORCLU"), QStringLiteral("UZUNLUK")},
                      {QStringLiteral("SAYI")},
                      QStringLiteral("select BORCLU, octet_length(BORCLU) as UZUNLUK, count(*) as SAYI "
                                     "from CEKSENET group by 1, 2"),
                      QStringLiteral("select BORCLU, octet_length(BORCLU) as UZUNLUK, sum(SAYI) as SAYI "
                                     "from CEKSENET_BORCLU group by 1, 2")});
}

// The left join brings in accounts without movements, with zeros. An account the view leaves out
// is therefore reported only if its ledger figures are not zero. keptMismatches does not run this
// check, so a test has to call it itself.
QStringList viewMismatches(data::Database& db, data::Transaction& tr)
{
    // the balance against the ledger's: where debit and credit agree, that
    // is the view's own debit minus credit
    return differing(db, tr,
                     {{QStringLiteral("CARI_ID")},
                      {QStringLiteral("BORC"), QStringLiteral("ALACAK"), QStringLiteral("BAKIYE")},
                      QStringLiteral("select C.ID as CARI_ID, coalesce(sum(H.BORC), 0) as BORC, "
                                     "coalesce(sum(H.ALACAK), 0) as ALACAK, "
                                     "coalesce(sum(H.BORC), 0) - coalesce(sum(H.ALACAK), 0) as BAKIYE "
                                     "from CARI C left join CARI_HAREKET H on H.CARI_ID = C.ID group by 1"),
                      QStringLiteral("select CARI_KART_ID as CARI_ID, BORC, ALACAK, BAKIYE from SP_CARI_BAKIYE")});
}

// Callers take an empty text as agreement, so nothing may be added to it for a table that agrees.
std::string keptMismatches(data::Database& db, data::Transaction& tr)
{
    struct Table {
        const char* name;
        QStringList (*read)(data::Database&, data::Transaction&);
    };
    // A kept table is covered by this message only if it has an entry here; the reader must have
    // the signature of read.
    static const Table tables[] = {
        {"STOK_BAKIYE", stockMismatches}, {"CARI_BAKIYE", accountMismatches}, {"BANKA_BAKIYE", bankMismatches},
        {"STOK_AYLIK", monthlyMismatches}, {"STOK_AYLIK_TOPLAM", monthlyStockMismatches},
        {"STOK_AYLIK_FIYATLI", pricedMonthlyMismatches}, {"CARI_AYLIK_TOPLAM", accountMonthlyMismatches}, {"BELGE_KDV", vatMismatches},
        {"CEKSENET_BORCLU", debtorMismatches},
    };
    // Typed qsizetype to match keys.size(), since std::min needs both arguments of one type.
    constexpr qsizetype kShown = 4;
    QStringList out;
    for (const Table& t : tables) {
        const QStringList keys = t.read(db, tr);
        if (keys.isEmpty())
            continue;
        // The heading gives the full number even though the list is cut: with 9 differing keys it
        // says 9 and four lines follow.
        out << QStringLiteral("%1: %2 keys differ from the ledger").arg(QLatin1String(t.name)).arg(keys.size());
        for (qsizetype i = 0; i < std::min(keys.size(), kShown); ++i)
            out << QStringLiteral("  ") + keys[i];
    }
    return out.join(u'\n').toStdString();
}

} // namespace qv::test
