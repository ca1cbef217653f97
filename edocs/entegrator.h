#pragma once

// The client of the integrator's SOAP service: SOAP 1.1, wrapped
// document/literal, over HTTPS through libcurl. A service object, created for
// a call or a group of calls; it keeps no state between calls but its
// settings and the bearer token it was given.

#include "edocs/soap.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace qv::edocs {

// How the client reaches the service: Ayarlar\Entegrator.ini, section SERVIS.
struct EntegratorAyarlari {
    // The endpoint ("https://<host>/Services/HizliService.svc"); no built-in host.
    QString adres;
    // The program's application key, sent with Login; never logged.
    QString apiKey;
    int baglantiSuresi = 15; // seconds to connect
    int cevapSuresi = 120;   // seconds for the whole call
    // A certificate bundle trusted instead of the system's (a private
    // integrator, the tests' own authority).
    QString sertifikaDosyasi;
    // Plain HTTP is only for a test setup and must be asked for by name.
    bool duzHttp = false;
    // The largest answer read, in bytes: a document file or a long list is
    // a few megabytes; parsing an answer takes several times its size.
    qint64 azamiCevap = qint64(64) * 1024 * 1024;

    static EntegratorAyarlari oku();
};

inline const QString kEntegratorIni = QStringLiteral("Ayarlar\\Entegrator.ini");
inline const QString kVarsayilanApiKey = QStringLiteral("e7d1a06b2fc3");

// A failed call: transport, time-out, certificate, SOAP fault or an answer
// that is not the expected XML. what() is a sentence for the user.
class EntegratorHatasi : public std::runtime_error {
public:
    enum class Tur { Ayar, Baglanti, ZamanAsimi, Sertifika, Fault, Cevap };
    EntegratorHatasi(Tur tur, const QString& metin);
    Tur tur() const { return m_tur; }
    QString metin() const { return QString::fromUtf8(what()); }

private:
    Tur m_tur;
};

// One operation as the SOAP layer sees it: the request wrapper (the
// parameters in declared order, in the service namespace) and the result.
struct IslemTanim {
    const char* ad;
    const TurBilgisi& istek;  // the operation's element and its parameters
    const TurBilgisi& cevap;  // "<ad>Response" holding "<ad>Result"
    QString soapAction() const;
};

namespace islem {
const IslemTanim& Login();
const IslemTanim& SendApplicationResponse();
const IslemTanim& GetDocumentList();
const IslemTanim& GetDocumentListGUID();
const IslemTanim& GetDocumentFile();
const IslemTanim& SetDocumentFlag();
const IslemTanim& CancelEArsivInvoice();
const IslemTanim& GetGibUserList();
const IslemTanim& SendInvoiceModel();
const IslemTanim& SendDespatchAdviceModel();
const IslemTanim& GetLastInvoiceIdAndDate();
} // namespace islem

// The request envelope of an operation; with a token, the bearer header is
// put in through the XML writer (escaped, once).
QByteArray zarfYaz(const IslemTanim& islem, const Sozlesme& istek, const std::optional<QString>& token);
// Reads an answer envelope into a new response wrapper; a fault or anything
// but the operation's response is an EntegratorHatasi.
std::unique_ptr<Sozlesme> zarfOku(const IslemTanim& islem, const QByteArray& cevap, int httpKodu);

class IntegratorClient {
public:
    // `token` is the bearer token of every call but Login.
    IntegratorClient(EntegratorAyarlari ayarlar, QString token);

    const EntegratorAyarlari& ayarlar() const { return m_ayarlar; }

    // Sends the request and returns the response wrapper.
    std::unique_ptr<Sozlesme> cagir(const IslemTanim& islem, const Sozlesme& istek);

    // The operations the program calls, with the values it always passes.
    // A list answer read at its first item is an error when it has none.
    std::unique_ptr<Sozlesme> Login(const QString& username, const QString& password);
    std::unique_ptr<Sozlesme> SendApplicationResponse(std::unique_ptr<Sozlesme> yanit);
    std::unique_ptr<Sozlesme> GetDocumentList(int appType, const QString& dateType, const QDateTime& startDate,
                                              const QDateTime& endDate, bool isNew);
    std::unique_ptr<Sozlesme> GetDocumentListGUID(int appType, const QStringList& guidList);
    std::unique_ptr<Sozlesme> GetDocumentFile(int appType, const QString& uuid, const QString& tur);
    std::unique_ptr<Sozlesme> SetDocumentFlag(int appType, const QString& uuid, const QString& flagName,
                                              int flagValue);
    std::unique_ptr<Sozlesme> CancelEArsivInvoice(const QString& uuid, const QString& cancelReason);
    std::unique_ptr<Sozlesme> GetGibUserList(int appType, const QString& type, const QString& identifier);
    std::unique_ptr<Sozlesme> SendInvoiceModel(std::unique_ptr<Sozlesme> inputInvoiceModel);
    std::unique_ptr<Sozlesme> SendDespatchAdviceModel(std::unique_ptr<Sozlesme> inputDespatchAdviceModel);
    std::unique_ptr<Sozlesme> GetLastInvoiceIdAndDate(int appType, const QString& seri);

private:
    std::unique_ptr<Sozlesme> ilkOge(const IslemTanim& islem, const Sozlesme& istek, const char* liste);
    QByteArray gonder(const IslemTanim& islem, const QByteArray& govde, int& httpKodu);

    EntegratorAyarlari m_ayarlar;
    QString m_token;
};

} // namespace qv::edocs
