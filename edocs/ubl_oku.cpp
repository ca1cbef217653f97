#include "edocs/ubl_oku.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <pugixml.hpp>

#include <cstring>
#include <functional>

using qv::data::Numeric;

namespace qv::edocs {

namespace {

constexpr const char* kCacNs = "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";

QString metin(const char* s)
{
    return QString::fromUtf8(s);
}

QString yerel(const pugi::xml_node& e)
{
    const char* ad = e.name();
    const char* iki = std::strchr(ad, ':');
    return metin(iki ? iki + 1 : ad);
}

// The namespace an element's prefix stands for where the element is.
std::string adAlani(const pugi::xml_node& e)
{
    const char* ad = e.name();
    const char* iki = std::strchr(ad, ':');
    const std::string nitelik = iki ? "xmlns:" + std::string(ad, size_t(iki - ad)) : std::string("xmlns");
    for (pugi::xml_node n = e; n && n.type() == pugi::node_element; n = n.parent())
        if (pugi::xml_attribute a = n.attribute(nitelik.c_str()))
            return a.value();
    return {};
}

bool cac(const pugi::xml_node& e, const char* ad)
{
    return yerel(e) == QLatin1String(ad) && adAlani(e) == kCacNs;
}

bool metinDugumu(const pugi::xml_node& n)
{
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

// An element whose only content is one text or CDATA node.
bool yalnizMetin(const pugi::xml_node& e)
{
    const pugi::xml_node c = e.first_child();
    return c && !c.next_sibling() && metinDugumu(c);
}

QString kodKisalt(const QString& s)
{
    return s.left(kUblStokKoduUzunlugu);
}

Numeric sayi(const QString& ad, const QString& deger)
{
    // xsd:decimal: digits with a point, whatever the user's locale says.
    const QString t = deger.trimmed();
    static const auto gecerli = [](const QString& s) {
        int nokta = 0;
        int rakam = 0;
        for (int i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            if (c == u'.')
                ++nokta;
            else if (c.isDigit() && c.unicode() < 128)
                ++rakam;
            else if (!(i == 0 && (c == u'-' || c == u'+')))
                return false;
        }
        return nokta <= 1 && rakam > 0;
    };
    if (gecerli(t)) {
        if (const auto n = Numeric::parse(t.startsWith(u'+') ? t.mid(1) : t))
            return *n;
    }
    throw UblHatasi(QStringLiteral("Faturadaki \"%1\" değeri sayı olarak okunamadı: %2").arg(ad, deger.left(40)).toStdString());
}

// The depth-first visit of the party and line walks: every element that is
// not text-only is descended into; each text-only element and each bare text
// or CDATA node is handed over with its parent's local name.
using Ziyaretci = std::function<void(const QString& ust, const pugi::xml_node& dugum)>;

void gez(const pugi::xml_node& ust, const Ziyaretci& z)
{
    const QString ustAd = yerel(ust);
    for (pugi::xml_node c = ust.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) {
            if (yalnizMetin(c))
                z(ustAd, c);
            else
                gez(c, z);
        } else if (metinDugumu(c)) {
            z(ustAd, c);
        }
    }
}

// Party fields taken from their first occurrence, wherever they stand (an
// agent party's telephone comes after the party's own).
const std::pair<const char*, QString UblBaslik::*> kIlkler[] = {
    {"Telephone", &UblBaslik::tel},       {"Telefax", &UblBaslik::fax},
    {"StreetName", &UblBaslik::adres},    {"BuildingNumber", &UblBaslik::kapino},
    {"WebsiteURI", &UblBaslik::web},      {"ElectronicMail", &UblBaslik::email},
    {"CityName", &UblBaslik::il},         {"CitySubdivisionName", &UblBaslik::ilce},
};

// A CDATA section beside other text in these elements counts as their value.
const std::pair<const char*, QString UblBaslik::*> kCdata[] = {
    {"Name", &UblBaslik::adi_unvan},
    {"StreetName", &UblBaslik::adres},
    {"BuildingNumber", &UblBaslik::kapino},
    {"CitySubdivisionName", &UblBaslik::ilce},
};

// The document's own text-only children.
const std::pair<const char*, QString UblBaslik::*> kBelge[] = {
    {"ID", &UblBaslik::fatura_no},
    {"UUID", &UblBaslik::ettn},
    {"InvoiceTypeCode", &UblBaslik::fatura_turu},
    {"ProfileID", &UblBaslik::senaryo},
};

void tarafOku(const pugi::xml_node& taraf, UblBaslik& b)
{
    QSet<QString> alindi;
    auto ilk = [&alindi](const QString& ad, QString& alan, const QString& deger) {
        if (alindi.contains(ad))
            return;
        alindi.insert(ad);
        alan = deger;
    };
    gez(taraf, [&](const QString& ust, const pugi::xml_node& d) {
        if (d.type() == pugi::node_cdata) {
            // A CDATA section beside other text in its element.
            for (const auto& [eleman, alan] : kCdata)
                if (ust == QLatin1String(eleman))
                    b.*alan = metin(d.value());
        } else if (d.type() == pugi::node_element) {
            const QString ad = yerel(d);
            const QString v = metin(d.child_value());
            if (ust == u"Person" && ad == u"FirstName") {
                b.adi = v;
                b.adiVar = true;
            } else if (ust == u"Person" && ad == u"FamilyName") {
                b.soyadi = v;
            } else if (ust == u"PartyName" && ad == u"Name") {
                b.adi_unvan = v;
            } else if (ust == u"PartyIdentification" && ad == u"ID") {
                const QString sema = metin(d.attribute("schemeID").value());
                if (sema == u"VKN" || sema == u"TCKN")
                    b.vn = v;
            } else if (ust == u"TaxScheme" && ad == u"Name") {
                b.vd = v;
            } else {
                for (const auto& [eleman, alan] : kIlkler)
                    if (ad == QLatin1String(eleman))
                        ilk(ad, b.*alan, v);
            }
        }
        // A person is titled by the person's name.
        if (b.adiVar)
            b.adi_unvan = b.adi + u' ' + b.soyadi;
    });
}

UblSatir satirOku(const pugi::xml_node& satir)
{
    UblSatir s;
    int carpan = 0;
    int oran = 0;
    int vergiKodu = 0;
    gez(satir, [&](const QString& ust, const pugi::xml_node& d) {
        if (d.type() == pugi::node_cdata && ust == u"Name") {
            s.stok_adi = metin(d.value());
        } else if (d.type() == pugi::node_element) {
            const QString ad = yerel(d);
            const QString v = metin(d.child_value());
            if (ust == u"Item" && ad == u"Description") {
                s.satir_aciklama = v;
            } else if (ust == u"Item" && ad == u"Name") {
                s.stok_adi = v;
            } else if (ust == u"SellersItemIdentification" && ad == u"ID") {
                s.stok_kodu = kodKisalt(v);
            } else if (ad == u"InvoicedQuantity") {
                s.miktar = sayi(ad, v);
                s.birim = metin(d.attribute("unitCode").value());
            } else if (ad == u"PriceAmount") {
                s.birim_fiyat = sayi(ad, v);
            } else if (ad == u"MultiplierFactorNumeric") {
                // A factor of 0.10 is a 10 % discount; two are kept.
                ++carpan;
                if (carpan <= 2) {
                    const Numeric yuzde = sayi(ad, v).multiplied(Numeric::fromInteger(100), 4);
                    (carpan == 1 ? s.iskonto_oran : s.iskonto_oran2) = yuzde;
                }
            } else if (ad == u"Percent") {
                // VAT's subtotal precedes the withholding's in a UBL-TR line.
                ++oran;
                if (oran == 1)
                    s.kdv_oran = sayi(ad, v);
                else if (oran == 2)
                    s.tevkifat_oran = sayi(ad, v);
            } else if (ad == u"TaxTypeCode") {
                ++vergiKodu;
                if (vergiKodu == 1)
                    s.kdv_kodu = v;
                else if (vergiKodu == 2)
                    s.tevkifat_kodu = v;
            } else if (ad == u"TaxExemptionReasonCode") {
                s.istisna_kodu = v;
            } else if (ad == u"Note") {
                s.not_ = v;
            } else if (ad == u"BrandName") {
                s.marka = v;
            } else if (ad == u"ModelName") {
                s.model = v;
            }
        }
        // A seller who puts the code in the name too: the description names it.
        if (s.stok_kodu == s.stok_adi)
            s.stok_adi = s.satir_aciklama;
    });
    return s;
}

// The VAT exemption codes of the zero-rate VAT subtotals of the document's
// own tax total.
void belgeIstisnalari(const pugi::xml_node& vergiToplami, QSet<QString>& kodlar)
{
    for (pugi::xml_node alt = vergiToplami.first_child(); alt; alt = alt.next_sibling()) {
        if (alt.type() != pugi::node_element || !cac(alt, "TaxSubtotal"))
            continue;
        QString yuzde;
        QString kod;
        QString tip;
        gez(alt, [&](const QString&, const pugi::xml_node& d) {
            if (d.type() != pugi::node_element)
                return;
            const QString ad = yerel(d);
            const QString v = metin(d.child_value()).trimmed();
            if (ad == u"Percent")
                yuzde = v;
            else if (ad == u"TaxExemptionReasonCode")
                kod = v;
            else if (ad == u"TaxTypeCode")
                tip = v;
        });
        if (tip == u"0015" && !kod.isEmpty() && (yuzde.isEmpty() || sayi(QStringLiteral("Percent"), yuzde) == Numeric()))
            kodlar.insert(kod);
    }
}

// Senders often name the exemption of zero-rate lines only once, in the
// document's tax total: it goes to the zero-rate VAT lines that name none.
// Two codes there cannot be told apart by line, so neither is given.
void istisnayiSatirlaraVer(const QSet<QString>& kodlar, QList<UblSatir>& satirlar)
{
    if (kodlar.size() != 1)
        return;
    const QString kod = *kodlar.cbegin();
    for (UblSatir& s : satirlar)
        if (s.istisna_kodu.isEmpty() && s.kdv_oran && *s.kdv_oran == Numeric()
            && (s.kdv_kodu.isEmpty() || s.kdv_kodu == u"0015"))
            s.istisna_kodu = kod;
}

} // namespace

UblFatura Ubl_Oku_Metin(const QByteArray& xml, int tarafDugumu)
{
    if (xml.size() > kUblEnBuyukBoyut)
        throw UblHatasi("Fatura dosyası çok büyük (en fazla 64 MB okunur).");
    pugi::xml_document doc;
    // The declaration is parsed only to be refused: entities are never
    // defined, nothing outside the file is read.
    const pugi::xml_parse_result r =
        doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_doctype);
    if (!r)
        throw UblHatasi(QStringLiteral("Fatura dosyası okunamadı: %1 (konum %2).")
                            .arg(metin(r.description()))
                            .arg(r.offset)
                            .toStdString());
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype)
            throw UblHatasi("Fatura dosyası belge tipi tanımı (DOCTYPE) içeriyor; bu dosya okunmaz.");
    const pugi::xml_node kok = doc.document_element();
    if (!kok)
        throw UblHatasi("Fatura dosyası okunamadı: kök eleman yok.");

    UblFatura f;
    UblBaslik& b = f.baslik;
    QSet<QString> istisnalar;
    for (pugi::xml_node c = kok.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        if (yalnizMetin(c)) {
            const QString ad = yerel(c);
            const QString v = metin(c.child_value());
            if (ad == u"IssueDate")
                b.tarih = QDate::fromString(v.left(10), QStringLiteral("yyyy-MM-dd"));
            else if (ad == u"Note")
                b.notlar += v + u'\r';
            for (const auto& [eleman, alan] : kBelge)
                if (ad == QLatin1String(eleman))
                    b.*alan = v;
        } else if (cac(c, "InvoiceLine")) {
            f.satirlar << satirOku(c);
        } else if (cac(c, "TaxTotal")) {
            belgeIstisnalari(c, istisnalar);
        } else if ((tarafDugumu == 1 && cac(c, "AccountingSupplierParty"))
                   || (tarafDugumu == 2 && cac(c, "AccountingCustomerParty"))) {
            tarafOku(c, b);
        }
    }
    istisnayiSatirlaraVer(istisnalar, f.satirlar);
    return f;
}

UblFatura Ubl_Oku(const QString& dosya, int tarafDugumu)
{
    QFile f(dosya);
    if (!f.open(QIODevice::ReadOnly))
        throw UblHatasi(QStringLiteral("Fatura dosyası açılamadı: %1").arg(QFileInfo(dosya).fileName()).toStdString());
    if (f.size() > kUblEnBuyukBoyut)
        throw UblHatasi("Fatura dosyası çok büyük (en fazla 64 MB okunur).");
    return Ubl_Oku_Metin(f.read(kUblEnBuyukBoyut + 1), tarafDugumu);
}

} // namespace qv::edocs
