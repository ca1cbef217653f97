/*
 * Follows an outgoing e-mail from the message builder to the buttons that start it. Small parsers
 * take a received message apart again, so the tests compare what a fake SMTP server got with what
 * was meant to be sent. The first group calls the sending function directly and covers encryption
 * modes, server refusals and invalid input. The next opens the real mail window, driven by a
 * function queued before the window is shown, with a fake integrator supplying the attachments.
 * The last groups examine how the stored password is sealed and what the invoice and waybill lists
 * hand to the window.
 */
#include "app/eposta_kancalari.h"
#include "data/database.h"
#include "data/dataset.h"
#include "documents/fatura_liste.h"
#include "documents/irsaliye_liste.h"
#include "edocs/ebelge_kancalar.h"
#include "edocs/eposta.h"
#include "edocs/eposta_smtp.h"
#include "platform/inifile.h"
#include "platform/keyboard.h"
#include "shell/datamodule.h"
#include "shell/passwords.h"
#include "shell/saklisifre.h"
#include "tests/edocs/gonderim_yardim.h"
#include "tests/edocs/sahte_entegrator.h"
#include "tests/edocs/sahte_smtp.h"
#include "tests/documents/faturafixture.h"
#include "tests/shell/shellfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace {

using qv::edocs::EpostaEki;
using qv::edocs::EpostaMesaji;
using qv::edocs::SmtpAyarlari;
using qv::edocs::SmtpGuvenlik;
using qv::edocs::SmtpHatasi;
using qv::test::SahteSmtp;

// ---- a received message taken apart -----------------------------------------

struct Parca {
    QHash<QByteArray, QByteArray> basliklar; // lower-case names, unfolded values
    QByteArray govde;                        // decoded
};

// Reads a block of header lines into a map. A folded header is joined with one space per break, so
// "Subject: a" followed by a line " b" gives "a b". When a name occurs twice, the later value
// replaces the earlier one.
QHash<QByteArray, QByteArray> basliklariOku(const QByteArray& blok)
{
    QHash<QByteArray, QByteArray> b;
    QByteArray son;
    for (const QByteArray& satir : blok.split('\n')) {
        // Splitting at the line feed leaves the carriage return at the end of each line, where it
        // would otherwise become part of the text.
        const QByteArray s = satir.endsWith('\r') ? satir.chopped(1) : satir;
        // A line that starts with white space continues the previous header. With no header read
        // yet there is nothing to continue, and the line falls through to the colon check.
        if ((s.startsWith(' ') || s.startsWith('\t')) && !son.isEmpty()) {
            b[son] += s.trimmed().prepend(' ');
            continue;
        }
        // The colon must have at least one character before it, so blank lines and lines without a
        // name are passed over.
        const qsizetype iki = s.indexOf(':');
        if (iki > 0) {
            son = s.left(iki).trimmed().toLower();
            b[son] = s.mid(iki + 1).trimmed();
        }
    }
    return b;
}

// "=?utf-8?B?...?=" words joined back into text.
QString kelimeleriCoz(const QByteArray& deger)
{
    // Matches the UTF-8 base64 form alone. Text outside such words is ignored, so a From header
    // yields just the display name and the address after it has to be checked separately.
    static const QRegularExpression kelime(QStringLiteral(R"(=\?utf-8\?B\?([A-Za-z0-9+/=]*)\?=)"));
    // The bytes of all the words are joined before they are decoded, because a break between two
    // words may fall inside a multi-byte character such as "ğ".
    QByteArray utf8;
    auto it = kelime.globalMatch(QString::fromLatin1(deger));
    while (it.hasNext())
        utf8 += QByteArray::fromBase64(it.next().captured(1).toLatin1());
    return QString::fromUtf8(utf8);
}

struct Ileti {
    QHash<QByteArray, QByteArray> basliklar;
    QList<Parca> parcalar;
};

// Splits a multipart message into its headers and decoded parts. It expects a quoted boundary and
// base64 parts, and its expectations record failures against the test that called it without
// stopping it.
Ileti ayristir(const QByteArray& veri)
{
    Ileti i;
    // The first empty line ends the message headers. Everything after it is the multipart body.
    const qsizetype bos = veri.indexOf("\r\n\r\n");
    i.basliklar = basliklariOku(veri.left(bos));
    const QByteArray tur = i.basliklar.value("content-type");
    // The offset 10 is the length of the text searched for, boundary=" with its quotation mark.
    // The value then runs up to the next quotation mark.
    const QByteArray sinir = tur.mid(tur.indexOf("boundary=\"") + 10).split('"').first();
    QList<QByteArray> bolumler;
    const QByteArray govde = veri.mid(bos + 4), ayirici = "--" + sinir;
    // Cuts the body at every delimiter. When no further delimiter is found, son is -1: the rest is
    // taken as the last piece and bas becomes -1, which ends the loop. A body with two parts gives
    // four pieces: what precedes the first delimiter, the two parts, and the tail of the closing
    // delimiter.
    for (qsizetype bas = 0, son = 0; bas >= 0; bas = son < 0 ? -1 : son + ayirici.size()) {
        son = govde.indexOf(ayirici, bas);
        bolumler << govde.mid(bas, son < 0 ? -1 : son - bas);
    }
    // Piece 0 is whatever stands before the first delimiter and is not a part, so counting starts
    // at 1.
    for (qsizetype k = 1; k < bolumler.size(); ++k) {
        const QByteArray& b = bolumler[k];
        // The closing delimiter is the boundary followed by two more hyphens, so the piece cut
        // after it begins with them and marks the end of the parts.
        if (b.startsWith("--"))
            break;
        const qsizetype ayrac = b.indexOf("\r\n\r\n");
        // A part begins with the line break that ends its delimiter line. Skipping those 2
        // characters also shortens the length passed to mid by 2, so the header block stops right
        // before the empty line.
        Parca p{basliklariOku(b.mid(2, ayrac - 2)), {}};
        QByteArray ham = b.mid(ayrac + 4);
        EXPECT_EQ(p.basliklar.value("content-transfer-encoding"), "base64");
        // The carriage return is still counted here. A full line of 57 bytes encodes to 76
        // characters, which makes 77 with it and stays within the bound.
        for (const QByteArray& satir : ham.split('\n'))
            EXPECT_LE(satir.size(), 78) << "a line of the part is too long";
        // The line breaks are layout and not data, so they are removed before decoding.
        p.govde = QByteArray::fromBase64(ham.replace("\r\n", ""));
        i.parcalar << p;
    }
    return i;
}

// A file of 9 + 3001 = 3010 bytes. As 37 is odd, i * 37 % 256 runs through all 256 byte values,
// zero and line breaks included, so damage by text handling would show. The length is 1 more than
// a multiple of 3, so its base64 form ends in padding.
QByteArray pdfBaytlari()
{
    QByteArray b = "%PDF-1.4\n";
    for (int i = 0; i < 3001; ++i)
        b += char(i * 37 % 256);
    return b;
}

// A valid message from which tests derive their own by changing one field. It always has exactly
// one attachment, which callers reach as ekler[0].
EpostaMesaji ornekMesaj()
{
    EpostaMesaji m;
    m.gonderenAdres = QStringLiteral("satis@firma.test");
    // The name is 63 bytes in UTF-8 and 84 characters in base64. RFC 2047 limits an encoded word
    // to 75 characters, so the name needs more than one word, and the parser must join them again.
    m.gonderenAd = QStringLiteral("Doğu Ticaret Şirketi — Satış Departmanı Çağrı Merkezi");
    m.aliciAdres = QStringLiteral("musteri@alici.test");
    m.konu = QStringLiteral("Fatura ABC2026000000001 – ğüşıöç İĞÜŞÖÇ");
    m.htmlGovde = QStringLiteral("<p>Sayın müşterimiz, faturanız ektedir.</p>");
    m.ekler << EpostaEki{QStringLiteral("ABC2026000000001.pdf"), "application/pdf", pdfBaytlari()};
    return m;
}

// Settings for a fake server on this machine. The authority file is the one that signed the
// trusted test certificate, so a server using the foreign certificate is rejected with these same
// settings.
SmtpAyarlari ayarlar(quint16 port, SmtpGuvenlik guvenlik)
{
    SmtpAyarlari a;
    a.host = QStringLiteral("127.0.0.1");
    a.port = port;
    a.guvenlik = guvenlik;
    a.kullanici = QStringLiteral("satis@firma.test");
    a.sifre = QStringLiteral("Gizli#Parola42");
    a.sertifikaDosyasi = qv::test::testSertifikalari().ca;
    a.baglantiMs = 5000;
    a.toplamSaniye = 20;
    return a;
}

// ---- the session ------------------------------------------------------------------

struct OturumDurumu {
    const char* ad;
    SahteSmtp::Kip kip;
    SmtpGuvenlik guvenlik;
    // Whether the server should have seen the message arrive over TLS. It also decides whether the
    // log must contain a TLS status line.
    bool tls;
};

class SmtpOturumu : public ::testing::TestWithParam<OturumDurumu> {};

// The same message is sent through each encryption mode, and the server's copy is checked first
// for the envelope and login and then for its content. The log is searched last, both for what it
// must show and for what it must not.
TEST_P(SmtpOturumu, TheMessageArrivesWholeWithItsLoginAndNothingSecretIsLogged)
{
    const OturumDurumu d = GetParam();
    const auto& s = qv::test::testSertifikalari();
    SahteSmtp sunucu(d.kip, s.sunucu, s.sunucuAnahtar);
    sunucu.hesap("satis@firma.test", "Gizli#Parola42");
    QStringList gunluk;
    // Counts the second callback. It has to fire once per message, not once per attachment or
    // reply.
    int gonderiliyor = 0;
    qv::edocs::smtpGonder(ayarlar(sunucu.port(), d.guvenlik), ornekMesaj(),
                          {[&](const QString& l) { gunluk << l; }, [&] { ++gonderiliyor; }});

    const QList<SahteSmtp::Posta> p = sunucu.postalar();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].tls, d.tls);
    EXPECT_EQ(p[0].kimden, "<satis@firma.test>");
    EXPECT_EQ(p[0].kime, QList<QByteArray>{"<musteri@alici.test>"});
    EXPECT_EQ(p[0].kullanici, "satis@firma.test");
    EXPECT_EQ(p[0].sifre, "Gizli#Parola42");
    EXPECT_EQ(gonderiliyor, 1);

    const Ileti i = ayristir(p[0].veri);
    const EpostaMesaji m = ornekMesaj();
    EXPECT_EQ(kelimeleriCoz(i.basliklar.value("subject")), m.konu);
    // The decoder returns the encoded name alone, so the address in angle brackets is compared on
    // the raw header in the next check.
    EXPECT_EQ(kelimeleriCoz(i.basliklar.value("from")), m.gonderenAd);
    EXPECT_TRUE(i.basliklar.value("from").endsWith(" <satis@firma.test>"));
    EXPECT_EQ(i.basliklar.value("to"), "musteri@alici.test");
    EXPECT_EQ(i.basliklar.value("mime-version"), "1.0");
    EXPECT_TRUE(i.basliklar.value("content-type").startsWith("multipart/related; type=\"text/html\";"));
    EXPECT_FALSE(i.basliklar.value("date").isEmpty());
    // The HTML body comes first and the attachment second. The checks below depend on that order.
    ASSERT_EQ(i.parcalar.size(), 2);
    EXPECT_EQ(i.parcalar[0].basliklar.value("content-type"), "text/html; charset=utf-8");
    EXPECT_EQ(QString::fromUtf8(i.parcalar[0].govde), m.htmlGovde);
    EXPECT_EQ(i.parcalar[1].basliklar.value("content-type"), "application/pdf; name=\"ABC2026000000001.pdf\"");
    EXPECT_EQ(i.parcalar[1].basliklar.value("content-disposition"), "attachment; filename=\"ABC2026000000001.pdf\"");
    EXPECT_EQ(i.parcalar[1].govde, pdfBaytlari());

    // The server's replies are there, the login never.
    const QString metin = gunluk.join(u'\n');
    EXPECT_TRUE(metin.contains(QStringLiteral("SMTP DURUMU: 250 2.0.0 Ok: queued"))) << metin.toStdString();
    // An equality instead of a plain expectation, so it works both ways: a TLS line must be there
    // in an encrypted session and must be absent in a plain one.
    EXPECT_EQ(metin.contains(QStringLiteral("SSL DURUMU: ")), d.tls) << metin.toStdString();
    // The PLAIN login as it travels: a zero byte, the user, a zero byte and the password, encoded
    // as one block. The length is given explicitly, 1 + 16 + 1 + 14 = 32, because the literal
    // contains zero bytes and would otherwise be cut at the first one.
    const QByteArray plain = QByteArray("\0satis@firma.test\0Gizli#Parola42", 32).toBase64();
    // The forbidden texts cover the password as typed, the PLAIN block, the password encoded alone
    // as the LOGIN method sends it, and 334, the reply code with which a server asks for login
    // data.
    for (const QString& yasak : {QStringLiteral("Gizli#Parola42"), QString::fromLatin1(plain), QStringLiteral("334"),
                                 QString::fromLatin1(QByteArray("Gizli#Parola42").toBase64())})
        EXPECT_FALSE(metin.contains(yasak)) << yasak.toStdString() << "\n" << metin.toStdString();
}

// The first member of each row becomes part of the test's name, so it must consist of letters and
// digits and be unique within the table.
INSTANTIATE_TEST_SUITE_P(Eposta, SmtpOturumu,
                         ::testing::Values(OturumDurumu{"Duz", SahteSmtp::Kip::Duz, SmtpGuvenlik::Yok, false},
                                           OturumDurumu{"StartTls", SahteSmtp::Kip::StartTls, SmtpGuvenlik::StartTls, true},
                                           OturumDurumu{"Ssl", SahteSmtp::Kip::Ssl, SmtpGuvenlik::Ssl, true}),
                         [](const auto& i) { return std::string(i.param.ad); });

// One failing session: how the server behaves, what the client asks for and the two lines the
// error must consist of. The flags choose the server's side of the failure. The client's message
// and login stay the same in every row.
struct HataDurumu {
    const char* ad;
    SahteSmtp::Kip kip;
    SmtpGuvenlik guvenlik;
    bool yabanci;      // the server's certificate is from an unknown authority
    // The wrong password is put into the server's account and not into the client's settings, so
    // the client sends its usual login and is turned down.
    bool yanlisSifre;
    bool aliciRed;
    const char* iletiRed; // the server's answer to the message, or none
    const char* neden;    // in the first line
    const char* ayrinti;  // the second line, whole
};

// The library's own English sentences, which a message never ends in.
bool kitaplikCumlesiVar(const QString& metin)
{
    // Code 0 means success and is left out. All other codes of the library are tried, ignoring
    // case, so an English sentence passed through from any of them is found.
    for (int k = 1; k < CURL_LAST; ++k)
        if (metin.contains(QString::fromLatin1(curl_easy_strerror(CURLcode(k))), Qt::CaseInsensitive))
            return true;
    return false;
}

class SmtpHatalari : public ::testing::TestWithParam<HataDurumu> {};

TEST_P(SmtpHatalari, AFailedSessionSaysWhyInTurkishWithTheServersOwnWordsAndDeliversNothing)
{
    const HataDurumu d = GetParam();
    const auto& s = qv::test::testSertifikalari();
    // The certificate and its key must come from the same pair, so both are chosen by the same
    // flag.
    SahteSmtp sunucu(d.kip, d.yabanci ? s.yabanci : s.sunucu, d.yabanci ? s.yabanciAnahtar : s.sunucuAnahtar);
    sunucu.hesap("satis@firma.test", d.yanlisSifre ? "baska" : "Gizli#Parola42");
    if (d.aliciRed)
        sunucu.aliciReddet();
    if (d.iletiRed)
        sunucu.iletiReddet(d.iletiRed);
    try {
        qv::edocs::smtpGonder(ayarlar(sunucu.port(), d.guvenlik), ornekMesaj());
        ADD_FAILURE() << "sent";
    } catch (const SmtpHatasi& e) {
        // The message has exactly two lines: a Turkish sentence with the cause and the server's
        // address, and a detail line. The first is matched in pieces because the port changes with
        // each run, the second as a whole.
        const QStringList satirlar = e.metin().split(u'\n');
        ASSERT_EQ(satirlar.size(), 2) << e.what();
        EXPECT_TRUE(satirlar[0].startsWith(QStringLiteral("E-Posta gönderilemedi: "))) << e.what();
        EXPECT_TRUE(satirlar[0].contains(QString::fromUtf8(d.neden))) << e.what();
        EXPECT_TRUE(satirlar[0].contains(QStringLiteral("127.0.0.1:%1").arg(sunucu.port()))) << e.what();
        EXPECT_EQ(satirlar[1].toStdString(), std::string(d.ayrinti));
        EXPECT_FALSE(kitaplikCumlesiVar(e.metin())) << e.what();
    }
    EXPECT_TRUE(sunucu.postalar().isEmpty());
    // Without TLS in place the password never went out.
    if (d.guvenlik != SmtpGuvenlik::Yok && d.kip == SahteSmtp::Kip::Duz) {
        // Looks at everything the server received. Encryption was asked for and could not be set
        // up, so the session must have ended before the login command.
        EXPECT_FALSE(sunucu.gelen().contains("AUTH"));
    }
}

// Shared by both rows with an unknown authority: the explanation is the same whether TLS starts
// with the connection or after STARTTLS.
constexpr const char* kGuvenilmez = "Sunucunun sertifikasına güvenilmiyor: sertifikayı imzalayan makam tanınmıyor.";

// A plain server meets two different requests here. TLS from the first byte fails in the handshake
// and suggests that the port does not fit, while STARTTLS fails because the server does not offer
// it. Where the server gave a reason of its own, the detail line quotes its reply with code and
// text.
INSTANTIATE_TEST_SUITE_P(
    Eposta, SmtpHatalari,
    ::testing::Values(
        HataDurumu{"UnknownAuthoritySsl", SahteSmtp::Kip::Ssl, SmtpGuvenlik::Ssl, true, false, false, nullptr,
                   "güvenli bağlantı kurulamadı", kGuvenilmez},
        HataDurumu{"UnknownAuthorityStartTls", SahteSmtp::Kip::StartTls, SmtpGuvenlik::StartTls, true, false, false,
                   nullptr, "güvenli bağlantı kurulamadı", kGuvenilmez},
        HataDurumu{"SslToAPlainServer", SahteSmtp::Kip::Duz, SmtpGuvenlik::Ssl, false, false, false, nullptr,
                   "güvenli bağlantı kurulamadı",
                   "Sunucuyla TLS konuşulamadı: seçilen şifreleme bu port için yanlış olabilir."},
        HataDurumu{"StartTlsNotOffered", SahteSmtp::Kip::Duz, SmtpGuvenlik::StartTls, false, false, false, nullptr,
                   "STARTTLS", "Sunucunun desteklediği şifrelemeyi seçin."},
        HataDurumu{"WrongPassword", SahteSmtp::Kip::StartTls, SmtpGuvenlik::StartTls, false, true, false, nullptr,
                   "kullanıcı adını veya şifreyi kabul etmedi", "Sunucunun cevabı: 535 5.7.8 Authentication failed"},
        HataDurumu{"RecipientRefused", SahteSmtp::Kip::Duz, SmtpGuvenlik::Yok, false, false, true, nullptr,
                   "alıcı adresini kabul etmedi", "Sunucunun cevabı: 550 5.1.1 No such user"},
        HataDurumu{"MessageRefused", SahteSmtp::Kip::StartTls, SmtpGuvenlik::StartTls, false, false, false,
                   "554 5.7.1 Message rejected: spam score too high", "iletiyi kabul etmedi",
                   "Sunucunun cevabı: 554 5.7.1 Message rejected: spam score too high"}),
    [](const auto& i) { return std::string(i.param.ad); });

TEST(Eposta, AttachmentsOfEveryLengthDecodeBack)
{
    // Around the 57-byte line and the 3-byte group, padding included.
    for (int n = 0; n <= 120; ++n) {
        EpostaMesaji m = ornekMesaj();
        // Length 0 must still give a part, just an empty one. At 57 bytes one line is exactly full
        // with 76 characters, and at 58 a second line begins that holds one byte and two padding
        // signs. The range up to 120 passes the next full line at 114 as well.
        m.ekler[0].veri = pdfBaytlari().left(n);
        const Ileti i = ayristir(qv::edocs::mimeOlustur(m));
        ASSERT_EQ(i.parcalar.size(), 2) << n;
        EXPECT_EQ(i.parcalar[1].govde, m.ekler[0].veri) << n;
    }
}

TEST(Eposta, NoServerListeningIsAConnectionFailure)
{
    // The server is closed at the end of the block, which leaves a port number that nothing
    // answers on.
    quint16 port = 0;
    {
        SahteSmtp kapali(SahteSmtp::Kip::Duz);
        port = kapali.port();
    }
    EXPECT_THROW(qv::edocs::smtpGonder(ayarlar(port, SmtpGuvenlik::Yok), ornekMesaj()), SmtpHatasi);
}

TEST(Eposta, LineBreaksAndBadAddressesAreRefusedBeforeAnythingIsSent)
{
    SahteSmtp sunucu(SahteSmtp::Kip::Duz);
    // Each row spoils one field of a valid message. A line break in the recipient would begin a
    // new SMTP command, and one in the subject or a name would begin a new header such as Bcc. A
    // carriage return or a line feed alone counts too, not just the pair.
    const std::pair<const char*, std::function<void(EpostaMesaji&)>> durumlar[] = {
        {"recipient", [](EpostaMesaji& m) { m.aliciAdres = QStringLiteral("a@b.test\r\nRCPT TO:<c@d.test>"); }},
        {"sender", [](EpostaMesaji& m) { m.gonderenAdres = QStringLiteral("a@b.test\nBcc: c@d.test"); }},
        {"subject", [](EpostaMesaji& m) { m.konu = QStringLiteral("Fatura\r\nBcc: c@d.test"); }},
        {"name", [](EpostaMesaji& m) { m.gonderenAd = QStringLiteral("Satış\rBcc: c@d.test"); }},
        {"file name", [](EpostaMesaji& m) { m.ekler[0].dosyaAdi = QStringLiteral("a\n.pdf"); }},
        {"no at", [](EpostaMesaji& m) { m.aliciAdres = QStringLiteral("musteri.alici.test"); }},
        {"angle", [](EpostaMesaji& m) { m.aliciAdres = QStringLiteral("a@b.test> <c@d.test"); }},
        {"empty sender", [](EpostaMesaji& m) { m.gonderenAdres.clear(); }},
    };
    for (const auto& [ad, boz] : durumlar) {
        EpostaMesaji m = ornekMesaj();
        boz(m);
        EXPECT_FALSE(qv::edocs::epostaGecersiz(m).isEmpty()) << ad;
        // The server is running and reachable, so the exception comes from the check of the
        // message and not from a failed connection.
        EXPECT_THROW(qv::edocs::smtpGonder(ayarlar(sunucu.port(), SmtpGuvenlik::Yok), m), SmtpHatasi) << ad;
    }
    // Not one byte arrived over all the rows, so the check runs before the session begins to talk.
    EXPECT_TRUE(sunucu.gelen().isEmpty());
    // The counterpart: the unspoiled message passes, so each refusal above is due to the one field
    // that was changed.
    EXPECT_TRUE(qv::edocs::epostaGecersiz(ornekMesaj()).isEmpty());
}

// ---- the window -----------------------------------------------------------------

QByteArray dosyaCevabi(const QByteArray& veri)
{
    // The integrator delivers a document as base64 text inside DocumentFile. The window has to
    // decode it before attaching or storing it.
    return "<GetDocumentFileResult " + qv::test::kHs + "><a:IsSucceeded>true</a:IsSucceeded><a:DocumentFile>"
           + veri.toBase64() + "</a:DocumentFile></GetDocumentFileResult>";
}

// Gives each test a logged-in company, a fake integrator and a fake keyboard, so the mail window
// can be opened as the program would open it. Tests write the settings row themselves when they
// need one, because some of them depend on its absence.
class EpostaPenceresi : public qv::test::ShellFixture {
protected:
    void SetUp() override
    {
        addUser(QStringLiteral("admin"), qv::shell::hashPassword(QStringLiteral("x")), {QStringLiteral("YONETICI")});
        addCompany(QStringLiteral("DEMO"), QStringLiteral("DEMO"));
        // The user and the company are created first because the login names both of them.
        loginAs(QStringLiteral("DEMO"), QStringLiteral("admin"));
        qv::test::entegratoreYonlendir(programFolder(), entegrator);
        qv::platform::IniFile(QDir(programFolder()).filePath(QStringLiteral("Ayarlar/Eposta.ini")))
            .writeString(QStringLiteral("SMTP"), QStringLiteral("SertifikaDosyasi"), qv::test::testSertifikalari().ca);
        // The keyboard in use is a process-wide pointer. The previous one is kept, because the
        // fake is a member of the fixture and disappears with it.
        eskiKlavye = qv::platform::setKeyboardLocks(&klavye);
        // Installs the function behind Eposta_Goster, through which the tests open the window.
        registerEposta();
    }
    void TearDown() override
    {
        // Both process-wide pointers are put back here, while the fake keyboard still exists, so a
        // later test does not meet a pointer to a destroyed object.
        qv::platform::setKeyboardLocks(eskiKlavye);
        qv::edocs::Eposta_Goster = nullptr;
    }

    // Writes the settings row directly into the table, bypassing the window. The password
    // therefore lands there in clear text. The check boxes are stored as the words 'True' and
    // 'False', with HTML fixed to 'False'.
    void ayarSatiri(quint16 port, int sifreleme, const QString& pdf, const QString& xml)
    {
        exec(QStringLiteral("insert into EPOSTA (ID, HOST, PORT, SIFRELEME, KULLANICI, SIFRE, GONDEREN, KONU, NOTLAR, "
                            "PDF, XML, HTML) values (1, '127.0.0.1', ?, ?, 'satis@firma.test', 'Gizli#Parola42', "
                            "'Doğu Ticaret', 'Faturanız', 'Ekte <B>faturanız</B> var.', ?, ?, 'False')"),
             {QString::number(port), sifreleme, pdf, xml});
    }

    // Opens the window and lets the given function operate it. The function is queued first,
    // because showing the window blocks until it is closed, and so it has to click the close
    // button itself. Afterwards the global form pointer must be null again.
    void pencere(const qv::edocs::EpostaGirdisi& g, std::function<void(TFrm_Eposta&)> sur)
    {
        modal.queue(QStringLiteral("Frm_Eposta"), [sur](QDialog& d) { sur(static_cast<TFrm_Eposta&>(d)); });
        qv::edocs::Eposta_Goster(nullptr, g);
        EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
        EXPECT_EQ(Frm_Eposta, nullptr);
    }

    // What a list hands over when it has no address of its own: no recipient is set, so the window
    // looks one up among the accounts by the tax number.
    qv::edocs::EpostaGirdisi listeden() const
    {
        qv::edocs::EpostaGirdisi g;
        g.vkn = QStringLiteral("1234567890");
        g.uuid = QStringLiteral("6f1c1a52-3c1d-4c55-9a53-2f0e8b7d4a10");
        g.belgeNo = QStringLiteral("ABC2026000000001");
        g.belgeTuru = 2;
        return g;
    }

    qv::test::SahteEntegrator entegrator;
    qv::platform::FakeKeyboardLocks klavye;
    qv::platform::KeyboardLocks* eskiKlavye = nullptr;
};

TEST_F(EpostaPenceresi, SendsTheTickedFilesToTheAccountsAddressAndKeepsThemInEFatura)
{
    // The tax number equals the one in the window's input, and that is how this address gets into
    // the recipient field.
    exec(QStringLiteral("insert into CARI (ID, KODU, UNVANI, VERGI_NO, I_EPOSTA) values (7, 'C1', 'Alıcı', "
                        "'1234567890', 'musteri@alici.test')"));
    const auto& s = qv::test::testSertifikalari();
    SahteSmtp sunucu(SahteSmtp::Kip::StartTls, s.sunucu, s.sunucuAnahtar);
    sunucu.hesap("satis@firma.test", "Gizli#Parola42");
    // The value 2 appears as "SSL/TLS" in the window. The server here starts in clear text and
    // offers STARTTLS, and the message still has to get through.
    ayarSatiri(sunucu.port(), 2, QStringLiteral("True"), QStringLiteral("True"));
    // Both the PDF and the XML request receive these same bytes, so the two attachments and the
    // two stored files are all compared with one value.
    entegrator.cevapla(QStringLiteral("GetDocumentFile"), dosyaCevabi(pdfBaytlari()));
    QString log;
    pencere(listeden(), [&](TFrm_Eposta& e) {
        EXPECT_EQ(e.ed_kime->text(), QStringLiteral("musteri@alici.test"));
        EXPECT_EQ(e.ed_konu->text(), QStringLiteral("Faturanız"));
        EXPECT_TRUE(e.chk_pdf->isChecked());
        EXPECT_FALSE(e.chk_html->isChecked());
        EXPECT_EQ(e.cb_sifreleme->currentText(), QStringLiteral("SSL/TLS"));
        e.bt_gonder->click();
        // The log is copied out before the window closes, since the text field goes away with the
        // form.
        log = e.memo_log->toPlainText();
        e.bt_kapat->click();
    });
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("E-Posta gönderildi.")});
    EXPECT_TRUE(log.startsWith(QStringLiteral("SMTP\nSMTP SSL ayarları yapılıyor...\nSMTP Bağlanılıyor...")));
    EXPECT_TRUE(log.contains(QStringLiteral("SMTP E-Posta gönderiliyor...")));
    EXPECT_TRUE(log.endsWith(QStringLiteral("Bağlantı başarılı. \"musteri@alici.test\" adresine E-Posta "
                                            "gönderilmiştir.\nSMTP Test - Bağlantı sonlandırılıyor.")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Gizli#Parola42")));

    // PDF then XML, each asked for by the document's kind and ETTN.
    const QList<qv::test::SahteEntegrator::Istek> istekler = entegrator.istekler();
    ASSERT_EQ(istekler.size(), 2);
    // The position in the list is part of the check: the PDF is requested before the XML, and the
    // attachments follow in the same order.
    for (int i = 0; i < 2; ++i) {
        const QByteArray& g = istekler[i].govde;
        EXPECT_TRUE(g.contains(">2</") && g.contains("6f1c1a52-3c1d-4c55-9a53-2f0e8b7d4a10")) << g.constData();
        EXPECT_TRUE(g.contains(i == 0 ? ">PDF<" : ">XML<")) << g.constData();
    }
    const QList<SahteSmtp::Posta> p = sunucu.postalar();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].kime, QList<QByteArray>{"<musteri@alici.test>"});
    const Ileti i = ayristir(p[0].veri);
    // The body and the two ticked files. The HTML box was not ticked, so there is no fourth part.
    ASSERT_EQ(i.parcalar.size(), 3);
    EXPECT_TRUE(QString::fromUtf8(i.parcalar[0].govde).contains(QStringLiteral("<p>Ekte <B>faturanız</B> var.</p>")));
    EXPECT_TRUE(i.parcalar[1].basliklar.value("content-disposition").contains("ABC2026000000001.pdf"));
    EXPECT_TRUE(i.parcalar[2].basliklar.value("content-type").startsWith("application/xml"));
    EXPECT_TRUE(i.parcalar[2].basliklar.value("content-disposition").contains("ABC2026000000001.xml"));
    for (int k : {1, 2})
        EXPECT_EQ(i.parcalar[k].govde, pdfBaytlari());
    // The files sent are also kept on disk in the eFatura folder, named after the document number
    // with the extension of their kind.
    for (const char* ad : {"eFatura/ABC2026000000001.pdf", "eFatura/ABC2026000000001.xml"}) {
        QFile f(QDir(programFolder()).filePath(QString::fromLatin1(ad)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ad;
        EXPECT_EQ(f.readAll(), pdfBaytlari());
    }
}

TEST_F(EpostaPenceresi, AFailureShowsWhyAndNoSuccess)
{
    SahteSmtp sunucu(SahteSmtp::Kip::Duz);
    // The connection and the greeting work, and the refusal comes at the recipient. The error thus
    // arises in the middle of a session.
    sunucu.aliciReddet();
    ayarSatiri(sunucu.port(), 0, QStringLiteral("False"), QStringLiteral("False"));
    qv::edocs::EpostaGirdisi g = listeden();
    // With this source and an address supplied, the recipient is known from the start, and no
    // account is needed to find it.
    g.kaynak = 1;
    g.alici = QStringLiteral("yok@alici.test");
    QString log;
    pencere(g, [&](TFrm_Eposta& e) {
        e.bt_gonder->click();
        log = e.memo_log->toPlainText();
        // A line break typed into the subject is refused before a connection.
        e.ed_konu->setText(QStringLiteral("Fatura\nBcc: x@y.test"));
        e.bt_gonder->click();
        e.bt_kapat->click();
    });
    // One message per click: first the server's refusal, then the line break in the subject. The
    // texts are checked in that order.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("E-Posta gönderilemedi")));
    EXPECT_EQ(dialogs.messages()[0].kind, qv::platform::MessageKind::Error);
    EXPECT_EQ(dialogs.messages()[1].text, QStringLiteral("Konu satır sonu içeremez."));
    EXPECT_FALSE(dialogs.texts().contains(QStringLiteral("E-Posta gönderildi.")));
    EXPECT_FALSE(log.contains(QStringLiteral("Bağlantı başarılı")));
    // The closing line is logged after a failure as well as after a success, so the log shows that
    // the session was ended.
    EXPECT_TRUE(log.endsWith(QStringLiteral("SMTP Test - Bağlantı sonlandırılıyor.")));
    EXPECT_TRUE(sunucu.postalar().isEmpty());
    // No files were asked for.
    EXPECT_TRUE(entegrator.istekler().isEmpty());
}

TEST_F(EpostaPenceresi, TheFirstSaveCreatesTheSettingsRowAndCapsLockComesBackOn)
{
    // Caps Lock is on before the window opens, is expected to be off while it is open, since a
    // password is typed there, and on again after it closes.
    klavye.setState(true);
    pencere(listeden(), [&](TFrm_Eposta& e) {
        EXPECT_FALSE(klavye.capsLock());
        // No row yet, and no account with the number.
        EXPECT_EQ(e.cb_sifreleme->currentText(), QStringLiteral("<YOK>"));
        EXPECT_TRUE(e.ed_host->text().isEmpty());
        EXPECT_TRUE(e.ed_kime->text().isEmpty());
        EXPECT_EQ(e.ed_sifre->echoMode(), QLineEdit::Password);
        e.bt_yandex->click();
        EXPECT_EQ(e.cb_sifreleme->currentText(), QStringLiteral("SSL/TLS"));
        EXPECT_EQ(e.cb_port->currentText(), QStringLiteral("465"));
        e.cb_sifreleme->setCurrentIndex(1);
        // Qt emits activated when a user picks an entry, not when code sets the index, so the
        // signal is sent by hand. The window reacts to it by changing the port: entry 1 keeps 465
        // and entry 0 gives 587.
        emit e.cb_sifreleme->activated(1);
        EXPECT_EQ(e.cb_port->currentText(), QStringLiteral("465"));
        e.cb_sifreleme->setCurrentIndex(0);
        emit e.cb_sifreleme->activated(0);
        EXPECT_EQ(e.cb_port->currentText(), QStringLiteral("587"));
        e.ed_kullanici->setText(QStringLiteral("satis@firma.test"));
        e.ed_sifre->setText(QStringLiteral("s3cret"));
        e.ed_notlar->setPlainText(QStringLiteral("Çok teşekkürler"));
        e.chk_xml->setChecked(true);
        e.bt_ayar_kaydet->click();
        e.bt_kapat->click();
    });
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Ayarlar Kaydedildi. ")});
    EXPECT_EQ(committed(QStringLiteral("select count(*) from EPOSTA")).toInt(), 1);
    // Joins the columns into one text so that a single comparison covers them. The last part,
    // "FalseTrueFalse", is PDF, XML and HTML, with only the XML box ticked above.
    EXPECT_EQ(committed(QStringLiteral("select HOST || '|' || SIFRELEME || '|' || PORT || '|' || KULLANICI || '|' || "
                                       "PDF || XML || HTML from EPOSTA"))
                  .toString(),
              QStringLiteral("smtp.yandex.com|0|587|satis@firma.test|FalseTrueFalse"));
    EXPECT_EQ(committed(QStringLiteral("select NOTLAR from EPOSTA")).toString(), QStringLiteral("Çok teşekkürler"));
    EXPECT_TRUE(klavye.capsLock());

    // Opened with Caps Lock off: on after it closes; the row read back.
    klavye.setState(false);
    pencere(listeden(), [&](TFrm_Eposta& e) {
        EXPECT_EQ(e.ed_host->text(), QStringLiteral("smtp.yandex.com"));
        EXPECT_TRUE(e.chk_xml->isChecked());
        e.bt_kapat->click();
    });
    EXPECT_TRUE(klavye.capsLock());
}

// The first mail of a document: the settings are typed and saved in the
// window that sends it, so no row was there to fill "Konu" when it opened.
TEST_F(EpostaPenceresi, AnEmptySubjectTakesTheDefaultSubject)
{
    SahteSmtp sunucu(SahteSmtp::Kip::Duz);
    pencere(listeden(), [&](TFrm_Eposta& e) {
        EXPECT_TRUE(e.ed_konu->text().isEmpty());
        e.ed_host->setText(QStringLiteral("127.0.0.1"));
        // The server's port is arbitrary and not among the listed entries, so it is entered as
        // edited text.
        e.cb_port->setEditText(QString::number(sunucu.port()));
        e.ed_kullanici->setText(QStringLiteral("satis@firma.test"));
        e.ed_varsayilan_konu->setText(QStringLiteral("Faturanız ektedir"));
        e.ed_kime->setText(QStringLiteral("musteri@alici.test"));
        // Saving comes before sending on purpose: the default subject is stored by this click and
        // is then used for the empty subject field.
        e.bt_ayar_kaydet->click();
        e.bt_gonder->click();
        e.bt_kapat->click();
    });
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Ayarlar Kaydedildi. "), QStringLiteral("E-Posta gönderildi.")}));
    const QList<SahteSmtp::Posta> p = sunucu.postalar();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(kelimeleriCoz(ayristir(p[0].veri).basliklar.value("subject")), QStringLiteral("Faturanız ektedir"));
}

// ---- the password at rest --------------------------------------------------------

class EpostaSifresi : public EpostaPenceresi {
protected:
    QString anahtarDosyasi() const { return QDir(programFolder()).filePath(QStringLiteral("Ayarlar/Sifre.anahtar")); }
    // Reads the password column as it is stored, without opening the seal.
    QString saklanan() { return committed(QStringLiteral("select SIFRE from EPOSTA")).toString(); }
    // Another machine's key in place of this one's.
    void baskaAnahtar()
    {
        // Replaces the key with 32 other bytes in base64, followed by a line break. A value sealed
        // before this can then no longer be opened. The helper returns nothing because a fatal
        // googletest assertion needs a void function.
        QFile f(anahtarDosyasi());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(32, '\x5a').toBase64() + '\n');
    }
    // Sends through the window and gives the login the sink saw.
    QByteArray gonderVeGirisiAl(SahteSmtp& sunucu)
    {
        pencere(listeden(), [&](TFrm_Eposta& e) {
            e.bt_gonder->click();
            e.bt_kapat->click();
        });
        const QList<SahteSmtp::Posta> p = sunucu.postalar();
        // With exactly one mail received this is the password from its login. Otherwise the result
        // is a text such as "(sent 0)", so a failing comparison also tells how many mails arrived.
        return p.size() == 1 ? p[0].sifre : QByteArray("(sent ") + QByteArray::number(p.size()) + ')';
    }
};

TEST_F(EpostaSifresi, ThePasswordIsStoredSealedAndShownOnlyThroughGoster)
{
    const QString sifre = QStringLiteral("Çok#Gizli-Parola42");
    pencere(listeden(), [&](TFrm_Eposta& e) {
        e.ed_host->setText(QStringLiteral("127.0.0.1"));
        e.ed_kullanici->setText(QStringLiteral("satis@firma.test"));
        e.ed_sifre->setText(sifre);
        e.bt_ayar_kaydet->click();
        e.bt_kapat->click();
    });
    const QString deger = saklanan();
    // The prefix marks a sealed value and tells it apart from a password stored in clear text.
    EXPECT_TRUE(deger.startsWith(QStringLiteral("sb1:"))) << deger.toStdString();
    EXPECT_FALSE(deger.contains(sifre));
    EXPECT_EQ(qv::shell::sifreyiAc(deger), std::optional<QString>(sifre));
    // The key: outside the company, for its owner only.
    EXPECT_EQ(QFile::permissions(anahtarDosyasi()),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // Nor is the password anywhere in the company file itself.
    const QString dosya = Frm_DataModule->IBDatabase->databaseName();
    Frm_DataModule->IBDatabase->close();
    {
        QFile f(dosya);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray icerik = f.readAll();
        EXPECT_FALSE(icerik.contains(sifre.toUtf8()));
        // The first letter of the password is not ASCII, and its bytes depend on the character set
        // it is written in. The plain ASCII tail looks the same in UTF-8 and Latin-1, so it is
        // searched for separately.
        EXPECT_FALSE(icerik.contains(QStringLiteral("Gizli-Parola42").toLatin1()));
    }
    // The database was closed to read its file, so the company is opened again before the window
    // needs it.
    loginAs(QStringLiteral("DEMO"), QStringLiteral("admin"));

    pencere(listeden(), [&](TFrm_Eposta& e) {
        EXPECT_EQ(e.ed_sifre->text(), sifre);
        EXPECT_EQ(e.ed_sifre->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(e.chk_goster->isChecked());
        // Two clicks show both directions: the first makes the password readable, the second hides
        // it again.
        e.chk_goster->click();
        EXPECT_EQ(e.ed_sifre->echoMode(), QLineEdit::Normal);
        e.chk_goster->click();
        EXPECT_EQ(e.ed_sifre->echoMode(), QLineEdit::Password);
        e.bt_kapat->click();
    });
}

TEST_F(EpostaSifresi, ACopyOfTheCompanyWithAnotherKeyDoesNotYieldThePasswordNorLosesIt)
{
    pencere(listeden(), [&](TFrm_Eposta& e) {
        e.ed_host->setText(QStringLiteral("127.0.0.1"));
        e.ed_sifre->setText(QStringLiteral("Gizli#Parola42"));
        e.bt_ayar_kaydet->click();
        e.bt_kapat->click();
    });
    const QString deger = saklanan();
    baskaAnahtar();
    // A value sealed with a different key yields no result at all, rather than a wrong password
    // that would then be sent to the server.
    EXPECT_EQ(qv::shell::sifreyiAc(deger), std::nullopt);
    // No key at all: none is made to read with.
    ASSERT_TRUE(QFile::remove(anahtarDosyasi()));
    EXPECT_EQ(qv::shell::sifreyiAc(deger), std::nullopt);
    // Reading must not create a key file. A new key could not open the old value anyway.
    EXPECT_FALSE(QFile::exists(anahtarDosyasi()));

    baskaAnahtar();
    // Drops the message of the first save, so that index 0 below is the warning given on opening
    // and index 1 belongs to the second save.
    dialogs.clear();
    pencere(listeden(), [&](TFrm_Eposta& e) {
        EXPECT_TRUE(e.ed_sifre->text().isEmpty());
        // Other settings saved without typing a password keep the stored one.
        e.ed_host->setText(QStringLiteral("smtp.firma.test"));
        e.bt_ayar_kaydet->click();
        e.bt_kapat->click();
    });
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[0].kind, qv::platform::MessageKind::Warning);
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("şifresi bu bilgisayarda açılamadı"))) << dialogs.texts()[0].toStdString();
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("Ayarlar/Sifre.anahtar")));
    EXPECT_FALSE(dialogs.texts().join(u' ').contains(QStringLiteral("Gizli#Parola42")));
    // The stored text is compared in full: saving with an empty password field must leave the old
    // sealed value exactly as it was, while the host in the same row does change.
    EXPECT_EQ(saklanan(), deger);
    EXPECT_EQ(committed(QStringLiteral("select HOST from EPOSTA")).toString(), QStringLiteral("smtp.firma.test"));
}

TEST_F(EpostaSifresi, AClearPasswordOfAnEarlierBuildIsSealedAtTheNextOpenAndStillSends)
{
    SahteSmtp sunucu(SahteSmtp::Kip::Duz);
    sunucu.hesap("satis@firma.test", "Gizli#Parola42");
    ayarSatiri(sunucu.port(), 0, QStringLiteral("False"), QStringLiteral("False"));
    // Confirms the starting point: the row really holds clear text. Otherwise the checks after the
    // login would prove nothing about sealing.
    ASSERT_EQ(saklanan(), QStringLiteral("Gizli#Parola42"));
    // Opening the company is the step that seals the value. The mail window has not been shown yet
    // when the column is read again.
    loginAs(QStringLiteral("DEMO"), QStringLiteral("admin"));
    const QString deger = saklanan();
    EXPECT_TRUE(deger.startsWith(QStringLiteral("sb1:"))) << deger.toStdString();
    EXPECT_FALSE(deger.contains(QStringLiteral("Gizli")));
    EXPECT_EQ(gonderVeGirisiAl(sunucu), QByteArray("Gizli#Parola42"));
    // Sealed once: a further open leaves the value alone.
    loginAs(QStringLiteral("DEMO"), QStringLiteral("admin"));
    EXPECT_EQ(saklanan(), deger);
}

// ---- the lists' "E-Posta" ------------------------------------------------------

class EpostaListeden : public qv::test::FaturaFixture {
protected:
    // Adds an account with the tax number the documents below use. The recipient must nevertheless
    // come from the document's own row, and a lookup among the accounts would show up as a
    // different address.
    EpostaListeden()
    {
        registerEposta();
        addAccount(QStringLiteral("Alıcı A.Ş."), QStringLiteral("1234567890"));
    }
    ~EpostaListeden() override
    {
        // Clears the hooks of the window and of both lists, which are process-wide and would
        // otherwise stay set for later tests.
        qv::edocs::Eposta_Goster = nullptr;
        Fatura_Liste_Eposta = nullptr;
        Irsaliye_Liste_Eposta = nullptr;
    }

    // The form the list's button opened, with what it was given.
    qv::edocs::EpostaGirdisi tikla(QPushButton* dugme, QString* kime)
    {
        qv::edocs::EpostaGirdisi g;
        // Capturing local variables by reference works because the click below does not return
        // until the window has been closed.
        modal.queue(QStringLiteral("Frm_Eposta"), [&](QDialog& d) {
            auto& e = static_cast<TFrm_Eposta&>(d);
            // The input is copied while the form is open, since the form may be gone once the
            // click returns.
            g = e.girdi();
            *kime = e.ed_kime->text();
            e.bt_kapat->click();
        });
        EXPECT_TRUE(dugme->isEnabled());
        dugme->click();
        EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
        return g;
    }
};

TEST_F(EpostaListeden, TheInvoiceAndWaybillListsGiveTheirRowsAddressAndDocument)
{
    // The expected mapping from the invoice's stored type to the kind of document: type "3" gives
    // kind 3, and type "1" gives kind 2. A waybill has kind 5, as checked further down.
    struct Durum {
        const char* evrakNo;
        const char* efTipi;
        int belgeTuru;
    };
    for (const Durum& d : {Durum{"EAR2026000000001", "3", 3}, Durum{"EFT2026000000001", "1", 2}})
        exec(QStringLiteral("insert into FATURA (ID, TIPI, GIRIS_CIKIS, TARIH, EVRAK_NO, EF_GONDERIM_DURUM, "
                            "EF_FATURA_TIPI, EF_UUID, EPOSTA, VERGI_NO) values (gen_id(GEN_FATURA_ID, 1), 74, 2, "
                            "current_date, ?, 1300, ?, ?, 'fatura@alici.test', '1234567890')"),
             {QString::fromLatin1(d.evrakNo), QString::fromLatin1(d.efTipi), QStringLiteral("uuid-") + d.evrakNo});
    Fatura_Liste_Ac();
    ASSERT_NE(Frm_Fatura_Liste, nullptr);
    for (const Durum& d : {Durum{"EAR2026000000001", "3", 3}, Durum{"EFT2026000000001", "1", 2}}) {
        // Makes the wanted row the current one. The button works on the list's current row, so the
        // test stops here if the row is not found.
        ASSERT_TRUE(Frm_Fatura_Liste->Tbl_Rapor1->locate(QStringLiteral("EVRAK_NO"), QString::fromLatin1(d.evrakNo)));
        QString kime;
        const qv::edocs::EpostaGirdisi g = tikla(Frm_Fatura_Liste->bt_eposta, &kime);
        EXPECT_EQ(kime, QStringLiteral("fatura@alici.test"));
        EXPECT_EQ(g.kaynak, 1);
        EXPECT_EQ(g.belgeTuru, d.belgeTuru) << d.evrakNo;
        EXPECT_EQ(g.uuid, QStringLiteral("uuid-") + d.evrakNo);
        EXPECT_EQ(g.belgeNo, QString::fromLatin1(d.evrakNo));
        EXPECT_EQ(g.vkn, QStringLiteral("1234567890"));
    }
    Frm_Fatura_Liste->close();
    // A deleted-later object is destroyed when its event is delivered, and no event loop is
    // running at this point. Delivering these events by hand finishes the closed list before the
    // next one opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The address is stored as an empty text, although an account with the same tax number exists.
    exec(QStringLiteral("insert into IRSALIYE (ID, TIPI, GIRIS_CIKIS, TARIH, EVRAK_NO, EI_GONDERIM_DURUM, EIRS_UUID, "
                        "EPOSTA, VERGI_NO) values (gen_id(GEN_IRSALIYE_ID, 1), 54, 2, current_date, 'IRS2026000000001', "
                        "1300, 'uuid-irs', '', '1234567890')"));
    Irsaliye_Liste_Ac();
    ASSERT_NE(Frm_Irsaliye_Liste, nullptr);
    ASSERT_TRUE(Frm_Irsaliye_Liste->Tbl_Rapor1->locate(QStringLiteral("EVRAK_NO"), QStringLiteral("IRS2026000000001")));
    // Starts with a value the window would not produce, so the empty result below shows that the
    // field was really read.
    QString kime = QStringLiteral("-");
    const qv::edocs::EpostaGirdisi g = tikla(Frm_Irsaliye_Liste->bt_eposta, &kime);
    // The waybill's own address, empty as it is: the account is not asked.
    EXPECT_EQ(kime, QString());
    EXPECT_EQ(g.kaynak, 2);
    EXPECT_EQ(g.belgeTuru, 5);
    EXPECT_EQ(g.uuid, QStringLiteral("uuid-irs"));
    Frm_Irsaliye_Liste->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
