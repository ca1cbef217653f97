#pragma once

// An SMTP server on a loopback port for the mail tests: plain (optionally
// offering STARTTLS) or TLS from the first byte, with the tests' certificates.
// It checks a login when one is set and records every envelope and message.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

namespace qv::test {

class SahteSmtp {
public:
    enum class Kip { Duz, StartTls, Ssl };
    struct Posta {
        QByteArray kimden;
        QList<QByteArray> kime;
        QByteArray veri; // DATA with the dot-stuffing undone
        bool tls = false;
        QByteArray kullanici; // the login the client gave
        QByteArray sifre;
    };

    // StartTls and Ssl need the certificate and its key.
    explicit SahteSmtp(Kip kip, const QString& sertifika = {}, const QString& anahtar = {});
    ~SahteSmtp();

    quint16 port() const { return m_port; }
    // Logins other than this are refused (535); none set accepts any.
    void hesap(const QByteArray& kullanici, const QByteArray& sifre);
    // Every recipient is refused (550).
    void aliciReddet() { m_aliciReddet = true; }
    // The message is refused with this reply once its data is in.
    void iletiReddet(const QByteArray& cevap);

    QList<Posta> postalar() const;
    // Everything the client sent, commands and message, as received.
    QByteArray gelen() const;

private:
    void calis();
    void hizmetEt(int soket);

    Kip m_kip;
    int m_dinleyici = -1;
    quint16 m_port = 0;
    void* m_tls = nullptr;
    std::atomic<bool> m_dur{false};
    std::atomic<bool> m_aliciReddet{false};
    mutable QMutex m_kilit;
    QByteArray m_kullanici;
    QByteArray m_sifre;
    QByteArray m_iletiRed;
    QList<Posta> m_postalar;
    QByteArray m_gelen;
    std::thread m_is;
};

} // namespace qv::test
