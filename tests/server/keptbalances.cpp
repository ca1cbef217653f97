/*
 * Recomputes balances from the ledger and document rows and reports each key whose kept sums
 * differ. keptTables() describes every comparison as data, comparison() turns one description into
 * a single SQL query, and compareKeptTables() runs the queries in one read-only transaction and
 * words the differences. The query puts the key columns first and then a ledger and kept pair for
 * each sum, and the reading loop depends on that order. A new kept table needs only another entry
 * in keptTables().
 */
#include "tests/server/keptbalances.h"

#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <tuple>

namespace qv::test {

namespace {

// A kept table and what it is kept from: per row of each side its key and
// the amounts it adds to the key's sums.
struct KeptTable {
    QString name;
    // Column names on the kept side; they also label the key in a difference line.
    QStringList keys;
    QStringList sums;
    // Runs parallel to keys: entry i is the SQL expression that gives key i for a ledger row. Both
    // lists need the same length and order, because comparison() pairs them by index.
    QStringList ledgerKeys;
    // Runs parallel to sums in the same way. An amount of "1" makes the sum a count of rows.
    QStringList ledgerAmounts;
    // The text that follows "from", with any where clause included. Rows without the key's id are
    // left out here.
    QString ledgerFrom;
    QString keptFrom; // the kept table's own columns, named as keys and sums
};

QList<KeptTable> keptTables()
{
    // Entries with the same table name must stay next to each other, because compareKeptTables()
    // merges an entry only with the one just before it.
    QList<KeptTable> tables;
    // A movement without a warehouse counts under DEPO_ID 0. A row with GIRIS 10 and CIKIS null
    // adds 10 to MIKTAR, 10 to GIRIS, 0 to CIKIS and 1 to SAYI.
    tables.append({QStringLiteral("STOK_BAKIYE"),
                   {QStringLiteral("STOK_ID"), QStringLiteral("DEPO_ID")},
                   {QStringLiteral("MIKTAR"), QStringLiteral("GIRIS"), QStringLiteral("CIKIS"), QStringLiteral("SAYI")},
                   {QStringLiteral("STOK_ID"), QStringLiteral("coalesce(DEPO_ID, 0)")},
                   {QStringLiteral("coalesce(GIRIS, 0) - coalesce(CIKIS, 0)"), QStringLiteral("coalesce(GIRIS, 0)"),
                    QStringLiteral("coalesce(CIKIS, 0)"), QStringLiteral("1")},
                   QStringLiteral("STOK_HAREKET where STOK_ID is not null"),
                   QStringLiteral("STOK_BAKIYE")});

    // Both account kinds follow one naming pattern: "CARI" gives CARI_BAKIYE, kept by CARI_ID from
    // CARI_HAREKET.
    for (const char* account : {"CARI", "BANKA"}) {
        const QString id = QLatin1String(account) + QStringLiteral("_ID");
        tables.append({QLatin1String(account) + QStringLiteral("_BAKIYE"),
                       {id},
                       {QStringLiteral("BORC"), QStringLiteral("ALACAK")},
                       {id},
                       {QStringLiteral("coalesce(BORC, 0)"), QStringLiteral("coalesce(ALACAK, 0)")},
                       QStringLiteral("%1_HAREKET where %2 is not null").arg(QLatin1String(account), id),
                       QLatin1String(account) + QStringLiteral("_BAKIYE")});
    }

    tables.append({QStringLiteral("KASA_BAKIYE"),
                   {QStringLiteral("KASA_ID")},
                   {QStringLiteral("GELIR_TUTAR"), QStringLiteral("GIDER_TUTAR")},
                   {QStringLiteral("KASA_ID")},
                   {QStringLiteral("coalesce(GELIR_TUTAR, 0)"), QStringLiteral("coalesce(GIDER_TUTAR, 0)")},
                   QStringLiteral("KASA_HAREKET where KASA_ID is not null"),
                   QStringLiteral("KASA_BAKIYE")});

    // The ledger's quantities in and out by the month of their date.
    QStringList months, byMonth;
    // Builds G1 to G12 and then C1 to C12, with the matching expressions in the same order. A
    // March row with GIRIS 5 adds 5 to G3 and 0 to the other months' G columns.
    for (const char* side : {"GIRIS", "CIKIS"}) {
        for (int m = 1; m <= 12; ++m) {
            months << QStringLiteral("%1%2").arg(QLatin1Char(side[0])).arg(m);
            byMonth << QStringLiteral("iif(extract(month from TARIH) = %1, coalesce(%2, 0), 0)")
                           .arg(m)
                           .arg(QLatin1String(side));
        }
    }
    tables.append({QStringLiteral("STOK_AYLIK"),
                   {QStringLiteral("STOK_ID"), QStringLiteral("YIL")},
                   months,
                   {QStringLiteral("STOK_ID"), QStringLiteral("extract(year from TARIH)")},
                   byMonth,
                   QStringLiteral("STOK_HAREKET where STOK_ID is not null and TARIH is not null"),
                   QStringLiteral("STOK_AYLIK")});

    // The ledger by product, warehouse and month.
    tables.append({QStringLiteral("STOK_AYLIK_TOPLAM"),
                   {QStringLiteral("STOK_ID"), QStringLiteral("DEPO_ID"), QStringLiteral("AY")},
                   {QStringLiteral("GIRIS"), QStringLiteral("CIKIS"), QStringLiteral("GIRIS_TUTAR"),
                    QStringLiteral("CIKIS_TUTAR"), QStringLiteral("SAYI")},
                   {QStringLiteral("STOK_ID"), QStringLiteral("coalesce(DEPO_ID, 0)"),
                    QStringLiteral("dateadd(1 - extract(day from TARIH) day to TARIH)")},
                   {QStringLiteral("coalesce(GIRIS, 0)"), QStringLiteral("coalesce(CIKIS, 0)"),
                    QStringLiteral("coalesce(GIRIS_TUTAR, 0)"), QStringLiteral("coalesce(CIKIS_TUTAR, 0)"),
                    QStringLiteral("1")},
                   QStringLiteral("STOK_HAREKET where STOK_ID is not null and TARIH is not null"),
                   QStringLiteral("STOK_AYLIK_TOPLAM")});

    // The account ledger by account and month.
    tables.append({QStringLiteral("CARI_AYLIK_TOPLAM"),
                   {QStringLiteral("CARI_ID"), QStringLiteral("AY")},
                   {QStringLiteral("BORC"), QStringLiteral("ALACAK"), QStringLiteral("SAYI")},
                   {QStringLiteral("CARI_ID"), QStringLiteral("dateadd(1 - extract(day from TARIH) day to TARIH)")},
                   {QStringLiteral("BORC"), QStringLiteral("ALACAK"), QStringLiteral("1")},
                   QStringLiteral("CARI_HAREKET where CARI_ID is not null and TARIH is not null"),
                   QStringLiteral("CARI_AYLIK_TOPLAM")});

    // Invoice ('F') and order ('S') lines by document and VAT rate.
    const QStringList lineAmounts{QStringLiteral("1"), QStringLiteral("coalesce(MATRAH, 0)"),
                                  QStringLiteral("coalesce(KDV_TUTARI, 0)")};
    const QStringList summary{QStringLiteral("AILE"), QStringLiteral("BELGE_ID"), QStringLiteral("KDV_ORANI")};
    // Two entries compare the one BELGE_KDV table. Each restricts the kept side to its own AILE,
    // otherwise the other family's rows would appear as keys without any document lines.
    for (const auto& [family, table, document] : {std::tuple("F", "FATURA_SATIR", "FATURA_ID"),
                                                  std::tuple("S", "SIPARIS_SATIR", "SIPARIS_ID")}) {
        // The family is a constant part of the ledger key, so invoice 7 and order 7 stay apart.
        // Lines without a KDV_ORANI are not filtered out; they group under a null rate.
        tables.append({QStringLiteral("BELGE_KDV"),
                       summary,
                       {QStringLiteral("SATIR"), QStringLiteral("MATRAH"), QStringLiteral("KDV_TUTARI")},
                       {QStringLiteral("cast('%1' as char(1))").arg(QLatin1String(family)), QLatin1String(document),
                        QStringLiteral("KDV_ORANI")},
                       lineAmounts,
                       QStringLiteral("%1 where %2 is not null").arg(QLatin1String(table), QLatin1String(document)),
                       QStringLiteral("BELGE_KDV where AILE = '%1'").arg(QLatin1String(family))});
    }
    return tables;
}

// Both sides in one grouping (a join of two groupings is nested loops here):
// per key its key columns, then each sum as the ledger has it and as the
// kept rows have it.
QString comparison(const KeptTable& t)
{
    QStringList ledger, kept, outer;
    for (int i = 0; i < t.keys.size(); ++i) {
        // The aliases are needed in the ledger select only, since the first select of a union
        // names its columns. The kept columns match them by position.
        const QString k = QStringLiteral("K%1").arg(i + 1);
        ledger << t.ledgerKeys[i] + QStringLiteral(" as ") + k;
        kept << t.keys[i];
        outer << k;
    }
    // Copied before the sums are added to outer, so that it holds the key columns alone.
    const QStringList groupBy = outer;
    for (int i = 0; i < t.sums.size(); ++i) {
        const QString l = QStringLiteral("L%1").arg(i + 1);
        const QString b = QStringLiteral("B%1").arg(i + 1);
        // Each side puts 0 in the other side's column, so one grouping yields both sums. Ledger
        // rows of 10 and 5 against a kept 14 give L1 = 15 and B1 = 14. A key found on one side
        // only still gets a row, with 0 for the side that lacks it.
        ledger << QStringLiteral("cast(%1 as numeric(18,4)) as %2").arg(t.ledgerAmounts[i], l)
               << QStringLiteral("cast(0 as numeric(18,4)) as %1").arg(b);
        kept << QStringLiteral("cast(0 as numeric(18,4))") << QStringLiteral("cast(%1 as numeric(18,4))").arg(t.sums[i]);
        outer << QStringLiteral("sum(%1)").arg(l) << QStringLiteral("sum(%1)").arg(b);
    }
    return QStringLiteral("select %1 from (select %2 from %3 union all select %4 from %5) group by %6")
        .arg(outer.join(QStringLiteral(", ")), ledger.join(QStringLiteral(", ")), t.ledgerFrom,
             kept.join(QStringLiteral(", ")), t.keptFrom, groupBy.join(QStringLiteral(", ")));
}

QString orZero(const data::FieldValue& f)
{
    // A sum is null when all its values are, as with BORC in CARI_AYLIK_TOPLAM, which has no
    // coalesce; that counts as no amount. Key columns pass through here too, so a null key is
    // printed as 0.
    return f.isNull() ? QStringLiteral("0") : f.asString();
}

// "16350.0000" and "16350" are one amount.
bool sameAmount(const QString& a, const QString& b)
{
    return data::Numeric::parse(a) == data::Numeric::parse(b);
}

} // namespace

QList<KeptTableComparison> compareKeptTables(data::Database& db)
{
    data::TransactionOptions snapshot;
    snapshot.isolation = data::TransactionOptions::Isolation::Concurrency;
    snapshot.readOnly = true;
    // All the tables are read in this one transaction, so a posting committed during the run is
    // not seen in some of them and missed in others.
    data::Transaction tr(&db, snapshot);
    QList<KeptTableComparison> out;
    for (const KeptTable& t : keptTables()) {
        // The VAT summary's two families add up to one table.
        if (out.isEmpty() || out.last().table != t.name)
            out.append({t.name, 0, {}});
        // Taken anew in each round, because appending to out may move its elements.
        KeptTableComparison& c = out.last();
        data::Statement st(&db, &tr);
        st.setSql(comparison(t));
        const int k = int(t.keys.size());
        for (st.execute(); !st.eof(); st.next()) {
            // Counts equal keys as well, so a caller can tell a comparison that found nothing
            // wrong from one that had no rows.
            ++c.keys;
            QStringList sums;
            for (int i = 0; i < t.sums.size(); ++i) {
                // Fields are k keys, then pairs. With k = 2, the sum at i = 1 has its ledger value
                // in field 4 and its kept value in field 5.
                const QString ledger = orZero(st.field(k + 2 * i));
                const QString kept = orZero(st.field(k + 2 * i + 1));
                if (!sameAmount(ledger, kept))
                    sums << QStringLiteral("%1 ledger %2, kept %3").arg(t.sums[i], ledger, kept);
            }
            if (sums.isEmpty())
                continue;
            QStringList key;
            for (int i = 0; i < k; ++i)
                key << t.keys[i] + u' ' + orZero(st.field(i));
            // Gives lines such as "STOK_BAKIYE STOK_ID 7, DEPO_ID 0: MIKTAR ledger 15, kept 14",
            // naming only the sums that differ.
            c.differences << QStringLiteral("%1 %2: %3").arg(t.name, key.join(QStringLiteral(", ")),
                                                             sums.join(QStringLiteral("; ")));
        }
        st.close();
    }
    tr.commit();
    return out;
}

} // namespace qv::test
