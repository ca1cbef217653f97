/*
 * Speaks the server half of an SMTP session so that mail code can be run against a real socket.
 * The constructor opens the listener and starts a thread; calis() on that thread passes accepted
 * sockets to hizmetEt(), which reads commands through an Oturum and answers them until QUIT or a
 * lost connection. Tests set the account and read the results from their own thread, so the
 * strings and lists both sides touch are guarded by m_kilit, while the two flags are atomic.
 */
#include "tests/edocs/sahte_smtp.h"

#include "tests/edocs/sahte_entegrator.h"

#include <QMutexLocker>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <sys/socket.h>
#include <unistd.h>

namespace qv::test {

SahteSmtp::SahteSmtp(Kip kip, const QString& sertifika, const QString& anahtar)
    : m_kip(kip)
{
    if (kip != Kip::Duz)
        m_tls = tlsSunucuBaglami(sertifika, anahtar);
    m_dinleyici = loopbackDinle(m_port);
    // Started last because calis() reads m_dinleyici and the sessions read m_tls, neither of which
    // is locked.
    m_is = std::thread([this] { calis(); });
}

SahteSmtp::~SahteSmtp()
{
    m_dur = true;
    // The join comes before the listener is closed and the context freed, as the thread uses both;
    // destroying a thread that is still joinable would also end the process.
    m_is.join();
    ::close(m_dinleyici);
    SSL_CTX_free(static_cast<SSL_CTX*>(m_tls));
}

void SahteSmtp::hesap(const QByteArray& kullanici, const QByteArray& sifre)
{
    QMutexLocker l(&m_kilit);
    m_kullanici = kullanici;
    m_sifre = sifre;
}

void SahteSmtp::iletiReddet(const QByteArray& cevap)
{
    QMutexLocker l(&m_kilit);
    m_iletiRed = cevap;
}

QList<SahteSmtp::Posta> SahteSmtp::postalar() const
{
    QMutexLocker l(&m_kilit);
    return m_postalar;
}

QByteArray SahteSmtp::gelen() const
{
    QMutexLocker l(&m_kilit);
    return m_gelen;
}

void SahteSmtp::calis()
{
    baglantilariKarsila(m_dinleyici, m_dur, [this](int soket) { hizmetEt(soket); });
}

namespace {

// One session's lines over the socket, or over TLS once it is started.
class Oturum {
public:
    Oturum(int soket, QByteArray& kayit, QMutex& kilit)
        : m_soket(soket), m_kayit(kayit), m_kilit(kilit)
    {
    }
    ~Oturum()
    {
        if (m_ssl) {
            SSL_shutdown(m_ssl);
            SSL_free(m_ssl);
        }
    }
    bool tlsBaslat(void* ctx)
    {
        m_ssl = SSL_new(static_cast<SSL_CTX*>(ctx));
        SSL_set_fd(m_ssl, m_soket);
        // m_ssl stays set after a failed handshake, so the destructor still frees it. The error
        // queue belongs to the thread, and entries left in it could be taken for errors of a later
        // session.
        if (SSL_accept(m_ssl) != 1) {
            // A client that refused the certificate.
            ERR_clear_error();
            return false;
        }
        return true;
    }
    bool tls() const { return m_ssl != nullptr; }
    void yaz(const QByteArray& satir)
    {
        const QByteArray v = satir + "\r\n";
        if (m_ssl)
            SSL_write(m_ssl, v.constData(), int(v.size()));
        else
            ::send(m_soket, v.constData(), size_t(v.size()), MSG_NOSIGNAL);
    }
    // The next line without its CR/LF; false when the client went away.
    bool satir(QByteArray& s)
    {
        while (true) {
            // One read may bring several lines or part of one, so the buffer is searched before
            // the socket is read: once "NOOP\r\nQUIT\r\n" has arrived, the second call returns
            // without reading.
            const qsizetype son = m_tampon.indexOf("\r\n");
            if (son >= 0) {
                s = m_tampon.left(son);
                m_tampon.remove(0, son + 2);
                return true;
            }
            char t[16384];
            const int n = m_ssl ? SSL_read(m_ssl, t, int(sizeof t)) : int(::recv(m_soket, t, sizeof t, 0));
            if (n <= 0)
                return false;
            m_tampon.append(t, n);
            // Locked only after the read has returned, so a silent client never keeps gelen()
            // waiting. Under TLS the decrypted bytes are logged.
            QMutexLocker l(&m_kilit);
            m_kayit.append(t, n);
        }
    }

private:
    int m_soket;
    SSL* m_ssl = nullptr;
    QByteArray m_tampon;
    QByteArray& m_kayit;
    QMutex& m_kilit;
};

} // namespace

void SahteSmtp::hizmetEt(int soket)
{
    Oturum o(soket, m_gelen, m_kilit);
    if (m_kip == Kip::Ssl && !o.tlsBaslat(m_tls))
        return;
    o.yaz("220 sahte.test ESMTP");
    Posta posta;
    QByteArray s;
    auto girisDogru = [this, &posta] {
        QMutexLocker l(&m_kilit);
        return m_kullanici.isEmpty() || (posta.kullanici == m_kullanici && posta.sifre == m_sifre);
    };
    while (o.satir(s)) {
        const qsizetype bosluk = s.indexOf(' ');
        // The verb ends at the first space and ignores case: "mail FROM:<x>" gives MAIL, and
        // "DATA" without a space is taken whole.
        const QByteArray komut = (bosluk < 0 ? s : s.left(bosluk)).toUpper();
        if (komut == "EHLO" || komut == "HELO") {
            o.yaz("250-sahte.test");
            if (m_kip == Kip::StartTls && !o.tls())
                o.yaz("250-STARTTLS");
            o.yaz("250-AUTH PLAIN LOGIN");
            o.yaz("250 8BITMIME");
        } else if (komut == "STARTTLS") {
            o.yaz("220 2.0.0 Ready to start TLS");
            if (!o.tlsBaslat(m_tls))
                return;
        } else if (komut == "AUTH") {
            const QList<QByteArray> p = s.split(' ');
            if (p.value(1).toUpper() == "PLAIN") {
                QByteArray b64 = p.value(2);
                if (b64.isEmpty()) {
                    o.yaz("334 ");
                    if (!o.satir(b64))
                        return;
                }
                // The PLAIN answer decodes to three parts separated by NUL bytes, so
                // "\0ali\0gizli" gives an empty part, "ali" and "gizli"; value() yields an empty
                // array for a missing part.
                const QList<QByteArray> kimlik = QByteArray::fromBase64(b64).split('\0');
                posta.kullanici = kimlik.value(1);
                posta.sifre = kimlik.value(2);
            } else {
                QByteArray k, p2;
                o.yaz("334 VXNlcm5hbWU6");
                if (!o.satir(k))
                    return;
                o.yaz("334 UGFzc3dvcmQ6");
                if (!o.satir(p2))
                    return;
                posta.kullanici = QByteArray::fromBase64(k);
                posta.sifre = QByteArray::fromBase64(p2);
            }
            o.yaz(girisDogru() ? "235 2.7.0 Authentication successful" : "535 5.7.8 Authentication failed");
        } else if (komut == "MAIL") {
            // Keeps what follows the first colon, so "MAIL FROM:<x>" is recorded as "<x>",
            // brackets included.
            posta.kimden = s.mid(s.indexOf(':') + 1).trimmed();
            o.yaz("250 2.1.0 Ok");
        } else if (komut == "RCPT") {
            if (m_aliciReddet) {
                o.yaz("550 5.1.1 No such user");
                continue;
            }
            posta.kime << s.mid(s.indexOf(':') + 1).trimmed();
            o.yaz("250 2.1.5 Ok");
        } else if (komut == "DATA") {
            o.yaz("354 End data with <CR><LF>.<CR><LF>");
            QByteArray veri;
            while (o.satir(s) && s != ".")
                veri += (s.startsWith('.') ? s.mid(1) : s) + "\r\n";
            posta.veri = veri;
            posta.tls = o.tls();
            QByteArray red;
            {
                // The refusal is read and the message stored under one lock, before the reply goes
                // out, so a client that has seen the 250 can rely on postalar() holding its
                // message.
                QMutexLocker l(&m_kilit);
                red = m_iletiRed;
                if (red.isEmpty())
                    m_postalar << posta;
            }
            o.yaz(red.isEmpty() ? QByteArray("250 2.0.0 Ok: queued") : red);
        } else if (komut == "QUIT") {
            o.yaz("221 2.0.0 Bye");
            return;
        } else {
            o.yaz("502 5.5.2 Command not recognized");
        }
    }
}

} // namespace qv::test
