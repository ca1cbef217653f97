#pragma once

// Mail of e-documents: a MIME message in UTF-8 and its delivery over SMTP
// through libcurl (plain, implicit TLS or STARTTLS, the server always
// verified). No window here; the e-mail form builds on it.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>

namespace qv::edocs {

// The "Şifreleme" choices as stored in EPOSTA.SIFRELEME.
enum class SmtpGuvenlik { Yok = 0, Ssl = 1, StartTls = 2 };

// Ayarlar\Eposta.ini, section SMTP: what the settings row does not carry.
inline const QString kEpostaIni = QStringLiteral("Ayarlar\\Eposta.ini");

struct SmtpAyarlari {
    QString host;
    int port = 25;
    SmtpGuvenlik guvenlik = SmtpGuvenlik::Yok;
    QString kullanici;
    QString sifre; // never logged
    // An authority trusted besides the system's (a company's own mail server).
    QString sertifikaDosyasi;
    int baglantiMs = 3000;
    int toplamSaniye = 120; // the whole session, attachments included

    // The authority file and the session limit from Eposta.ini; the connect
    // time-out follows the security mode.
    static SmtpAyarlari oku();
};

struct EpostaEki {
    QString dosyaAdi;
    QByteArray icerikTuru; // "application/pdf"
    QByteArray veri;
};

struct EpostaMesaji {
    QString gonderenAdres;
    QString gonderenAd;
    QString aliciAdres;
    QString konu;
    QString htmlGovde;
    QList<EpostaEki> ekler;
};

// Why the message cannot go out as it is (a line break in an address, the
// subject, a name or a file name; an address that is not one), or empty.
QString epostaGecersiz(const EpostaMesaji& mesaj);

// The message as sent: multipart/related, the HTML text first, then the
// attachments in base64; header texts as UTF-8 encoded words.
QByteArray mimeOlustur(const EpostaMesaji& mesaj, const QDateTime& tarih = QDateTime::currentDateTime());

// A session that failed; what() is for the user: the cause in Turkish, then
// on a second line the server's own refusal or the detail.
class SmtpHatasi : public std::runtime_error {
public:
    explicit SmtpHatasi(const QString& metin);
    QString metin() const { return QString::fromUtf8(what()); }
};

// What the session tells as it goes: the server's status lines ("SMTP
// DURUMU: ") and the TLS layer's ("SSL DURUMU: "); never a command of the
// client nor the server's login challenges. `gonderiliyor` once the
// envelope starts.
struct SmtpGunlugu {
    std::function<void(const QString&)> satir;
    std::function<void()> gonderiliyor;
};

// Connects, logs in when a user name is set, and sends the message to its
// recipient. Every failure is an SmtpHatasi saying why.
void smtpGonder(const SmtpAyarlari& ayarlar, const EpostaMesaji& mesaj, const SmtpGunlugu& gunluk = {});

} // namespace qv::edocs
