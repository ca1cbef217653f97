/*
 * Carries the integrator's SOAP operations over libcurl and turns each answer into a typed
 * Sozlesme or an EntegratorHatasi. One macro builds the operation table, which ties an operation's
 * name to its request and response types. The client methods fill a request of the matching type
 * and pass it to cagir, which has zarfYaz write the envelope, gonder transport it and zarfOku
 * check and read the answer. Calls other than Login carry m_token as bearer, so the token has to
 * be there before they are made.
 */
#include "edocs/entegrator.h"

#include "edocs/curlkolu.h"

#include "edocs/modeller.h"
#include "edocs/sozlesmeler.h"
#include "platform/inifile.h"
#include "platform/paths.h"

#include <QUrl>

#include <curl/curl.h>
#include <pugixml.hpp>

#include <mutex>
#include <string>

namespace qv::edocs {

using namespace qv::edocs::tur;

// ---- settings -------------------------------------------------------------

EntegratorAyarlari EntegratorAyarlari::oku()
{
    // Numbers that cannot be used and an empty certificate path leave the defaults of
    // EntegratorAyarlari in place without a report. An empty address is not refused here but in
    // gonder, when the first request is made.
    const qv::platform::IniFile ini(qv::platform::resolvePath(kEntegratorIni));
    const QString bolum = QStringLiteral("SERVIS");
    EntegratorAyarlari a;
    a.adres = ini.readString(bolum, QStringLiteral("Adres")).trimmed();
    a.apiKey = ini.readString(bolum, QStringLiteral("ApiKey"), kVarsayilanApiKey);
    bool ok = false;
    const int baglanti = ini.readString(bolum, QStringLiteral("BaglantiSuresi")).toInt(&ok);
    // toInt() fails on "" and "abc", and the range test turns away "0" and "-5". Zero must not
    // pass: libcurl reads it as its own default for the connect timeout and as no limit at all for
    // the total one.
    if (ok && baglanti > 0)
        a.baglantiSuresi = baglanti;
    const int cevap = ini.readString(bolum, QStringLiteral("CevapSuresi")).toInt(&ok);
    if (ok && cevap > 0)
        a.cevapSuresi = cevap;
    const QString sertifika = ini.readString(bolum, QStringLiteral("SertifikaDosyasi")).trimmed();
    if (!sertifika.isEmpty())
        a.sertifikaDosyasi = qv::platform::resolvePath(sertifika);
    // Plain HTTP needs the exact text "True"; a missing key or "true" keeps HTTPS compulsory.
    a.duzHttp = ini.readString(bolum, QStringLiteral("DuzHttp")) == QStringLiteral("True");
    return a;
}

// The text is stored as UTF-8, so what() must be read back with fromUtf8 for the Turkish letters
// to survive.
EntegratorHatasi::EntegratorHatasi(Tur tur, const QString& metin)
    : std::runtime_error(metin.toStdString()), m_tur(tur)
{
}

// ---- operations -----------------------------------------------------------

QString IslemTanim::soapAction() const
{
    // For Login the result ends in "IHizliService/Login". The quotes the header needs are added in
    // gonder.
    return QString::fromLatin1(kServisNs) + QStringLiteral("IHizliService/") + QString::fromLatin1(ad);
}

namespace islem {

namespace {

// Describes a field by name and type alone; the remaining members of Alan keep their defaults.
Alan P(const char* ad, Tip tip)
{
    return {ad, tip};
}

} // namespace

// Each use defines a function that builds its operation on the first call and returns the same
// object from then on. cagir compares operations and request types by address and relies on that
// single instance. istek and cevap come before t because t is built from them. The response name
// is the operation's name plus "Response", so Login expects LoginResponse in the answer's body.
#define QV_ISLEM(ADI, PARAMETRELER, SONUC)                                              \
    const IslemTanim& ADI()                                                             \
    {                                                                                   \
        static const TurBilgisi istek(#ADI, kServisNs, PARAMETRELER);                   \
        static const TurBilgisi cevap(#ADI "Response", kServisNs, {SONUC});             \
        static const IslemTanim t{#ADI, istek, cevap};                                  \
        return t;                                                                       \
    }

// Field lists with several entries stand in parentheses because the preprocessor splits macro
// arguments at commas and braces do not stop it. A single N(...) or L(...) needs none, as its
// commas are already inside parentheses. tur:: is spelled out for SendApplicationResponse because
// the function defined here under that name hides the type.
QV_ISLEM(Login, {N("input", &LoginInput)}, L("LoginResult", &LoginOutput, "LoginOutput"))
QV_ISLEM(SendApplicationResponse, {N("sendApplicationResponse", &tur::SendApplicationResponse)},
         N("SendApplicationResponseResult", &ResponseMessage))
QV_ISLEM(GetDocumentList,
         (std::vector<Alan>{P("AppType", Tip::Tamsayi), P("DateType", Tip::Metin), P("StartDate", Tip::TarihSaat),
                            P("EndDate", Tip::TarihSaat), P("IsNew", Tip::Mantiksal), P("IsExport", Tip::Mantiksal),
                            P("IsDraft", Tip::Mantiksal), P("TakenFromEntegrator", Tip::Metin),
                            P("BranchCodes", Tip::TamsayiListesi)}),
         N("GetDocumentListResult", &DocumentList))
QV_ISLEM(GetDocumentListGUID, (std::vector<Alan>{P("AppType", Tip::Tamsayi), P("GUIDList", Tip::MetinListesi)}),
         N("GetDocumentListGUIDResult", &DocumentList))
QV_ISLEM(GetDocumentFile,
         (std::vector<Alan>{P("AppType", Tip::Tamsayi), P("Uuid", Tip::Metin), P("Tur", Tip::Metin),
                            P("IsDraft", Tip::Mantiksal)}),
         N("GetDocumentFileResult", &DocumentContent))
QV_ISLEM(SetDocumentFlag,
         (std::vector<Alan>{P("AppType", Tip::Tamsayi), P("Uuid", Tip::Metin), P("Flag_Name", Tip::Metin),
                            P("Flag_Value", Tip::Tamsayi)}),
         N("SetDocumentFlagResult", &ResponseMessage))
QV_ISLEM(CancelEArsivInvoice, (std::vector<Alan>{P("Uuid", Tip::Metin), P("CancelReason", Tip::Metin)}),
         N("CancelEArsivInvoiceResult", &ResponseMessage))
QV_ISLEM(GetGibUserList,
         (std::vector<Alan>{P("AppType", Tip::Tamsayi), {"Type_", Tip::Metin, nullptr, nullptr, "Type"},
                            P("Identifier", Tip::Metin)}),
         N("GetGibUserListResult", &GibUserList))
QV_ISLEM(SendInvoiceModel, {L("inputDocument", &InputInvoiceModel, "InputInvoiceModel")},
         L("SendInvoiceModelResult", &OutputInvoiceModel, "OutputInvoiceModel"))
QV_ISLEM(SendDespatchAdviceModel, {L("inputDocument", &InputDespatchAdviceModel, "InputDespatchAdviceModel")},
         L("SendDespatchAdviceModelResult", &OutputDespatchAdviceModel, "OutputDespatchAdviceModel"))
QV_ISLEM(GetLastInvoiceIdAndDate, (std::vector<Alan>{P("AppType", Tip::Tamsayi), P("Seri", Tip::Metin)}),
         N("GetLastInvoiceIdAndDateResult", &InvoiceIdAndDateModel))

#undef QV_ISLEM

} // namespace islem

// ---- envelopes ------------------------------------------------------------

namespace {

// The SOAP 1.1 envelope namespace, used for writing only. zarfOku goes by local element names and
// accepts an answer with another prefix or SOAP namespace.
constexpr const char* kZarfNs = "http://schemas.xmlsoap.org/soap/envelope/";

// Returns the first child element of that local name, or an empty node. pugixml answers queries on
// an empty node with empty results, so calls can be nested without a check in between.
pugi::xml_node cocuk(const pugi::xml_node& ust, const char* yerel)
{
    for (pugi::xml_node e = ust.first_child(); e; e = e.next_sibling())
        if (e.type() == pugi::node_element && yerelAd(e) == QLatin1String(yerel))
            return e;
    return {};
}

// Skips text and comments, so that neither is mistaken for the content of the body.
pugi::xml_node ilkEleman(const pugi::xml_node& ust)
{
    for (pugi::xml_node e = ust.first_child(); e; e = e.next_sibling())
        if (e.type() == pugi::node_element)
            return e;
    return {};
}

QString faultMetni(const pugi::xml_node& fault)
{
    // SOAP 1.1 faultstring; a 1.2 answer keeps it under Reason/Text.
    QString metin = QString::fromUtf8(cocuk(fault, "faultstring").text().get()).trimmed();
    if (metin.isEmpty())
        metin = QString::fromUtf8(cocuk(cocuk(fault, "Reason"), "Text").text().get()).trimmed();
    // A fault without usable text still gets a fixed sentence, so the error message is not blank.
    return metin.isEmpty() ? QStringLiteral("Entegratör servisi hata döndürdü.") : metin;
}

} // namespace

// Only nullopt leaves the header out; a token that is present but empty still writes one.
QByteArray zarfYaz(const IslemTanim& islem, const Sozlesme& istek, const std::optional<QString>& token)
{
    pugi::xml_document doc;
    pugi::xml_node bildirim = doc.append_child(pugi::node_declaration);
    bildirim.append_attribute("version") = "1.0";
    bildirim.append_attribute("encoding") = "utf-8";
    pugi::xml_node zarf = doc.append_child("SOAP-ENV:Envelope");
    zarf.append_attribute("xmlns:SOAP-ENV") = kZarfNs;
    zarf.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    zarf.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    if (token) {
        // Built as a node, not pasted into the text: the token is escaped and
        // the header comes exactly once, whatever the body holds.
        pugi::xml_node yetki = zarf.append_child("SOAP-ENV:Header").append_child("Authorization");
        yetki.text().set((QStringLiteral("Bearer ") + *token).toUtf8().constData());
    }
    pugi::xml_node govde = zarf.append_child("SOAP-ENV:Body");
    sozlesmeYaz(govde, islem.ad, kServisNs, istek);
    return xmlBaytlari(doc);
}

// The body is examined before the HTTP status, because SOAP 1.1 sends faults with status 500 and
// their text says more than the number. A 500 with a Fault gives Tur::Fault and the service's own
// words, a 500 with an HTML page gives the HTTP error, and a 200 with an HTML page gives the
// message about unexpected XML.
std::unique_ptr<Sozlesme> zarfOku(const IslemTanim& islem, const QByteArray& cevap, int httpKodu)
{
    using H = EntegratorHatasi;
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_buffer(cevap.constData(), size_t(cevap.size()));
    // A parse failure, a different root element and a missing Body all end as the same empty node,
    // so the one test below covers the three cases.
    const pugi::xml_node zarf = r ? doc.document_element() : pugi::xml_node();
    const pugi::xml_node govde = zarf && yerelAd(zarf) == QLatin1String("Envelope") ? cocuk(zarf, "Body") : pugi::xml_node();
    if (!govde) {
        if (httpKodu != 200)
            throw H(H::Tur::Cevap, QStringLiteral("Entegratör servisi HTTP %1 hatası döndürdü.").arg(httpKodu));
        throw H(H::Tur::Cevap, QStringLiteral("Entegratör servisinin cevabı beklenen SOAP XML değil (%1).")
                                   .arg(QString::fromLatin1(islem.ad)));
    }
    const pugi::xml_node icerik = ilkEleman(govde);
    if (icerik && yerelAd(icerik) == QLatin1String("Fault"))
        throw H(H::Tur::Fault, faultMetni(icerik));
    // A readable body that is not a fault does not excuse a status other than 200.
    if (httpKodu != 200)
        throw H(H::Tur::Cevap, QStringLiteral("Entegratör servisi HTTP %1 hatası döndürdü.").arg(httpKodu));
    // Refuses an empty body and the answer to a different operation: a GetDocumentFile call
    // accepts only GetDocumentFileResponse here.
    if (!icerik || yerelAd(icerik) != QLatin1String(islem.cevap.ad))
        throw H(H::Tur::Cevap, QStringLiteral("Entegratör servisinin cevabında %1 yok.")
                                   .arg(QString::fromLatin1(islem.cevap.ad)));
    auto sonuc = std::make_unique<Sozlesme>(islem.cevap);
    try {
        sonuc->oku(icerik);
    } catch (const SozlesmeHatasi& e) {
        // Rewrapped so that callers meet an unreadable answer as the same exception type as the
        // other failures of the service.
        throw H(H::Tur::Cevap, QStringLiteral("Entegratör servisinin cevabı okunamadı: ") + QString::fromUtf8(e.what()));
    }
    return sonuc;
}

// ---- transport ------------------------------------------------------------

IntegratorClient::IntegratorClient(EntegratorAyarlari ayarlar, QString token)
    : m_ayarlar(std::move(ayarlar)), m_token(std::move(token))
{
}

namespace {

// What gonder lends to the write callback for one transfer. asildi records that the limit stopped
// it, since libcurl reports other failed writes with the same CURLE_WRITE_ERROR.
struct Cevap {
    QByteArray veri;
    qint64 azami = 0;
    bool asildi = false;
};

// libcurl calls this for each piece of the body as it arrives. The size is tested before
// appending, so veri does not grow past azami: with a limit of 100 and 80 bytes held, a piece of
// 20 is taken and a piece of 30 ends the transfer.
size_t biriktir(char* veri, size_t boy, size_t adet, void* hedef)
{
    auto* c = static_cast<Cevap*>(hedef);
    // An answer without a length is cut where it passes the limit; a short
    // count ends the transfer.
    if (c->veri.size() + qint64(boy * adet) > c->azami) {
        c->asildi = true;
        return 0;
    }
    c->veri.append(veri, qsizetype(boy * adet));
    return boy * adet;
}

} // namespace

QByteArray IntegratorClient::gonder(const IslemTanim& islem, const QByteArray& govde, int& httpKodu)
{
    using H = EntegratorHatasi;
    const QUrl url(m_ayarlar.adres);
    // The host is tested as well because QUrl takes a bare word such as "servis" for a valid
    // relative address.
    if (m_ayarlar.adres.isEmpty() || !url.isValid() || url.host().isEmpty())
        throw H(H::Tur::Ayar, QStringLiteral("Entegratör servis adresi tanımlı değil (%1, SERVIS/Adres).").arg(kEntegratorIni));
    const bool https = url.scheme() == QStringLiteral("https");
    // http passes only with DuzHttp switched on, and schemes other than these two are refused
    // either way. User name and password are stripped from the address before it enters the
    // message.
    if (!https && !(m_ayarlar.duzHttp && url.scheme() == QStringLiteral("http")))
        throw H(H::Tur::Ayar, QStringLiteral("Entegratör servis adresi HTTPS değil: %1").arg(url.toDisplayString(QUrl::RemoveUserInfo)));

    // libcurl's global setup belongs before its first use and should not run in two threads at
    // once; the once_flag sees to both within this function.
    static std::once_flag baslat;
    std::call_once(baslat, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CurlKolu c;
    if (!c.kol)
        throw H(H::Tur::Baglanti, QStringLiteral("Entegratör bağlantısı kurulamadı."));
    const QByteArray adres = url.toEncoded();
    const QByteArray eylem = "SOAPAction: \"" + islem.soapAction().toUtf8() + '"';
    c.liste = curl_slist_append(c.liste, "Content-Type: text/xml; charset=utf-8");
    c.liste = curl_slist_append(c.liste, eylem.constData());
    // A header name without a value removes that header. Otherwise libcurl may send "Expect:
    // 100-continue" with larger bodies and wait for the server's go-ahead.
    c.liste = curl_slist_append(c.liste, "Expect:");
    Cevap cevap{{}, m_ayarlar.azamiCevap, false};
    // Zeroed so that a buffer libcurl leaves untouched reads as empty and the general error text
    // is used instead.
    char hataMetni[CURL_ERROR_SIZE] = {};
    const QByteArray sertifika = m_ayarlar.sertifikaDosyasi.toLocal8Bit();
    curl_easy_setopt(c.kol, CURLOPT_URL, adres.constData());
    // Holds libcurl to the schemes that the check above lets through.
    curl_easy_setopt(c.kol, CURLOPT_PROTOCOLS_STR, m_ayarlar.duzHttp ? "http,https" : "https");
    // Requests to the local machine go direct even when the environment names a proxy.
    curl_easy_setopt(c.kol, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(c.kol, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer, so govde must stay alive and unchanged until
    // curl_easy_perform returns.
    curl_easy_setopt(c.kol, CURLOPT_POSTFIELDS, govde.constData());
    curl_easy_setopt(c.kol, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(govde.size()));
    curl_easy_setopt(c.kol, CURLOPT_HTTPHEADER, c.liste);
    curl_easy_setopt(c.kol, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to name the host being called; VERIFYPEER alone checks
    // only the chain of issuers.
    curl_easy_setopt(c.kol, CURLOPT_SSL_VERIFYHOST, 2L);
    // A configured file takes the place of libcurl's default CA bundle and is not added to it, so
    // it must hold the issuer of the service's certificate.
    if (!sertifika.isEmpty())
        curl_easy_setopt(c.kol, CURLOPT_CAINFO, sertifika.constData());
    curl_easy_setopt(c.kol, CURLOPT_CONNECTTIMEOUT, long(m_ayarlar.baglantiSuresi));
    // Limits the whole request in seconds, connecting included. A CevapSuresi below BaglantiSuresi
    // therefore cuts the connection attempt short as well.
    curl_easy_setopt(c.kol, CURLOPT_TIMEOUT, long(m_ayarlar.cevapSuresi));
    // Keeps libcurl from using signals for its timeouts, which would be a hazard in a program with
    // several threads.
    curl_easy_setopt(c.kol, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.kol, CURLOPT_WRITEFUNCTION, &biriktir);
    curl_easy_setopt(c.kol, CURLOPT_WRITEDATA, &cevap);
    // An announced length beyond the limit is refused before anything is read.
    curl_easy_setopt(c.kol, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_ayarlar.azamiCevap));
    curl_easy_setopt(c.kol, CURLOPT_ERRORBUFFER, hataMetni);

    const CURLcode sonuc = curl_easy_perform(c.kol);
    const QString ayrinti = QString::fromLocal8Bit(hataMetni[0] ? hataMetni : curl_easy_strerror(sonuc));
    const QString host = url.host() + (url.port() > 0 ? QStringLiteral(":%1").arg(url.port()) : QString());
    // The limit can be hit in two ways: by the announced length, or by the bytes counted in
    // biriktir. The message shows whole megabytes, so a limit of 10485760 bytes reads as 10.
    if (sonuc == CURLE_FILESIZE_EXCEEDED || (sonuc == CURLE_WRITE_ERROR && cevap.asildi))
        throw H(H::Tur::Cevap, QStringLiteral("Entegratör servisinin cevabı çok büyük (%1 MB sınırı aşıldı); "
                                              "işlem yapılmadı.")
                                   .arg(m_ayarlar.azamiCevap / (1024 * 1024)));
    switch (sonuc) {
    case CURLE_OK: break;
    // A timeout does not tell whether the service has already acted on the request; a document may
    // have been accepted although no answer came back.
    case CURLE_OPERATION_TIMEDOUT:
        throw H(H::Tur::ZamanAsimi, QStringLiteral("Entegratör servisi zaman aşımına uğradı (%1): %2").arg(host, ayrinti));
    case CURLE_COULDNT_CONNECT:
        throw H(H::Tur::Baglanti, QStringLiteral("Entegratör servisine bağlanılamadı (%1): %2").arg(host, ayrinti));
    case CURLE_COULDNT_RESOLVE_HOST:
        throw H(H::Tur::Baglanti, QStringLiteral("Entegratör sunucusu bulunamadı (%1): %2").arg(host, ayrinti));
    // Certificate and TLS failures get a kind of their own, so that callers can tell them from a
    // server that cannot be reached.
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
        throw H(H::Tur::Sertifika,
                QStringLiteral("Entegratör sunucusuyla güvenli bağlantı kurulamadı (%1): %2").arg(host, ayrinti));
    default:
        throw H(H::Tur::Baglanti, QStringLiteral("Entegratör servisiyle iletişim kurulamadı (%1): %2").arg(host, ayrinti));
    }
    // A status such as 404 or 500 is not an error to libcurl unless CURLOPT_FAILONERROR is set. It
    // is passed on with the body for zarfOku to judge, and httpKodu is written only after a
    // completed transfer.
    long kod = 0;
    curl_easy_getinfo(c.kol, CURLINFO_RESPONSE_CODE, &kod);
    httpKodu = int(kod);
    return cevap.veri;
}

std::unique_ptr<Sozlesme> IntegratorClient::cagir(const IslemTanim& islem, const Sozlesme& istek)
{
    // The request must have been built from this operation's own type object, not merely one that
    // looks alike. A mismatch is a programming mistake, hence logic_error and not an
    // EntegratorHatasi that would be shown as a service failure.
    if (&istek.tur() != &islem.istek)
        throw std::logic_error(std::string("request of another operation for ") + islem.ad);
    // Login goes out without the bearer header, every other call with it.
    const bool login = &islem == &islem::Login();
    const QByteArray govde = zarfYaz(islem, istek, login ? std::nullopt : std::optional<QString>(m_token));
    int httpKodu = 0;
    const QByteArray cevap = gonder(islem, govde, httpKodu);
    return zarfOku(islem, cevap, httpKodu);
}

std::unique_ptr<Sozlesme> IntegratorClient::ilkOge(const IslemTanim& islem, const Sozlesme& istek, const char* liste)
{
    // listeAl hands the items over, so they outlive the answer object, which is destroyed at the
    // end of this statement. Items after the first are dropped with the vector.
    std::vector<std::unique_ptr<Sozlesme>> l = cagir(islem, istek)->listeAl(liste);
    // The callers read the first item: an empty list is a failure, not a crash.
    if (l.empty())
        throw EntegratorHatasi(EntegratorHatasi::Tur::Cevap,
                               QStringLiteral("Entegratör servisi boş bir liste döndürdü (%1).").arg(QString::fromLatin1(islem.ad)));
    return std::move(l.front());
}

std::unique_ptr<Sozlesme> IntegratorClient::Login(const QString& username, const QString& password)
{
    const IslemTanim& t = islem::Login();
    Sozlesme istek(t.istek);
    // The API key comes from the settings, the credentials from the caller. The answer is returned
    // as it is; nothing from it is put into m_token here.
    istek.nesne("input").set("apiKey", m_ayarlar.apiKey).set("password", password).set("username", username);
    return ilkOge(t, istek, "LoginResult");
}

std::unique_ptr<Sozlesme> IntegratorClient::SendApplicationResponse(std::unique_ptr<Sozlesme> yanit)
{
    const IslemTanim& t = islem::SendApplicationResponse();
    Sozlesme istek(t.istek);
    // The request takes over the caller's model, which is gone once the call ends, even if the
    // call throws.
    istek.nesne("sendApplicationResponse", std::move(yanit));
    return cagir(t, istek)->nesneAl("SendApplicationResponseResult");
}

std::unique_ptr<Sozlesme> IntegratorClient::GetDocumentList(int appType, const QString& dateType,
                                                            const QDateTime& startDate, const QDateTime& endDate,
                                                            bool isNew)
{
    const IslemTanim& t = islem::GetDocumentList();
    Sozlesme istek(t.istek);
    // Callers choose kind, date field, period and the new-only filter. The other criteria are
    // fixed here, so a caller that needs drafts or a single branch needs a new parameter.
    istek.set("AppType", appType)
        .set("DateType", dateType)
        .set("StartDate", startDate)
        .set("EndDate", endDate)
        .set("IsNew", isNew)
        .set("IsExport", false)
        .set("IsDraft", false)
        .set("TakenFromEntegrator", "ALL")
        .set("BranchCodes", QList<int>());
    return cagir(t, istek)->nesneAl("GetDocumentListResult");
}

std::unique_ptr<Sozlesme> IntegratorClient::GetDocumentListGUID(int appType, const QStringList& guidList)
{
    const IslemTanim& t = islem::GetDocumentListGUID();
    Sozlesme istek(t.istek);
    istek.set("AppType", appType).set("GUIDList", guidList);
    return cagir(t, istek)->nesneAl("GetDocumentListGUIDResult");
}

std::unique_ptr<Sozlesme> IntegratorClient::GetDocumentFile(int appType, const QString& uuid, const QString& tur)
{
    const IslemTanim& t = islem::GetDocumentFile();
    Sozlesme istek(t.istek);
    // IsDraft is fixed to false, as it is in GetDocumentList.
    istek.set("AppType", appType).set("Uuid", uuid).set("Tur", tur).set("IsDraft", false);
    return cagir(t, istek)->nesneAl("GetDocumentFileResult");
}

std::unique_ptr<Sozlesme> IntegratorClient::SetDocumentFlag(int appType, const QString& uuid, const QString& flagName,
                                                            int flagValue)
{
    const IslemTanim& t = islem::SetDocumentFlag();
    Sozlesme istek(t.istek);
    istek.set("AppType", appType).set("Uuid", uuid).set("Flag_Name", flagName).set("Flag_Value", flagValue);
    return cagir(t, istek)->nesneAl("SetDocumentFlagResult");
}

std::unique_ptr<Sozlesme> IntegratorClient::CancelEArsivInvoice(const QString& uuid, const QString& cancelReason)
{
    const IslemTanim& t = islem::CancelEArsivInvoice();
    Sozlesme istek(t.istek);
    istek.set("Uuid", uuid).set("CancelReason", cancelReason);
    return cagir(t, istek)->nesneAl("CancelEArsivInvoiceResult");
}

std::unique_ptr<Sozlesme> IntegratorClient::GetGibUserList(int appType, const QString& type, const QString& identifier)
{
    const IslemTanim& t = islem::GetGibUserList();
    Sozlesme istek(t.istek);
    // The field is set under its key "Type_", as declared in the operation table; "Type" is given
    // there as a separate name.
    istek.set("AppType", appType).set("Type_", type).set("Identifier", identifier);
    return cagir(t, istek)->nesneAl("GetGibUserListResult");
}

std::unique_ptr<Sozlesme> IntegratorClient::SendInvoiceModel(std::unique_ptr<Sozlesme> inputInvoiceModel)
{
    const IslemTanim& t = islem::SendInvoiceModel();
    Sozlesme istek(t.istek);
    // The operation takes a list, but one model goes out per call, so the first item of the answer
    // is the one that matters.
    istek.ekle("inputDocument", std::move(inputInvoiceModel));
    return ilkOge(t, istek, "SendInvoiceModelResult");
}

std::unique_ptr<Sozlesme> IntegratorClient::SendDespatchAdviceModel(std::unique_ptr<Sozlesme> inputDespatchAdviceModel)
{
    const IslemTanim& t = islem::SendDespatchAdviceModel();
    Sozlesme istek(t.istek);
    // Sends a list of one, like SendInvoiceModel, and likewise treats an empty result list as a
    // failure through ilkOge.
    istek.ekle("inputDocument", std::move(inputDespatchAdviceModel));
    return ilkOge(t, istek, "SendDespatchAdviceModelResult");
}

std::unique_ptr<Sozlesme> IntegratorClient::GetLastInvoiceIdAndDate(int appType, const QString& seri)
{
    const IslemTanim& t = islem::GetLastInvoiceIdAndDate();
    Sozlesme istek(t.istek);
    istek.set("AppType", appType).set("Seri", seri);
    return cagir(t, istek)->nesneAl("GetLastInvoiceIdAndDateResult");
}

} // namespace qv::edocs
