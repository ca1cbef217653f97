/*
 * Turns one e-mail with attachments into MIME text and delivers it over SMTP with libcurl,
 * blocking until the session ends. smtpGonder checks the host and port, has mimeOlustur validate
 * and build the whole message in memory, then configures a curl handle whose callbacks feed that
 * text out and watch the dialogue. The watcher keeps the last command and the last refusal in an
 * Oturum. When curl fails, hataMetni combines that state with the curl code and the certificate
 * result into the sentence carried by SmtpHatasi. Nothing touches the network until the message
 * has been built.
 */
#include "edocs/eposta_smtp.h"

#include "edocs/curlkolu.h"
#include "platform/inifile.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <cctype>
#include <cstring>
#include <mutex>

namespace qv::edocs {

// Fills just the certificate path and the session limit; host, port, security mode and login keep
// their defaults until the caller sets them.
SmtpAyarlari SmtpAyarlari::oku()
{
    const qv::platform::IniFile ini(qv::platform::resolvePath(kEpostaIni));
    const QString bolum = QStringLiteral("SMTP");
    SmtpAyarlari a;
    const QString sertifika = ini.readString(bolum, QStringLiteral("SertifikaDosyasi")).trimmed();
    // An empty entry leaves the path empty, which smtpGonder takes as "system authorities only".
    if (!sertifika.isEmpty())
        a.sertifikaDosyasi = qv::platform::resolvePath(sertifika);
    bool ok = false;
    const int sure = ini.readString(bolum, QStringLiteral("GonderimSuresi")).toInt(&ok);
    // Text that is no number, zero and negative values all keep the default: "300" gives 300
    // seconds, "abc" or "0" leaves 120.
    if (ok && sure > 0)
        a.toplamSaniye = sure;
    return a;
}

// The text is stored as UTF-8 bytes, which is what metin() decodes again; another encoding here
// would garble the Turkish letters.
SmtpHatasi::SmtpHatasi(const QString& metin)
    : std::runtime_error(metin.toStdString())
{
}

// ---- the message ----------------------------------------------------------

namespace {

// A CR or LF inside a header value would end that header and let the rest of the value start a new
// one.
bool satirSonuVar(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

bool adresGecerli(const QString& adres)
{
    // Plain ASCII local@domain: nothing that would end the SMTP command or
    // the header it goes into.
    static const QRegularExpression kalip(QStringLiteral(R"(^[!#-'*+\-/-9=?A-Z^-~.]+@[A-Za-z0-9\-.]+$)"));
    return kalip.match(adres).hasMatch() && !adres.startsWith(u'.') && !adres.contains(QStringLiteral(".."));
}

// Header text as UTF-8 encoded words, each short enough for its own line.
QByteArray kodluKelimeler(const QString& metin)
{
    const QByteArray utf8 = metin.toUtf8();
    QByteArray sonuc;
    qsizetype bas = 0;
    while (bas < utf8.size()) {
        // 45 bytes become 60 base64 characters, and the 12 characters of framing make 72, under
        // the 75 that an encoded word may have. A multiple of 3 also keeps padding out of full
        // words.
        qsizetype son = qMin(bas + 45, utf8.size());
        // Never split a character: back off continuation bytes.
        while (son < utf8.size() && son > bas + 1 && (uchar(utf8[son]) & 0xC0) == 0x80)
            --son;
        // Words after the first go on a folded line: the leading space marks it as a continuation
        // of the same header, and readers drop the break between adjacent encoded words.
        if (!sonuc.isEmpty())
            sonuc += "\r\n ";
        sonuc += "=?utf-8?B?" + utf8.mid(bas, son - bas).toBase64() + "?=";
        bas = son;
    }
    return sonuc;
}

// Tells whether a file name can stand in quotes as it is. The set holds no quote or backslash, so
// no escaping is needed; a space or a Turkish letter sends the name through kodluKelimeler
// instead.
bool duzAd(const QString& ad)
{
    static const QRegularExpression kalip(QStringLiteral(R"(^[A-Za-z0-9._\-]+$)"));
    return kalip.match(ad).hasMatch();
}

// Base64 in lines of 76 characters, written in one pass straight into the
// message (an attachment runs to megabytes).
void base64Satirlar(QByteArray& hedef, const QByteArray& veri)
{
    static constexpr char abc[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* g = reinterpret_cast<const uchar*>(veri.constData());
    const qsizetype n = veri.size();
    // 57 input bytes make one line of 76 characters. As 57 is a multiple of 3, padding can occur
    // only on the last line, so the exact size is known beforehand. For 58 bytes: 2 lines, 20
    // groups of 4 and 2 line ends, 84 bytes in all. Empty input adds nothing.
    const qsizetype satirlar = (n + 56) / 57;
    const qsizetype bas = hedef.size();
    // The loop below writes through a raw pointer without bounds checks, so this size must match
    // exactly what it emits; change the line length or line end in both places.
    hedef.resize(bas + ((n + 2) / 3) * 4 + satirlar * 2);
    char* c = hedef.data() + bas;
    for (qsizetype i = 0; i < n; i += 57) {
        const qsizetype son = qMin(n, i + 57);
        qsizetype j = i;
        for (; j + 3 <= son; j += 3) {
            const quint32 v = (quint32(g[j]) << 16) | (quint32(g[j + 1]) << 8) | g[j + 2];
            *c++ = abc[v >> 18];
            *c++ = abc[(v >> 12) & 63];
            *c++ = abc[(v >> 6) & 63];
            *c++ = abc[v & 63];
        }
        // One or two bytes are left over on the last line: one gives two characters and "==", two
        // give three characters and "=".
        if (j < son) {
            const quint32 v = (quint32(g[j]) << 16) | (j + 1 < son ? quint32(g[j + 1]) << 8 : 0);
            *c++ = abc[v >> 18];
            *c++ = abc[(v >> 12) & 63];
            *c++ = j + 1 < son ? abc[(v >> 6) & 63] : '=';
            *c++ = '=';
        }
        *c++ = '\r';
        *c++ = '\n';
    }
}

QByteArray adresBasligi(const QString& ad, const QString& adres)
{
    // Without a name the bare address is enough. toLatin1 loses nothing here, because
    // epostaGecersiz has already limited addresses to ASCII.
    if (ad.isEmpty())
        return adres.toLatin1();
    return kodluKelimeler(ad) + " <" + adres.toLatin1() + '>';
}

} // namespace

QString epostaGecersiz(const EpostaMesaji& mesaj)
{
    // Line breaks are checked before the address pattern, whose "$" would also match just before a
    // final newline.
    const std::pair<QString, QString> metinler[] = {{QStringLiteral("Gönderen adresi"), mesaj.gonderenAdres},
                                                    {QStringLiteral("Alıcı adresi"), mesaj.aliciAdres},
                                                    {QStringLiteral("Konu"), mesaj.konu},
                                                    {QStringLiteral("Gönderen adı"), mesaj.gonderenAd}};
    for (const auto& [alan, deger] : metinler)
        if (satirSonuVar(deger))
            return QStringLiteral("%1 satır sonu içeremez.").arg(alan);
    for (const EpostaEki& ek : mesaj.ekler)
        if (satirSonuVar(ek.dosyaAdi) || ek.dosyaAdi.trimmed().isEmpty())
            return QStringLiteral("Ek dosyasının adı geçersiz.");
    // A missing sender gets its own message naming the settings field; an empty recipient falls
    // through to the pattern check below and is reported as an invalid address.
    if (mesaj.gonderenAdres.trimmed().isEmpty())
        return QStringLiteral("Gönderen adresi (\"Kullanıcı (E-Posta)\") girilmemiş.");
    for (const QString& adres : {mesaj.gonderenAdres, mesaj.aliciAdres})
        if (!adresGecerli(adres))
            return QStringLiteral("\"%1\" geçerli bir e-posta adresi değil.").arg(adres);
    return {};
}

QByteArray mimeOlustur(const EpostaMesaji& mesaj, const QDateTime& tarih)
{
    // Validation comes first because the header lines below insert addresses without any escaping.
    if (const QString neden = epostaGecersiz(mesaj); !neden.isEmpty())
        throw SmtpHatasi(neden);
    // Base64 never holds "=_", so the boundary cannot occur in a part.
    const QByteArray sinir = "=_QV_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    // The sender's domain forms the right side of the Message-ID; the validated address has
    // exactly one "@", so section 1 is the whole domain.
    const QByteArray alan = mesaj.gonderenAdres.section(u'@', 1).toLatin1();

    QByteArray m;
    m += "Date: " + tarih.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "From: " + adresBasligi(mesaj.gonderenAd, mesaj.gonderenAdres) + "\r\n";
    m += "To: " + mesaj.aliciAdres.toLatin1() + "\r\n";
    m += "Subject: " + kodluKelimeler(mesaj.konu) + "\r\n";
    m += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::Id128) + '@' + alan + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/related; type=\"text/html\";\r\n boundary=\"" + sinir + "\"\r\n\r\n";

    m += "--" + sinir + "\r\n";
    // Base64 keeps the UTF-8 text within 7-bit, short lines, whatever the length of the lines in
    // the HTML.
    m += "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    base64Satirlar(m, mesaj.htmlGovde.toUtf8());
    for (const EpostaEki& ek : mesaj.ekler) {
        // The same quoted form serves both the name and the filename parameter: "fatura.pdf" stays
        // readable, while "fatura 1.pdf" becomes an encoded word inside the quotes.
        const QByteArray ad = duzAd(ek.dosyaAdi) ? '"' + ek.dosyaAdi.toLatin1() + '"'
                                                  : '"' + kodluKelimeler(ek.dosyaAdi) + '"';
        m += "--" + sinir + "\r\n";
        m += "Content-Type: " + ek.icerikTuru + "; name=" + ad + "\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment; filename=" + ad + "\r\n\r\n";
        base64Satirlar(m, ek.veri);
    }
    // The two trailing dashes mark the end of the multipart; without them a reader may take the
    // message as cut off.
    m += "--" + sinir + "--\r\n";
    return m;
}

// ---- the session ----------------------------------------------------------

namespace {

// Read position within the finished message. It holds a reference, so the byte array must outlive
// the transfer.
struct Okuyucu {
    const QByteArray& veri;
    qsizetype konum = 0;
};

// curl's read callback: copies as much as fits and advances. Once the message is used up it
// returns 0, which tells curl that the upload is complete.
size_t ver(char* tampon, size_t boy, size_t adet, void* p)
{
    auto* o = static_cast<Okuyucu*>(p);
    const qsizetype n = qMin(qsizetype(boy * adet), o->veri.size() - o->konum);
    memcpy(tampon, o->veri.constData() + o->konum, size_t(n));
    o->konum += n;
    return size_t(n);
}

// What the session went through, for the log and for a failure's cause: the
// command the server last answered and its last refusal, as it wrote it.
struct Oturum {
    // Points at the caller's callbacks; they run inside curl_easy_perform, on the thread that
    // called smtpGonder.
    const SmtpGunlugu* gunluk;
    QByteArray komut;     // the verb only: an AUTH line carries the login
    QByteArray redKomut;  // the command a 4xx/5xx answered
    QByteArray redCevap;  // that answer, continuation lines joined
    // True while a refusal that spans several lines is still being received.
    bool devam = false;
};

// The server's own text, fit for a message: printable, one line, bounded.
QByteArray duzMetin(const QByteArray& m)
{
    QByteArray d;
    // Control characters, line breaks included, become spaces so the answer stays on the message's
    // second line.
    for (char c : m)
        d += (uchar(c) < 0x20 || c == 0x7f) ? ' ' : c;
    return d.left(300).trimmed();
}

// curl's debug callback, the one source of both the log and the failure cause. Message data falls
// to the default case and is not logged. Either callback of the log may be empty, so each is
// tested before use.
int izle(CURL*, curl_infotype tur, char* veri, size_t boy, void* p)
{
    auto* o = static_cast<Oturum*>(p);
    const SmtpGunlugu* g = o->gunluk;
    const QByteArray metin = QByteArray(veri, qsizetype(boy)).trimmed();
    switch (tur) {
    case CURLINFO_TEXT:
        if (g->satir && !metin.isEmpty()) {
            // curl gives its status texts no category, so the prefix is chosen by looking for
            // "SSL" or "TLS" in the text itself.
            const bool tls = metin.contains("SSL") || metin.contains("TLS");
            g->satir((tls ? QStringLiteral("SSL DURUMU: ") : QStringLiteral("SMTP DURUMU: ")) + QString::fromUtf8(metin));
        }
        break;
    case CURLINFO_HEADER_IN: {
        // 334 carries the login challenges: left out with the client's answers.
        if (g->satir && !metin.isEmpty() && !metin.startsWith("334"))
            g->satir(QStringLiteral("SMTP DURUMU: ") + QString::fromUtf8(metin));
        // A refusal is a three-digit code starting with 4 or 5; it is recorded even when no log
        // callback is set.
        const bool red = metin.size() >= 3 && (metin[0] == '4' || metin[0] == '5') && std::isdigit(uchar(metin[1]))
                         && std::isdigit(uchar(metin[2]));
        if (red) {
            // "550-No such user" followed by "550 try later" is kept as "550-No such user try
            // later": the first line stays whole, later ones lose their four-character prefix. A
            // new refusal replaces the previous one.
            o->redCevap = o->devam ? o->redCevap + ' ' + duzMetin(metin.mid(4)) : duzMetin(metin);
            o->redKomut = o->komut;
        }
        o->devam = red && metin.size() > 3 && metin[3] == '-';
        break;
    }
    case CURLINFO_HEADER_OUT: {
        // The client's commands are never logged: AUTH carries the password.
        const qsizetype bosluk = metin.indexOf(' ');
        const QByteArray fiil = (bosluk < 0 ? metin : metin.left(bosluk)).toUpper();
        static const QByteArrayList fiiller = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "QUIT"};
        // Only known verbs are stored. A login answer sent on its own line is bare base64, so it
        // matches none and the command stays AUTH, which also keeps credentials out of the state.
        if (fiiller.contains(fiil))
            o->komut = fiil;
        // MAIL FROM comes after connection, encryption and login, so this signal means that those
        // steps are over.
        if (g->gonderiliyor && metin.startsWith("MAIL FROM"))
            g->gonderiliyor();
        break;
    }
    default: break;
    }
    return 0;
}

// The extra authority goes into the store beside the system's.
CURLcode ekYetkili(CURL*, void* sslCtx, void* dosya)
{
    X509_STORE* depo = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslCtx));
    // The load returns 1 on success. Any other result aborts the connection with a code that
    // hataMetni reports as an unreadable certificate file.
    return X509_STORE_load_file(depo, static_cast<const char*>(dosya)) == 1 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

// Why a certificate was refused, from the verification's own result.
QString sertifikaNedeni(long dogrulama)
{
    switch (dogrulama) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        return QStringLiteral("Sunucunun sertifikasına güvenilmiyor: sertifikayı imzalayan makam tanınmıyor.");
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return QStringLiteral("Sunucunun sertifikasının süresi dolmuş.");
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return QStringLiteral("Sunucunun sertifikası henüz geçerli değil.");
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return QStringLiteral("Sunucunun sertifikası bu sunucu adına verilmemiş.");
    // Verification did not fail here, so the handshake itself broke down, as when implicit TLS is
    // tried on a port that speaks plain SMTP first.
    case X509_V_OK:
    case X509_V_ERR_UNSPECIFIED: // no certificate was reached
        return QStringLiteral("Sunucuyla TLS konuşulamadı: seçilen şifreleme bu port için yanlış olabilir.");
    default:
        return QStringLiteral("Sunucunun sertifikası doğrulanamadı (doğrulama kodu %1).").arg(dogrulama);
    }
}

// A Turkish sentence naming the cause, then on a line of its own the
// server's refusal as it wrote it, or the detail in Turkish: never the
// library's English sentence.
QString hataMetni(CURLcode sonuc, const QString& sunucu, const Oturum& o, long dogrulama, const QString& sertifika)
{
    const QString bas = QStringLiteral("E-Posta gönderilemedi: ");
    // The server's refusal wins over the curl code, since it tells more. The stored command
    // selects the sentence; an empty one means that the greeting itself was a refusal.
    if (!o.redCevap.isEmpty()) {
        const QByteArray& k = o.redKomut;
        const QString neden = k == "AUTH"       ? QStringLiteral("SMTP sunucusu kullanıcı adını veya şifreyi kabul etmedi")
                              : k == "MAIL"     ? QStringLiteral("SMTP sunucusu gönderen adresini kabul etmedi")
                              : k == "RCPT"     ? QStringLiteral("SMTP sunucusu alıcı adresini kabul etmedi")
                              : k == "DATA"     ? QStringLiteral("SMTP sunucusu iletiyi kabul etmedi")
                              : k == "STARTTLS" ? QStringLiteral("SMTP sunucusu şifreli bağlantıyı (STARTTLS) başlatmadı")
                              : k.isEmpty()     ? QStringLiteral("SMTP sunucusu bağlantıyı kabul etmedi")
                                                : QStringLiteral("SMTP sunucusu oturumu reddetti");
        return bas + neden + QStringLiteral(" (%1).\nSunucunun cevabı: %2").arg(sunucu, QString::fromUtf8(o.redCevap));
    }
    switch (sonuc) {
    case CURLE_OPERATION_TIMEDOUT:
        return bas + QStringLiteral("SMTP sunucusu zaman aşımına uğradı (%1).\nSunucu beklenen süre içinde cevap vermedi.")
                         .arg(sunucu);
    case CURLE_COULDNT_RESOLVE_HOST:
        return bas + QStringLiteral("SMTP sunucusu bulunamadı (%1).\nSunucu adı çözülemedi: adı ve ağ bağlantısını kontrol edin.")
                         .arg(sunucu);
    case CURLE_COULDNT_CONNECT:
        return bas + QStringLiteral("SMTP sunucusuna bağlanılamadı (%1).\nSunucu bağlantıyı reddetti ya da bu portta "
                                    "dinlemiyor.")
                         .arg(sunucu);
    // Arises when encryption is required but the server offers no STARTTLS.
    case CURLE_USE_SSL_FAILED:
        return bas + QStringLiteral("SMTP sunucusu şifreli bağlantı (STARTTLS) sunmuyor (%1).\nSunucunun desteklediği "
                                    "şifrelemeyi seçin.")
                         .arg(sunucu);
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return bas + QStringLiteral("SMTP sunucusuyla güvenli bağlantı kurulamadı (%1).\nGüvenilen sertifika dosyası "
                                    "okunamadı: %2")
                         .arg(sunucu, sertifika);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
        return bas + QStringLiteral("SMTP sunucusuyla güvenli bağlantı kurulamadı (%1).\n").arg(sunucu)
               + sertifikaNedeni(dogrulama);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
        return bas + QStringLiteral("SMTP sunucusuyla bağlantı kesildi (%1).\nSunucu oturumu beklenmedik biçimde kapattı.")
                         .arg(sunucu);
    default:
        return bas + QStringLiteral("SMTP oturumu tamamlanamadı (%1).\nBağlantı kitaplığının hata kodu: %2")
                         .arg(sunucu)
                         .arg(int(sonuc));
    }
}

} // namespace

void smtpGonder(const SmtpAyarlari& ayarlar, const EpostaMesaji& mesaj, const SmtpGunlugu& gunluk)
{
    const QString host = ayarlar.host.trimmed();
    // The host is pasted into a URL, so characters that could add a path, a login or another port
    // are refused; "mail.example.com/x" fails.
    static const QRegularExpression hostKalibi(QStringLiteral(R"(^[A-Za-z0-9\-.]+$)"));
    if (host.isEmpty())
        throw SmtpHatasi(QStringLiteral("SMTP Host girilmemiş."));
    if (!hostKalibi.match(host).hasMatch())
        throw SmtpHatasi(QStringLiteral("SMTP Host geçersiz: %1").arg(host));
    if (ayarlar.port <= 0 || ayarlar.port > 65535)
        throw SmtpHatasi(QStringLiteral("SMTP portu geçersiz: %1").arg(ayarlar.port));
    // Throws for an invalid message before any connection is opened.
    const QByteArray govde = mimeOlustur(mesaj);
    const QByteArray sertifika = ayarlar.sertifikaDosyasi.toLocal8Bit();
    // Checked up front so that a wrong path is named directly and does not surface later as a
    // handshake failure.
    if (!sertifika.isEmpty() && !QFileInfo(ayarlar.sertifikaDosyasi).isReadable())
        throw SmtpHatasi(QStringLiteral("Sertifika dosyası okunamadı: %1").arg(ayarlar.sertifikaDosyasi));

    // Global initialisation must happen once per process, before the first handle, even if several
    // threads send at the same time.
    static std::once_flag baslat;
    std::call_once(baslat, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CurlKolu c;
    if (!c.kol)
        throw SmtpHatasi(QStringLiteral("SMTP bağlantısı hazırlanamadı."));
    const bool ssl = ayarlar.guvenlik == SmtpGuvenlik::Ssl;
    const QByteArray url = (ssl ? "smtps://" : "smtp://") + host.toLatin1() + ':' + QByteArray::number(ayarlar.port);
    const QByteArray kimden = '<' + mesaj.gonderenAdres.toLatin1() + '>';
    c.liste = curl_slist_append(c.liste, ('<' + mesaj.aliciAdres.toLatin1() + '>').constData());
    const QByteArray kullanici = ayarlar.kullanici.toUtf8();
    const QByteArray sifre = ayarlar.sifre.toUtf8();
    // curl keeps bare pointers to these two objects and to the recipient list, so they must live
    // until curl_easy_perform returns.
    Okuyucu okuyucu{govde};
    Oturum oturum{&gunluk, {}, {}, {}};

    curl_easy_setopt(c.kol, CURLOPT_URL, url.constData());
    curl_easy_setopt(c.kol, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c.kol, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // CURLUSESSL_ALL makes encryption mandatory: a server without STARTTLS ends the session before
    // the login is sent, with no fallback to plain text.
    curl_easy_setopt(c.kol, CURLOPT_USE_SSL, long(ayarlar.guvenlik == SmtpGuvenlik::Yok ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    // This sets the lowest version accepted; newer ones may still be negotiated.
    curl_easy_setopt(c.kol, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c.kol, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, in addition to the chain check
    // above.
    curl_easy_setopt(c.kol, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!sertifika.isEmpty()) {
        // Turns off curl's cached authority store, so ekYetkili adds the extra certificate to a
        // store built for this connection.
        curl_easy_setopt(c.kol, CURLOPT_CA_CACHE_TIMEOUT, 0L);
        curl_easy_setopt(c.kol, CURLOPT_SSL_CTX_FUNCTION, &ekYetkili);
        curl_easy_setopt(c.kol, CURLOPT_SSL_CTX_DATA, const_cast<char*>(sertifika.constData()));
    }
    // Without a user name no login is attempted, as for a relay that accepts mail unauthenticated.
    if (!kullanici.isEmpty()) {
        curl_easy_setopt(c.kol, CURLOPT_USERNAME, kullanici.constData());
        curl_easy_setopt(c.kol, CURLOPT_PASSWORD, sifre.constData());
    }
    curl_easy_setopt(c.kol, CURLOPT_MAIL_FROM, kimden.constData());
    curl_easy_setopt(c.kol, CURLOPT_MAIL_RCPT, c.liste);
    // Upload mode is what makes curl send a mail, with the body drawn from ver.
    curl_easy_setopt(c.kol, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c.kol, CURLOPT_READFUNCTION, &ver);
    curl_easy_setopt(c.kol, CURLOPT_READDATA, &okuyucu);
    curl_easy_setopt(c.kol, CURLOPT_INFILESIZE_LARGE, curl_off_t(govde.size()));
    curl_easy_setopt(c.kol, CURLOPT_CONNECTTIMEOUT_MS, long(ayarlar.baglantiMs));
    curl_easy_setopt(c.kol, CURLOPT_TIMEOUT, long(ayarlar.toplamSaniye));
    // Keeps curl from using signals for time-outs, which matters in a program with several
    // threads.
    curl_easy_setopt(c.kol, CURLOPT_NOSIGNAL, 1L);
    // The debug callback is called only in verbose mode; without this line the log stays empty and
    // refusals lose their cause.
    curl_easy_setopt(c.kol, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c.kol, CURLOPT_DEBUGFUNCTION, &izle);
    curl_easy_setopt(c.kol, CURLOPT_DEBUGDATA, &oturum);

    const CURLcode sonuc = curl_easy_perform(c.kol);
    if (sonuc != CURLE_OK) {
        // Preset so that a failure before any TLS step still passes a defined value on.
        long dogrulama = X509_V_OK;
        curl_easy_getinfo(c.kol, CURLINFO_SSL_VERIFYRESULT, &dogrulama);
        throw SmtpHatasi(hataMetni(sonuc, QStringLiteral("%1:%2").arg(host).arg(ayarlar.port), oturum, dogrulama,
                                   ayarlar.sertifikaDosyasi));
    }
}

} // namespace qv::edocs
