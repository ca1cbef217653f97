#include "shell/bakiyeokuma.h"

#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"

namespace qv::shell {

void kendiPayiyla(data::DataSet* ds, KendiPayi pay, std::function<QVariantList()> degerler)
{
    ds->setReadsInSnapshot(true);
    // Before an open binds its parameters (a close finds the dataset still
    // active and reads nothing).
    QObject::connect(ds, &data::DataSet::aboutToReset, ds, [ds, pay = std::move(pay), degerler = std::move(degerler)] {
        if (ds->isActive())
            return;
        QVariantList bulunan = pay.yoksa;
        bulunan.resize(pay.parametreler.size());
        const QVariantList sorulan = degerler();
        data::Transaction* tr = ds->transaction();
        // A transaction not begun has written nothing.
        if (tr->isActive() && !sorulan.isEmpty()) {
            data::Statement st(ds->database(), tr);
            st.setSql(pay.sql);
            st.setParams(sorulan);
            st.execute();
            if (!st.eof())
                for (qsizetype i = 0; i < pay.parametreler.size(); ++i)
                    bulunan[i] = st.field(int(i)).value();
            st.close();
        }
        for (qsizetype i = 0; i < pay.parametreler.size(); ++i)
            ds->setParam(pay.parametreler[i], bulunan.value(i));
    });
}

void kendiPayiyla(data::DataSet* ds, std::function<QVariant()> cari)
{
    kendiPayiyla(ds,
                 {QStringLiteral("select count(*), coalesce(sum(BORC), 0), coalesce(sum(ALACAK), 0) "
                                 "from CARI_BAKIYE where CARI_ID = ? and TX_NO = CURRENT_TRANSACTION"),
                  {QString::fromLatin1(kKendiSayi), QString::fromLatin1(kKendiBorc), QString::fromLatin1(kKendiAlacak)},
                  {0, 0, 0}},
                 [cari = std::move(cari)] {
                     const QVariant id = cari();
                     return id.isValid() && !id.isNull() ? QVariantList{id} : QVariantList{};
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

QString fisBakiyeSorgusu()
{
    return QStringLiteral("select iif(count(*) = 0 and cast(:KENDI_SAYI as integer) = 0, null, "
                          "coalesce(sum(borc - alacak), 0) + cast(:KENDI_BORC as numeric(18, 4)) "
                          "- cast(:KENDI_ALACAK as numeric(18, 4))) as bakiye from CARI_BAKIYE where CARI_ID = :p1");
}

} // namespace qv::shell
