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
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

namespace {

using qv::data::Numeric;

QByteArray bulten()
{
    QFile f(QStringLiteral(QV_FIXTURES "/kur/today.xml"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QByteArray degistir(QByteArray xml, const QByteArray& ne, const QByteArray& ile)
{
    return xml.replace(ne, ile);
}

// Whatever the machine's locale, a point is the bulletin's decimal mark.
TEST(KurBulteni, ReadsTheDollarAndEuroSellingRatesExactly)
{
    const QLocale onceki;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const auto kur = Kur_Bulteni_Oku(bulten());
    QLocale::setDefault(onceki);
    EXPECT_EQ(kur->BultenNo, QStringLiteral("2026/238"));
    EXPECT_EQ(kur->KurTarihi, QDate(2026, 12, 14));
    EXPECT_EQ(kur->DolarKuru, Numeric(34567800, 6));
    EXPECT_EQ(kur->EuroKuru, Numeric(36901200, 6));
    EXPECT_EQ(kur->CaprazKur, Numeric(1067502, 6));
}

// No bulletin ever gives a rate of 0: each fault is an error naming what
// was wrong.
TEST(KurBulteni, AFaultyBulletinIsAnErrorNamingTheCurrency)
{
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
        exec(QStringLiteral("insert into KUR (ID, USD, EURO) values (1, 32.5, 35.25)"));
    }

    // The bulletin's address on a loopback server, trusting `yetkili`.
    void adres(const qv::test::SahteEntegrator& sunucu, const QString& yetkili)
    {
        QDir().mkpath(QDir(programFolder()).filePath(QStringLiteral("Ayarlar")));
        qv::platform::IniFile ini(qv::platform::resolvePath(kKurIni));
        ini.writeString(QStringLiteral("TCMB"), QStringLiteral("Adres"),
                        QStringLiteral("https://127.0.0.1:%1/kurlar/today.xml").arg(sunucu.port()));
        ini.writeString(QStringLiteral("TCMB"), QStringLiteral("Sertifika"), yetkili);
    }

    QString kurlar() { return committed(QStringLiteral("select USD || ' ' || EURO from KUR")).toString(); }

    void kapat(TFrm_Kur* w, QPushButton* dugme)
    {
        dugme->click();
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
    w->bt_kur_al->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kur bilgileri aktarıldı.")});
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
    w->bt_kur_al->click();
    kapat(w, w->bt_iptal);
    EXPECT_EQ(kurlar(), QStringLiteral("32.500000 35.250000"));
}

// A server of an authority nobody trusts, an HTTP error and a bulletin
// without the euro all leave yesterday's rates with a message.
TEST_F(KurPenceresi, AFailedFetchLeavesTheRowAsItWas)
{
    struct Durum {
        const char* ad;
        bool yabanci;
        int http;
        QByteArray govde;
        const char* mesaj;
    };
    const Durum durumlar[] = {
        {"unknown authority", true, 200, bulten(), "TCMB günlük kur bilgisine ulaşılamadı"},
        {"HTTP 500", false, 500, bulten(), "TCMB günlük kur bilgisine ulaşılamadı"},
        {"no EUR", false, 200, degistir(bulten(), "CurrencyCode=\"EUR\"", "CurrencyCode=\"XEU\""), "EUR"},
    };
    for (const Durum& d : durumlar) {
        qv::test::SahteEntegrator sunucu(d.yabanci ? sertifika.yabanci : sertifika.sunucu,
                                         d.yabanci ? sertifika.yabanciAnahtar : sertifika.sunucuAnahtar);
        sunucu.hamCevap(d.govde, d.http);
        adres(sunucu, sertifika.ca);
        dialogs.clear();
        auto* w = Kur_Ac();
        w->bt_kur_al->click();
        ASSERT_EQ(dialogs.messages().size(), 1) << d.ad;
        EXPECT_EQ(dialogs.messages().first().kind, qv::platform::MessageKind::Error) << d.ad;
        EXPECT_TRUE(dialogs.texts().first().contains(QString::fromUtf8(d.mesaj))) << d.ad;
        EXPECT_EQ(w->ed_usd->text().trimmed(), QStringLiteral("32,500000")) << d.ad;
        kapat(w, w->bt_tamam);
        EXPECT_EQ(kurlar(), QStringLiteral("32.500000 35.250000")) << d.ad;
    }
}

TEST_F(KurPenceresi, AnEmptyTableGetsItsFirstRowFromTypedRates)
{
    exec(QStringLiteral("delete from KUR"));
    auto* w = Kur_Ac();
    w->ed_usd->setFocus();
    QTest::keyClicks(w->ed_usd, QStringLiteral("33,1234"));
    w->ed_euro->setFocus();
    kapat(w, w->bt_tamam);
    EXPECT_EQ(committed(QStringLiteral("select cast(USD as varchar(20)) from KUR")).toString(), QStringLiteral("33.123400"));
}

} // namespace
