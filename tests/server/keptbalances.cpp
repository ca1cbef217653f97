#include "tests/server/keptbalances.h"

#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"

namespace qv::test {

namespace {

// The ledger's and the kept table's sums, each "select <keys> K1.., <sums>
// V1.. group by <keys>", so that the two sides line up by key.
struct KeptTable {
    QString name;
    QStringList keys;
    QStringList sums;
    QString ledger;
    QString kept;
};

QString numbered(const char* prefix, const QStringList& expressions)
{
    QStringList out;
    for (int i = 0; i < expressions.size(); ++i)
        out << QStringLiteral("%1 as %2%3").arg(expressions[i], QLatin1String(prefix)).arg(i + 1);
    return out.join(QStringLiteral(", "));
}

// "select ... from <from> group by <keys>" with the aliases the join expects.
QString grouped(const QStringList& keys, const QStringList& sums, const QString& from)
{
    return QStringLiteral("select %1, %2 from %3 group by %4")
        .arg(numbered("K", keys), numbered("V", sums), from, keys.join(QStringLiteral(", ")));
}

QList<KeptTable> keptTables()
{
    const auto ledgerSums = [](std::initializer_list<const char*> columns) {
        QStringList out;
        for (const char* c : columns)
            out << QStringLiteral("sum(coalesce(%1, 0))").arg(QLatin1String(c));
        return out;
    };
    QList<KeptTable> tables;

    tables.append({QStringLiteral("STOK_BAKIYE"),
                   {QStringLiteral("STOK_ID"), QStringLiteral("DEPO_ID")},
                   {QStringLiteral("MIKTAR"), QStringLiteral("GIRIS"), QStringLiteral("CIKIS"), QStringLiteral("SAYI")},
                   grouped({QStringLiteral("STOK_ID"), QStringLiteral("coalesce(DEPO_ID, 0)")},
                           {QStringLiteral("sum(coalesce(GIRIS, 0) - coalesce(CIKIS, 0))"),
                            QStringLiteral("sum(coalesce(GIRIS, 0))"), QStringLiteral("sum(coalesce(CIKIS, 0))"),
                            QStringLiteral("count(*)")},
                           QStringLiteral("STOK_HAREKET where STOK_ID is not null")),
                   grouped({QStringLiteral("STOK_ID"), QStringLiteral("DEPO_ID")},
                           {QStringLiteral("sum(MIKTAR)"), QStringLiteral("sum(GIRIS)"), QStringLiteral("sum(CIKIS)"),
                            QStringLiteral("sum(SAYI)")},
                           QStringLiteral("STOK_BAKIYE"))});

    for (const char* account : {"CARI", "BANKA"}) {
        const QString id = QLatin1String(account) + QStringLiteral("_ID");
        tables.append({QLatin1String(account) + QStringLiteral("_BAKIYE"),
                       {id},
                       {QStringLiteral("BORC"), QStringLiteral("ALACAK")},
                       grouped({id}, ledgerSums({"BORC", "ALACAK"}),
                               QStringLiteral("%1_HAREKET where %2 is not null").arg(QLatin1String(account), id)),
                       grouped({id}, ledgerSums({"BORC", "ALACAK"}), QLatin1String(account) + QStringLiteral("_BAKIYE"))});
    }

    // The ledger's quantities in and out by the month of their date.
    QStringList months, ledgerMonths, keptMonths;
    for (const char* side : {"G", "C"}) {
        for (int m = 1; m <= 12; ++m) {
            const QString column = QStringLiteral("%1%2").arg(QLatin1String(side)).arg(m);
            months << column;
            keptMonths << QStringLiteral("sum(%1)").arg(column);
            ledgerMonths << QStringLiteral("sum(iif(extract(month from TARIH) = %1, coalesce(%2, 0), 0))")
                                .arg(m)
                                .arg(QLatin1String(side[0] == 'G' ? "GIRIS" : "CIKIS"));
        }
    }
    tables.append({QStringLiteral("STOK_AYLIK"),
                   {QStringLiteral("STOK_ID"), QStringLiteral("YIL")},
                   months,
                   grouped({QStringLiteral("STOK_ID"), QStringLiteral("extract(year from TARIH)")}, ledgerMonths,
                           QStringLiteral("STOK_HAREKET where STOK_ID is not null and TARIH is not null")),
                   grouped({QStringLiteral("STOK_ID"), QStringLiteral("YIL")}, keptMonths, QStringLiteral("STOK_AYLIK"))});

    // Invoice ('F') and order ('S') lines by document and VAT rate.
    const auto lines = [&](const char* family, const char* table, const char* document) {
        return grouped({QStringLiteral("cast('%1' as char(1))").arg(QLatin1String(family)), QLatin1String(document),
                        QStringLiteral("KDV_ORANI")},
                       {QStringLiteral("count(*)"), QStringLiteral("sum(coalesce(MATRAH, 0))"),
                        QStringLiteral("sum(coalesce(KDV_TUTARI, 0))")},
                       QStringLiteral("%1 where %2 is not null").arg(QLatin1String(table), QLatin1String(document)));
    };
    tables.append({QStringLiteral("BELGE_KDV"),
                   {QStringLiteral("AILE"), QStringLiteral("BELGE_ID"), QStringLiteral("KDV_ORANI")},
                   {QStringLiteral("SATIR"), QStringLiteral("MATRAH"), QStringLiteral("KDV_TUTARI")},
                   lines("F", "FATURA_SATIR", "FATURA_ID") + QStringLiteral(" union all ")
                       + lines("S", "SIPARIS_SATIR", "SIPARIS_ID"),
                   grouped({QStringLiteral("AILE"), QStringLiteral("BELGE_ID"), QStringLiteral("KDV_ORANI")},
                           {QStringLiteral("sum(SATIR)"), QStringLiteral("sum(MATRAH)"), QStringLiteral("sum(KDV_TUTARI)")},
                           QStringLiteral("BELGE_KDV"))});
    return tables;
}

// Both sides joined by key; per key its key columns, then each sum as the
// ledger has it and as the kept rows have it, then 1 when any differs.
QString comparison(const KeptTable& t)
{
    QStringList select, on, differs;
    for (int i = 1; i <= t.keys.size(); ++i) {
        select << QStringLiteral("coalesce(L.K%1, B.K%1)").arg(i);
        on << QStringLiteral("L.K%1 is not distinct from B.K%1").arg(i);
    }
    for (int i = 1; i <= t.sums.size(); ++i) {
        select << QStringLiteral("L.V%1").arg(i) << QStringLiteral("B.V%1").arg(i);
        differs << QStringLiteral("coalesce(L.V%1, 0) <> coalesce(B.V%1, 0)").arg(i);
    }
    select << QStringLiteral("iif(%1, 1, 0)").arg(differs.join(QStringLiteral(" or ")));
    return QStringLiteral("select %1 from (%2) L full join (%3) B on %4")
        .arg(select.join(QStringLiteral(", ")), t.ledger, t.kept, on.join(QStringLiteral(" and ")));
}

QString orZero(const data::FieldValue& f)
{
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
    data::Transaction tr(&db, snapshot);
    QList<KeptTableComparison> out;
    for (const KeptTable& t : keptTables()) {
        KeptTableComparison c{t.name, 0, {}};
        data::Statement st(&db, &tr);
        st.setSql(comparison(t));
        const int k = int(t.keys.size());
        for (st.execute(); !st.eof(); st.next()) {
            ++c.keys;
            if (st.field(k + 2 * int(t.sums.size())).asInt() == 0)
                continue;
            QStringList key, sums;
            for (int i = 0; i < k; ++i)
                key << t.keys[i] + u' ' + orZero(st.field(i));
            for (int i = 0; i < t.sums.size(); ++i) {
                const QString ledger = orZero(st.field(k + 2 * i));
                const QString kept = orZero(st.field(k + 2 * i + 1));
                if (!sameAmount(ledger, kept))
                    sums << QStringLiteral("%1 ledger %2, kept %3").arg(t.sums[i], ledger, kept);
            }
            c.differences << QStringLiteral("%1 %2: %3").arg(t.name, key.join(QStringLiteral(", ")),
                                                             sums.join(QStringLiteral("; ")));
        }
        st.close();
        out.append(c);
    }
    tr.commit();
    return out;
}

} // namespace qv::test
