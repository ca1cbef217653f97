/*
 * Drives the integrator's SOAP client over a real socket against a fake server held in the same
 * process. Helpers build canned answers, client settings and sample document models. The tests
 * then write and reread the models, compare each operation's request with a stored golden body,
 * inspect the bearer header, provoke failures one by one and check certificate trust. A client is
 * built from settings that carry the fake's address, so the fake must be running and have its
 * answer queued before the call. Afterwards the fake's list of recorded requests shows what was
 * really sent.
 */
#include "edocs/entegrator.h"
#include "edocs/modeller.h"
#include "edocs/sozlesmeler.h"
#include "tests/edocs/altin.h"
#include "tests/edocs/sahte_entegrator.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <clocale>
#include <functional>
#include <sstream>
#include <string>

namespace {

using namespace qv::edocs;
using qv::data::Numeric;
using qv::test::SahteEntegrator;
using qv::test::altinlaKarsilastir;
using qv::test::girintili;
using H = EntegratorHatasi;

// Binds the prefix "a" that the canned answers put on their fields. An answer that uses "a:"
// without this declaration would not be namespace-well-formed.
const QByteArray kHs = "xmlns:a=\"http://schemas.datacontract.org/2004/07/HizliWebApp.Services\"";

// Builds the smallest successful answer for an operation: the name plus "Result" wraps a single
// IsSucceeded field. For "GetDocumentList" the element is GetDocumentListResult. Fields not
// present, such as the documents list, are then expected to read as empty.
QByteArray basarili(const char* islem)
{
    return QByteArray("<") + islem + "Result " + kHs + "><a:IsSucceeded>true</a:IsSucceeded></" + islem + "Result>";
}

// Login nests its fields one level deeper than the other short answers, inside LoginOutput. The
// token is pasted in as raw XML, so a caller must pass text that needs no escaping.
QByteArray loginCevabi(const QByteArray& token)
{
    return "<LoginResult " + kHs + "><a:LoginOutput><a:IsSucceeded>true</a:IsSucceeded><a:Message>Giriş başarılı</a:Message>"
           "<a:Token>" + token + "</a:Token><a:eFaturaGb>urn:mail:gb@firma.com</a:eFaturaGb>"
           "<a:eIrsaliyeGb>urn:mail:igb@firma.com</a:eIrsaliyeGb></a:LoginOutput></LoginResult>";
}

// Settings that reach the given fake. The fake must outlive the client built from them, since just
// its address is taken over. Tests change single fields on the returned copy.
EntegratorAyarlari ayarlar(const SahteEntegrator& sahte)
{
    EntegratorAyarlari a;
    a.adres = sahte.adres();
    a.apiKey = kVarsayilanApiKey;
    // A fake made without a certificate has a plain http address, and the client refuses such an
    // address with a settings error unless this flag is set.
    a.duzHttp = true;
    a.baglantiSuresi = 5;
    a.cevapSuresi = 10;
    return a;
}

// The sender's invoice tree, assigned out of order: the writer puts it back
// into the tables' order.
std::unique_ptr<Sozlesme> faturaModeli()
{
    // The amounts agree with each other, and Numeric takes the digits and then the number of
    // decimals: Numeric(25, 1) is 2.5 and Numeric(40020, 2) is 400.20. The line is 2.5 x 400.20 =
    // 1000.50, its 20 percent tax is 200.10, and the total is 1200.60. Change them together, along
    // with the golden file.
    auto girdi = std::make_unique<Sozlesme>(tur::InputInvoiceModel());
    Sozlesme& model = girdi->nesne("InvoiceModel");
    Sozlesme& baslik = model.nesne("invoiceheader");
    // The header mixes the value kinds the writer has to format: text, numbers with and without
    // decimals, and a boolean. The note holds markup characters, which must come out escaped, and
    // an amount in Turkish notation, which is text and must stay as typed.
    baslik.set("UUID", "6f1c1a52-3c1d-4c55-9a53-2f0e8b7d4a10")
        .set("Invoice_ID", "ABC2024000000012")
        .set("IssueDate", "2024-03-05")
        .set("IssueTime", "14:07:09")
        .set("InvoiceTypeCode", "SATIS")
        .set("ProfileID", "TICARIFATURA")
        .set("DocumentCurrencyCode", "TRY")
        .set("CalculationRate", Numeric(1, 0))
        .set("LineExtensionAmount", Numeric(100050, 2))
        .set("AllowanceTotalAmount", Numeric(0, 2))
        .set("TaxInclusiveAmount", Numeric(120060, 2))
        .set("PayableAmount", Numeric(120060, 2))
        .set("IsInternetSale", false)
        .set("Note", "Bakiye: 1.234,56 TL <ödenecek> & \"vadeli\"")
        .set("XSLT_Adi", "efatura.xslt");
    // Appending to a list field returns the new element, so the line is filled through this
    // reference and its own nested tax list is filled the same way further down.
    Sozlesme& satir = model.ekle("invoiceLines");
    satir.set("Quantity_Amount", Numeric(25, 1))
        .set("Price_Amount", Numeric(40020, 2))
        .set("Price_Total", Numeric(100050, 2))
        .set("Allowance_Percent", Numeric(0, 0))
        .set("Allowance_Amount", Numeric(0, 2))
        .set("ID", 1)
        .set("Item_Name", "Tükenmez Kalem")
        .set("Item_ID_Seller", "KLM-01")
        .set("Item_Brand", QString())
        .set("Quantity_Unit_User", "C62")
        .set("LineNote", QString());
    satir.ekle("lineTaxes")
        .set("Tax_Code", "0015")
        .set("Tax_Name", "KDV")
        .set("Tax_Perc", Numeric(20, 0))
        .set("Tax_Base", Numeric(100050, 2))
        .set("Tax_Amnt", Numeric(20010, 2))
        .set("Tax_Exem", QString())
        .set("Tax_Exem_Code", QString());
    // A second tax on the same line makes the nested list longer than one, so the order of its
    // elements is tested too. Its base is the first tax: 50 percent of 200.10 is 100.05.
    satir.ekle("lineTaxes")
        .set("Tax_Code", "9015")
        .set("Tax_Name", "KDV TEVKİFAT")
        .set("Tax_Perc", Numeric(50, 0))
        .set("Tax_Base", Numeric(20010, 2))
        .set("Tax_Amnt", Numeric(10005, 2))
        .set("Tax_Exem", "Yapım işleri")
        .set("Tax_Exem_Code", "601");
    model.nesne("customer")
        .set("PartyName", "Örnek Ticaret A.Ş.")
        .set("IdentificationID", "1234567890")
        .set("TaxSchemeName", "Kadıköy")
        .set("CityName", "İstanbul")
        .set("CitySubdivisionName", "Kadıköy")
        .set("CountryName", "Türkiye")
        .set("StreetName", "Moda Cd. 1")
        .set("Telephone", "02160000000")
        .set("Telefax", QString())
        .set("ElectronicMail", "muhasebe@ornek.com.tr")
        .set("WebsiteURI", QString())
        .set("Person_FirstName", QString())
        .set("Person_FamilyName", QString());
    // The due date is a real date-time value, while the header's issue date is plain text. Both
    // forms occur in the model, and each has to match the type its field is declared with.
    model.ekle("paymentMeans")
        .set("PaymentMeansCode", "ZZZ")
        .set("PaymentChannelCode", QString())
        .set("PaymentDueDate", QDateTime(QDate(2024, 4, 4), QTime(0, 0)))
        .set("InstructionNote", "Havale")
        .set("PayeeFinancialAccount", "TR330006100519786457841326")
        .set("PayeeFinancialCurrencyCode", "TRY");
    model.ekle("billingReferences").set("ID", "ABC2024000000003").set("IssueDate", "2024-02-01").set("DocumentTypeCode", "IADE");
    model.ekle("despatchs").set("DespatchDocumentID", "IRS2024000000007").set("DespatchDocumentIssueDate", "2024-03-04");
    model.nesne("buyerCustomer")
        .set("PartyName", "Kamu Kurumu")
        .set("IdentificationID", "9876543210")
        .set("CityName", "Ankara")
        .set("CountryName", "Türkiye");
    girdi->set("AppType", 1)
        .set("DestinationIdentifier", "1234567890")
        .set("DestinationUrn", "urn:mail:pk@ornek.com.tr")
        .set("SourceUrn", "urn:mail:gb@firma.com")
        .set("IsDraft", false)
        .set("IsDraftSend", false)
        .set("IsPreview", false)
        .set("LocalId", "1042")
        .set("UpdateDocument", false);
    return girdi;
}

std::unique_ptr<Sozlesme> irsaliyeModeli()
{
    // The waybill keeps its dates and its times of day in separate fields, yet both kinds are set
    // as full date-times. The line amounts agree: 12 x 125.00 = 1500.00.
    auto girdi = std::make_unique<Sozlesme>(tur::InputDespatchAdviceModel());
    Sozlesme& irsaliye = girdi->nesne("irsaliye");
    irsaliye.nesne("IrsaliyeBaslik")
        .set("ETTN", "0c0e7d2a-8d6b-4b52-a1f4-6a2f0d9b1e33")
        .set("Irsaliye_No", "IRS2024000000008")
        .set("Irsaliye_Tarihi", QDateTime(QDate(2024, 3, 5), QTime(0, 0)))
        .set("Irsaliye_Zamani", QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)))
        .set("Sevk_Tarihi", QDateTime(QDate(2024, 3, 5), QTime(0, 0)))
        .set("Sevk_Zamani", QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0)))
        .set("Irsaliye_Tipi", "SEVK")
        .set("Senaryo", "TEMELIRSALIYE")
        .set("Para_Birimi", "TRY")
        .set("Toplam_Tutar", Numeric(150000, 2))
        .set("Plaka", "34 ABC 123")
        .set("XSLT_Adi", QString());
    irsaliye.nesne("AliciBilgileri").set("Unvani", "Örnek Ticaret A.Ş.").set("VKN_TCKN", "1234567890").set("Teslimat_Il", "İzmir");
    irsaliye.ekle("IrsaliyeKalem")
        .set("SiraNo", 1)
        .set("Mal_Adi", "Koli Bandı")
        .set("Miktar", Numeric(12, 0))
        .set("Birim", "C62")
        .set("Birim_Fiyat", Numeric(12500, 2))
        .set("Mal_Tutari", Numeric(150000, 2));
    // Two notes in one list show that repeated elements are all written, and in the order they
    // were added.
    irsaliye.ekle("Aciklamalar").set("Aciklama", "Birinci not");
    irsaliye.ekle("Aciklamalar").set("Aciklama", "İkinci not");
    irsaliye.ekle("SoforBilgileri").set("Ad", "Ali").set("Soyad", "Yılmaz").set("TCKN", "11111111110");
    irsaliye.ekle("DorsePlaka").set("Plaka", "34 DRS 01");
    girdi->set("AppType", 5)
        .set("DestinationIdentifier", "1234567890")
        .set("DestinationUrn", "urn:mail:irsaliyepk@ornek.com.tr")
        .set("SourceUrn", "urn:mail:igb@firma.com")
        .set("IsDraft", false)
        .set("IsDraftSend", false)
        .set("IsPreview", true)
        .set("LocalId", "77")
        .set("UpdateDocument", false);
    return girdi;
}

std::unique_ptr<Sozlesme> yanit()
{
    // An application response that rejects one document. The document's date is 29 February 2024,
    // a leap day, which is a valid date in that year.
    auto y = std::make_unique<Sozlesme>(tur::SendApplicationResponse());
    y->set("AppType", 1).set("ResponseCode", "RED").set("ResponseDescription", "Fiyat hatalı");
    y->ekle("Documents")
        .set("DocumentDate", QDateTime(QDate(2024, 2, 29), QTime(0, 0)))
        .set("DocumentId", "XYZ2024000000101")
        .set("DocumentUUID", "a3a0b6f4-5b0e-4d8a-9f61-0b7a3c2d1e00");
    return y;
}

// The models read back as they were written: every field type and nesting of
// the reader matches the writer.
TEST(Modeller, YazilanGeriOkunur)
{
    // The loop variable has to be a reference: the elements of the braced list are constant unique
    // pointers and cannot be copied out. The list lives until the loop ends, so both models stay
    // valid throughout.
    for (const auto& model : {faturaModeli(), irsaliyeModeli()}) {
        pugi::xml_document yazilan;
        sozlesmeYaz(yazilan, "m", kServicesNs, *model);
        // The empty copy gets the same type description as the original, because that description
        // tells the reader which fields and nested lists to expect.
        Sozlesme geri(model->tur());
        geri.oku(yazilan.document_element());
        pugi::xml_document yeniden;
        // The second write uses the same root name and namespace as the first, so a difference
        // between the two texts can come from nothing but the values that were read back.
        sozlesmeYaz(yeniden, "m", kServicesNs, geri);
        std::ostringstream a, b;
        yazilan.save(a);
        yeniden.save(b);
        EXPECT_EQ(a.str(), b.str()) << model->tur().ad;
    }
}

// One row of the table of operations. The name serves three purposes: it selects the fake's
// answer, ends the expected SOAPAction and names the golden file. The function makes the call and
// may check the parsed answer.
struct Cagri {
    const char* islem;
    QByteArray cevap;
    std::function<void(IntegratorClient&)> cagir;
};

// googletest builds a new fixture for each test, so every test starts with its own fake on its own
// port, with no requests recorded by another test.
class Entegrator : public ::testing::Test {
protected:
    SahteEntegrator sahte;
};

// Each operation the program calls, over the wire, against its golden file;
// run in a Turkish locale so a decimal comma would show.
TEST_F(Entegrator, HerIslemAltinIstekle)
{
    // A default-constructed QLocale is a copy of the current default, kept here so that it can be
    // put back at the end.
    const QLocale eski;
    // Qt and the C library keep separate locales, and number formatting may go through either one,
    // so both are switched. In Turkish, 1000.50 would be printed with a comma, which the golden
    // bodies would reveal.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    std::setlocale(LC_ALL, "tr_TR.UTF-8");

    // The HTML arrives escaped inside its element, so "&lt;html/&gt;" must reach the caller as
    // "<html/>".
    const QByteArray fatura = "<SendInvoiceModelResult " + kHs + "><a:OutputInvoiceModel><a:IsSucceeded>true</a:IsSucceeded>"
                              "<a:HtmlContent>&lt;html/&gt;</a:HtmlContent></a:OutputInvoiceModel></SendInvoiceModelResult>";
    // An answer that says the operation did not succeed is still an answer: the call returns it
    // instead of throwing, and the caller reads the flag and the text. The element is called
    // Message on the wire, while the model's field is read as "Message_".
    const QByteArray irsaliye = "<SendDespatchAdviceModelResult " + kHs + "><a:OutputDespatchAdviceModel><a:IsSucceeded>false"
                                "</a:IsSucceeded><a:Message>Alıcı etiketi yok</a:Message></a:OutputDespatchAdviceModel>"
                                "</SendDespatchAdviceModelResult>";
    const QDateTime bas(QDate(2024, 3, 1), QTime(0, 0)), son(QDate(2024, 3, 31), QTime(23, 59, 59));
    const Cagri cagrilar[] = {
        {"Login", loginCevabi("t0k"),
         [](IntegratorClient& c) { EXPECT_EQ(c.Login("firma", "s3cr&t")->metin("Token"), QStringLiteral("t0k")); }},
        {"SendApplicationResponse", basarili("SendApplicationResponse"),
         [](IntegratorClient& c) { EXPECT_TRUE(c.SendApplicationResponse(yanit())->mantiksal("IsSucceeded")); }},
        {"GetDocumentList", basarili("GetDocumentList"),
         [&](IntegratorClient& c) { EXPECT_TRUE(c.GetDocumentList(1, "CreatedDate", bas, son, true)->liste("documents").empty()); }},
        {"GetDocumentListGUID", basarili("GetDocumentListGUID"),
         [](IntegratorClient& c) { c.GetDocumentListGUID(3, {QStringLiteral("6f1c1a52-3c1d-4c55-9a53-2f0e8b7d4a10")}); }},
        {"GetDocumentFile", basarili("GetDocumentFile"),
         [](IntegratorClient& c) { c.GetDocumentFile(2, QStringLiteral("6f1c1a52-3c1d-4c55-9a53-2f0e8b7d4a10"), "PDF"); }},
        {"SetDocumentFlag", basarili("SetDocumentFlag"),
         [](IntegratorClient& c) { c.SetDocumentFlag(1, QStringLiteral("a3a0b6f4-5b0e-4d8a-9f61-0b7a3c2d1e00"), "OKUNDU", 0); }},
        {"CancelEArsivInvoice", basarili("CancelEArsivInvoice"),
         [](IntegratorClient& c) { c.CancelEArsivInvoice(QStringLiteral("6f1c1a52-3c1d-4c55-9a53-2f0e8b7d4a10"), "Yanlış tutar"); }},
        {"GetGibUserList", basarili("GetGibUserList"),
         [](IntegratorClient& c) { EXPECT_TRUE(c.GetGibUserList(5, "PK", "1234567890")->liste("gibUserLists").empty()); }},
        {"SendInvoiceModel", fatura,
         [](IntegratorClient& c) { EXPECT_EQ(c.SendInvoiceModel(faturaModeli())->metin("HtmlContent"), QStringLiteral("<html/>")); }},
        {"SendDespatchAdviceModel", irsaliye,
         [](IntegratorClient& c) {
             const auto r = c.SendDespatchAdviceModel(irsaliyeModeli());
             EXPECT_FALSE(r->mantiksal("IsSucceeded"));
             EXPECT_EQ(r->metin("Message_"), QStringLiteral("Alıcı etiketi yok"));
         }},
        {"GetLastInvoiceIdAndDate",
         "<GetLastInvoiceIdAndDateResult " + kHs + "><a:IsSucceeded>true</a:IsSucceeded><a:InvoiceId>ABC2024000000041"
         "</a:InvoiceId></GetLastInvoiceIdAndDateResult>",
         [](IntegratorClient& c) {
             EXPECT_EQ(c.GetLastInvoiceIdAndDate(3, "ABC2024000000001")->metin("InvoiceId"), QStringLiteral("ABC2024000000041"));
         }},
    };
    // Each row gets a cleared record and a new client, so exactly one request is expected whatever
    // the row's position in the table.
    for (const Cagri& c : cagrilar) {
        sahte.temizle();
        sahte.cevapla(QString::fromLatin1(c.islem), c.cevap);
        // The token is a fixed value because it ends up in the bearer header of the request body,
        // and that body is compared with a stored file.
        IntegratorClient istemci(ayarlar(sahte), QStringLiteral("jeton-1"));
        c.cagir(istemci);
        const auto istekler = sahte.istekler();
        ASSERT_EQ(istekler.size(), 1) << c.islem;
        // The quotation marks belong to the header's value. SOAP 1.1 defines SOAPAction as a
        // quoted string, so a value without them would be a different header.
        EXPECT_EQ(istekler[0].soapAction, QByteArray("\"http://tempuri.org/IHizliService/") + c.islem + '"');
        EXPECT_EQ(istekler[0].contentType, QByteArray("text/xml; charset=utf-8"));
        altinlaKarsilastir(c.islem, istekler[0].govde);
    }
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(eski);
}

// Collects every header element directly under the envelope, so that a test can check there is
// exactly one. pugixml does not resolve namespaces, so the name is matched together with its
// prefix. The nodes are handles into the document and are valid only as long as it exists.
QList<pugi::xml_node> basliklar(const pugi::xml_document& doc)
{
    QList<pugi::xml_node> l;
    for (pugi::xml_node e : doc.document_element().children("SOAP-ENV:Header"))
        l << e;
    return l;
}

// The bearer header goes in once, through the writer: a token with markup is
// escaped, the envelope's opening tag typed into a field stays text, and
// Login carries no header.
TEST_F(Entegrator, YetkiBasligiBirKezVeKacisli)
{
    const QString token = QStringLiteral("a<b&\"c>'d");
    // Used in two roles: as the reason text typed by a user, and as the exact opening tag expected
    // at the top of the envelope. Having the same text in both places would expose a header
    // inserted by searching for that tag.
    const QString acilis = QStringLiteral("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                                          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
    sahte.cevapla(QStringLiteral("CancelEArsivInvoice"), basarili("CancelEArsivInvoice"));
    sahte.cevapla(QStringLiteral("Login"), loginCevabi("x"));
    // The order of the three calls matters, because the checks below address the recorded requests
    // by position: a token with markup, an empty token, then Login.
    IntegratorClient(ayarlar(sahte), token).CancelEArsivInvoice(QStringLiteral("u"), acilis);
    IntegratorClient(ayarlar(sahte), QString()).CancelEArsivInvoice(QStringLiteral("u"), QStringLiteral("neden"));
    IntegratorClient(ayarlar(sahte), token).Login(QStringLiteral("k"), QStringLiteral("s"));
    const auto istekler = sahte.istekler();
    ASSERT_EQ(istekler.size(), 3);
    // The opening tag is exactly the envelope with its three declarations.
    EXPECT_TRUE(istekler[0].govde.contains(acilis.toUtf8() + "<SOAP-ENV:Header>"));

    // An empty token still gives a header. Its text is the word "Bearer" with the trailing space
    // and nothing after it.
    const QString beklenen[] = {QStringLiteral("Bearer ") + token, QStringLiteral("Bearer ")};
    // Covers just the two cancel requests. The third is Login, which has no header to look for.
    for (int i = 0; i < 2; ++i) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(istekler[i].govde.constData(), size_t(istekler[i].govde.size())));
        const auto h = basliklar(doc);
        ASSERT_EQ(h.size(), 1);
        EXPECT_EQ(QString::fromUtf8(h[0].child("Authorization").text().get()), beklenen[i]);
    }
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(istekler[0].govde.constData(), size_t(istekler[0].govde.size())));
    // The parser has undone the escaping at this point, so the typed tag must come back character
    // for character as the text of the field.
    EXPECT_EQ(QString::fromUtf8(doc.select_node("//CancelReason").node().text().get()), acilis);
    EXPECT_EQ(istekler[0].govde.count("<SOAP-ENV:Header>"), 1);
    EXPECT_FALSE(istekler[2].govde.contains("Header"));
    EXPECT_FALSE(istekler[2].govde.contains(token.toUtf8()));
}

// What the caller gets instead of an answer: a readable error of its kind.
TEST_F(Entegrator, HatalarOkunakliMetinle)
{
    // Obtains a port on which nothing listens: a temporary fake is given one, the number is noted,
    // and leaving the block closes the fake again. It has to be gone before the "refused" row
    // runs.
    quint16 kapali = 0;
    {
        SahteEntegrator gecici;
        kapali = gecici.port();
    }
    // One way to fail. The preparing function may change the settings, the fake or both, and the
    // remaining members give the kind of error and a piece of its text that must appear.
    struct Durum {
        const char* ad;
        std::function<void(EntegratorAyarlari&)> hazirla;
        H::Tur tur;
        QString metinIcerir;
    };
    // "<LoginResult/>" has the right name but no LoginOutput in it and is reported as an empty
    // list, while "<Baska/>" is not the expected result at all. The latter row expects an empty
    // text, which every message contains, so it checks the kind alone.
    const Durum durumlar[] = {
        {"fault",
         [&](EntegratorAyarlari&) {
             sahte.kip(SahteEntegrator::Kip::Fault);
             // The fake places this text in the answer as raw XML, hence the entity. The error
             // must show the plain "&" that it stands for.
             sahte.faultMetni("Kullanıcı adı veya şifre hatalı &amp; kilitli");
         },
         H::Tur::Fault, QStringLiteral("Kullanıcı adı veya şifre hatalı & kilitli")},
        {"garbage", [&](EntegratorAyarlari&) { sahte.kip(SahteEntegrator::Kip::Cop); }, H::Tur::Cevap,
         QStringLiteral("SOAP XML değil")},
        {"slow",
         [&](EntegratorAyarlari& a) {
             // The fake's delay of 3000 outlasts the response limit of 1 set next to it, so the
             // client gives up before an answer arrives.
             sahte.kip(SahteEntegrator::Kip::Yavas, 3000);
             a.cevapSuresi = 1;
         },
         H::Tur::ZamanAsimi, QStringLiteral("zaman aşımı")},
        {"refused", [&](EntegratorAyarlari& a) { a.adres = QStringLiteral("http://127.0.0.1:%1/Services/HizliService.svc").arg(kapali); },
         H::Tur::Baglanti, QStringLiteral("bağlanılamadı (127.0.0.1:%1)").arg(kapali)},
        {"empty list", [&](EntegratorAyarlari&) { sahte.cevapla(QStringLiteral("Login"), "<LoginResult/>"); }, H::Tur::Cevap,
         QStringLiteral("boş bir liste")},
        {"other answer", [&](EntegratorAyarlari&) { sahte.cevapla(QStringLiteral("Login"), "<Baska/>"); }, H::Tur::Cevap,
         QString()},
        {"plain http not allowed", [&](EntegratorAyarlari& a) { a.duzHttp = false; }, H::Tur::Ayar,
         QStringLiteral("HTTPS değil")},
        {"no address", [&](EntegratorAyarlari& a) { a.adres.clear(); }, H::Tur::Ayar, QStringLiteral("tanımlı değil")},
        {"answer beyond the limit",
         [&](EntegratorAyarlari& a) {
             // The limit is 2 x 1024 x 1024 = 2097152 bytes, and the token alone is 3145728, so
             // the answer crosses it wherever the rest of the envelope ends. The message gives the
             // limit in whole megabytes.
             a.azamiCevap = 2 * 1024 * 1024;
             sahte.cevapla(QStringLiteral("Login"), loginCevabi(QByteArray(3 * 1024 * 1024, 'x')));
         },
         H::Tur::Cevap, QStringLiteral("cevabı çok büyük (2 MB sınırı aşıldı)")},
    };
    for (const Durum& d : durumlar) {
        // Rows leave the fake in the mode they chose, so the normal mode and a good answer are
        // restored first. The row's own preparation has to come after this and after the settings
        // are built, or it would be overwritten.
        sahte.kip(SahteEntegrator::Kip::Normal);
        sahte.cevapla(QStringLiteral("Login"), loginCevabi("x"));
        EntegratorAyarlari a = ayarlar(sahte);
        d.hazirla(a);
        try {
            IntegratorClient(a, QString()).Login(QStringLiteral("k"), QStringLiteral("s"));
            ADD_FAILURE() << d.ad << ": no error";
        } catch (const H& e) {
            // The kinds are compared as integers, which googletest can print when they differ.
            EXPECT_EQ(int(e.tur()), int(d.tur)) << d.ad << ": " << e.what();
            EXPECT_TRUE(e.metin().contains(d.metinIcerir)) << d.ad << ": " << e.what();
            // Neither the password nor the key shows in an error.
            EXPECT_FALSE(e.metin().contains(kVarsayilanApiKey)) << d.ad;
        }
    }
    // A result the answer lacks reads as not succeeded; it is not an error.
    sahte.kip(SahteEntegrator::Kip::Normal);
    sahte.cevapla(QStringLiteral("GetLastInvoiceIdAndDate"), QByteArray());
    const auto r = IntegratorClient(ayarlar(sahte), QString()).GetLastInvoiceIdAndDate(1, QStringLiteral("ABC"));
    EXPECT_FALSE(r->mantiksal("IsSucceeded"));
    EXPECT_TRUE(r->metin("InvoiceId").isEmpty());
}

// Over HTTPS the peer must carry a certificate of a trusted authority.
TEST(EntegratorTls, YalnizGuvenilenYetkili)
{
    const auto& s = qv::test::testSertifikalari();
    // Giving the fake a certificate and its key makes it serve TLS. Plain http is switched off
    // below, so the login also shows that an https address passes the check on the settings.
    SahteEntegrator guvenilen(s.sunucu, s.sunucuAnahtar);
    guvenilen.cevapla(QStringLiteral("Login"), loginCevabi("tls-jeton"));
    EntegratorAyarlari a = ayarlar(guvenilen);
    a.duzHttp = false;
    a.sertifikaDosyasi = s.ca;
    EXPECT_EQ(IntegratorClient(a, QString()).Login(QStringLiteral("k"), QStringLiteral("s"))->metin("Token"),
              QStringLiteral("tls-jeton"));
    EXPECT_EQ(guvenilen.istekler().size(), 1);

    SahteEntegrator yabanci(s.yabanci, s.yabanciAnahtar);
    yabanci.cevapla(QStringLiteral("Login"), loginCevabi("x"));
    // Only the address changes. The settings keep the first authority's file, so the rejection
    // comes from the certificate the second server presents.
    a.adres = yabanci.adres();
    try {
        IntegratorClient(a, QString()).Login(QStringLiteral("k"), QStringLiteral("s"));
        ADD_FAILURE() << "an unknown authority was accepted";
    } catch (const H& e) {
        EXPECT_EQ(int(e.tur()), int(H::Tur::Sertifika)) << e.what();
    }
    // The handshake fails before any HTTP is sent, so the login request with its user name and
    // password did not reach this server.
    EXPECT_TRUE(yabanci.istekler().isEmpty());
}

} // namespace
