/*
 * Checks how UBL-TR invoices are read and how they are imported into the invoice tables. Small
 * builders turn a description of a document into XML text. The reader tests pass that text
 * straight to Ubl_Oku_Metin; the import tests write it to a temporary directory and drive the
 * import window, the product picker and the invoice window over it. The import takes its file and
 * kind from global variables, so these are set before its window opens. A handler for a modal
 * window has to be registered before the click that opens it. Results are then read back from the
 * database.
 */
#include "tests/documents/faturafixture.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "documents/fatura.h"
#include "documents/fatura_liste.h"
#include "documents/ubl_aktar.h"
#include "edocs/ebelge_kancalar.h"
#include "edocs/ubl_oku.h"
#include "platform/choosers.h"
#include "platform/service.h"
#include "shell/belgemodlari.h"
#include "shell/datamodule.h"
#include "stock/stok_sec.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <deque>

namespace {

using qv::data::Numeric;
using qv::edocs::UblFatura;

// ---- UBL-TR fixtures, written from the public format ----------------------

struct Kalem {
    QString kod;  // SellersItemIdentification/ID, none when empty
    QString ad;   // Item/Name
    QString aciklama; // Item/Description
    // Quantities, prices and rates are text and go into the XML unchanged, so a test decides the
    // exact spelling, such as a rate of 0.00 beside one of 0.
    QString miktar;
    QString fiyat;
    // Fractions, not percentages: 0.10 is expected back from the reader as 10.0000. Their order
    // counts, since only the first two are taken.
    QStringList iskontolar; // AllowanceCharge factors
    QString kdv = QStringLiteral("20");
    QString tevkifat;       // withholding percentage, none when empty
    QString istisna;        // the line's own VAT exemption code, none when empty
};

// Builds one InvoiceLine. Discounts, withholding, product code and exemption code are made first,
// each as a whole element or as an empty string, so that one left out leaves no empty element
// behind. Amounts are written as 0, because the tests look at quantity, price and rates; the
// totals they check are computed by the database after an import.
QString kalemXml(const Kalem& k, int no)
{
    QString iskonto;
    for (const QString& f : k.iskontolar)
        iskonto += QStringLiteral("<cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator>"
                                  "<cbc:MultiplierFactorNumeric>%1</cbc:MultiplierFactorNumeric>"
                                  "<cbc:Amount currencyID=\"TRY\">0</cbc:Amount></cac:AllowanceCharge>")
                       .arg(f);
    QString tevkifat;
    if (!k.tevkifat.isEmpty())
        tevkifat = QStringLiteral("<cac:WithholdingTaxTotal><cbc:TaxAmount currencyID=\"TRY\">0</cbc:TaxAmount>"
                                  "<cac:TaxSubtotal><cbc:TaxableAmount currencyID=\"TRY\">0</cbc:TaxableAmount>"
                                  "<cbc:TaxAmount currencyID=\"TRY\">0</cbc:TaxAmount><cbc:Percent>%1</cbc:Percent>"
                                  "<cac:TaxCategory><cac:TaxScheme><cbc:Name>KDV TEVKIFAT</cbc:Name>"
                                  "<cbc:TaxTypeCode>9015</cbc:TaxTypeCode></cac:TaxScheme></cac:TaxCategory>"
                                  "</cac:TaxSubtotal></cac:WithholdingTaxTotal>")
                       .arg(k.tevkifat);
    const QString kod = k.kod.isEmpty() ? QString()
                                        : QStringLiteral("<cac:SellersItemIdentification><cbc:ID>%1</cbc:ID>"
                                                         "</cac:SellersItemIdentification>")
                                              .arg(k.kod);
    // The markers are filled in two steps: the first arg takes %1, the line number, and the second
    // call fills %2 to %10 in one pass, so inserted text is not searched again for markers. Qt
    // reads %10 as one marker, not as %1 followed by a zero. Arguments go to markers by number and
    // not by place in the text: %10, the exemption code, stands before %5.
    return QStringLiteral("<cac:InvoiceLine><cbc:ID>%1</cbc:ID>"
                          "<cbc:InvoicedQuantity unitCode=\"C62\">%2</cbc:InvoicedQuantity>"
                          "<cbc:LineExtensionAmount currencyID=\"TRY\">0</cbc:LineExtensionAmount>%3"
                          "<cac:TaxTotal><cbc:TaxAmount currencyID=\"TRY\">0</cbc:TaxAmount><cac:TaxSubtotal>"
                          "<cbc:TaxableAmount currencyID=\"TRY\">0</cbc:TaxableAmount>"
                          "<cbc:TaxAmount currencyID=\"TRY\">0</cbc:TaxAmount><cbc:Percent>%4</cbc:Percent>"
                          "<cac:TaxCategory>%10<cac:TaxScheme><cbc:Name>KDV</cbc:Name>"
                          "<cbc:TaxTypeCode>0015</cbc:TaxTypeCode></cac:TaxScheme></cac:TaxCategory>"
                          "</cac:TaxSubtotal></cac:TaxTotal>%5"
                          "<cac:Item><cbc:Description>%6</cbc:Description><cbc:Name>%7</cbc:Name>%8"
                          "<cac:ModelName>M1</cac:ModelName></cac:Item>"
                          "<cac:Price><cbc:PriceAmount currencyID=\"TRY\">%9</cbc:PriceAmount></cac:Price>"
                          "</cac:InvoiceLine>")
        .arg(no)
        .arg(k.miktar, iskonto, k.kdv, tevkifat, k.aciklama, k.ad, kod, k.fiyat,
             k.istisna.isEmpty() ? QString()
                                 : QStringLiteral("<cbc:TaxExemptionReasonCode>%1</cbc:TaxExemptionReasonCode>")
                                       .arg(k.istisna));
}

// A party: a company with a VKN, or a person with a TCKN.
QString taraf(const char* eleman, const QString& vn, bool kisi, const QString& ad)
{
    // The length alone decides the scheme: 11 characters give TCKN, anything else VKN. It is not
    // tied to kisi, so a caller that wants a person has to set both the number and the flag.
    const QString kimlik = QStringLiteral("<cac:PartyIdentification><cbc:ID schemeID=\"%1\">%2</cbc:ID>"
                                          "</cac:PartyIdentification>")
                               .arg(vn.size() == 11 ? QStringLiteral("TCKN") : QStringLiteral("VKN"), vn);
    // The last word becomes the family name and the rest the first names: "Ayşe Nur Yılmaz" gives
    // "Ayşe Nur" and "Yılmaz". A company's name goes whole into PartyName.
    const QString isim =
        kisi ? QStringLiteral("<cac:Person><cbc:FirstName>%1</cbc:FirstName><cbc:FamilyName>%2</cbc:FamilyName>"
                              "</cac:Person>")
                   .arg(ad.section(u' ', 0, -2), ad.section(u' ', -1))
             : QStringLiteral("<cac:PartyName><cbc:Name>%1</cbc:Name></cac:PartyName>").arg(ad);
    // %1 stands in both the opening and the closing tag, and arg replaces both. The agent's
    // telephone differs from the party's own, so a reader that took the last Telephone below the
    // party would be noticed.
    return QStringLiteral("<cac:%1><cac:Party><cbc:WebsiteURI>http://ornek.com.tr</cbc:WebsiteURI>%2"
                          "%3<cac:PostalAddress><cbc:StreetName>Atatürk Cad.</cbc:StreetName>"
                          "<cbc:BuildingNumber>12</cbc:BuildingNumber>"
                          "<cbc:CitySubdivisionName>Çankaya</cbc:CitySubdivisionName>"
                          "<cbc:CityName>Ankara</cbc:CityName></cac:PostalAddress>"
                          "<cac:PartyTaxScheme><cac:TaxScheme><cbc:Name>Çankaya VD</cbc:Name></cac:TaxScheme>"
                          "</cac:PartyTaxScheme><cac:Contact><cbc:Telephone>0312 111 22 33</cbc:Telephone>"
                          "<cbc:ElectronicMail>bilgi@ornek.com.tr</cbc:ElectronicMail></cac:Contact>"
                          "<cac:AgentParty><cac:Contact><cbc:Telephone>0312 999 88 77</cbc:Telephone>"
                          "</cac:Contact></cac:AgentParty>"
                          "</cac:Party></cac:%1>")
        .arg(QString::fromLatin1(eleman), kimlik, isim);
}

// One invoice as the tests describe it. The defaults give a sale between two companies but no
// lines, so a test starts from ticari or fills kalemler, then changes just the fields it is about.
// It is a plain value: a copy can be altered without touching the document it came from.
struct Belge {
    QString tur = QStringLiteral("SATIS");
    QString satici = QStringLiteral("1234567890");
    QString saticiAdi = QStringLiteral("Yıldız Gıda Ltd. Şti.");
    QString alici = QStringLiteral("9876543210");
    QString aliciAdi = QStringLiteral("Bizim Market");
    bool aliciKisi = false;
    QList<Kalem> kalemler;
    // The number, together with the supplier, and the ETTN are the two ways in which an import
    // recognises a saved document; tests change one and keep the other.
    QString no = QStringLiteral("YGF2026000000123");
    QString ettn = QStringLiteral("3f2a9c1e-5b7d-4e8f-9a0b-1c2d3e4f5a6b");
    // The document's own VAT subtotals: rate and exemption code.
    QList<std::pair<QString, QString>> belgeKdv;
};

// The tax total of the document, as opposed to the one inside each line. With no entries in
// belgeKdv the element is left out altogether, as in ticari. Entries with the same rate stay
// separate subtotals, so two exemption codes at rate 0 can stand side by side.
QString belgeVergisi(const Belge& b)
{
    if (b.belgeKdv.isEmpty())
        return {};
    QString alt;
    for (const auto& [oran, istisna] : b.belgeKdv)
        alt += QStringLiteral("<cac:TaxSubtotal><cbc:TaxableAmount currencyID=\"TRY\">0</cbc:TaxableAmount>"
                              "<cbc:TaxAmount currencyID=\"TRY\">0</cbc:TaxAmount><cbc:Percent>%1</cbc:Percent>"
                              "<cac:TaxCategory>%2<cac:TaxScheme><cbc:Name>KDV</cbc:Name>"
                              "<cbc:TaxTypeCode>0015</cbc:TaxTypeCode></cac:TaxScheme></cac:TaxCategory>"
                              "</cac:TaxSubtotal>")
                   .arg(oran, istisna.isEmpty() ? QString()
                                                : QStringLiteral("<cbc:TaxExemptionReasonCode>%1</cbc:TaxExemptionReasonCode>"
                                                                 "<cbc:TaxExemptionReason>İstisna</cbc:TaxExemptionReason>")
                                                      .arg(istisna));
    return QStringLiteral("<cac:TaxTotal><cbc:TaxAmount currencyID=\"TRY\">0</cbc:TaxAmount>%1</cac:TaxTotal>").arg(alt);
}

// Assembles the whole invoice, numbering the lines from 1 in list order. The first two arg calls
// fill %1 and %2; the last one fills %3 to %8 in one pass, so the finished XML of parties and
// lines is not searched again for markers.
QString ubl(const Belge& b)
{
    QString satirlar;
    for (int i = 0; i < b.kalemler.size(); ++i)
        satirlar += kalemXml(b.kalemler[i], i + 1);
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
               "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
               "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\" "
               "xmlns:ext=\"urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2\">\n"
               "<ext:UBLExtensions><ext:UBLExtension><ext:ExtensionContent/></ext:UBLExtension></ext:UBLExtensions>"
               "<cbc:UBLVersionID>2.1</cbc:UBLVersionID><cbc:CustomizationID>TR1.2</cbc:CustomizationID>"
               "<cbc:ProfileID>TICARIFATURA</cbc:ProfileID><cbc:ID>%6</cbc:ID>"
               "<cbc:CopyIndicator>false</cbc:CopyIndicator>"
               "<cbc:UUID>%7</cbc:UUID>"
               "<cbc:IssueDate>2026-12-01</cbc:IssueDate><cbc:IssueTime>10:15:00</cbc:IssueTime>"
               "<cbc:InvoiceTypeCode>%1</cbc:InvoiceTypeCode>"
               "<cbc:Note>Birinci not</cbc:Note><cbc:Note>İkinci not</cbc:Note><cbc:Note>Üçüncü not</cbc:Note>"
               "<cbc:DocumentCurrencyCode>TRY</cbc:DocumentCurrencyCode>"
               "<cbc:LineCountNumeric>%2</cbc:LineCountNumeric>%3%4%8"
               "<cac:LegalMonetaryTotal><cbc:PayableAmount currencyID=\"TRY\">0</cbc:PayableAmount>"
               "</cac:LegalMonetaryTotal>%5</Invoice>\n")
        .arg(b.tur)
        .arg(b.kalemler.size())
        .arg(taraf("AccountingSupplierParty", b.satici, false, b.saticiAdi),
             taraf("AccountingCustomerParty", b.alici, b.aliciKisi, b.aliciAdi), satirlar, b.no, b.ettn,
             belgeVergisi(b));
}

// The commercial invoice: three discounts, VAT and withholding on the first
// line, a line known only by name, a line whose code is also its name.
Belge ticari()
{
    Belge b;
    // Values are given by position, so a field added to or moved within Kalem shifts them. Empty
    // braces stand for no discounts, no withholding or no exemption code.
    b.kalemler = {{QStringLiteral("YG-001"), QStringLiteral("Zeytinyağı 1L"), QStringLiteral("Sızma"),
                   QStringLiteral("10"), QStringLiteral("1234.50"),
                   {QStringLiteral("0.10"), QStringLiteral("0.05"), QStringLiteral("0.02")}, QStringLiteral("20"),
                   QStringLiteral("50"), {}},
                  {QString(), QStringLiteral("Kese Kağıdı"), QString(), QStringLiteral("3"), QStringLiteral("2.50"),
                   {}, QStringLiteral("10"), {}, {}},
                  {QStringLiteral("KOLI"), QStringLiteral("KOLI"), QStringLiteral("Koli Bandı 45mm"),
                   QStringLiteral("1"), QStringLiteral("15"), {}, QStringLiteral("20"), {}, {}}};
    return b;
}

QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

// The text keeps the number's scale, so 10 and 10.0000 differ in a comparison. A value that is
// absent gives "-", which fails a comparison readably instead of dereferencing an empty optional.
QString sayi(const std::optional<Numeric>& n)
{
    return n ? n->toString() : QStringLiteral("-");
}

// ---- reading ------------------------------------------------------------------

TEST(UblOku, TheCommercialInvoiceGivesItsPartyAndLines)
{
    // The second argument chooses the party that fills the header: 1 takes the supplier, and 2, in
    // the next test, the buyer.
    const UblFatura f = qv::edocs::Ubl_Oku_Metin(utf8(ubl(ticari())), 1);
    const auto& b = f.baslik;
    EXPECT_EQ(b.adi_unvan, QStringLiteral("Yıldız Gıda Ltd. Şti."));
    EXPECT_EQ(b.vn, QStringLiteral("1234567890"));
    EXPECT_EQ(b.vd, QStringLiteral("Çankaya VD"));
    // The party's own telephone, not its agent's.
    EXPECT_EQ(b.tel, QStringLiteral("0312 111 22 33"));
    EXPECT_EQ(b.adres, QStringLiteral("Atatürk Cad."));
    EXPECT_EQ(b.kapino, QStringLiteral("12"));
    EXPECT_EQ(b.il, QStringLiteral("Ankara"));
    EXPECT_EQ(b.ilce, QStringLiteral("Çankaya"));
    EXPECT_EQ(b.email, QStringLiteral("bilgi@ornek.com.tr"));
    EXPECT_EQ(b.tarih, QDate(2026, 12, 1));
    EXPECT_EQ(b.fatura_no, QStringLiteral("YGF2026000000123"));
    EXPECT_EQ(b.ettn, QStringLiteral("3f2a9c1e-5b7d-4e8f-9a0b-1c2d3e4f5a6b"));
    EXPECT_EQ(b.senaryo, QStringLiteral("TICARIFATURA"));
    EXPECT_EQ(b.fatura_turu, QStringLiteral("SATIS"));
    // Each note is followed by a carriage return, the last one too: they are terminated, not
    // joined.
    EXPECT_EQ(b.notlar, QStringLiteral("Birinci not\rİkinci not\rÜçüncü not\r"));

    ASSERT_EQ(f.satirlar.size(), 3);
    const auto& s1 = f.satirlar[0];
    EXPECT_EQ(s1.stok_kodu, QStringLiteral("YG-001"));
    EXPECT_EQ(s1.stok_adi, QStringLiteral("Zeytinyağı 1L"));
    EXPECT_EQ(sayi(s1.miktar), QStringLiteral("10"));
    EXPECT_EQ(s1.birim, QStringLiteral("C62"));
    EXPECT_EQ(sayi(s1.birim_fiyat), QStringLiteral("1234.50"));
    // Two discounts of three are taken.
    EXPECT_EQ(sayi(s1.iskonto_oran), QStringLiteral("10.0000"));
    // The factors 0.10 and 0.05 come back multiplied by 100, with four decimals; the third factor,
    // 0.02, is the one dropped.
    EXPECT_EQ(sayi(s1.iskonto_oran2), QStringLiteral("5.0000"));
    EXPECT_EQ(sayi(s1.kdv_oran), QStringLiteral("20"));
    EXPECT_EQ(s1.kdv_kodu, QStringLiteral("0015"));
    EXPECT_EQ(sayi(s1.tevkifat_oran), QStringLiteral("50"));
    EXPECT_EQ(s1.tevkifat_kodu, QStringLiteral("9015"));
    EXPECT_EQ(s1.model, QStringLiteral("M1"));
    // The line was written without a product code, and the reader leaves the code empty rather
    // than filling it from the name.
    EXPECT_TRUE(f.satirlar[1].stok_kodu.isEmpty());
    EXPECT_EQ(f.satirlar[1].stok_adi, QStringLiteral("Kese Kağıdı"));
    EXPECT_FALSE(f.satirlar[1].tevkifat_oran.has_value());
    // A code that is also the name: the description names the line.
    EXPECT_EQ(f.satirlar[2].stok_kodu, QStringLiteral("KOLI"));
    EXPECT_EQ(f.satirlar[2].stok_adi, QStringLiteral("Koli Bandı 45mm"));
}

// Reads the document from the buyer's side. First and family names stay apart in adi and soyadi
// and are also joined with a space into adi_unvan, the field that holds the company name for a
// company.
TEST(UblOku, APersonBuyerIsTitledByName)
{
    Belge b = ticari();
    b.alici = QStringLiteral("12345678901");
    b.aliciAdi = QStringLiteral("Ayşe Nur Yılmaz");
    b.aliciKisi = true;
    const UblFatura f = qv::edocs::Ubl_Oku_Metin(utf8(ubl(b)), 2);
    EXPECT_EQ(f.baslik.vn, QStringLiteral("12345678901"));
    EXPECT_EQ(f.baslik.adi, QStringLiteral("Ayşe Nur"));
    EXPECT_EQ(f.baslik.soyadi, QStringLiteral("Yılmaz"));
    EXPECT_EQ(f.baslik.adi_unvan, QStringLiteral("Ayşe Nur Yılmaz"));
}

TEST(UblOku, NumbersAreReadWhateverTheLocale)
{
    // eski is a copy of the default locale, taken before it changes. Turkish uses a comma as
    // decimal mark, so a reader that followed the default locale would not take 1234.50 for what
    // it is.
    const QLocale eski;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const UblFatura f = qv::edocs::Ubl_Oku_Metin(utf8(ubl(ticari())), 1);
    // The default locale is process-wide, so it is restored before the assertions: a failing
    // ASSERT returns from the test at once and would leave Turkish to the tests that follow.
    QLocale::setDefault(eski);
    ASSERT_FALSE(f.satirlar.isEmpty());
    ASSERT_TRUE(f.satirlar[0].birim_fiyat.has_value());
    EXPECT_EQ(*f.satirlar[0].birim_fiyat, Numeric(123450, 2));
}

TEST(UblOku, AggregatesAreKnownByTheirNamespaceNotThePrefix)
{
    const QString asil = ubl(ticari());
    QString baskaOnEk = asil;
    // The two replacements do not overlap: "cac:" occurs in element names, while the declaration
    // has "cac=" and needs the second one. Both have to change together, or the new prefix would
    // be bound to no namespace.
    baskaOnEk.replace(QStringLiteral("cac:"), QStringLiteral("a:")).replace(QStringLiteral("xmlns:cac="), QStringLiteral("xmlns:a="));
    const UblFatura f = qv::edocs::Ubl_Oku_Metin(utf8(baskaOnEk), 1);
    EXPECT_EQ(f.satirlar.size(), 3);
    EXPECT_EQ(f.baslik.vn, QStringLiteral("1234567890"));
    // The usual prefix bound to some other namespace names nothing of UBL.
    QString yanlisUri = asil;
    // Only the namespace behind the prefix changes; the element names stay as they were. Such a
    // document is not refused, its lines and tax number just come out empty.
    yanlisUri.replace(QStringLiteral("xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\""),
                      QStringLiteral("xmlns:cac=\"urn:ornek:baska\""));
    const UblFatura g = qv::edocs::Ubl_Oku_Metin(utf8(yanlisUri), 1);
    EXPECT_TRUE(g.satirlar.isEmpty());
    EXPECT_TRUE(g.baslik.vn.isEmpty());
}

// An exemption named only in the document's tax total goes to its zero-rate
// VAT lines that name none; a line's own code stays, a taxed line gets
// none, and two codes in the total give none.
TEST(UblOku, TheDocumentsExemptionGoesToItsZeroRateLines)
{
    // Makes lines that differ only in rate and exemption code. An empty istisna makes kalemXml
    // write no code.
    auto kalem = [](const char* kdv, const char* istisna = "") {
        Kalem k;
        k.kod = QStringLiteral("K");
        k.ad = QStringLiteral("Ürün");
        k.miktar = QStringLiteral("1");
        k.fiyat = QStringLiteral("10");
        k.kdv = QString::fromLatin1(kdv);
        k.istisna = QString::fromLatin1(istisna);
        return k;
    };
    // The cases share the same four lines. With subtotals of 0 with 301 and 20 without a code, the
    // lines at 0 and 0.00 get 301, the line at 20 gets nothing and the last keeps 350. The 0.00
    // line shows that the rate is compared as a number, not as text. With 301 and 302 both at rate
    // 0 there is no single answer, so only 350 remains.
    const struct {
        const char* ad;
        QList<std::pair<QString, QString>> belgeKdv;
        QStringList beklenen; // the lines' codes: 0 %, 0.00 %, 20 %, 0 % with its own code
    } durumlar[] = {
        {"one code", {{QStringLiteral("0"), QStringLiteral("301")}, {QStringLiteral("20"), QString()}},
         {QStringLiteral("301"), QStringLiteral("301"), QString(), QStringLiteral("350")}},
        {"two codes", {{QStringLiteral("0"), QStringLiteral("301")}, {QStringLiteral("0"), QStringLiteral("302")}},
         {QString(), QString(), QString(), QStringLiteral("350")}},
        {"none", {{QStringLiteral("20"), QString()}}, {QString(), QString(), QString(), QStringLiteral("350")}},
    };
    for (const auto& d : durumlar) {
        Belge b;
        b.tur = QStringLiteral("ISTISNA");
        b.kalemler = {kalem("0"), kalem("0.00"), kalem("20"), kalem("0", "350")};
        b.belgeKdv = d.belgeKdv;
        const UblFatura f = qv::edocs::Ubl_Oku_Metin(utf8(ubl(b)), 1);
        QStringList kodlar;
        for (const auto& s : f.satirlar)
            kodlar << s.istisna_kodu;
        EXPECT_EQ(kodlar, d.beklenen) << d.ad;
    }
}

TEST(UblOku, UnsafeOrBrokenFilesAreRefused)
{
    const QString asil = ubl(ticari());
    // The text from the root element on, without the XML declaration, so that a case can put its
    // own declaration and DOCTYPE in front. It is const, hence the temporary copy on which replace
    // works below.
    const QString govde = asil.mid(asil.indexOf(QStringLiteral("<Invoice")));
    // The message fragment tells which check refused the input. That matters in the last case: a
    // run of blanks is no XML either, and only the fragment about size shows that the length, one
    // byte above the limit, was the reason.
    const struct {
        const char* ad;
        QByteArray xml;
        const char* mesaj;
    } durumlar[] = {
        {"internal entities", utf8(QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE Invoice [<!ENTITY a \"aaaa\">"
                                                  "<!ENTITY b \"&a;&a;&a;&a;\">]>")
                                   + QString(govde).replace(QStringLiteral("Birinci not"), QStringLiteral("&b;"))),
         "DOCTYPE"},
        {"external DTD", utf8(QStringLiteral("<!DOCTYPE Invoice SYSTEM \"http://ornek.invalid/x.dtd\">") + govde),
         "DOCTYPE"},
        {"not well-formed", utf8(asil.left(asil.size() / 2)), "okunamadı"},
        {"too large", QByteArray(int(qv::edocs::kUblEnBuyukBoyut) + 1, ' '), "büyük"},
    };
    for (const auto& d : durumlar) {
        // Refusal means a UblHatasi. A normal return is recorded as a failure, but the loop goes
        // on to the next case; an exception of another type is not caught here and ends the test.
        try {
            qv::edocs::Ubl_Oku_Metin(d.xml, 1);
            ADD_FAILURE() << d.ad << " was read";
        } catch (const qv::edocs::UblHatasi& e) {
            EXPECT_TRUE(e.mesaj().contains(QString::fromUtf8(d.mesaj))) << d.ad << ": " << e.what();
        }
    }
    // An entity never declared stays the text it is.
    QString tanimsiz = asil;
    tanimsiz.replace(QStringLiteral("Birinci not"), QStringLiteral("&xxe;"));
    EXPECT_TRUE(qv::edocs::Ubl_Oku_Metin(utf8(tanimsiz), 1).baslik.notlar.startsWith(QStringLiteral("&xxe;")));
}

// ---- importing -----------------------------------------------------------------

class UblAktar : public qv::test::FaturaFixture {
protected:
    // Sets up one supplier, whose number is the satici of the default Belge, and three products.
    // Their codes and names all differ from those in the file, so equal text cannot explain a
    // match: it comes from the picker or from a row of EF_CARI_STOK.
    UblAktar()
        : choosersGuard(qv::platform::setChoosers, choosers)
    {
        registerUblAktar();
        tedarikci = addAccount(QStringLiteral("Yıldız Gıda"), QStringLiteral("1234567890"));
        yag = addProduct(QStringLiteral("ZYT-1"), QStringLiteral("Sızma Zeytinyağı"), 20);
        kese = addProduct(QStringLiteral("KSK-2"), QStringLiteral("Kese Kağıdı Orta"), 10);
        bant = addProduct(QStringLiteral("KB-45"), QStringLiteral("Koli Bandı"), 20);
    }
    ~UblAktar() override
    {
        // The hooks are globals that outlive the fixture, so they are cleared for whatever runs
        // after it; the constructor registers them anew for each test. The last check notices an
        // import window that was left open.
        Fatura_Liste_Ubl_Aktar = nullptr;
        qv::edocs::Gelen_Fatura_Aktar = nullptr;
        EXPECT_EQ(Frm_EFAktar, nullptr);
    }

    // Writes the document as UTF-8 and returns its path. The same name overwrites the earlier
    // file, so a test that needs two documents at once gives them different names. f closes when
    // it goes out of scope, before the caller's import opens the path.
    QString dosya(const Belge& b, const QString& ad = QStringLiteral("fatura.xml"))
    {
        const QString yol = klasor.filePath(ad);
        QFile f(yol);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(utf8(ubl(b)));
        return yol;
    }

    // What the choice dialog sets for that file (kind 70, e-invoice).
    static void secildi(const QString& yol, int tipi = 70, int girisCikis = 1, int taraf = 1, int efTipi = 1)
    {
        // The import takes these from globals, not from parameters. It puts Aktarim_Kaynagi back
        // to -1 when it ends, so this is needed before each run and not once per test.
        Aktarim_Kaynagi = 2;
        Aktar_Dosya = yol;
        Aktar_Tipi = tipi;
        Aktar_Giris_Cikis = girisCikis;
        Taraf_Dugumu = taraf;
        Aktar_Fatura_Tipi = efTipi;
    }
    // The import chosen in the dialog on that file.
    void aktar(const QString& yol, std::function<void(TFrm_EFAktar&)> drive)
    {
        // The globals come first because the file is read while the window opens: drive already
        // finds the header and lines filled.
        secildi(yol);
        ac<TFrm_EFAktar>([] { EFAktar_Goster(nullptr); return true; }, std::move(drive));
    }

    // The invoice window the import opens next, saved; its key into `id`.
    void kaydedilecek(qint64* id = nullptr)
    {
        // This only registers a handler, so it has to be called before the click on bt_aktar that
        // opens the invoice. The key is taken before the save click, while the form is still open.
        // id is written later, from inside the handler, so the variable it points to must still
        // exist then.
        onModal(QStringLiteral("Frm_Fatura"), [id](QDialog& d) {
            auto& f = static_cast<TFrm_Fatura&>(d);
            if (id)
                *id = f.baslik()->value(QStringLiteral("ID")).toLongLong();
            f.bt_kaydet->click();
        });
    }

    // "EŞLEŞTİR" of a line with the product picked by its code.
    void eslestir(TFrm_EFAktar& w, int satir, const QString& stokKodu)
    {
        // The picker opens inside eslestirClick, so its handler is registered first. The last
        // button is clicked only while the picker is still visible, since an earlier click may
        // already have closed it.
        onModal(QStringLiteral("Frm_Stok_Sec"), [stokKodu](QDialog& d) {
            auto& p = static_cast<TFrm_Stok_Sec&>(d);
            p.Sorgu_STOK_KODU->setText(stokKodu);
            p.cxButton2->click();
            p.cxButton9->click();
            if (p.isVisible())
                p.cxButton8->click();
        });
        w.eslestirClick(satir);
    }

    // The bag of the second line bought alone, its line matched from what
    // was learned.
    Belge keseBelgesi()
    {
        // A side effect besides the returned document: a learned match is stored for the supplier,
        // with an empty source code, because the second line of ticari has none, and with the name
        // as the file writes it. The import can then match the line without the picker. Each call
        // inserts a row, so one call per test is enough.
        exec(QStringLiteral("insert into EF_CARI_STOK (CARI_KART_ID, STOK_KART_ID, HEDEF_STOK_KODU, HEDEF_STOK_ADI, "
                            "KAYNAK_STOK_KODU, KAYNAK_STOK_ADI) values (?, ?, 'KSK-2', 'Kese Kağıdı Orta', '', ?)"),
             {tedarikci, kese, QStringLiteral("Kese Kağıdı")});
        Belge b = ticari();
        b.kalemler = {b.kalemler[1]};
        return b;
    }
    // Invoices, the bag's stock and the supplier's balance, as committed.
    QString kayitlar()
    {
        // Packs three figures into one string, so a single comparison shows whether anything
        // moved. After one import of the bag it is 1/3.0000/-8.2500: one invoice, three pieces in,
        // and 3 x 2.50 plus 10 % VAT owed to the supplier. In SQL a concatenation with null is
        // null, so the string has its parts only once both stock and balance have rows.
        return text(committed(QStringLiteral("select (select count(*) from FATURA) || '/' || "
                                             "(select sum(GIRIS - CIKIS) from STOK_HAREKET where STOK_ID = ?) || '/' || "
                                             "(select sum(BORC - ALACAK) from CARI_BAKIYE where CARI_ID = ?) "
                                             "from rdb$database"),
                              {kese, tedarikci}));
    }

    int faturaSayisi() { return inside(QStringLiteral("select count(*) from FATURA")).toInt(); }
    int ogrenilen() { return committed(QStringLiteral("select count(*) from EF_CARI_STOK")).toInt(); }

    QTemporaryDir klasor;
    qv::platform::ScriptedChoosers choosers;
    // Members are built in this order and destroyed in reverse. The override refers to choosers,
    // so it has to be declared after it and is undone before choosers goes.
    qv::platform::ScopedOverride<qv::platform::Choosers> choosersGuard;
    qint64 tedarikci = 0, yag = 0, kese = 0, bant = 0;
};

// Two passes over one file. The first finds nothing learned and is matched by hand, and its
// invoice is cancelled; the second has to match the same lines from what the first stored.
TEST_F(UblAktar, MatchesChosenByHandAreLearnedAndUsedNextTime)
{
    // A product bought at VAT-inclusive prices: the file's prices exclude VAT all the same.
    exec(QStringLiteral("update STOK set ALIS_KDV_DURUM = 2 where ID = ?"), {yag});
    const QString yol = dosya(ticari());
    // First: matched by hand, the invoice cancelled.
    aktar(yol, [&](TFrm_EFAktar& w) {
        EXPECT_EQ(w.eslestirCariId(), tedarikci);
        EXPECT_TRUE(w.sekmeler->isTabEnabled(1));
        ASSERT_EQ(w.satirlar().size(), 3);
        eslestir(w, 0, QStringLiteral("ZYT-1"));
        eslestir(w, 1, QStringLiteral("KSK-2"));
        eslestir(w, 2, QStringLiteral("KB-45"));
        onModal(QStringLiteral("Frm_Fatura"), [&](QDialog& d) {
            auto& f = static_cast<TFrm_Fatura&>(d);
            EXPECT_EQ(f.satirlar()->recordCount(), 3);
            f.bt_iptal->click();
        });
        w.bt_aktar->click();
    });
    EXPECT_EQ(faturaSayisi(), 0);
    // The three matches are there although the invoice was cancelled, so they are committed apart
    // from it.
    EXPECT_EQ(ogrenilen(), 3);
    // The bag's line has no code, so its name is what identifies the row. The third line is found
    // under its description, the name the reader gave it.
    EXPECT_EQ(committed(QStringLiteral("select STOK_KART_ID from EF_CARI_STOK where KAYNAK_STOK_ADI = ? "
                                       "and CARI_KART_ID = ?"),
                        {QStringLiteral("Kese Kağıdı"), tedarikci})
                  .toLongLong(),
              kese);
    EXPECT_EQ(committed(QStringLiteral("select STOK_KART_ID from EF_CARI_STOK where KAYNAK_STOK_ADI = ?"),
                        {QStringLiteral("Koli Bandı 45mm")})
                  .toLongLong(),
              bant);

    // Next time: every line matched from what was learned, saved.
    qint64 id = 0;
    aktar(yol, [&](TFrm_EFAktar& w) {
        for (const UblAktarSatiri& s : w.satirlar())
            EXPECT_EQ(s.yeni_stok, 2) << s.stok_adi.toStdString();
        EXPECT_EQ(w.satirlar()[0].eslestir_stok_id, yag);
        EXPECT_EQ(w.satirlar()[1].eslestir_stok_id, kese);
        EXPECT_EQ(w.satirlar()[2].eslestir_kod, QStringLiteral("KB-45"));
        kaydedilecek(&id);
        w.bt_aktar->click();
    });
    EXPECT_EQ(Fatura_Kaydedildi, 1);
    // Still three: using a stored match adds no second row for it.
    EXPECT_EQ(ogrenilen(), 3);
    ASSERT_NE(id, 0);
    // A column name cannot be bound as a query parameter, so it is put into the text, while the
    // key is bound.
    auto baslik = [&](const char* kolon) {
        return text(committed(QStringLiteral("select %1 from FATURA where ID = ?").arg(QString::fromLatin1(kolon)), {id}));
    };
    EXPECT_EQ(baslik("TIPI"), QStringLiteral("70"));
    EXPECT_EQ(baslik("GIRIS_CIKIS"), QStringLiteral("1"));
    EXPECT_EQ(baslik("CARI_ID"), QString::number(tedarikci));
    EXPECT_EQ(baslik("EVRAK_NO"), QStringLiteral("YGF2026000000123"));
    EXPECT_EQ(baslik("EF_UUID"), QStringLiteral("3f2a9c1e-5b7d-4e8f-9a0b-1c2d3e4f5a6b"));
    EXPECT_EQ(baslik("EF_GONDERIM_DURUM"), QStringLiteral("3"));
    EXPECT_EQ(baslik("EF_FATURA_TIPI"), QStringLiteral("1"));
    EXPECT_EQ(baslik("EF_KULLANICISI"), QStringLiteral("True"));
    EXPECT_EQ(baslik("EF_SENARYO"), QStringLiteral("TICARIFATURA"));
    EXPECT_EQ(baslik("UNVANI"), QStringLiteral("Yıldız Gıda Ltd. Şti."));
    EXPECT_EQ(baslik("TELEFON"), QStringLiteral("0312 111 22 33"));
    EXPECT_EQ(baslik("ADRES_DEVAMI"), QStringLiteral("12"));
    EXPECT_EQ(baslik("NOTLAR"), QStringLiteral("Birinci not\rİkinci not\rÜçüncü not\r"));
    EXPECT_EQ(committed(QStringLiteral("select TARIH from FATURA where ID = ?"), {id}).toDate(), QDate(2026, 12, 1));
    // What the database computed: 10 x 1234.50 less 10 % and 5 %, VAT 20 %,
    // half of it withheld; 3 x 2.50 at 10 %; 1 x 15 at 20 %.
    EXPECT_EQ(baslik("TOPLAM"), QStringLiteral("12367.5000"));
    // The first line is 12345.00, less 10 % 11110.50, less 5 % of that 10554.975, kept as
    // 10554.97. The discounts apply one after the other; 15 % at once would give 10493.25. With
    // 7.50 and 15.00 from the other lines this makes 10577.47.
    EXPECT_EQ(baslik("MATRAH"), QStringLiteral("10577.4700"));
    // The three lines give 2110.99, 0.75 and 3.00.
    EXPECT_EQ(baslik("KDV_TOPLAM"), QStringLiteral("2114.7400"));
    EXPECT_EQ(baslik("TEVKIFAT"), QStringLiteral("1055.5000"));
    // 10577.47 + 2114.74 - 1055.50: the withheld half of the first line's VAT is taken off the
    // amount payable.
    EXPECT_EQ(baslik("GENEL_TOPLAM"), QStringLiteral("11636.7100"));
    auto satir = [&](const char* kolon) {
        return text(committed(QStringLiteral("select %1 from FATURA_SATIR where FATURA_ID = ? and STOK_ID = ?")
                                  .arg(QString::fromLatin1(kolon)),
                              {id, yag}));
    };
    EXPECT_EQ(satir("FIYAT"), QStringLiteral("1234.5000"));
    EXPECT_EQ(satir("ISKONTO_ORANI"), QStringLiteral("10.0000"));
    EXPECT_EQ(satir("ALT_ISK"), QStringLiteral("5.0000"));
    EXPECT_EQ(satir("TEVKIFAT_ORAN"), QStringLiteral("50.0000"));
    EXPECT_EQ(satir("TEVKIFAT_KODU"), QStringLiteral("9015"));
    EXPECT_EQ(satir("MATRAH"), QStringLiteral("10554.9700"));
    EXPECT_EQ(satir("TEVKIFAT_TUTAR"), QStringLiteral("1055.5000"));
    // The file chosen by the user stays.
    EXPECT_TRUE(QFile::exists(yol));
    expectQuiet();
}

// A document already saved is not saved again: a second import of its file
// says which invoice it is and offers to open it, also when only its number
// from the same supplier matches; the stock and the supplier's balance count
// it once. The same number from another supplier is another invoice.
TEST_F(UblAktar, ADocumentAlreadySavedIsNotSavedAgain)
{
    Belge b = keseBelgesi();
    const QString yol = dosya(b);
    qint64 id = 0;
    aktar(yol, [&](TFrm_EFAktar& w) {
        kaydedilecek(&id);
        w.bt_aktar->click();
    });
    ASSERT_NE(id, 0);
    auto durum = [&] { return kayitlar(); };
    const QString kayitli = durum();
    ASSERT_TRUE(kayitli.startsWith(QStringLiteral("1/3.0000/"))) << kayitli.toStdString();
    // The message names the account as it is stored, "Yıldız Gıda", not the longer title in the
    // file, and gives the document's own date.
    const QString mesaj = QStringLiteral("Bu fatura daha önce kaydedilmiş; ikinci kez kaydedilmez.\n"
                                         "Fatura No: YGF2026000000123\nTarih: 01.12.2026\nCari: Yıldız Gıda\n\n"
                                         "Kayıtlı faturayı açmak ister misiniz?");

    // The same file again: said before anything is matched; "No" opens nothing.
    auto tekrar = [&](const QString& dosyaYolu) {
        // Called directly and not through aktar, because no import window is expected to open for
        // a driver to work on.
        secildi(dosyaYolu);
        EFAktar_Goster(nullptr);
    };
    dialogs.clear();
    dialogs.queueAnswer(false);
    tekrar(yol);
    EXPECT_EQ(dialogs.texts(), QStringList{mesaj});
    EXPECT_EQ(durum(), kayitli);
    EXPECT_EQ(Aktarim_Kaynagi, -1);
    EXPECT_TRUE(QFile::exists(yol));

    // "Yes" shows the saved invoice, to look at.
    dialogs.queueAnswer(true);
    bool acildi = false;
    onModal(QStringLiteral("Frm_Fatura"), [&](QDialog& d) {
        auto& f = static_cast<TFrm_Fatura&>(d);
        acildi = true;
        EXPECT_EQ(f.baslik()->value(QStringLiteral("ID")).toLongLong(), id);
        EXPECT_EQ(f.mod(), 3);
        f.bt_iptal->click();
    });
    tekrar(yol);
    EXPECT_TRUE(acildi);

    // Another ETTN with the same number from the same supplier: the same invoice.
    Belge ayniNo = b;
    ayniNo.ettn = QStringLiteral("11111111-2222-4333-8444-555555555555");
    dialogs.clear();
    tekrar(dosya(ayniNo, QStringLiteral("ayni_no.xml")));
    EXPECT_EQ(dialogs.texts(), QStringList{mesaj});
    EXPECT_EQ(durum(), kayitli);

    // Matched or saved meanwhile: "Fatura Aktar" makes nothing either.
    Belge yeni = ayniNo;
    // Both number and ETTN are new, so the look made while the window opens finds nothing and the
    // window appears.
    yeni.no = QStringLiteral("YGF2026000000124");
    yeni.ettn = QStringLiteral("22222222-2222-4333-8444-555555555555");
    dialogs.clear();
    aktar(dosya(yeni, QStringLiteral("yeni.xml")), [&](TFrm_EFAktar& w) {
        EXPECT_TRUE(dialogs.texts().isEmpty());
        // Gives the saved invoice the keys of the new document while the import window is open, as
        // if it had been saved in between. What was found at opening is then out of date, and the
        // click has to look again.
        exec(QStringLiteral("update FATURA set EF_UUID = ?, EVRAK_NO = ? where ID = ?"), {yeni.ettn, yeni.no, id});
        w.bt_aktar->click();
        EXPECT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts().value(0).contains(QStringLiteral("Fatura No: YGF2026000000124")));
    });
    EXPECT_EQ(durum(), kayitli);

    // The same number from another supplier is imported.
    const qint64 baska = addAccount(QStringLiteral("Başka Gıda"), QStringLiteral("2222222222"));
    // Learned matches belong to one account, so this supplier needs a row of its own for the line
    // to be matched.
    exec(QStringLiteral("insert into EF_CARI_STOK (CARI_KART_ID, STOK_KART_ID, HEDEF_STOK_KODU, HEDEF_STOK_ADI, "
                        "KAYNAK_STOK_KODU, KAYNAK_STOK_ADI) values (?, ?, 'KSK-2', 'Kese Kağıdı Orta', '', ?)"),
         {baska, kese, QStringLiteral("Kese Kağıdı")});
    // Copied from yeni, whose number the saved invoice has carried since the update above. The
    // number is therefore a true duplicate, and only supplier and ETTN differ.
    Belge baskasi = yeni;
    baskasi.satici = QStringLiteral("2222222222");
    baskasi.ettn = QStringLiteral("33333333-2222-4333-8444-555555555555");
    dialogs.clear();
    aktar(dosya(baskasi, QStringLiteral("baska.xml")), [&](TFrm_EFAktar& w) {
        EXPECT_EQ(w.eslestirCariId(), baska);
        kaydedilecek();
        w.bt_aktar->click();
    });
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(faturaSayisi(), 2);
}

// A document saved with its ETTN in mixed case (an ETTN is a UUID) is the
// same document whatever case the file writes it in.
TEST_F(UblAktar, AnEttnStoredInMixedCaseIsMatchedInAnyCase)
{
    Belge b = keseBelgesi();
    qint64 id = 0;
    aktar(dosya(b), [&](TFrm_EFAktar& w) {
        kaydedilecek(&id);
        w.bt_aktar->click();
    });
    ASSERT_NE(id, 0);
    // With a mixed-case ETTN in the saved row, neither the all-lower nor the all-upper spelling
    // equals it as plain text.
    exec(QStringLiteral("update FATURA set EF_UUID = ? where ID = ?"),
         {QStringLiteral("3F2a9C1e-5B7d-4E8f-9A0b-1C2d3E4f5A6b"), id});
    const QString kayitli = kayitlar();
    // The third spelling swaps the case of the letters and has blanks around it, so surrounding
    // space must not count either.
    for (const QString& ettn : {b.ettn.toLower(), b.ettn.toUpper(), QStringLiteral(" 3f2A9c1E-5b7D-4e8F-9a0B-1c2D3e4F5a6B ")}) {
        SCOPED_TRACE(ettn.toStdString());
        Belge ayni = b;
        ayni.ettn = ettn;
        // Another number rules out a match by number and supplier, so the ETTN alone has to find
        // the invoice. The message then shows the saved number, not BASKA-NO.
        ayni.no = QStringLiteral("BASKA-NO");
        dialogs.clear();
        dialogs.queueAnswer(false);
        secildi(dosya(ayni, QStringLiteral("ayni.xml")));
        EFAktar_Goster(nullptr);
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("Bu fatura daha önce kaydedilmiş; ikinci kez "
                                                                 "kaydedilmez.\nFatura No: YGF2026000000123\n")))
            << dialogs.texts()[0].toStdString();
        EXPECT_EQ(kayitlar(), kayitli);
    }
    EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
}

// A second copy of the program on the same company: a data module of its
// own (its attachment and transactions) and the program's globals of its
// own, which stand in while it runs.
class IkinciKopya {
public:
    IkinciKopya()
    {
        // The global is put back after the construction, so the first copy's module stays the
        // current one until calistir runs. The new module opens the same database by name over a
        // connection of its own, and so does not see what the first has not committed.
        TFrm_DataModule* asil = Frm_DataModule;
        m_dm = new TFrm_DataModule;
        Frm_DataModule = asil;
        m_dm->IBDatabase->setDatabaseName(asil->IBDatabase->databaseName());
        m_dm->IBDatabase->open();
    }
    ~IkinciKopya() { delete m_dm; }

    // Runs the function with this copy's globals. The two form pointers start as null, as in a
    // program with no window open, while the file and the mode variables keep their present
    // values. When it ends, even by an exception, the rollbacks restore what was there, so the
    // first copy's windows, still open further up the call stack, find their own state again.
    void calistir(const std::function<void()>& is)
    {
        const QScopedValueRollback<TFrm_DataModule*> dm(Frm_DataModule, m_dm);
        const QScopedValueRollback<TFrm_Fatura*> fatura(Frm_Fatura, nullptr);
        const QScopedValueRollback<TFrm_EFAktar*> aktar(Frm_EFAktar, nullptr);
        const QScopedValueRollback<QString> dosya(Aktar_Dosya);
        // QScopedValueRollback can be neither copied nor moved. A deque builds elements in place
        // and does not relocate them when it grows at its end, as a vector would have to.
        std::deque<QScopedValueRollback<int>> modlar;
        for (int* m : {&Aktarim_Kaynagi, &Taraf_Dugumu, &Aktar_Giris_Cikis, &Aktar_Fatura_Tipi, &Aktar_Tipi,
                       &Dosya_Secildi, &Fatura_Kaydedildi, &Fatura_Modu})
            modlar.emplace_back(*m);
        is();
    }

private:
    TFrm_DataModule* m_dm;
};

// Two copies import one document at the same moment, both past the early
// look before either has saved: the ETTN is keyed where the invoice is
// written, in whatever case it comes, so the second copy is refused there,
// keeps nothing of it and its form; the stock and the supplier's balance
// count the document once. A deleted invoice gives its ETTN back.
TEST_F(UblAktar, TwoCopiesImportingOneDocumentAtOnceSaveItOnce)
{
    Belge b = keseBelgesi();
    const QString yol = dosya(b);
    Belge buyuk = b;
    buyuk.ettn = b.ettn.toUpper();
    const QString buyukYol = dosya(buyuk, QStringLiteral("buyuk.xml"));
    IkinciKopya ikinci;
    qint64 id = 0;
    aktar(yol, [&](TFrm_EFAktar& w) {
        onModal(QStringLiteral("Frm_Fatura"), [&](QDialog& d) {
            auto& f = static_cast<TFrm_Fatura&>(d);
            id = f.baslik()->value(QStringLiteral("ID")).toLongLong();
            // The first copy's invoice is written, not yet saved.
            ikinci.calistir([&] {
                // The look at opening passes here, because the first copy's row is not committed
                // and this connection cannot see it. The refusal comes only at the click, when the
                // same ETTN is written a second time.
                aktar(buyukYol, [&](TFrm_EFAktar& w2) {
                    dialogs.clear();
                    QTest::mouseClick(w2.bt_aktar, Qt::LeftButton);
                    // The short form of the message, without number, date or account, and without
                    // the offer to open: the other copy's row cannot be read from here yet.
                    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Bu fatura daha önce kaydedilmiş; ikinci kez "
                                                                          "kaydedilmez.")});
                    EXPECT_EQ(Frm_EFAktar, &w2);
                    EXPECT_EQ(inside(QStringLiteral("select count(*) from FATURA")).toInt(), 0);
                    EXPECT_EQ(Fatura_Kaydedildi, 0);
                    w2.bt_kapat->click();
                });
            });
            // The first copy saves only now, after the second has been refused. The calls are
            // nested, so this order is fixed and does not depend on timing.
            f.bt_kaydet->click();
        });
        w.bt_aktar->click();
    });
    ASSERT_NE(id, 0);
    EXPECT_EQ(kayitlar(), QStringLiteral("1/3.0000/-8.2500"));

    // Deleted, the document is imported again, by the other copy too.
    exec(QStringLiteral("delete from FATURA where ID = ?"), {id});
    dialogs.clear();
    ikinci.calistir([&] {
        aktar(buyukYol, [&](TFrm_EFAktar& w2) {
            kaydedilecek();
            w2.bt_aktar->click();
        });
    });
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    // The same figures as before the deletion. Had the deleted invoice left its stock behind, the
    // second part would be 6.0000.
    EXPECT_EQ(kayitlar(), QStringLiteral("1/3.0000/-8.2500"));
}

// Goes through the choice dialog instead of secildi, so the globals come from the dialog itself.
// The sale takes the buyer as its party, a person found by the 11-digit number: the account is
// called "Ayşe Yılmaz", while the file says "Ayşe Nur Yılmaz".
TEST_F(UblAktar, TheChoiceDialogSetsKindAndPartyAndASaleToAPersonIsImported)
{
    const qint64 kisi = addAccount(QStringLiteral("Ayşe Yılmaz"), QStringLiteral("12345678901"));
    Belge b = ticari();
    b.alici = QStringLiteral("12345678901");
    b.aliciAdi = QStringLiteral("Ayşe Nur Yılmaz");
    b.aliciKisi = true;
    b.kalemler = {b.kalemler[1]};
    const QString yol = dosya(b);
    choosers.queueAnswer(yol);
    Dosya_Secildi = -1;
    onModal(QStringLiteral("Frm_ubl_xml_secim"), [](QDialog& d) {
        auto& s = static_cast<TFrm_ubl_xml_secim&>(d);
        // The dialog opens with the e-invoice and the first kind chosen. Both are changed, giving
        // kind 74, direction 2, party 2 and e-document type 3, where secildi by default sets 70,
        // 1, 1 and 1.
        EXPECT_TRUE(s.rb_efatura->isChecked());
        EXPECT_TRUE(s.rb_turler[0]->isChecked());
        s.rb_earsiv->setChecked(true);
        s.rb_turler[2]->setChecked(true); // "Satış Faturası"
        s.bt_aktar->click();
    });
    Ubl_Xml_Secim_Goster(nullptr);
    ASSERT_EQ(choosers.requests().size(), 1);
    EXPECT_EQ(choosers.requests()[0].filter, QStringLiteral("Xml Dosyası (*.xml)|*.xml"));
    EXPECT_EQ(Dosya_Secildi, 1);
    EXPECT_EQ(Aktar_Dosya, yol);
    EXPECT_EQ(Aktar_Tipi, 74);
    EXPECT_EQ(Aktar_Giris_Cikis, 2);
    EXPECT_EQ(Taraf_Dugumu, 2);
    EXPECT_EQ(Aktar_Fatura_Tipi, 3);

    qint64 id = 0;
    // ac is used directly because aktar would call secildi and overwrite what the dialog has set.
    // Only the source is still to be given.
    Aktarim_Kaynagi = 2;
    ac<TFrm_EFAktar>([] { EFAktar_Goster(nullptr); return true; }, [&](TFrm_EFAktar& w) {
        EXPECT_EQ(w.eslestirCariId(), kisi);
        EXPECT_EQ(w.baslik().adi_unvan, QStringLiteral("Ayşe Nur Yılmaz"));
        eslestir(w, 0, QStringLiteral("KSK-2"));
        kaydedilecek(&id);
        w.bt_aktar->click();
    });
    auto baslik = [&](const char* kolon) {
        return text(committed(QStringLiteral("select %1 from FATURA where ID = ?").arg(QString::fromLatin1(kolon)), {id}));
    };
    EXPECT_EQ(baslik("TIPI"), QStringLiteral("74"));
    EXPECT_EQ(baslik("GIRIS_CIKIS"), QStringLiteral("2"));
    EXPECT_EQ(baslik("EF_FATURA_TIPI"), QStringLiteral("3"));
    EXPECT_EQ(baslik("EF_KULLANICISI"), QStringLiteral("False"));
    EXPECT_EQ(baslik("ADI"), QStringLiteral("Ayşe Nur"));
    EXPECT_EQ(baslik("SOYADI"), QStringLiteral("Yılmaz"));
    EXPECT_EQ(baslik("VERGI_NO"), QStringLiteral("12345678901"));
    EXPECT_EQ(baslik("GENEL_TOPLAM"), QStringLiteral("8.2500"));
    EXPECT_EQ(Aktarim_Kaynagi, -1);
    EXPECT_EQ(Dosya_Secildi, -1);
}

// Here the import is started by the hook for received documents, which gets just the path and sets
// the globals itself. The type IADE makes the invoice kind 75, where SATIS gave 70; the direction
// stays 1.
TEST_F(UblAktar, AnIncomingReturnInvoiceIsAReturnAndItsFileGoes)
{
    exec(QStringLiteral("insert into EF_CARI_STOK (CARI_KART_ID, STOK_KART_ID, HEDEF_STOK_KODU, HEDEF_STOK_ADI, "
                        "KAYNAK_STOK_KODU, KAYNAK_STOK_ADI) values (?, ?, 'KSK-2', 'Kese Kağıdı Orta', '', ?)"),
         {tedarikci, kese, QStringLiteral("Kese Kağıdı")});
    Belge b = ticari();
    b.tur = QStringLiteral("IADE");
    b.kalemler = {b.kalemler[1]};
    const QString yol = dosya(b, QStringLiteral("3f2a9c1e.xml"));
    // Both windows open inside the hook call further down, so the handler is registered before it,
    // and the invoice's handler from within that of the import window.
    onModal(QStringLiteral("Frm_EFAktar"), [&](QDialog& d) {
        auto& w = static_cast<TFrm_EFAktar&>(d);
        EXPECT_EQ(w.satirlar()[0].eslestir_stok_id, kese);
        onModal(QStringLiteral("Frm_Fatura"), [](QDialog& f) { static_cast<TFrm_Fatura&>(f).bt_kaydet->click(); });
        w.bt_aktar->click();
    });
    ASSERT_TRUE(qv::edocs::Gelen_Fatura_Aktar);
    EXPECT_TRUE(qv::edocs::Gelen_Fatura_Aktar(nullptr, yol));
    EXPECT_EQ(committed(QStringLiteral("select TIPI || '/' || GIRIS_CIKIS from FATURA")).toString(), QStringLiteral("75/1"));
    // Unlike a file picked by the user, which stays, the one handed to the hook is deleted once
    // the invoice is saved, and Aktar_Dosya no longer names it.
    EXPECT_FALSE(QFile::exists(yol));
    EXPECT_TRUE(Aktar_Dosya.isEmpty());
    EXPECT_EQ(ogrenilen(), 1);
}

// Two reasons for which bt_aktar makes no invoice: a line without a product and a document without
// an account. Either way the window stays open, to be put right or closed with bt_kapat.
TEST_F(UblAktar, WithoutAccountOrProductsNothingIsMade)
{
    // The stored source name is just x, so the first line can be matched only by its code, YG-001.
    exec(QStringLiteral("insert into EF_CARI_STOK (CARI_KART_ID, STOK_KART_ID, HEDEF_STOK_KODU, HEDEF_STOK_ADI, "
                        "KAYNAK_STOK_KODU, KAYNAK_STOK_ADI) values (?, ?, 'ZYT-1', 'x', 'YG-001', 'x')"),
         {tedarikci, yag});
    // A line with neither code nor name is matched by nothing, however
    // much the account has learned.
    Belge b = ticari();
    b.kalemler = {b.kalemler[0], Kalem{QString(), QString(), QString(), QStringLiteral("1"), QStringLiteral("1"), {}, QStringLiteral("20"), {}, {}}};
    aktar(dosya(b), [&](TFrm_EFAktar& w) {
        ASSERT_EQ(w.satirlar().size(), 2);
        EXPECT_EQ(w.satirlar()[0].eslestir_stok_id, yag);
        EXPECT_FALSE(w.satirlar()[1].eslestir_stok_id.has_value());
        w.bt_aktar->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Stok eşleştirmeyi kontrol ediniz.")});
        EXPECT_EQ(faturaSayisi(), 0);
        w.bt_kapat->click();
    });

    // An unknown supplier: no account, the learned tab and the line buttons away.
    dialogs.clear();
    b = ticari();
    b.satici = QStringLiteral("5555555555");
    aktar(dosya(b), [&](TFrm_EFAktar& w) {
        EXPECT_FALSE(w.eslestirCariId().has_value());
        EXPECT_FALSE(w.sekmeler->isTabEnabled(1));
        EXPECT_TRUE(w.grid_satirlar->isColumnHidden(TFrm_EFAktar::kStokSec));
        w.bt_aktar->click();
        // Learned matches are kept per account, so without one the product message comes as well,
        // ahead of the one about the account.
        EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Stok eşleştirmeyi kontrol ediniz."),
                                               QStringLiteral("Cari eşleştirmeyi kontrol ediniz.")}));
        w.bt_kapat->click();
    });
    EXPECT_EQ(faturaSayisi(), 0);
}

// Two files that yield no lines in different ways: one can be read but has none, the other is
// refused for its DOCTYPE. Each is reported once while the window opens, and trying the import
// then gives the same message for both.
TEST_F(UblAktar, AFileWithoutLinesOrUnreadableMakesNoInvoice)
{
    Belge bos = ticari();
    bos.kalemler.clear();
    dosya(bos, QStringLiteral("bos.xml"));
    const QString bozuk = klasor.filePath(QStringLiteral("bozuk.xml"));
    {
        // The inner block ends the life of f, which closes it, so the bytes are on disk before the
        // import reads them. They are written by hand because ubl has no way to add a DOCTYPE.
        QFile f(bozuk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?><!DOCTYPE Invoice [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Invoice>&x;</Invoice>");
    }
    for (const QString& yol : {klasor.filePath(QStringLiteral("bos.xml")), bozuk}) {
        dialogs.clear();
        aktar(yol, [&](TFrm_EFAktar& w) {
            EXPECT_TRUE(w.satirlar().isEmpty());
            ASSERT_EQ(dialogs.messages().size(), 1) << yol.toStdString();
            // Drops the message from the opening, so the check after the click sees only what the
            // click caused.
            dialogs.clear();
            w.bt_aktar->click();
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Faturada aktarılacak satır bulunamadı.")});
            w.bt_kapat->click();
        });
        EXPECT_EQ(faturaSayisi(), 0);
    }
    EXPECT_TRUE(QFile::exists(bozuk));
}

// Three rows are stored: two for the supplier and one for another account under the same source
// code, YG-001. The tab must list just the two, and deleting them must leave the third.
TEST_F(UblAktar, TheAccountsLearnedMatchesAreListedAndDeleted)
{
    const qint64 baska = addAccount(QStringLiteral("Başka Tedarikçi"), QStringLiteral("1111111111"));
    const QString ekle = QStringLiteral("insert into EF_CARI_STOK (CARI_KART_ID, STOK_KART_ID, HEDEF_STOK_KODU, "
                                        "HEDEF_STOK_ADI, KAYNAK_STOK_KODU, KAYNAK_STOK_ADI) values (?, ?, ?, 'x', ?, 'x')");
    exec(ekle, {tedarikci, yag, QStringLiteral("ZYT-1"), QStringLiteral("YG-001")});
    exec(ekle, {tedarikci, bant, QStringLiteral("KB-45"), QStringLiteral("KOLI")});
    exec(ekle, {baska, bant, QStringLiteral("KB-45"), QStringLiteral("YG-001")});
    // Hides the free function sayi within this test; here the name counts the stored matches of
    // one account.
    auto sayi = [&](qint64 cari) {
        return committed(QStringLiteral("select count(*) from EF_CARI_STOK where CARI_KART_ID = ?"), {cari}).toInt();
    };
    aktar(dosya(ticari()), [&](TFrm_EFAktar& w) {
        w.sekmeler->setCurrentWidget(w.tab_eslesmeler);
        QAbstractItemModel* m = w.grid_eslesmeler->model();
        // A model that loads lazily counts only the rows fetched so far, so it is read to its end
        // before rowCount is compared.
        while (m->canFetchMore({}))
            m->fetchMore({});
        EXPECT_EQ(m->rowCount(), 2);
        w.grid_eslesmeler->selectRow(0);
        dialogs.queueAnswer(true);
        w.bt_secimi_sil->click();
        EXPECT_EQ(sayi(tedarikci), 1);
        // The answers run yes, no, yes. The refusal in the middle leaves the one remaining row, so
        // the 0 at the end is the work of the last click.
        dialogs.queueAnswer(false);
        w.bt_tumunu_sil->click();
        EXPECT_EQ(sayi(tedarikci), 1);
        dialogs.queueAnswer(true);
        w.bt_tumunu_sil->click();
        EXPECT_EQ(sayi(tedarikci), 0);
        // The lines keep what they were matched to.
        EXPECT_EQ(w.satirlar()[0].eslestir_stok_id, yag);
        w.bt_kapat->click();
    });
    EXPECT_EQ(sayi(baska), 1);
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                                           QStringLiteral("Kayıtların tümünü silmek istiyor musunuz ?"),
                                           QStringLiteral("Kayıtların tümünü silmek istiyor musunuz ?")}));
}

} // namespace
