/*
 * Stores contract values checked against a type's field table and converts them to and from SOAP
 * XML. A TurBilgisi gives each field a position, and a Sozlesme keeps its values under the same
 * positions, so one index serves both. Typed setters go through deger and typed getters through
 * okunan, where a wrong name or type throws std::logic_error. yaz follows the table and nests
 * through sozlesmeYaz; oku follows the XML and nests through itself, throwing SozlesmeHatasi for a
 * value it cannot convert. xmlBaytlari turns a finished document into bytes.
 */
#include "edocs/soap.h"

#include <QLocale>

#include <pugixml.hpp>

#include <cstring>
#include <string>

namespace qv::edocs {

using qv::data::Numeric;

// The base type's fields are copied in ahead of the own ones, so a base field has the same index
// in a derived type. DocumentList, for example, gets IsSucceeded at 0, Message_ at 1 and documents
// at 2.
TurBilgisi::TurBilgisi(const char* ad_, const char* ns_, std::vector<Alan> kendi, TurFn tabanFn)
    : ad(ad_), ns(ns_)
{
    if (tabanFn) {
        // The call builds the base table if it does not exist yet. Its address is kept, so the
        // function must return an object that outlives this one, such as a function static.
        taban = &tabanFn();
        alanlar = taban->alanlar;
    }
    alanlar.insert(alanlar.end(), kendi.begin(), kendi.end());
}

// Searches by declared name, case-sensitively: "Message_" is found in ResponseMessage, while its
// element name "Message" gives -1.
int TurBilgisi::indeks(const char* alanAdi) const
{
    for (size_t i = 0; i < alanlar.size(); ++i)
        if (std::strcmp(alanlar[i].ad, alanAdi) == 0)
            return int(i);
    return -1;
}

// Searches by the name used in the XML, the counterpart of indeks for reading: here "Message"
// leads to the field declared as Message_.
int TurBilgisi::xmlIndeks(const QString& elemanAdi) const
{
    for (size_t i = 0; i < alanlar.size(); ++i)
        if (elemanAdi == QLatin1String(alanlar[i].xmlAdi()))
            return int(i);
    return -1;
}

// The field's Tip decides which member holds the value: nesne for Nesne, liste for NesneListesi
// and the QVariant for the other types. The flag is separate from the value, so an assigned empty
// list or text differs from an unassigned field.
struct Sozlesme::Deger {
    bool atandi = false;
    QVariant deger;
    std::unique_ptr<Sozlesme> nesne;
    std::vector<std::unique_ptr<Sozlesme>> liste;
};

// The vector is sized once and stays parallel to tur.alanlar. The table is held by pointer and
// must outlive the contract.
Sozlesme::Sozlesme(const TurBilgisi& tur) : m_tur(&tur), m_degerler(tur.alanlar.size()) {}

// Defined here because Deger is only declared in the header, and destroying the vector needs the
// complete type.
Sozlesme::~Sozlesme() = default;

namespace {

bool listeTipi(Tip t)
{
    return t == Tip::NesneListesi || t == Tip::MetinListesi || t == Tip::TamsayiListesi;
}

// A logic_error marks a mistake in the calling code, apart from SozlesmeHatasi, which marks bad
// data in an answer. The text reads like "Document.Foo: no such field".
[[noreturn]] void programHatasi(const TurBilgisi& tur, const char* alan, const char* neden)
{
    throw std::logic_error(std::string(tur.ad) + "." + alan + ": " + neden);
}

} // namespace

// Finds the slot for writing and leaves the assigned flag to the caller. Both integer setters ask
// for Tamsayi, which an Uzun field accepts as well; other types must match exactly.
Sozlesme::Deger& Sozlesme::deger(const char* alan, Tip beklenen)
{
    const int i = m_tur->indeks(alan);
    if (i < 0)
        programHatasi(*m_tur, alan, "no such field");
    const Tip t = m_tur->alanlar[size_t(i)].tip;
    // A 64-bit setter may fill a 32-bit field and the other way round only
    // through the matching integer overloads below.
    if (t != beklenen && !(beklenen == Tip::Tamsayi && t == Tip::Uzun))
        programHatasi(*m_tur, alan, "value of another type");
    return m_degerler[size_t(i)];
}

// The name and type are checked before the flag, so a wrong call throws even when the field is
// unassigned. Null means unassigned, and the getters turn it into their empty value.
const Sozlesme::Deger* Sozlesme::okunan(const char* alan, Tip beklenen) const
{
    const int i = m_tur->indeks(alan);
    if (i < 0)
        programHatasi(*m_tur, alan, "no such field");
    const Tip t = m_tur->alanlar[size_t(i)].tip;
    if (t != beklenen && !(beklenen == Tip::Tamsayi && t == Tip::Uzun))
        programHatasi(*m_tur, alan, "read as another type");
    const Deger& d = m_degerler[size_t(i)];
    return d.atandi ? &d : nullptr;
}

// deger throws before anything is stored, so a refused call leaves the field as it was. Returning
// the contract lets calls be chained.
Sozlesme& Sozlesme::ata(const char* alan, Tip tip, QVariant v)
{
    Deger& d = deger(alan, tip);
    d.deger = std::move(v);
    d.atandi = true;
    return *this;
}

// Accepts text fields only; an enumeration goes through setSayim, which checks the name. An empty
// string still assigns the field, so yaz writes an empty element for it.
Sozlesme& Sozlesme::set(const char* alan, const QString& v)
{
    return ata(alan, Tip::Metin, v);
}

// Widened so that the QVariant holds a 64-bit integer for both integer types, the form that yaz
// and tamsayi read back.
Sozlesme& Sozlesme::set(const char* alan, int v)
{
    return set(alan, qint64(v));
}

Sozlesme& Sozlesme::set(const char* alan, qint64 v)
{
    return ata(alan, Tip::Tamsayi, v);
}

Sozlesme& Sozlesme::set(const char* alan, bool v)
{
    return ata(alan, Tip::Mantiksal, v);
}

Sozlesme& Sozlesme::set(const char* alan, const Numeric& v)
{
    return ata(alan, Tip::Ondalik, QVariant::fromValue(v));
}

Sozlesme& Sozlesme::set(const char* alan, const QDateTime& v)
{
    return ata(alan, Tip::TarihSaat, v);
}

Sozlesme& Sozlesme::set(const char* alan, const QByteArray& v)
{
    return ata(alan, Tip::Base64, v);
}

Sozlesme& Sozlesme::set(const char* alan, const QStringList& v)
{
    return ata(alan, Tip::MetinListesi, v);
}

Sozlesme& Sozlesme::set(const char* alan, const QList<int>& v)
{
    return ata(alan, Tip::TamsayiListesi, QVariant::fromValue(v));
}

// Needs a field whose table entry points to its value names, as degerler is dereferenced without a
// test. The comparison is exact, case included. oku does not go through here and keeps the name
// found in the answer.
Sozlesme& Sozlesme::setSayim(const char* alan, const QString& degerAdi)
{
    Deger& d = deger(alan, Tip::Sayim);
    const Alan& a = m_tur->alanlar[size_t(m_tur->indeks(alan))];
    bool bilinen = false;
    for (const char* ad : *a.degerler)
        bilinen = bilinen || degerAdi == QString::fromUtf8(ad);
    if (!bilinen)
        programHatasi(*m_tur, alan, "not a value of the enumeration");
    d.deger = degerAdi;
    d.atandi = true;
    return *this;
}

// Later calls return the same contract, so its fields can be filled in steps. The reference is
// valid until the nested contract is replaced, taken out with nesneAl or destroyed with its
// holder.
Sozlesme& Sozlesme::nesne(const char* alan)
{
    Deger& d = deger(alan, Tip::Nesne);
    if (!d.nesne)
        d.nesne = std::make_unique<Sozlesme>(m_tur->alanlar[size_t(m_tur->indeks(alan))].tur());
    d.atandi = true;
    return *d.nesne;
}

Sozlesme& Sozlesme::nesne(const char* alan, std::unique_ptr<Sozlesme> v)
{
    Deger& d = deger(alan, Tip::Nesne);
    // Types are compared by the address of their table, not by name: the ResponseMessage and
    // ModelsResponseMessage tables both carry the name "ResponseMessage".
    if (!v || &v->tur() != &m_tur->alanlar[size_t(m_tur->indeks(alan))].tur())
        programHatasi(*m_tur, alan, "contract of another type");
    d.nesne = std::move(v);
    d.atandi = true;
    return *d.nesne;
}

// Looks the field up itself because deger accepts one expected type and three list types are valid
// here. Only the flag changes: items already added stay, and a list without items is written as an
// empty element.
Sozlesme& Sozlesme::bosListe(const char* alan)
{
    const int i = m_tur->indeks(alan);
    if (i < 0)
        programHatasi(*m_tur, alan, "no such field");
    if (!listeTipi(m_tur->alanlar[size_t(i)].tip))
        programHatasi(*m_tur, alan, "not a list");
    m_degerler[size_t(i)].atandi = true;
    return *this;
}

// Items are held by pointer, so the returned reference stays valid while the list grows.
Sozlesme& Sozlesme::ekle(const char* alan)
{
    Deger& d = deger(alan, Tip::NesneListesi);
    d.liste.push_back(std::make_unique<Sozlesme>(m_tur->alanlar[size_t(m_tur->indeks(alan))].tur()));
    d.atandi = true;
    return *d.liste.back();
}

Sozlesme& Sozlesme::ekle(const char* alan, std::unique_ptr<Sozlesme> oge)
{
    Deger& d = deger(alan, Tip::NesneListesi);
    // The same identity test as for a nested contract: an equal set of fields is not enough, the
    // item must use the very table the list names.
    if (!oge || &oge->tur() != &m_tur->alanlar[size_t(m_tur->indeks(alan))].tur())
        programHatasi(*m_tur, alan, "item of another type");
    d.liste.push_back(std::move(oge));
    d.atandi = true;
    return *d.liste.back();
}

// The result is never null. Ownership passes to the caller, and a second call finds the slot empty
// and returns a new, empty contract.
std::unique_ptr<Sozlesme> Sozlesme::nesneAl(const char* alan)
{
    Deger& d = deger(alan, Tip::Nesne);
    if (d.atandi && d.nesne)
        return std::move(d.nesne);
    return std::make_unique<Sozlesme>(m_tur->alanlar[size_t(m_tur->indeks(alan))].tur());
}

// Moves the items out, so the caller owns them; an unassigned field gives an empty vector.
std::vector<std::unique_ptr<Sozlesme>> Sozlesme::listeAl(const char* alan)
{
    return std::move(deger(alan, Tip::NesneListesi).liste);
}

bool Sozlesme::atandi(const char* alan) const
{
    const int i = m_tur->indeks(alan);
    if (i < 0)
        programHatasi(*m_tur, alan, "no such field");
    return m_degerler[size_t(i)].atandi;
}

// Serves both text and enumeration fields by asking okunan for whichever type the field has. An
// unknown name is passed on as Metin so that okunan reports it.
QString Sozlesme::metin(const char* alan) const
{
    const int i = m_tur->indeks(alan);
    const Tip t = i < 0 ? Tip::Metin : m_tur->alanlar[size_t(i)].tip;
    const Deger* d = okunan(alan, t == Tip::Sayim ? Tip::Sayim : Tip::Metin);
    return d ? d->deger.toString() : QString();
}

// Reads 32-bit and 64-bit fields alike. Zero may be a real value or an unassigned field; atandi
// tells them apart.
qint64 Sozlesme::tamsayi(const char* alan) const
{
    const Deger* d = okunan(alan, Tip::Tamsayi);
    return d ? d->deger.toLongLong() : 0;
}

bool Sozlesme::mantiksal(const char* alan) const
{
    const Deger* d = okunan(alan, Tip::Mantiksal);
    return d ? d->deger.toBool() : false;
}

Numeric Sozlesme::ondalik(const char* alan) const
{
    const Deger* d = okunan(alan, Tip::Ondalik);
    return d ? d->deger.value<Numeric>() : Numeric();
}

QDateTime Sozlesme::tarihSaat(const char* alan) const
{
    const Deger* d = okunan(alan, Tip::TarihSaat);
    return d ? d->deger.toDateTime() : QDateTime();
}

QByteArray Sozlesme::bytes(const char* alan) const
{
    const Deger* d = okunan(alan, Tip::Base64);
    return d ? d->deger.toByteArray() : QByteArray();
}

QStringList Sozlesme::metinler(const char* alan) const
{
    const Deger* d = okunan(alan, Tip::MetinListesi);
    return d ? d->deger.toStringList() : QStringList();
}

QList<int> Sozlesme::tamsayilar(const char* alan) const
{
    const Deger* d = okunan(alan, Tip::TamsayiListesi);
    return d ? d->deger.value<QList<int>>() : QList<int>();
}

// The contract keeps ownership. Null comes back for an unassigned field and also after nesneAl has
// taken the object.
const Sozlesme* Sozlesme::nesneOku(const char* alan) const
{
    const Deger* d = okunan(alan, Tip::Nesne);
    return d ? d->nesne.get() : nullptr;
}

const std::vector<std::unique_ptr<Sozlesme>>& Sozlesme::liste(const char* alan) const
{
    // A shared empty list gives the returned reference something to refer to when the field is
    // unassigned.
    static const std::vector<std::unique_ptr<Sozlesme>> bos;
    const Deger* d = okunan(alan, Tip::NesneListesi);
    return d ? d->liste : bos;
}

// ---- XML ------------------------------------------------------------------

namespace {

// Short, fixed prefixes keep the requests readable and stable.
const char* onEk(const char* ns)
{
    static const struct {
        const char* ns;
        const char* onEk;
    } tablo[] = {
        {kServicesNs, "hs"}, {kModelsNs, "hm"}, {kInvoiceNs, "inv"}, {kIrsaliyeNs, "irs"}, {kDiziNs, "arr"},
    };
    // kServisNs is not in the table because elements in that namespace are written without a
    // prefix; callers must test for it first. A new contract namespace needs an entry here, or
    // writing it throws.
    for (const auto& s : tablo)
        if (std::strcmp(s.ns, ns) == 0)
            return s.onEk;
    throw std::logic_error(std::string("namespace without a prefix: ") + ns);
}

// Walks from the node up to the root element and lets the nearest declaration decide. If that one
// binds the prefix to another namespace the answer is false, and the caller declares it again.
bool tanimli(pugi::xml_node dugum, const char* nitelik, const char* ns)
{
    for (; dugum && dugum.type() == pugi::node_element; dugum = dugum.parent()) {
        const pugi::xml_attribute a = dugum.attribute(nitelik);
        if (a)
            return std::strcmp(a.value(), ns) == 0;
    }
    return false;
}

// Adds a child in the given namespace, either through the default xmlns or with a prefix:
// "IsSucceeded" in kServicesNs becomes "hs:IsSucceeded". The declaration is looked up from the
// parent, since the new element has no attributes yet.
pugi::xml_node elemanEkle(pugi::xml_node ust, const char* yerel, const char* ns)
{
    if (std::strcmp(ns, kServisNs) == 0) {
        pugi::xml_node e = ust.append_child(yerel);
        if (!tanimli(ust, "xmlns", ns))
            e.append_attribute("xmlns") = ns;
        return e;
    }
    const std::string p = onEk(ns);
    pugi::xml_node e = ust.append_child((p + ":" + yerel).c_str());
    const std::string nitelik = "xmlns:" + p;
    if (!tanimli(ust, nitelik.c_str(), ns))
        e.append_attribute(nitelik.c_str()) = ns;
    return e;
}

void metinYaz(pugi::xml_node e, const QString& metin)
{
    // The bytes need a name of their own so that they live until pugixml has copied them. Escaping
    // is left to the save.
    const QByteArray utf8 = metin.toUtf8();
    e.text().set(utf8.constData());
}

QString metinOku(const pugi::xml_node& e)
{
    return QString::fromUtf8(e.text().get());
}

// Matches an attribute by local name, so "i:nil" and "nil" both count whatever the prefix. The
// first match decides, and nil="false" means the element holds a value.
bool nil(const pugi::xml_node& e)
{
    for (const pugi::xml_attribute& a : e.attributes()) {
        const char* ad = a.name();
        const char* iki = std::strchr(ad, ':');
        if (std::strcmp(iki ? iki + 1 : ad, "nil") == 0)
            return a.as_bool();
    }
    return false;
}

[[noreturn]] void okumaHatasi(const TurBilgisi& tur, const Alan& alan, const QString& metin)
{
    // The offending value is cut to 40 characters to keep the message short.
    throw SozlesmeHatasi(QStringLiteral("%1.%2 okunamadı: \"%3\"")
                             .arg(QString::fromLatin1(tur.ad), QString::fromLatin1(alan.xmlAdi()), metin.left(40))
                             .toStdString());
}

} // namespace

namespace {

// In compact output a bare CR can only come from a text value: pugixml
// escapes it in attribute values and adds no line breaks of its own.
struct CrYazici : pugi::xml_writer {
    QByteArray veri;
    void write(const void* data, size_t size) override
    {
        // Copies the stretches between carriage returns and replaces each CR: "a", CR, LF, "b"
        // becomes "a&#xD;", LF, "b". Looking for a single byte makes it irrelevant where pugixml
        // splits its output into calls.
        const char* p = static_cast<const char*>(data);
        for (const char* son = p + size; p != son;) {
            const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(son - p)));
            if (!cr) {
                veri.append(p, qsizetype(son - p));
                break;
            }
            veri.append(p, qsizetype(cr - p)).append("&#xD;");
            p = cr + 1;
        }
    }
};

} // namespace

QByteArray xmlBaytlari(const pugi::xml_document& doc)
{
    CrYazici yazici;
    // format_raw is required, not a matter of taste: CrYazici depends on output without added line
    // breaks or indentation.
    doc.save(yazici, "", pugi::format_raw, pugi::encoding_utf8);
    return yazici.veri;
}

// oku compares these local names, so an answer may use prefixes other than those onEk gives to
// requests.
QString yerelAd(const pugi::xml_node& eleman)
{
    const char* ad = eleman.name();
    const char* iki = std::strchr(ad, ':');
    return QString::fromUtf8(iki ? iki + 1 : ad);
}

QString xsdTarihSaat(const QDateTime& deger)
{
    // The C locale keeps ASCII digits whatever the user's settings.
    const QLocale c = QLocale::c();
    QString s = c.toString(deger, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // Milliseconds appear only when they are not zero, always as three digits: 5 ms gives ".005".
    if (deger.time().msec() != 0)
        s += c.toString(deger.time(), QStringLiteral(".zzz"));
    if (deger.timeSpec() == Qt::UTC)
        s += u'Z';
    else if (deger.timeSpec() == Qt::OffsetFromUTC) {
        // The sign is written once and both parts are made positive. An offset of -330 minutes
        // gives "-05:30" and 180 gives "+03:00". A local time gets no suffix at all.
        const int dk = deger.offsetFromUtc() / 60;
        s += QString::asprintf("%c%02d:%02d", dk < 0 ? '-' : '+', qAbs(dk) / 60, qAbs(dk) % 60);
    }
    return s;
}

// Returns an invalid QDateTime for text it cannot read, so the caller must test the result.
QDateTime xsdTarihSaatOku(const QString& metin)
{
    QDateTime d = QDateTime::fromString(metin.trimmed(), Qt::ISODateWithMs);
    if (!d.isValid()) {
        // More than three digits of fractions, as some services send.
        QString kisa = metin.trimmed();
        const int nokta = kisa.indexOf(u'.');
        if (nokta > 0) {
            int son = nokta + 1;
            while (son < kisa.size() && kisa[son].isDigit())
                ++son;
            // Keeps the point and at most three digits, then whatever follows:
            // "10:20:30.1234567+03:00" becomes "10:20:30.123+03:00". The surplus is cut off, not
            // rounded.
            kisa = kisa.left(qMin(nokta + 4, son)) + kisa.mid(son);
            d = QDateTime::fromString(kisa, Qt::ISODateWithMs);
        }
    }
    return d;
}

void Sozlesme::yaz(pugi::xml_node eleman) const
{
    // The fields' namespace is declared once, on the element that holds them.
    if (std::strcmp(m_tur->ns, kServisNs) != 0) {
        const std::string nitelik = std::string("xmlns:") + onEk(m_tur->ns);
        // Declaring the prefix here spares each child its own declaration, as elemanEkle finds it
        // on the parent. With no field assigned there is nothing to use it, and none is added.
        if (!tanimli(eleman, nitelik.c_str(), m_tur->ns))
            for (const Deger& d : m_degerler)
                if (d.atandi) {
                    eleman.append_attribute(nitelik.c_str()) = m_tur->ns;
                    break;
                }
    }
    // The table fixes the order of the elements, so the order in which the setters were called
    // does not matter.
    for (size_t i = 0; i < m_tur->alanlar.size(); ++i) {
        const Deger& d = m_degerler[i];
        if (!d.atandi)
            continue;
        const Alan& a = m_tur->alanlar[i];
        // Taken out before elemanEkle because sozlesmeYaz creates the element itself; going on
        // would add a second one.
        if (a.tip == Tip::Nesne) {
            sozlesmeYaz(eleman, a.xmlAdi(), m_tur->ns, *d.nesne);
            continue;
        }
        pugi::xml_node e = elemanEkle(eleman, a.xmlAdi(), m_tur->ns);
        switch (a.tip) {
        case Tip::Metin:
        case Tip::Sayim: metinYaz(e, d.deger.toString()); break;
        case Tip::Tamsayi:
        case Tip::Uzun: metinYaz(e, QString::number(d.deger.toLongLong())); break;
        case Tip::Mantiksal: metinYaz(e, d.deger.toBool() ? QStringLiteral("true") : QStringLiteral("false")); break;
        case Tip::Ondalik: metinYaz(e, d.deger.value<Numeric>().toString()); break;
        case Tip::TarihSaat: metinYaz(e, xsdTarihSaat(d.deger.toDateTime())); break;
        case Tip::Base64: metinYaz(e, QString::fromLatin1(d.deger.toByteArray().toBase64())); break;
        case Tip::NesneListesi:
            // The list element belongs to this type's namespace, but its items are written in the
            // namespace of their own type.
            for (const auto& oge : d.liste)
                sozlesmeYaz(e, a.ogeAdi, oge->tur().ns, *oge);
            break;
        case Tip::MetinListesi:
            if (!d.deger.toStringList().isEmpty())
                e.append_attribute("xmlns:arr") = kDiziNs;
            for (const QString& s : d.deger.toStringList())
                metinYaz(elemanEkle(e, "string", kDiziNs), s);
            break;
        case Tip::TamsayiListesi:
            if (!d.deger.value<QList<int>>().isEmpty())
                e.append_attribute("xmlns:arr") = kDiziNs;
            for (int n : d.deger.value<QList<int>>())
                metinYaz(elemanEkle(e, "int", kDiziNs), QString::number(n));
            break;
        case Tip::Nesne: break;
        }
    }
}

// The element takes its holder's namespace through ns, while the fields inside use the namespace
// of the contract's own type.
void sozlesmeYaz(pugi::xml_node ust, const char* ad, const char* ns, const Sozlesme& sozlesme)
{
    sozlesme.yaz(elemanEkle(ust, ad, ns));
}

// Elements may come in a different order from the table, and a repeated one replaces the earlier
// value. Fields absent from the XML keep their state. If a value throws, the fields read before it
// remain assigned.
void Sozlesme::oku(const pugi::xml_node& eleman)
{
    for (pugi::xml_node e = eleman.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element)
            continue;
        const int i = m_tur->xmlIndeks(yerelAd(e));
        if (i < 0 || nil(e))
            continue;
        const Alan& a = m_tur->alanlar[size_t(i)];
        Deger& d = m_degerler[size_t(i)];
        // Trimmed for the types whose form cannot contain outer spaces; the Metin case reads the
        // text again to keep its spaces.
        const QString s = metinOku(e).trimmed();
        switch (a.tip) {
        case Tip::Metin: d.deger = metinOku(e); break;
        case Tip::Sayim: d.deger = s; break;
        case Tip::Tamsayi:
        case Tip::Uzun: {
            bool ok = false;
            const qint64 n = s.toLongLong(&ok);
            // Both types are parsed as 64-bit, then a 32-bit field gets its range check:
            // 3000000000 is refused for Tamsayi and accepted for Uzun. An empty element fails as
            // well.
            if (!ok || (a.tip == Tip::Tamsayi && (n < INT32_MIN || n > INT32_MAX)))
                okumaHatasi(*m_tur, a, s);
            d.deger = n;
            break;
        }
        case Tip::Mantiksal:
            // These are the four forms xsd:boolean allows, in lower case only; "True" is refused.
            if (s == QLatin1String("true") || s == QLatin1String("1"))
                d.deger = true;
            else if (s == QLatin1String("false") || s == QLatin1String("0"))
                d.deger = false;
            else
                okumaHatasi(*m_tur, a, s);
            break;
        case Tip::Ondalik: {
            // xsd:decimal has only '.' as its mark.
            const std::optional<Numeric> n = s.contains(u',') ? std::nullopt : Numeric::parse(s);
            if (!n)
                okumaHatasi(*m_tur, a, s);
            d.deger = QVariant::fromValue(*n);
            break;
        }
        case Tip::TarihSaat: {
            const QDateTime t = xsdTarihSaatOku(s);
            if (!t.isValid())
                okumaHatasi(*m_tur, a, s);
            d.deger = t;
            break;
        }
        case Tip::Base64: {
            const auto r = QByteArray::fromBase64Encoding(s.toLatin1());
            if (!r)
                okumaHatasi(*m_tur, a, s);
            d.deger = r.decoded;
            break;
        }
        case Tip::Nesne:
            // A new contract replaces one read earlier, so fields of two elements are not mixed.
            d.nesne = std::make_unique<Sozlesme>(a.tur());
            d.nesne->oku(e);
            break;
        case Tip::NesneListesi:
            // Cleared first so that reading again replaces the items instead of adding to them.
            d.liste.clear();
            for (pugi::xml_node o = e.first_child(); o; o = o.next_sibling()) {
                if (o.type() != pugi::node_element || yerelAd(o) != QLatin1String(a.ogeAdi))
                    continue;
                auto oge = std::make_unique<Sozlesme>(a.tur());
                oge->oku(o);
                d.liste.push_back(std::move(oge));
            }
            break;
        case Tip::MetinListesi: {
            QStringList l;
            for (pugi::xml_node o = e.first_child(); o; o = o.next_sibling())
                if (o.type() == pugi::node_element && yerelAd(o) == QLatin1String("string"))
                    l << metinOku(o);
            d.deger = l;
            break;
        }
        case Tip::TamsayiListesi: {
            QList<int> l;
            for (pugi::xml_node o = e.first_child(); o; o = o.next_sibling()) {
                if (o.type() != pugi::node_element || yerelAd(o) != QLatin1String("int"))
                    continue;
                bool ok = false;
                // One unreadable number rejects the whole answer, so no item is dropped without
                // notice.
                l << metinOku(o).trimmed().toInt(&ok);
                if (!ok)
                    okumaHatasi(*m_tur, a, metinOku(o));
            }
            d.deger = QVariant::fromValue(l);
            break;
        }
        }
        // Reached only after the conversion succeeded; skipped, nil and unreadable elements do not
        // get this far.
        d.atandi = true;
    }
}

} // namespace qv::edocs
