/*
 * Measures how long the status update of sent e-invoices takes beyond the service's answers.
 * Invoices in the database are first marked as sent under a recognisable UUID prefix, and that
 * prefix then selects them for the list, the resets and the final clearing. A fake service answers
 * with a document for each listed invoice. Each run restores the starting status, reopens the
 * list, times the bare calls and then times the real update; the difference is reported against
 * the aim.
 */
#include "bench/gibdurum_bench.h"

#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "documents/ebelge_liste_kancalari.h"
#include "edocs/entegrator.h"
#include "shell/datamodule.h"
#include "tests/edocs/sahte_entegrator.h"

#include <QElapsedTimer>

namespace qv::bench {

namespace {

constexpr int kFatura = 1000;

// Runs one statement in a transaction of its own and commits before returning, so the change is
// complete before the list is reopened.
void calistir(const QString& sql, const QVariantList& degerler = {})
{
    TFrm_DataModule* dm = Frm_DataModule;
    data::Transaction tr(dm->IBDatabase);
    data::Statement st(dm->IBDatabase, &tr);
    st.setSql(sql);
    st.setParams(degerler);
    st.execute();
    tr.commit();
}

} // namespace

void measureGibDurum(int runs, const AktarimSatiri& satir)
{
    TFrm_DataModule* dm = Frm_DataModule;
    // The newest sales invoices become sent e-invoices with UUIDs of their own.
    // The lowest of their keys is read first: an IN over a FIRST subquery is
    // evaluated again for every invoice of the company.
    QVariant enKucuk;
    {
        data::Transaction tr(dm->IBDatabase);
        data::Statement st(dm->IBDatabase, &tr);
        st.setSql(QStringLiteral("select min(ID) as ENKUCUK from (select first %1 ID from FATURA where TIPI = 74 "
                                 "order by ID desc)")
                      .arg(kFatura));
        st.execute();
        enKucuk = st.value(QStringLiteral("ENKUCUK"));
        tr.commit();
    }
    // The key bound and TIPI = 74 together pick the same rows as the subquery above. Keys are
    // unique, so the UUIDs are too: ID 4711 becomes BE0C0000-0000-4000-8000-000000004711.
    calistir(QStringLiteral(
                 "update FATURA f set f.EF_FATURA_TIPI = '1', f.EF_GONDERIM_DURUM = 1, f.EF_STATUS = 3, "
                 "f.EF_UUID = 'BE0C0000-0000-4000-8000-' || lpad(cast(f.ID as varchar(12)), 12, '0') "
                 "where f.TIPI = 74 and f.ID >= ?"),
             {enKucuk});

    data::DataSet liste(dm->IBDatabase, dm->Tr_List);
    liste.setSelectSql(QStringLiteral("select ID, TIPI, EF_FATURA_TIPI, EF_UUID, EF_GONDERIM_DURUM, EF_STATUS from FATURA "
                                      "where EF_UUID starting with 'BE0C0000-' order by ID desc"));
    liste.open();

    // The answer names every invoice, as the service does for each group asked.
    QByteArray belgeler;
    // Reads the UUIDs from the open list, so the answer matches the rows the update will look for.
    for (int i = 0; i < liste.recordCount(); ++i)
        belgeler += "<a:Document><a:EnvelopeStatus>1300</a:EnvelopeStatus><a:Status>7</a:Status><a:UUID>"
                    + liste.valueAt(i, liste.fieldIndex(QStringLiteral("EF_UUID"))).toString().toLatin1()
                    + "</a:UUID></a:Document>";
    test::SahteEntegrator sahte;
    sahte.cevapla(QStringLiteral("GetDocumentListGUID"),
                  "<GetDocumentListGUIDResult xmlns:a=\"http://schemas.datacontract.org/2004/07/HizliWebApp.Services\">"
                  "<a:IsSucceeded>true</a:IsSucceeded><a:documents>"
                      + belgeler + "</a:documents></GetDocumentListGUIDResult>");
    edocs::EntegratorAyarlari ayar;
    ayar.adres = sahte.adres();
    ayar.duzHttp = true;
    // The client gets the fake's address directly and needs no settings file; the fake is declared
    // earlier and so outlives it.
    edocs::IntegratorClient servis(ayar, QStringLiteral("jeton"));

    std::vector<double> toplam, servisSuresi;
    for (int r = 0; r < runs; ++r) {
        // The previous run changed these statuses. Without the reset the next one would find fewer
        // than kFatura invoices to change and fail the check below.
        calistir(QStringLiteral("update FATURA set EF_GONDERIM_DURUM = 1, EF_STATUS = 3 "
                                "where EF_UUID starting with 'BE0C0000-'"));
        liste.close();
        liste.open();
        // The service's own share: the same calls made alone.
        QElapsedTimer t;
        t.start();
        // One call per started hundred of rows: 1,000 rows make ten calls, at 0, 100 and so on to
        // 900.
        for (int i = 0; i < liste.recordCount(); i += 100)
            servis.GetDocumentListGUID(2, {QStringLiteral("x")});
        servisSuresi.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        const GibDurumSonucu s = Gib_Durum_Guncelle(&liste, Fatura_EBelge_Tanimi(), servis);
        toplam.push_back(double(t.nsecsElapsed()) / 1e6);
        // A run counts only if it reports no error and changed exactly kFatura invoices, so a
        // company with fewer sales invoices stops here.
        if (!s.hata.isEmpty() || s.degisen != kFatura)
            throw std::runtime_error("GİB Durum Güncelle: " + s.hata.toStdString());
    }
    liste.close();
    std::vector<double> sonra;
    for (size_t i = 0; i < toplam.size(); ++i)
        sonra.push_back(std::max(0.0, toplam[i] - servisSuresi[i]));
    satir(QStringLiteral("GİB Durum Güncelle: %L1 invoices, after the service answers").arg(kFatura),
          std::move(sonra), 2000, QStringLiteral("≤ 2 s after the answers"));
    // The totals are moved away only here, after the subtraction has read them.
    satir(QStringLiteral("GİB Durum Güncelle: %L1 invoices, fake service on loopback included").arg(kFatura),
          std::move(toplam), 0, QStringLiteral("no aim (the service's time)"));

    // The UUID prefix alone selects the rows, so it must be cleared in the same statement as the
    // statuses; invoices without it stay untouched.
    calistir(QStringLiteral("update FATURA set EF_FATURA_TIPI = null, EF_GONDERIM_DURUM = 0, EF_STATUS = null, "
                            "EF_UUID = null where EF_UUID starting with 'BE0C0000-'"));
}

} // namespace qv::bench
