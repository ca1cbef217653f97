#include "tests/edocs/sahte_entegrator.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QProcess>
#include <QTemporaryDir>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace qv::test {

namespace {

// Blocks for up to 60 seconds. A timeout, a tool that cannot start and a non-zero exit code all
// end in an exception carrying the tool's error output. File names in `args` are relative to
// `klasor`.
void openssl(const QString& klasor, const QStringList& args)
{
    QProcess p;
    p.setWorkingDirectory(klasor);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw std::runtime_error("openssl " + args.join(u' ').toStdString() + ": " + p.readAllStandardError().toStdString());
}

// An authority and a server certificate for 127.0.0.1 signed by it.
void yetkiliVeSunucu(const QString& klasor, const QString& ad)
{
    // -nodes leaves the keys unencrypted, so the server can load them without a passphrase.
    const QStringList ec = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    openssl(klasor, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                        + QStringList{QStringLiteral("-keyout"), ad + QStringLiteral("-ca.key"), QStringLiteral("-out"),
                                      ad + QStringLiteral("-ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                                      QStringLiteral("-subj"), QStringLiteral("/CN=Velmora Test ") + ad,
                                      QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                      QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
    openssl(klasor, QStringList{QStringLiteral("req")} + ec
                        + QStringList{QStringLiteral("-keyout"), ad + QStringLiteral(".key"), QStringLiteral("-out"),
                                      ad + QStringLiteral(".csr"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")});
    QFile ext(QDir(klasor).filePath(ad + QStringLiteral(".ext")));
    ext.open(QIODevice::WriteOnly);
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
              "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n");
    ext.close();
    openssl(klasor, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), ad + QStringLiteral(".csr"),
                     QStringLiteral("-CA"), ad + QStringLiteral("-ca.pem"), QStringLiteral("-CAkey"),
                     ad + QStringLiteral("-ca.key"), QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                     ad + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                     ad + QStringLiteral(".ext")});
}

} // namespace

const TestSertifikalari& testSertifikalari()
{
    // Declared before `s` so that the folder exists when the lambda runs. Being static, it keeps
    // the files until the program exits, and later calls return the same paths without running
    // openssl again.
    static QTemporaryDir klasor;
    static const TestSertifikalari s = [] {
        const QString k = klasor.path();
        yetkiliVeSunucu(k, QStringLiteral("test"));
        // This second run creates a separate authority, so yabanci.pem does not verify against
        // test-ca.pem.
        yetkiliVeSunucu(k, QStringLiteral("yabanci"));
        QDir d(k);
        return TestSertifikalari{d.filePath(QStringLiteral("test-ca.pem")), d.filePath(QStringLiteral("test.pem")),
                                 d.filePath(QStringLiteral("test.key")), d.filePath(QStringLiteral("yabanci.pem")),
                                 d.filePath(QStringLiteral("yabanci.key"))};
    }();
    return s;
}

void* tlsSunucuBaglami(const QString& sertifika, const QString& anahtar)
{
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    // The certificate goes in first, because loading the key then also checks that the two belong
    // together. The caller owns the returned context and releases it with SSL_CTX_free.
    if (!ctx || SSL_CTX_use_certificate_chain_file(ctx, sertifika.toLocal8Bit().constData()) != 1
        || SSL_CTX_use_PrivateKey_file(ctx, anahtar.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("test server: certificate not loaded");
    return ctx;
}

int loopbackDinle(quint16& port)
{
    const int dinleyici = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one it was. As
    // the socket already listens on return, a client may connect before the accept loop runs and
    // waits in the queue.
    a.sin_port = 0;
    if (::bind(dinleyici, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(dinleyici, 8) != 0)
        throw std::runtime_error("test server: cannot listen");
    socklen_t boy = sizeof a;
    ::getsockname(dinleyici, reinterpret_cast<sockaddr*>(&a), &boy);
    port = ntohs(a.sin_port);
    return dinleyici;
}

void baglantilariKarsila(int dinleyici, const std::atomic<bool>& dur, const std::function<void(int)>& hizmet)
{
    while (!dur) {
        pollfd p{dinleyici, POLLIN, 0};
        // The 50 ms limit brings the loop back to check `dur` even when nobody connects; a bare
        // accept would block and hold up the shutdown.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int soket = ::accept(dinleyici, nullptr, nullptr);
        if (soket < 0)
            continue;
        // Runs on this same thread, so the next client waits and `dur` is not checked again until
        // it returns.
        hizmet(soket);
        ::close(soket);
    }
}

SahteEntegrator::SahteEntegrator(const QString& sertifika, const QString& anahtar)
{
    if (!sertifika.isEmpty())
        m_tls = tlsSunucuBaglami(sertifika, anahtar);
    m_dinleyici = loopbackDinle(m_port);
    // Started last, because the thread uses the listening socket and the TLS context at once.
    m_is = std::thread([this] { calis(); });
}

SahteEntegrator::~SahteEntegrator()
{
    m_dur = true;
    // The worker still polls the listening socket and may use the context, so both are released
    // only after the join. For plain HTTP m_tls is null, which SSL_CTX_free accepts.
    m_is.join();
    ::close(m_dinleyici);
    SSL_CTX_free(static_cast<SSL_CTX*>(m_tls));
}

QString SahteEntegrator::adres() const
{
    return QStringLiteral("%1://127.0.0.1:%2/Services/HizliService.svc")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port);
}

void SahteEntegrator::cevapla(const QString& islem, const QByteArray& sonucXml)
{
    QMutexLocker l(&m_kilit);
    // The key is the bare operation name, as cevapOlustur() cuts it from the action. A second call
    // for the same name replaces the first answer.
    m_cevaplar.insert(islem, sonucXml);
}

void SahteEntegrator::faultMetni(const QByteArray& metin)
{
    QMutexLocker l(&m_kilit);
    m_fault = metin;
}

void SahteEntegrator::hamCevap(const QByteArray& govde, int durum)
{
    QMutexLocker l(&m_kilit);
    // Nothing resets this flag, so the raw answer stays in force for the life of the object;
    // another call only changes its body and status.
    m_hamVar = true;
    m_ham = govde;
    m_hamDurum = durum;
}

QList<SahteEntegrator::Istek> SahteEntegrator::istekler() const
{
    QMutexLocker l(&m_kilit);
    // Returns a copy made under the lock, so the caller can iterate over it while the worker
    // appends.
    return m_istekler;
}

void SahteEntegrator::temizle()
{
    QMutexLocker l(&m_kilit);
    // Only the records go; canned answers, mode and raw answer remain.
    m_istekler.clear();
}

void SahteEntegrator::calis()
{
    baglantilariKarsila(m_dinleyici, m_dur, [this](int soket) { hizmetEt(soket); });
}

namespace {

// Reads and writes over the plain socket or its TLS session.
struct Kanal {
    int soket;
    SSL* ssl;
    // Both branches give a positive byte count on success and zero or less on a closed or failed
    // connection, which lets the read loop use one test.
    int oku(char* tampon, int boy) { return ssl ? SSL_read(ssl, tampon, boy) : int(::recv(soket, tampon, size_t(boy), 0)); }
    void yaz(const QByteArray& veri)
    {
        // MSG_NOSIGNAL turns a write to a client that has gone into an error instead of a SIGPIPE
        // that would end the test program.
        if (ssl)
            SSL_write(ssl, veri.constData(), int(veri.size()));
        else
            ::send(soket, veri.constData(), size_t(veri.size()), MSG_NOSIGNAL);
    }
};

QByteArray baslik(const QByteArray& basliklar, const QByteArray& ad)
{
    for (const QByteArray& satir : basliklar.split('\n')) {
        const int iki = satir.indexOf(':');
        if (iki > 0 && satir.left(iki).trimmed().toLower() == ad.toLower())
            return satir.mid(iki + 1).trimmed();
    }
    return {};
}

} // namespace

void SahteEntegrator::hizmetEt(int soket)
{
    SSL* ssl = nullptr;
    if (m_tls) {
        ssl = SSL_new(static_cast<SSL_CTX*>(m_tls));
        SSL_set_fd(ssl, soket);
        if (SSL_accept(ssl) != 1) {
            // A client that refused the certificate.
            SSL_free(ssl);
            // OpenSSL's error queue belongs to the thread, which goes on to serve other
            // connections, so the failed handshake must not leave entries behind. Nothing is
            // recorded for such a client, and the caller closes the socket.
            ERR_clear_error();
            return;
        }
    }
    Kanal k{soket, ssl};
    QByteArray veri;
    char tampon[16384];
    int bitis = -1;
    qsizetype uzunluk = -1;
    // Reads until the head and the announced body are in. With the blank line at offset 120 and a
    // Content-Length of 30, that is 120 + 4 + 30 = 154 bytes. Without the header the length
    // converts to 0, and the request ends with its head.
    while (true) {
        if (bitis < 0) {
            bitis = int(veri.indexOf("\r\n\r\n"));
            if (bitis >= 0)
                uzunluk = baslik(veri.left(bitis), "Content-Length").toLongLong();
        }
        if (bitis >= 0 && veri.size() >= bitis + 4 + uzunluk)
            break;
        const int n = k.oku(tampon, int(sizeof tampon));
        if (n <= 0)
            break;
        veri.append(tampon, n);
    }
    if (bitis >= 0) {
        const QByteArray basliklar = veri.left(bitis);
        Istek istek{baslik(basliklar, "SOAPAction"), baslik(basliklar, "Content-Type"), veri.mid(bitis + 4, uzunluk)};
        {
            // Recorded before the reply goes out, so a client that has its answer also finds the
            // request in istekler(). The block releases the lock before the delay and before
            // cevapOlustur(), which takes the same non-recursive mutex.
            QMutexLocker l(&m_kilit);
            m_istekler << istek;
        }
        if (m_kip == Kip::Yavas) {
            const auto son = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_gecikme.load());
            // Waiting in 20 ms steps lets the destructor cut a long delay short.
            while (!m_dur && std::chrono::steady_clock::now() < son)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        int durum = 200;
        const QByteArray govde = cevapOlustur(istek, durum);
        k.yaz("HTTP/1.1 " + QByteArray::number(durum) + (durum == 200 ? " OK" : durum == 404 ? " Not Found" : " Internal Server Error")
              + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " + QByteArray::number(govde.size())
              + "\r\nConnection: close\r\n\r\n" + govde);
    }
    if (ssl) {
        // Tells the client that the TLS stream ends here. SSL_free leaves the descriptor open,
        // since SSL_set_fd does not take ownership; baglantilariKarsila() closes it.
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
}

// The first match decides: raw answer, garbage, fault, canned answer. `durum` changes only for the
// raw answer and the fault, so garbage goes out with the caller's 200.
QByteArray SahteEntegrator::cevapOlustur(const Istek& istek, int& durum)
{
    static const QByteArray zarf = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
    static const QByteArray kapanis = "</s:Body></s:Envelope>";
    QByteArray islem = istek.soapAction;
    islem.replace('"', "");
    // An action ending in /SendInvoiceModel gives SendInvoiceModel; without a slash, lastIndexOf
    // returns -1 and the whole text is kept.
    islem = islem.mid(islem.lastIndexOf('/') + 1);
    QMutexLocker l(&m_kilit);
    if (m_hamVar) {
        durum = m_hamDurum;
        return m_ham;
    }
    if (m_kip == Kip::Cop)
        return "<html><body>Bakım çalışması</body>";
    // An operation with no canned answer gets the fault too, so a test must call cevapla() for
    // each operation it expects to succeed.
    if (m_kip == Kip::Fault || !m_cevaplar.contains(QString::fromLatin1(islem))) {
        durum = 500;
        return zarf + "<s:Fault><faultcode>s:Client</faultcode><faultstring xml:lang=\"tr-TR\">" + m_fault
               + "</faultstring></s:Fault>" + kapanis;
    }
    return zarf + "<" + islem + "Response xmlns=\"http://tempuri.org/\">" + m_cevaplar.value(QString::fromLatin1(islem))
           + "</" + islem + "Response>" + kapanis;
}

} // namespace qv::test
