/*
 * Adds an editing transaction's uncommitted account rows to balances read from a snapshot. A
 * handler hooked to the dataset's reset fills the parameters just before an open, and the
 * statements built below add them to the committed sums. So kendiPayiyla must be connected before
 * a dataset with one of these statements is first opened.
 */
#include "shell/bakiyeokuma.h"

#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"

namespace qv::shell {

void kendiPayiyla(data::DataSet* ds, std::function<QVariant()> cari)
{
    ds->setReadsInSnapshot(true);
    // Before an open binds its parameters (a close finds the dataset still
    // active and reads nothing).
    QObject::connect(ds, &data::DataSet::aboutToReset, ds, [ds, cari = std::move(cari)] {
        if (ds->isActive())
            return;
        // Zeros stand for no share of its own; a NULL here would make the whole sum NULL.
        QVariant sayi = 0, borc = 0, alacak = 0;
        const QVariant id = cari();
        data::Transaction* tr = ds->transaction();
        // A transaction not begun has written nothing.
        if (tr->isActive() && id.isValid() && !id.isNull()) {
            data::Statement st(ds->database(), tr);
            // Committed rows already come from the snapshot, so without the TX_NO condition they
            // would count twice.
            st.setSql(QStringLiteral("select count(*), coalesce(sum(BORC), 0), coalesce(sum(ALACAK), 0) "
                                     "from CARI_BAKIYE where CARI_ID = ? and TX_NO = CURRENT_TRANSACTION"));
            st.setParams({id});
            st.execute();
            if (!st.eof()) {
                sayi = st.field(0).value();
                borc = st.field(1).value();
                alacak = st.field(2).value();
            }
            st.close();
        }
        ds->setParam(QString::fromLatin1(kKendiSayi), sayi);
        ds->setParam(QString::fromLatin1(kKendiBorc), borc);
        ds->setParam(QString::fromLatin1(kKendiAlacak), alacak);
    });
}

QString cariBakiyeSorgusu()
{
    // The side in words as the view tells it, from the figures with the share.
    return QStringLiteral(
        "select v.CARI_KART_ID, v.BORC, v.ALACAK, v.BORC - v.ALACAK as BAKIYE, "
        "case when v.BORC > v.ALACAK then cast('BORÇLU' as varchar(10)) "
        "when v.BORC < v.ALACAK then cast('ALACAKLI' as varchar(10)) else cast('' as varchar(10)) end as BAKIYE_TXT "
        "from (select b.CARI_KART_ID, b.BORC + cast(:KENDI_BORC as numeric(18, 4)) as BORC, "
        "b.ALACAK + cast(:KENDI_ALACAK as numeric(18, 4)) as ALACAK from sp_cari_bakiye b "
        "where b.cari_kart_id = :p1) v");
}

// With no committed row, KENDI_SAYI tells "no rows" from "only own rows": at 0 the result is NULL,
// while one own row of BORC 100 and ALACAK 30 gives 0 + 100 - 30 = 70.
QString fisBakiyeSorgusu()
{
    return QStringLiteral("select iif(count(*) = 0 and cast(:KENDI_SAYI as integer) = 0, null, "
                          "coalesce(sum(borc - alacak), 0) + cast(:KENDI_BORC as numeric(18, 4)) "
                          "- cast(:KENDI_ALACAK as numeric(18, 4))) as bakiye from CARI_BAKIYE where CARI_ID = :p1");
}

} // namespace qv::shell
