/*
 * Tests the integrator settings window and the login made when the main window starts. The service
 * address comes from an ini file, the user name and password from the EFATURA_TANIM row, and a
 * successful login puts a token and two sender labels into that row. In the window cxButton3 logs
 * in, cxButton1 saves and cxButton2 cancels, so a login is stored once it is saved, while the
 * login at start commits by itself. The tests compare the committed row with the `eski` or `yeni`
 * values and check what reached the fake service.
 */
#include "data/dataset.h"
#include "edocs/ef_tanim.h"
#include "edocs/entegrator.h"
#include "edocs/evrakno_sec.h"
#include "platform/application.h"
#include "platform/inifile.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "shell/passwords.h"
#include "tests/edocs/sahte_entegrator.h"
#include "tests/shell/shellfixture.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

using qv::test::SahteEntegrator;

// Binds the a: prefix of the scripted replies, which would not be valid XML with namespaces
// without it.
const QByteArray kHs = "xmlns:a=\"http://schemas.datacontract.org/2004/07/HizliWebApp.Services\"";

class EfTanim : public qv::test::ShellFixture {
protected:
    void SetUp() override
    {
        // The user and the company must exist before loginAs can use them.
        addUser(QStringLiteral("admin"), qv::shell::hashPassword(QStringLiteral("x")), {QStringLiteral("YONETICI")});
        addCompany(QStringLiteral("DEMO"), QStringLiteral("DEMO"));
        loginAs(QStringLiteral("DEMO"), QStringLiteral("admin"));
        // What the main window's start does.
        Frm_DataModule->Tbl_Tanimlar->open();
        // The default for the tests is a reachable service that accepts the login; a test that
        // needs a failure overrides the address or the reply afterwards.
        servis(sahte.adres());
        sahte.cevapla(QStringLiteral("Login"),
                      "<LoginResult " + kHs + "><a:LoginOutput><a:IsSucceeded>true</a:IsSucceeded><a:Token>yeni-jeton"
                      "</a:Token><a:eFaturaGb>urn:mail:yenigb@firma.com</a:eFaturaGb><a:eIrsaliyeGb>"
                      "urn:mail:yeniigb@firma.com</a:eIrsaliyeGb></a:LoginOutput></LoginResult>");
    }

    // Can be called again in the middle of a test: the next login reads the address and the
    // certificate file from the ini file.
    void servis(const QString& adres, const QString& sertifika = {})
    {
        qv::platform::IniFile ini(QDir(programFolder()).filePath(QStringLiteral("Ayarlar/Entegrator.ini")));
        ini.writeString(QStringLiteral("SERVIS"), QStringLiteral("Adres"), adres);
        ini.writeString(QStringLiteral("SERVIS"), QStringLiteral("DuzHttp"), QStringLiteral("True"));
        ini.writeString(QStringLiteral("SERVIS"), QStringLiteral("SertifikaDosyasi"), sertifika);
    }

    // Passing a null variant stores a user name without a password, the case in which the start
    // must not log in. E_SERVIS_ADRES holds the token.
    void eskiSatir(const QVariant& sifre = QStringLiteral("parola"))
    {
        exec(QStringLiteral("insert into EFATURA_TANIM (ID, E_KULLANICI_ADI, E_KULLANICI_SIFRE, E_SERVIS_ADRES, "
                            "GONDERICI_BIRIM_ETIKET, EIRSALIYE_GONDERICI_ETIKET) values (1, 'firma', ?, 'eski-jeton', "
                            "'urn:mail:eskigb@firma.com', 'urn:mail:eskiigb@firma.com')"),
             {sifre});
    }

    QStringList kayitli()
    {
        // Same order as `eski` and `yeni`: token, invoice label, waybill label. The queries have
        // no condition and count on the table having one row.
        return {committed(QStringLiteral("select E_SERVIS_ADRES from EFATURA_TANIM")).toString(),
                committed(QStringLiteral("select GONDERICI_BIRIM_ETIKET from EFATURA_TANIM")).toString(),
                committed(QStringLiteral("select EIRSALIYE_GONDERICI_ETIKET from EFATURA_TANIM")).toString()};
    }

    // The handler has to be queued first, because EfTanim_Goster blocks until the window closes.
    // `sur` runs inside that call and must end by clicking save or cancel.
    void pencere(std::function<void(TFrm_EfTanim&)> sur)
    {
        modal.queue(QStringLiteral("Frm_EfTanim"), [sur](QDialog& d) { sur(static_cast<TFrm_EfTanim&>(d)); });
        EfTanim_Goster();
        EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
        // The global pointer must be cleared once the window is gone, so the next call starts with
        // a new one.
        EXPECT_EQ(Frm_EfTanim, nullptr);
    }

    qv::platform::IniFile efIni() const
    {
        return qv::platform::IniFile(QDir(programFolder()).filePath(QStringLiteral("Ayarlar/EFTanim.ini")));
    }

    const QStringList eski = {QStringLiteral("eski-jeton"), QStringLiteral("urn:mail:eskigb@firma.com"),
                              QStringLiteral("urn:mail:eskiigb@firma.com")};
    const QStringList yeni = {QStringLiteral("yeni-jeton"), QStringLiteral("urn:mail:yenigb@firma.com"),
                              QStringLiteral("urn:mail:yeniigb@firma.com")};
    SahteEntegrator sahte;
};

TEST_F(EfTanim, AutorizeSonraIptalEskiyiKaydetYeniyiTutar)
{
    eskiSatir();
    pencere([](TFrm_EfTanim& w) {
        EXPECT_EQ(w.DB_E_KULLANICI_SIFRE->echoMode(), QLineEdit::Password);
        EXPECT_EQ(w.DB_E_SERVIS_ADRES->echoMode(), QLineEdit::Password);
        // The login fills the fields of the window at once; cancelling right after it must leave
        // the committed row as it was.
        w.cxButton3->click();
        EXPECT_EQ(w.DB_E_SERVIS_ADRES->text(), QStringLiteral("yeni-jeton"));
        w.cxButton2->click();
    });
    EXPECT_EQ(kayitli(), eski);
    const auto istekler = sahte.istekler();
    ASSERT_EQ(istekler.size(), 1);
    // The stored name and password go out with the login.
    EXPECT_TRUE(istekler[0].govde.contains("<hs:apiKey>e7d1a06b2fc3</hs:apiKey><hs:password>parola</hs:password>"
                                           "<hs:username>firma</hs:username>"));

    pencere([](TFrm_EfTanim& w) {
        // The login takes the user name as typed, not yet stored.
        w.DB_E_KULLANICI_ADI->setText(QStringLiteral("firma2"));
        // setText() does not emit textEdited, the signal of a user's typing, so it is emitted by
        // hand.
        emit w.DB_E_KULLANICI_ADI->textEdited(w.DB_E_KULLANICI_ADI->text());
        w.cxButton3->click();
        w.cxButton1->click();
    });
    // Saving commits the token and both labels of the reply together.
    EXPECT_EQ(kayitli(), yeni);
    EXPECT_TRUE(sahte.istekler().last().govde.contains("<hs:username>firma2</hs:username>"));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

// A wrong password, a stopped service and a certificate from an unknown
// authority each say why, and leave the stored settings as they were.
TEST_F(EfTanim, BasarisizGirisAyarlariDegistirmez)
{
    eskiSatir();
    // The temporary service gives up its port at the end of the block, which leaves an address
    // where nothing listens.
    quint16 kapali = 0;
    {
        SahteEntegrator gecici;
        kapali = gecici.port();
    }
    const auto& s = qv::test::testSertifikalari();
    // This service shows a certificate that the authority in s.ca did not sign, so the third case
    // fails while connecting, before a login is sent.
    SahteEntegrator yabanci(s.yabanci, s.yabanciAnahtar);
    // `hazirla` sets up the failure just before its case runs. `mesajBasi` is the start of the
    // expected message, as the rest may hold details of the connection error.
    struct Durum {
        const char* ad;
        std::function<void()> hazirla;
        QString mesajBasi;
    };
    const Durum durumlar[] = {
        {"wrong password",
         [&] {
             sahte.cevapla(QStringLiteral("Login"), "<LoginResult " + kHs + "><a:LoginOutput><a:IsSucceeded>false"
                                                    "</a:IsSucceeded><a:Message>Kullanıcı adı veya şifre hatalı."
                                                    "</a:Message></a:LoginOutput></LoginResult>");
         },
         QStringLiteral("Kullanıcı adı veya şifre hatalı.")},
        {"stopped service", [&] { servis(QStringLiteral("http://127.0.0.1:%1/Services/HizliService.svc").arg(kapali)); },
         QStringLiteral("Hata oluştu: Entegratör servisine bağlanılamadı")},
        {"unknown authority", [&] { servis(yabanci.adres(), s.ca); },
         QStringLiteral("Hata oluştu: Entegratör sunucusuyla güvenli bağlantı kurulamadı")},
    };
    for (const Durum& d : durumlar) {
        // Cleared for each case, so that exactly one message can be expected below.
        dialogs.clear();
        d.hazirla();
        // Save is clicked after the failed login, so even a save must not replace the old token
        // and labels.
        pencere([](TFrm_EfTanim& w) {
            w.cxButton3->click();
            w.cxButton1->click();
        });
        ASSERT_EQ(dialogs.messages().size(), 1) << d.ad;
        EXPECT_TRUE(dialogs.messages()[0].text.startsWith(d.mesajBasi)) << d.ad << ": " << dialogs.texts()[0].toStdString();
        EXPECT_EQ(dialogs.messages()[0].caption, qv::platform::applicationTitle());
        EXPECT_EQ(kayitli(), eski) << d.ad;
    }
}

TEST_F(EfTanim, KutularDosyadanOkunurKapanistaYazilir)
{
    // No file: every box clear. A hidden box keeps what the file says.
    pencere([](TFrm_EfTanim& w) {
        // findChildren also returns hidden boxes, so those are checked too.
        for (QCheckBox* k : w.findChildren<QCheckBox*>())
            EXPECT_FALSE(k->isChecked()) << k->objectName().toStdString();
        w.Chk_STOK->click();
        // The window is cancelled, yet the boxes are written: they are stored on closing,
        // whichever button closes it.
        w.cxButton2->click();
    });
    const char* const anahtarlar[] = {"STOK",  "MARKA",  "MODEL",  "ACIKLAMA",  "BAKIYE", "VTARIH",
                                      "ISTOK", "IMARKA", "IMODEL", "IACIKLAMA", "IFIYAT"};
    auto ini = efIni();
    // One box was clicked, but the file gets a key for each of the 11 boxes, with False for those
    // left clear.
    EXPECT_EQ(ini.keys(QStringLiteral("TANIM")).size(), 11);
    for (const char* a : anahtarlar)
        EXPECT_EQ(ini.readString(QStringLiteral("TANIM"), QString::fromLatin1(a)),
                  QString::fromLatin1(std::string_view(a) == "STOK" ? "True" : "False"))
            << a;

    // The box for IMARKA is not visible to the user, so its value has to come through the window
    // unharmed.
    ini.writeString(QStringLiteral("TANIM"), QStringLiteral("IMARKA"), QStringLiteral("True"));
    // In lower case it does not count as ticked, so closing the window rewrites it as "False".
    ini.writeString(QStringLiteral("TANIM"), QStringLiteral("MODEL"), QStringLiteral("true"));
    pencere([](TFrm_EfTanim& w) {
        EXPECT_TRUE(w.Chk_IMARKA->isChecked());
        EXPECT_FALSE(w.Chk_IMARKA->isVisible());
        EXPECT_TRUE(w.Chk_STOK->isChecked());
        // Only the exact text ticks a box.
        EXPECT_FALSE(w.Chk_MODEL->isChecked());
        w.cxButton1->click();
    });
    EXPECT_EQ(ini.readString(QStringLiteral("TANIM"), QStringLiteral("IMARKA")), QStringLiteral("True"));
    EXPECT_EQ(ini.readString(QStringLiteral("TANIM"), QStringLiteral("MODEL")), QStringLiteral("False"));
}

TEST_F(EfTanim, IlkGirisTekSatiriOlusturur)
{
    // No row has been inserted, so saving has to create it; a count other than 1 would mean it was
    // missing or doubled.
    pencere([](TFrm_EfTanim& w) {
        w.cxButton3->click();
        w.cxButton1->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select count(*) from EFATURA_TANIM")).toInt(), 1);
    EXPECT_EQ(kayitli(), yeni);
}

// The main window's start logs in by itself when a user name and a password
// are stored, and commits the row; the next call goes out with the new token.
TEST_F(EfTanim, AcilistaKendiliginden)
{
    // Must come before the main window opens, as the login at start runs through a hook set here.
    registerEdocsCommands();
    // Stands for one run of the program. Closing the table makes the next start read the row
    // again, including what exec() changed in between.
    auto baslat = [] {
        Ana_Form_Ac();
        ASSERT_NE(Frm_Ana_Form, nullptr);
        delete Frm_Ana_Form;
        Frm_DataModule->Tbl_EfTanim->close();
    };
    // A user name without a password: the start sends no request and the row stays as it is.
    eskiSatir(QVariant());
    baslat();
    EXPECT_TRUE(sahte.istekler().isEmpty());
    EXPECT_EQ(kayitli(), eski);

    exec(QStringLiteral("update EFATURA_TANIM set E_KULLANICI_SIFRE = 'parola'"));
    baslat();
    // Exactly one login for the start, and nothing had to be clicked to store its result.
    EXPECT_EQ(sahte.istekler().size(), 1);
    EXPECT_EQ(kayitli(), yeni);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();

    sahte.cevapla(QStringLiteral("GetLastInvoiceIdAndDate"),
                  "<GetLastInvoiceIdAndDateResult " + kHs + "><a:IsSucceeded>true</a:IsSucceeded>"
                  "<a:InvoiceId>ABC2024000000041</a:InvoiceId></GetLastInvoiceIdAndDateResult>");
    // The answer is the service's last number, ending in 41, not the one passed in; the request
    // must carry the token the start has just stored.
    EXPECT_EQ(EvrakNo_Son_Numara(1, QStringLiteral("ABC2024000000001")).no, QStringLiteral("ABC2024000000041"));
    EXPECT_TRUE(sahte.istekler().last().govde.contains("<Authorization>Bearer yeni-jeton</Authorization>"));

    // A refused login at the start says so and the start goes on.
    sahte.kip(SahteEntegrator::Kip::Fault);
    sahte.faultMetni("Servis bakımda");
    baslat();
    // One message for the failed login, while the token of the earlier start is kept.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Hata oluştu: Servis bakımda")});
    EXPECT_EQ(kayitli(), yeni);

    // These hooks are global, so they are cleared for the tests that follow in the same process.
    EBelge_Acilis = nullptr;
    EvrakNo_Son_Numara = nullptr;
}

} // namespace
