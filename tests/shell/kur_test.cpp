/*
 * Checks the reading of the central bank's rate bulletin and the rates window that fetches it. The
 * first tests pass XML straight to Kur_Bulteni_Oku; the window tests write an address and a
 * trusted authority into the Kur.ini settings, point them at a server on the loopback interface
 * and press the window's buttons. A fetch changes only what the window shows, and the KUR table
 * follows when "Tamam" is pressed, so the tests compare the edit boxes and the committed row
 * separately. Fetching is asynchronous, and the helpers run the event loop until kurAliniyor turns
 * false.
 */
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "shell/datamodule.h"
#include "shell/kur.h"
#include "shell/passwords.h"
#include "tests/edocs/sahte_entegrator.h"
#include "tests/shell/shellfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

#include <unistd.h>

namespace {

using qv::data::Numeric;

// If the fixture file cannot be opened this returns an empty array, which then shows up as a
// failure to read the bulletin.
QByteArray bulten()
{
    QFile f(QStringLiteral(QV_FIXTURES "/kur/today.xml"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Takes the bulletin by value, so the caller's copy stays whole for the next variant. Every
// occurrence is replaced, and text that is not found leaves the XML unchanged; a faulty-bulletin
// row would then fail as "read".
QByteArray degistir(QByteArray xml, const QByteArray& ne, const QByteArray& ile)
{
    return xml.replace(ne, ile);
}

// Whatever the machine's locale, a point is the bulletin's decimal mark.
TEST(KurBulteni, ReadsTheDollarAndEuroSellingRatesExactly)
{
    // A Turkish default locale writes decimals with a comma, so a parser that followed it would
    // misread 34.5678. The earlier default is restored before the checks, so a failing one cannot
    // leak the locale into other tests.
    const QLocale onceki;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const auto kur = Kur_Bulteni_Oku(bulten());
    QLocale::setDefault(onceki);
    EXPECT_EQ(kur->BultenNo, QStringLiteral("2026/238"));
    EXPECT_EQ(kur->KurTarihi, QDate(2026, 12, 14));
    // Numeric takes the digits and the scale: 34567800 with 6 decimals is 34.567800. The cross
    // rate equals 36.9012 / 34.5678 = 1.067502 at six places.
    EXPECT_EQ(kur->DolarKuru, Numeric(34567800, 6));
    EXPECT_EQ(kur->EuroKuru, Numeric(36901200, 6));
    EXPECT_EQ(kur->CaprazKur, Numeric(1067502, 6));
}

// No bulletin ever gives a rate of 0: each fault is an error naming what
// was wrong.
TEST(KurBulteni, AFaultyBulletinIsAnErrorNamingTheCurrency)
{
    // Each row spoils one thing in an otherwise good bulletin or replaces it altogether. The
    // entity row leaves both rates intact and is still refused, because of its document type
    // declaration.
    const QByteArray b = bulten();
    const struct {
        const char* ad;
        QByteArray xml;
        const char* mesaj;
    } durumlar[] = {
        {"no EUR", degistir(b, "CurrencyCode=\"EUR\"", "CurrencyCode=\"XEU\""), "EUR satış kuru bulunamadı"},
        {"empty USD", degistir(b, "<ForexSelling>34.5678</ForexSelling>", "<ForexSelling></ForexSelling>"),
         "Satış kur bilgisi hatalı (USD). Gelen bilgi içeriği\"\""},
        {"text", degistir(b, "<ForexSelling>36.9012</ForexSelling>", "<ForexSelling>yok</ForexSelling>"),
         "(EUR). Gelen bilgi içeriği\"yok\""},
        {"zero", degistir(b, "<ForexSelling>36.9012</ForexSelling>", "<ForexSelling>0.0000</ForexSelling>"), "(EUR)"},
        {"negative", degistir(b, "<ForexSelling>34.5678</ForexSelling>", "<ForexSelling>-34.5</ForexSelling>"),
         "(USD)"},
        {"no date", degistir(b, "Tarih=\"14.12.2026\"", "Tarih=\"\""), "kur tarihi bilgisi okunamadı"},
        {"not XML", "<html><body>Bakım çalışması</body>", "TCMB günlük kur bilgisine ulaşılamadı"},
        {"empty", "", "TCMB günlük kur bilgisine ulaşılamadı"},
        {"entity", degistir(b, "<?xml-stylesheet type=\"text/xsl\" href=\"isokur.xsl\"?>",
                            "<!DOCTYPE x [<!ENTITY e \"34.5678\">]>"),
         "TCMB günlük kur bilgisine ulaşılamadı"},
    };
    for (const auto& d : durumlar) {
        // Returning normally is the failure here, hence ADD_FAILURE after the call. Only KurHatasi
        // is caught, so an exception of another type fails the test instead of passing for a
        // proper message.
        try {
            Kur_Bulteni_Oku(d.xml);
            ADD_FAILURE() << d.ad << ": read";
        } catch (const KurHatasi& e) {
            EXPECT_TRUE(e.metin().contains(QString::fromUtf8(d.mesaj))) << d.ad << ": " << e.metin().toStdString();
        }
    }
}

class KurPenceresi : public qv::test::ShellFixture {
protected:
    void SetUp() override
    {
        addUser(QStringLiteral("admin"), qv::shell::hashPassword(QStringLiteral("x")), {QStringLiteral("YONETICI")});
        addCompany(QStringLiteral("DEMO"), QStringLiteral("DEMO"));
        loginAs(QStringLiteral("DEMO"), QStringLiteral("admin"));
        // The old rates that the tests look for after a cancelled or failed fetch; they read back
        // with six decimals as "32.500000 35.250000".
        exec(QStringLiteral("insert into KUR (ID, USD, EURO) values (1, 32.5, 35.25)"));
    }

    // The bulletin's address on a loopback server, trusting `yetkili`.
    void adres(const qv::test::SahteEntegrator& sunucu, const QString& yetkili)
    {
        // The settings folder is created first so that the ini file has somewhere to be written.
        QDir().mkpath(QDir(programFolder()).filePath(QStringLiteral("Ayarlar")));
        qv::platform::IniFile ini(qv::platform::resolvePath(kKurIni));
        ini.writeString(QStringLiteral("TCMB"), QStringLiteral("Adres"),
                        QStringLiteral("https://127.0.0.1:%1/kurlar/today.xml").arg(sunucu.port()));
        ini.writeString(QStringLiteral("TCMB"), QStringLiteral("Sertifika"), yetkili);
    }

    // Joins both rates into one string so that a single comparison covers the row. In SQL a null
    // on either side makes the whole result null, which reads as an empty string.
    QString kurlar() { return committed(QStringLiteral("select USD || ' ' || EURO from KUR")).toString(); }

    // "Kur Al" and the wait for its answer; the window's events run meanwhile.
    void kurAl(TFrm_Kur* w)
    {
        // The click only starts the fetch. qWaitFor keeps the event loop turning so the answer can
        // arrive, for at most 30 seconds.
        w->bt_kur_al->click();
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->kurAliniyor(); }, 30000));
    }

    void kapat(TFrm_Kur* w, QPushButton* dugme)
    {
        dugme->click();
        // The window is deleted through a deferred delete, which does not run by itself without
        // returning to an event loop, so it is forced here. After this call w points to a
        // destroyed object and must not be used.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Frm_Kur, nullptr);
        (void)w;
    }

    const qv::test::TestSertifikalari& sertifika = qv::test::testSertifikalari();
};

TEST_F(KurPenceresi, KurAlFetchesOverHttpsAndTamamKeepsTheRates)
{
    qv::test::SahteEntegrator sunucu(sertifika.sunucu, sertifika.sunucuAnahtar);
    sunucu.hamCevap(bulten());
    adres(sunucu, sertifika.ca);
    auto* w = Kur_Ac();
    kurAl(w);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kur bilgileri aktarıldı.")});
    // The box shows the rate with a decimal comma, while the database text below uses a point.
    EXPECT_EQ(w->ed_usd->text().trimmed(), QStringLiteral("34,567800"));
    // Nothing is committed before "Tamam".
    EXPECT_EQ(kurlar(), QStringLiteral("32.500000 35.250000"));
    kapat(w, w->bt_tamam);
    EXPECT_EQ(kurlar(), QStringLiteral("34.567800 36.901200"));
}

TEST_F(KurPenceresi, KurAlThenIptalKeepsTheOldRates)
{
    qv::test::SahteEntegrator sunucu(sertifika.sunucu, sertifika.sunucuAnahtar);
    sunucu.hamCevap(bulten());
    adres(sunucu, sertifika.ca);
    auto* w = Kur_Ac();
    kurAl(w);
    kapat(w, w->bt_iptal);
    EXPECT_EQ(kurlar(), QStringLiteral("32.500000 35.250000"));
}

// Every failure leaves yesterday's rates with a message that keeps the usual
// sentence, names the cause in Turkish and gives the detail on a second line.
TEST_F(KurPenceresi, AFailedFetchSaysWhyAndLeavesTheRowAsItWas)
{
    const QString yol = QStringLiteral("https://127.0.0.1:%1/kurlar/today.xml");
    struct Durum {
        const char* ad;
        bool yabanci;
        int http;
        QByteArray govde;
        const char* adres;    // instead of the server's HTTPS address
        const char* yetkili;  // instead of the tests' authority
        bool kapali;          // nobody listens on the port
        const char* neden;    // after the usual sentence
        QString ayrinti;      // the second line ("%1" the port)
    };
    // The expected column in the last row can be counted: 6 characters for the html tag, 6 for
    // body, 15 for the text and 7 for the closing body tag make 34, where the input ends with html
    // still open.
    const Durum durumlar[] = {
        {"unknown authority", true, 200, bulten(), nullptr, nullptr, false, "Sunucunun sertifikasına güvenilmiyor.",
         QStringLiteral("127.0.0.1 sunucusunun sertifikasını imzalayan makam tanınmıyor.")},
        {"authority file missing", false, 200, bulten(), nullptr, "/yok/tcmb-ca.pem", false,
         "Güvenilen sertifika makamı dosyası okunamadı.",
         QStringLiteral("Dosya: /yok/tcmb-ca.pem (Ayarlar\\Kur.ini, [TCMB] Sertifika)")},
        {"plain http", false, 200, bulten(), "http://127.0.0.1:%1/kurlar/today.xml", nullptr, false,
         "Bülten adresi HTTPS değil.",
         QStringLiteral("Adres: http://127.0.0.1:%1/kurlar/today.xml (Ayarlar\\Kur.ini, [TCMB] Adres): yalnızca "
                        "https:// ile başlayan adreslerden alınır.")},
        {"page not found", false, 404, "<html>yok</html>", nullptr, nullptr, false, "Bülten sayfası bulunamadı.",
         QStringLiteral("Sunucunun cevabı: HTTP 404 Not Found (") + yol + u')'},
        {"server error", false, 500, bulten(), nullptr, nullptr, false, "Sunucu bülteni vermedi.",
         QStringLiteral("Sunucunun cevabı: HTTP 500 Internal Server Error (") + yol + u')'},
        {"nobody listening", false, 200, bulten(), nullptr, nullptr, true, "Sunucu bağlantıyı reddetti.",
         QStringLiteral("Adres: ") + yol},
        {"not a bulletin", false, 200, "<html><body>Bakım çalışması</body>", nullptr, nullptr, false,
         "Gelen cevap bir kur bülteni (XML) değil.", QStringLiteral("XML satır 1, sütun 34 noktasında okunamadı.")},
    };
    for (const Durum& d : durumlar) {
        // A foreign certificate is served while the ini goes on trusting the tests' own authority,
        // so the handshake fails on trust and not on the address.
        auto sunucu = std::make_unique<qv::test::SahteEntegrator>(d.yabanci ? sertifika.yabanci : sertifika.sunucu,
                                                                  d.yabanci ? sertifika.yabanciAnahtar
                                                                            : sertifika.sunucuAnahtar);
        // The port is kept because the "nobody listening" row destroys the server before the
        // fetch, while the address and the expected text still need the number.
        const quint16 port = sunucu->port();
        sunucu->hamCevap(d.govde, d.http);
        adres(*sunucu, d.yetkili ? QString::fromLatin1(d.yetkili) : sertifika.ca);
        // Overwrites the address that adres has just written, so this has to come after it.
        if (d.adres)
            qv::platform::IniFile(qv::platform::resolvePath(kKurIni))
                .writeString(QStringLiteral("TCMB"), QStringLiteral("Adres"), QString::fromLatin1(d.adres).arg(port));
        if (d.kapali)
            sunucu.reset();
        dialogs.clear();
        auto* w = Kur_Ac();
        kurAl(w);
        ASSERT_EQ(dialogs.messages().size(), 1) << d.ad;
        EXPECT_EQ(dialogs.messages().first().kind, qv::platform::MessageKind::Error) << d.ad;
        const QStringList satirlar = dialogs.texts().first().split(u'\n');
        ASSERT_EQ(satirlar.size(), 2) << d.ad << ": " << dialogs.texts().first().toStdString();
        EXPECT_EQ(satirlar[0], kKurBaglantiHatasi + u' ' + QString::fromUtf8(d.neden)) << d.ad;
        // Rows whose detail has no %1 come through arg unchanged, so one comparison serves them
        // all.
        EXPECT_EQ(satirlar[1], d.ayrinti.arg(port)) << d.ad;
        EXPECT_EQ(w->ed_usd->text().trimmed(), QStringLiteral("32,500000")) << d.ad;
        // Closes with "Tamam" and not "İptal" on purpose: even an accepted window must have
        // nothing new to commit after a failed fetch.
        kapat(w, w->bt_tamam);
        EXPECT_EQ(kurlar(), QStringLiteral("32.500000 35.250000")) << d.ad;
    }

    // A bulletin without the euro names the currency.
    qv::test::SahteEntegrator sunucu(sertifika.sunucu, sertifika.sunucuAnahtar);
    // Here the transfer succeeds and the content is at fault, so the message is the parser's
    // single sentence, without the usual connection sentence or a second line.
    sunucu.hamCevap(degistir(bulten(), "CurrencyCode=\"EUR\"", "CurrencyCode=\"XEU\""));
    adres(sunucu, sertifika.ca);
    dialogs.clear();
    auto* w = Kur_Ac();
    kurAl(w);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Merkez bankası bülteninde EUR satış kuru bulunamadı!")});
    kapat(w, w->bt_tamam);
    EXPECT_EQ(kurlar(), QStringLiteral("32.500000 35.250000"));
}

// A server that takes the connection and never answers: the window goes on
// taking input, and İptal or Esc ends the fetch at once with nothing changed.
TEST_F(KurPenceresi, AStalledFetchLeavesTheWindowResponsiveAndIsCancelled)
{
    quint16 port = 0;
    // Opens a plain listening socket, fills in its port and returns the descriptor, which the test
    // closes at its end. Nothing ever answers on it, so the fetch stays pending until it is
    // cancelled.
    const int dinleyici = qv::test::loopbackDinle(port);
    QDir().mkpath(QDir(programFolder()).filePath(QStringLiteral("Ayarlar")));
    qv::platform::IniFile ini(qv::platform::resolvePath(kKurIni));
    ini.writeString(QStringLiteral("TCMB"), QStringLiteral("Adres"), QStringLiteral("https://127.0.0.1:%1/kurlar/today.xml").arg(port));
    ini.writeString(QStringLiteral("TCMB"), QStringLiteral("Sertifika"), sertifika.ca);
    auto* w = Kur_Ac();
    const QString iptal = QStringLiteral("Kur bilgisi alınması iptal edildi; kurlar değiştirilmedi.");
    struct Yol {
        const char* ad;
        std::function<void()> vazgec;
    };
    // Both ways are queued and not called directly, so they are handled inside the event loop that
    // qWaitFor runs, which a blocked window would never reach.
    const Yol yollar[] = {
        // Through the event queue, as a person's key press comes.
        {"Esc", [w] { QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier)); }},
        {"İptal", [w] { QMetaObject::invokeMethod(w->bt_iptal, &QPushButton::click, Qt::QueuedConnection); }},
    };
    for (const Yol& y : yollar) {
        dialogs.clear();
        w->bt_kur_al->click();
        ASSERT_TRUE(w->kurAliniyor()) << y.ad;
        EXPECT_TRUE(dialogs.messages().isEmpty()) << y.ad;
        // isVisibleTo asks whether the label would show along with its window, so the answer does
        // not depend on the window itself being on screen.
        EXPECT_TRUE(w->lbl_durum->isVisibleTo(w));
        EXPECT_FALSE(w->bt_kur_al->isEnabled());
        // Typed input reaches the window while the server is silent.
        w->ed_euro->setFocus();
        // With everything selected the typed 4 replaces the whole text, so the box must read
        // exactly "4"; without the selection the old digits would remain.
        w->ed_euro->selectAll();
        QCoreApplication::postEvent(w->ed_euro, new QKeyEvent(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, QStringLiteral("4")));
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->ed_euro->text() == QStringLiteral("4"); }, 5000)) << y.ad;
        ASSERT_TRUE(w->kurAliniyor()) << y.ad;
        y.vazgec();
        // The server is still silent, so only the cancellation can end the fetch within these 5
        // seconds.
        ASSERT_TRUE(QTest::qWaitFor([w] { return !w->kurAliniyor(); }, 5000)) << y.ad;
        EXPECT_EQ(dialogs.texts(), QStringList{iptal}) << y.ad;
        EXPECT_EQ(dialogs.messages().first().kind, qv::platform::MessageKind::Info);
        // Still open, the rates as they were, the buttons back.
        EXPECT_EQ(Frm_Kur, w);
        EXPECT_FALSE(w->lbl_durum->isVisibleTo(w));
        EXPECT_TRUE(w->bt_kur_al->isEnabled());
        EXPECT_EQ(w->ed_usd->text().trimmed(), QStringLiteral("32,500000")) << y.ad;
        // Undoes the typed 4 so that the second way of cancelling starts from the same rates.
        w->ed_euro->setText(QStringLiteral("35,250000"));
    }
    kapat(w, w->bt_iptal);
    EXPECT_EQ(kurlar(), QStringLiteral("32.500000 35.250000"));
    ::close(dinleyici);
}

TEST_F(KurPenceresi, AnEmptyTableGetsItsFirstRowFromTypedRates)
{
    // With the row gone, "Tamam" has to insert one where the other tests update the existing row.
    exec(QStringLiteral("delete from KUR"));
    auto* w = Kur_Ac();
    w->ed_usd->setFocus();
    QTest::keyClicks(w->ed_usd, QStringLiteral("33,1234"));
    // Moves the focus off the dollar box so that it finishes its editing first; click() in kapat
    // does not move the focus. The typed 33,1234 is then stored as 33.123400.
    w->ed_euro->setFocus();
    kapat(w, w->bt_tamam);
    EXPECT_EQ(committed(QStringLiteral("select cast(USD as varchar(20)) from KUR")).toString(), QStringLiteral("33.123400"));
}

} // namespace
