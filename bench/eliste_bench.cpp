/*
 * Times the sent e-invoice list's load and separates the service's share from the program's own. A
 * generated XML answer is scripted into a fake integrator, and its address goes into the
 * integrator settings before a window or client is made. Each round clicks the list button in a
 * fresh window, then makes the service call alone. The two series are paired by round and
 * subtracted, so both must have a sample from each.
 */
#include "bench/eliste_bench.h"

#include "data/dataset.h"
#include "edocs/ef_tanim.h"
#include "edocs/efatura_liste.h"
#include "edocs/entegrator.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "tests/edocs/sahte_entegrator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>

#include <stdexcept>

namespace qv::bench {

namespace {

// A period's answer of `n` sent e-invoices, every field the list copies.
QByteArray donemCevabi(int n)
{
    QByteArray d;
    // For 5,000 documents this sets aside 4,500,000 bytes at once, which spares repeated copying
    // while the text grows.
    d.reserve(n * 900);
    for (int i = 0; i < n; ++i) {
        // Padding keeps the numbers distinct and equally long: 42 gives 000000042, so the
        // DocumentId is EFT2026000000042 and the UUID's last group 000000000042.
        const QByteArray no = QByteArray::number(i).rightJustified(9, '0');
        d += "<a:Document><a:AppType>2</a:AppType><a:CreatedDate>2026-03-06T09:15:00</a:CreatedDate>"
             "<a:DocumentCurrencyCode>TRY</a:DocumentCurrencyCode><a:DocumentId>EFT2026"
             + no + "</a:DocumentId><a:DocumentTypeCode>SATIS</a:DocumentTypeCode><a:EnvelopeExp>BAŞARIYLA TAMAMLANDI"
                    "</a:EnvelopeExp><a:EnvelopeStatus>1300</a:EnvelopeStatus><a:EnvelopeUUID>0b7a3c2d-1e00-4d8a-9f61-"
             + no.right(9).rightJustified(12, '0')
             + "</a:EnvelopeUUID><a:IsAccount>false</a:IsAccount><a:IsArchive>false</a:IsArchive><a:IsInternetSale>"
               "false</a:IsInternetSale><a:IsPrinted>false</a:IsPrinted><a:IsRead>true</a:IsRead><a:IsTransferred>"
               "false</a:IsTransferred><a:IssueDate>2026-03-05</a:IssueDate><a:LocalReferenceId>REF"
             + no + "</a:LocalReferenceId><a:Messsage>Belge alıcıya ulaştı</a:Messsage><a:PayableAmount>1234.56"
                    "</a:PayableAmount><a:ProfileId>TICARIFATURA</a:ProfileId><a:SendType>ELEKTRONIK</a:SendType>"
                    "<a:Status>7</a:Status><a:StatusExp>Kabul Edildi</a:StatusExp><a:TargetAlias>urn:mail:pk@alici.com"
                    "</a:TargetAlias><a:TargetIdentifier>1234567890</a:TargetIdentifier><a:TargetTitle>Doğu Enerji "
                    "A.Ş.</a:TargetTitle><a:TaxTotal>205.76</a:TaxTotal><a:UUID>6f1c1a52-3c1d-4c55-9a53-"
             + no.rightJustified(12, '0') + "</a:UUID></a:Document>";
    }
    return "<GetDocumentListResult xmlns:a=\"http://schemas.datacontract.org/2004/07/HizliWebApp.Services\">"
           "<a:IsSucceeded>true</a:IsSucceeded><a:documents>"
           + d + "</a:documents></GetDocumentListResult>";
}

double ms(const QElapsedTimer& t)
{
    // Dividing nanoseconds keeps the fraction that whole milliseconds would lose: 1,500,000 ns is
    // 1.5 ms.
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

void measureEListe(const AktarimSatiri& satir)
{
    constexpr int kBelge = 5000;
    qv::test::SahteEntegrator sahte;
    sahte.cevapla(QStringLiteral("GetDocumentList"), donemCevabi(kBelge));
    const QDir program(qv::platform::programFolder());
    qv::platform::IniFile ini(program.filePath(QStringLiteral("Ayarlar/Entegrator.ini")));
    // Neither the window nor Servis_Baglan is handed an address below, so the settings must be in
    // place before either is used.
    ini.writeString(QStringLiteral("SERVIS"), QStringLiteral("Adres"), sahte.adres());
    ini.writeString(QStringLiteral("SERVIS"), QStringLiteral("DuzHttp"), QStringLiteral("True"));

    // The window's own load, timed from the click; the service's part is the
    // fake's answer over loopback and its parse, measured alone beside it.
    std::vector<double> tum;
    std::vector<double> cagri;
    for (int tur = 0; tur < 5; ++tur) {
        auto* w = new TFrm_eFatura_Liste(nullptr, 2);
        // Shown before the timer starts, so creating and showing the window stay out of the
        // figure.
        w->show();
        QElapsedTimer t;
        t.start();
        w->bt_listele->click();
        tum.push_back(ms(t));
        // The count is checked as soon as click() returns, so the load has to finish inside the
        // click; a short list ends the run instead of passing as a fast one.
        if (w->Tbl_EFRapor->recordCount() != kBelge)
            throw std::runtime_error("the e-invoice list did not list the period");
        delete w;

        QElapsedTimer c;
        c.start();
        // Connecting is timed together with the call, and the answer is dropped because only its
        // duration matters.
        Servis_Baglan()->GetDocumentList(2, QStringLiteral("IssueDate"), QDate::currentDate().startOfDay(),
                                         QDate::currentDate().startOfDay(), false);
        cagri.push_back(ms(c));
    }
    std::vector<double> sonra;
    // A round of 900 ms with a 250 ms call leaves 650 ms for the program.
    for (size_t i = 0; i < tum.size(); ++i)
        sonra.push_back(tum[i] - cagri[i]);
    satir(QStringLiteral("e-invoice list: 5,000 documents, the service's answer read"), cagri, 0,
          QStringLiteral("no aim (the service's part)"));
    satir(QStringLiteral("e-invoice list: 5,000 documents loaded after the answer"), sonra, 2000,
          QStringLiteral("≤ 2 s after the service answers"));
}

} // namespace qv::bench
