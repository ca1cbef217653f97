#pragma once

// A fake integrator on a loopback port: plain HTTP or HTTPS with the tests'
// own certificate authority. It serves canned SOAP answers, records every
// request, and can answer slowly, with a fault or with garbage.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace qv::test {

// Certificates made once per test program with the openssl tool: an
// authority, a server certificate it signed for 127.0.0.1, and a server
// certificate from an authority of its own that nobody trusts.
struct TestSertifikalari {
    QString ca;            // the authority the client is told to trust
    QString sunucu;        // server certificate signed by `ca`
    QString sunucuAnahtar;
    QString yabanci;       // server certificate of an unknown authority
    QString yabanciAnahtar;
};
const TestSertifikalari& testSertifikalari();

// What the loopback test servers share: a TLS server context (an SSL_CTX*)
// over a certificate chain and its key, a listening socket on 127.0.0.1 at a
// free port, and its connections served one after the other (each closed
// after `hizmet`) until `dur` is set.
void* tlsSunucuBaglami(const QString& sertifika, const QString& anahtar);
int loopbackDinle(quint16& port);
void baglantilariKarsila(int dinleyici, const std::atomic<bool>& dur, const std::function<void(int soket)>& hizmet);

class SahteEntegrator {
public:
    enum class Kip { Normal, Yavas, Fault, Cop };
    struct Istek {
        QByteArray soapAction;
        QByteArray contentType;
        QByteArray govde;
    };

    // Plain HTTP without a certificate, HTTPS with one.
    explicit SahteEntegrator(const QString& sertifika = {}, const QString& anahtar = {});
    ~SahteEntegrator();

    quint16 port() const { return m_port; }
    // The endpoint a client posts to.
    QString adres() const;

    // The content of the operation's Response element, for the next calls.
    void cevapla(const QString& islem, const QByteArray& sonucXml);
    void kip(Kip kip, int gecikmeMs = 0) { m_kip = kip; m_gecikme = gecikmeMs; }
    void faultMetni(const QByteArray& metin);
    // Every later request, whatever its path or method, gets this body with
    // this status: the server as a plain HTTPS peer (the rate bulletin).
    void hamCevap(const QByteArray& govde, int durum = 200);

    QList<Istek> istekler() const;
    void temizle();

private:
    void calis();
    void hizmetEt(int soket);
    QByteArray cevapOlustur(const Istek& istek, int& durum);

    int m_dinleyici = -1;
    quint16 m_port = 0;
    void* m_tls = nullptr; // SSL_CTX
    std::atomic<bool> m_dur{false};
    std::atomic<Kip> m_kip{Kip::Normal};
    std::atomic<int> m_gecikme{0};
    mutable QMutex m_kilit;
    QHash<QString, QByteArray> m_cevaplar;
    QByteArray m_fault = "Sunucu hatası";
    bool m_hamVar = false;
    QByteArray m_ham;
    int m_hamDurum = 200;
    QList<Istek> m_istekler;
    std::thread m_is;
};

} // namespace qv::test
