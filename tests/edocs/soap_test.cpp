/*
 * Pins down how Sozlesme objects turn into XML and back. A Sozlesme is built on a TurBilgisi table
 * that names its fields, their kinds and their order; yazilan() writes one to a string and oku()
 * fills one from a literal, and the tests compare the results or expect an exception. They cover
 * table order, assigned against unassigned fields, number and date formats, unknown or malformed
 * input, enumerations, lists, line ends and misuse by the calling code.
 */
#include "edocs/modeller.h"
#include "edocs/soap.h"
#include "edocs/sozlesmeler.h"

#include <QLocale>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <clocale>
#include <cstring>
#include <set>
#include <string>

namespace {

using namespace qv::edocs;
using qv::data::Numeric;

// Raw output without a declaration has no added white space, which lets tests compare whole
// documents as strings.
std::string yazilan(const Sozlesme& s)
{
    pugi::xml_document doc;
    sozlesmeYaz(doc, s.tur().ad, s.tur().ns, s);
    std::ostringstream o;
    doc.save(o, "", pugi::format_raw | pugi::format_no_declaration);
    return o.str();
}

// ASSERT_TRUE leaves only this helper, not the calling test. Exceptions from s.oku() pass through,
// which BozukDegerHataVerir depends on. The parsed document is gone on return, so s may not keep
// pointers into it.
void oku(Sozlesme& s, const char* xml)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml));
    s.oku(doc.document_element());
}

// Writing order is the tables' order: each type's own fields in ordinal
// order (upper case before lower case), no name twice, base fields first.
TEST(Sozlesmeler, AlanlarSiraliVeTabanOnde)
{
    for (const TurBilgisi* t : tur::hepsi()) {
        const size_t tabanBoy = t->taban ? t->taban->alanlar.size() : 0;
        for (size_t i = 0; i < tabanBoy; ++i)
            EXPECT_STREQ(t->alanlar[i].ad, t->taban->alanlar[i].ad) << t->ad;
        // Starts at the second own field, as no order is required across the border between base
        // and own fields. The strict comparison also catches a name used twice.
        for (size_t i = tabanBoy + 1; i < t->alanlar.size(); ++i)
            EXPECT_LT(std::strcmp(t->alanlar[i - 1].xmlAdi(), t->alanlar[i].xmlAdi()), 0)
                << t->ad << ": " << t->alanlar[i - 1].ad << " / " << t->alanlar[i].ad;
        for (const Alan& a : t->alanlar) {
            if (a.tip == Tip::Nesne || a.tip == Tip::NesneListesi) {
                EXPECT_TRUE(a.tur != nullptr && (a.tip == Tip::Nesne || a.ogeAdi)) << t->ad << "." << a.ad;
            }
        }
    }
}

TEST(Sozlesmeler, YalnizAtananAlanlarYazilir)
{
    Sozlesme satir(tur::InvoiceLine());
    // A null text, a zero and a zero decimal are still assignments: what counts is the call to
    // set(), not the value.
    satir.set("Item_Name", QString()).set("ID", 0).set("Quantity_Amount", Numeric(0, 0));
    EXPECT_TRUE(satir.atandi("Item_Name"));
    EXPECT_FALSE(satir.atandi("Item_Brand"));
    const std::string xml = yazilan(satir);
    EXPECT_NE(xml.find("<inv:ID>0</inv:ID>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<inv:Item_Name></inv:Item_Name>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<inv:Quantity_Amount>0</inv:Quantity_Amount>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("Item_Brand"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("lineTaxes"), std::string::npos) << xml;

    // An assigned empty list is written as its element without items.
    Sozlesme model(tur::InvoiceModel());
    model.bosListe("despatchs");
    // Comparing the whole output shows that no unassigned field slipped in beside despatchs.
    EXPECT_EQ(yazilan(model), "<inv:InvoiceModel xmlns:inv=\"" + std::string(kInvoiceNs) + "\"><inv:despatchs/></inv:InvoiceModel>");
}

TEST(Sozlesmeler, DegerBicimleriYerelAyardanBagimsiz)
{
    const QLocale eski;
    // Turkish formatting writes a decimal comma, so a locale-dependent writer would turn 0.0345
    // into 0,0345. Both the Qt default and the C locale are switched, since library code may
    // follow either.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const char* eskiC = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale() call may overwrite the string the pointer refers to.
    const std::string eskiKopya = eskiC ? eskiC : "C";
    std::setlocale(LC_ALL, "tr_TR.UTF-8");

    Sozlesme baslik(tur::IrsaliyeBaslik());
    // Numeric takes the unscaled digits and the number of decimals: 345 with 4 is 0.0345,
    // -123456789 with 2 is -1234567.89.
    baslik.set("Toplam_Tutar", Numeric(-123456789, 2))
        .set("Doviz_Kuru", Numeric(345, 4))
        .set("Irsaliye_Tarihi", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)))
        .set("SubeKodu", -7)
        .set("UpdateDocument", false);
    Sozlesme baslikFatura(tur::InvoiceHeader());
    baslikFatura.set("XSLT_Doc", QByteArray("şablon"));
    const std::string xml = yazilan(baslik) + yazilan(baslikFatura);

    std::setlocale(LC_ALL, eskiKopya.c_str());
    QLocale::setDefault(eski);
    EXPECT_NE(xml.find(">0.0345<"), std::string::npos) << xml;
    EXPECT_NE(xml.find(">2024-03-05T14:07:09<"), std::string::npos) << xml;
    EXPECT_NE(xml.find(">-1234567.89<"), std::string::npos) << xml;
    EXPECT_NE(xml.find(">-7<"), std::string::npos) << xml;
    EXPECT_NE(xml.find(">false<"), std::string::npos) << xml;
    EXPECT_NE(xml.find(">" + QByteArray("şablon").toBase64().toStdString() + "<"), std::string::npos) << xml;
}

TEST(Sozlesmeler, OkuyucuVarOlaniIsaretlerBilinmeyeniGecer)
{
    Sozlesme liste(tur::GibUserList());
    // The root's name and the namespace bound to the prefix a are made up, so fields must be found
    // by local name. Yeni and Baska are elements the reader has to skip, and the second GibUser is
    // empty.
    oku(liste,
        "<r xmlns:a='x' xmlns:i='http://www.w3.org/2001/XMLSchema-instance'>"
        "<a:Message>Bulundu</a:Message><a:Yeni>?</a:Yeni>"
        "<a:gibUserLists><a:GibUser><a:Alias>urn:mail:pk@a.com</a:Alias><a:Title i:nil='true'/>"
        "<a:Type>PK</a:Type><a:AliasCreationTime>2019-01-02T03:04:05.1234567+03:00</a:AliasCreationTime>"
        "</a:GibUser><a:Baska/><a:GibUser/></a:gibUserLists></r>");
    // No IsSucceeded in the answer: unassigned, and false.
    EXPECT_FALSE(liste.atandi("IsSucceeded"));
    EXPECT_FALSE(liste.mantiksal("IsSucceeded"));
    // Lookups use the table's field name, Message_, while the element is called Message.
    EXPECT_EQ(liste.metin("Message_"), QStringLiteral("Bulundu"));
    ASSERT_EQ(liste.liste("gibUserLists").size(), 2u);
    const Sozlesme& k = *liste.liste("gibUserLists")[0];
    EXPECT_EQ(k.metin("Alias"), QStringLiteral("urn:mail:pk@a.com"));
    EXPECT_EQ(k.metin("Type_"), QStringLiteral("PK"));
    EXPECT_FALSE(k.atandi("Title"));
    // 03:04:05 at +03:00 is 00:04:05 UTC, and the seven decimals of the second are cut to 123
    // milliseconds.
    EXPECT_EQ(k.tarihSaat("AliasCreationTime").toUTC(), QDateTime(QDate(2019, 1, 2), QTime(0, 4, 5, 123), Qt::UTC));
    EXPECT_FALSE(liste.liste("gibUserLists")[1]->atandi("Alias"));

    Sozlesme belge(tur::Document());
    oku(belge, "<d><PayableAmount>1180.50</PayableAmount><Status>1300</Status><IsRead>true</IsRead></d>");
    EXPECT_EQ(belge.ondalik("PayableAmount"), Numeric(118050, 2));
    EXPECT_EQ(belge.tamsayi("Status"), 1300);
    EXPECT_TRUE(belge.mantiksal("IsRead"));
    EXPECT_EQ(belge.tamsayi("EnvelopeStatus"), 0);
}

TEST(Sozlesmeler, BozukDegerHataVerir)
{
    // In turn: a number with Turkish separators, a word for a number, 2^32, which does not fit 32
    // bits, a word for a truth value and one for a date.
    const char* const bozuklar[] = {
        "<d><PayableAmount>1.180,50</PayableAmount></d>",
        "<d><Status>yok</Status></d>",
        "<d><Status>4294967296</Status></d>",
        "<d><IsRead>evet</IsRead></d>",
        "<d><CreatedDate>dün</CreatedDate></d>",
    };
    for (const char* xml : bozuklar) {
        Sozlesme belge(tur::Document());
        EXPECT_THROW(oku(belge, xml), SozlesmeHatasi) << xml;
    }
}

// Enumerations by value name, integer and text lists in the Arrays
// namespace, and the reader takes back what the writer wrote.
TEST(Sozlesmeler, SayimVeDizilerGidipDoner)
{
    // Static, like the table below, which is given the address of this list.
    static const std::vector<const char*> transferTip = {"ZarfZip", "BelgeZip"};
    static const TurBilgisi deneme("Deneme", kServicesNs,
                                   {{"Kodlar", Tip::TamsayiListesi},
                                    {"Liste", Tip::MetinListesi},
                                    {"Tip", Tip::Sayim, nullptr, nullptr, nullptr, &transferTip}});
    Sozlesme s(deneme);
    EXPECT_THROW(s.setSayim("Tip", QStringLiteral("Zip")), std::logic_error);
    s.set("Kodlar", QList<int>{3, -1}).set("Liste", QStringList{QStringLiteral("a&b"), QString()}).setSayim("Tip", "BelgeZip");
    const std::string xml = yazilan(s);
    const std::string arr = "xmlns:arr=\"" + std::string(kDiziNs) + "\"";
    // The fields follow the table, and each list declares the arr prefix on its own element. The
    // empty second text stays an item, so the list's length survives.
    EXPECT_EQ(xml, "<hs:Deneme xmlns:hs=\"" + std::string(kServicesNs) + "\"><hs:Kodlar " + arr
                       + "><arr:int>3</arr:int><arr:int>-1</arr:int></hs:Kodlar><hs:Liste " + arr
                       + "><arr:string>a&amp;b</arr:string><arr:string></arr:string></hs:Liste><hs:Tip>BelgeZip</hs:Tip>"
                         "</hs:Deneme>");
    Sozlesme geri(deneme);
    oku(geri, xml.c_str());
    EXPECT_EQ(geri.tamsayilar("Kodlar"), (QList<int>{3, -1}));
    EXPECT_EQ(geri.metinler("Liste"), (QStringList{QStringLiteral("a&b"), QString()}));
    EXPECT_EQ(geri.metin("Tip"), QStringLiteral("BelgeZip"));
    EXPECT_EQ(yazilan(geri), xml);
}

// A text's carriage returns reach the reader as they were: a parser turns a
// bare CR LF into LF, a character reference it leaves alone.
TEST(Sozlesmeler, SatirSonlariOlduguGibiOkunur)
{
    const QString not_ = QStringLiteral("Satır 1\r\nSatır 2\rSon & <x>\n");
    Sozlesme n(tur::NoteModel());
    n.set("Note", not_);
    pugi::xml_document doc;
    sozlesmeYaz(doc, "NoteModel", kInvoiceNs, n);
    const QByteArray xml = xmlBaytlari(doc);
    EXPECT_TRUE(xml.contains("Satır 1&#xD;\nSatır 2&#xD;Son &amp; &lt;x&gt;\n")) << xml.constData();
    EXPECT_FALSE(xml.contains('\r'));

    pugi::xml_document geri;
    ASSERT_TRUE(geri.load_buffer(xml.constData(), size_t(xml.size())));
    Sozlesme okunan(tur::NoteModel());
    okunan.oku(geri.document_element());
    EXPECT_EQ(okunan.metin("Note"), not_);
}

TEST(Sozlesmeler, YanlisKullanimProgramHatasi)
{
    // Mistakes in the calling code raise std::logic_error, unlike bad data in a document, which
    // raises SozlesmeHatasi.
    Sozlesme s(tur::LineTax());
    EXPECT_THROW(s.set("Tax_Rate", QStringLiteral("x")), std::logic_error);
    EXPECT_THROW(s.set("Tax_Perc", QStringLiteral("18")), std::logic_error);
    Sozlesme model(tur::InvoiceModel());
    // A list takes only items of its declared type, so a tax cannot be added as an invoice line.
    EXPECT_THROW(model.ekle("invoiceLines", std::make_unique<Sozlesme>(tur::LineTax())), std::logic_error);
}

} // namespace
