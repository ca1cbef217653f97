#pragma once

// The data contracts of the integrator's SOAP service and their XML form.
// A contract type is a declarative table of fields; a contract object holds
// one value and one assigned flag per field. Only assigned fields are written;
// a field read from an answer is assigned exactly when the answer held it.

#include "data/numeric.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}

namespace qv::edocs {

// The service's namespaces.
inline constexpr const char* kServisNs = "http://tempuri.org/";
inline constexpr const char* kDiziNs = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
inline constexpr const char* kServicesNs = "http://schemas.datacontract.org/2004/07/HizliWebApp.Services";
inline constexpr const char* kModelsNs = "http://schemas.datacontract.org/2004/07/HizliWebApp.Models";
inline constexpr const char* kInvoiceNs = "http://schemas.datacontract.org/2004/07/HizliWebApp.Models.InvoiceModels";
inline constexpr const char* kIrsaliyeNs = "http://schemas.datacontract.org/2004/07/HizliWebApp.Models.IrsaliyeModel";

enum class Tip {
    Metin,
    Tamsayi,      // 32-bit
    Uzun,         // 64-bit
    Mantiksal,
    Ondalik,      // exact decimal
    TarihSaat,
    Base64,
    Nesne,        // a nested contract
    NesneListesi, // items of one contract type
    MetinListesi, // items "string" in the Arrays namespace
    TamsayiListesi, // items "int" in the Arrays namespace
    Sayim,        // an enumeration, written by its value name
};

struct TurBilgisi;
using TurFn = const TurBilgisi& (*)();

struct Alan {
    const char* ad;               // declared name
    Tip tip;
    TurFn tur = nullptr;          // nested or item type
    const char* ogeAdi = nullptr; // item element of a list
    const char* disAd = nullptr;  // element name when it differs from ad
    const std::vector<const char*>* degerler = nullptr; // names of an enumeration

    const char* xmlAdi() const { return disAd ? disAd : ad; }
};

// A contract type: name, namespace and own fields in written order; the base
// type's fields come first.
struct TurBilgisi {
    TurBilgisi(const char* ad, const char* ns, std::vector<Alan> kendi, TurFn taban = nullptr);

    const char* ad;
    const char* ns;
    std::vector<Alan> alanlar; // base first
    const TurBilgisi* taban = nullptr;

    // -1 when the type has no such field.
    int indeks(const char* alanAdi) const;
    int xmlIndeks(const QString& elemanAdi) const;
};

// A malformed answer: a value that does not read as its type.
class SozlesmeHatasi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Sozlesme {
public:
    explicit Sozlesme(const TurBilgisi& tur);
    ~Sozlesme();
    Sozlesme(const Sozlesme&) = delete;
    Sozlesme& operator=(const Sozlesme&) = delete;

    const TurBilgisi& tur() const { return *m_tur; }

    // Setters: store the value and mark the field assigned. A name the type
    // does not have, or a value of another type, is a program error
    // (std::logic_error).
    Sozlesme& set(const char* alan, const QString& deger);
    Sozlesme& set(const char* alan, const char* deger) { return set(alan, QString::fromUtf8(deger)); }
    Sozlesme& set(const char* alan, int deger);
    Sozlesme& set(const char* alan, qint64 deger);
    Sozlesme& set(const char* alan, bool deger);
    Sozlesme& set(const char* alan, const qv::data::Numeric& deger);
    Sozlesme& set(const char* alan, const QDateTime& deger);
    Sozlesme& set(const char* alan, const QByteArray& deger);
    Sozlesme& set(const char* alan, const QStringList& deger);
    Sozlesme& set(const char* alan, const QList<int>& deger);
    Sozlesme& setSayim(const char* alan, const QString& degerAdi);
    // The nested contract of a field, created and assigned on first use.
    Sozlesme& nesne(const char* alan);
    // Assigns a nested contract built elsewhere, of the field's type.
    Sozlesme& nesne(const char* alan, std::unique_ptr<Sozlesme> deger);
    // Assigns a list field (empty) without adding an item.
    Sozlesme& bosListe(const char* alan);
    // Appends a new item to a list field (assigning it) and returns it.
    Sozlesme& ekle(const char* alan);
    // Appends an item built elsewhere; it must be of the list's item type.
    Sozlesme& ekle(const char* alan, std::unique_ptr<Sozlesme> oge);

    bool atandi(const char* alan) const;

    // Takes a nested contract out of an answer: an unassigned one gives a new
    // empty contract of the field's type (IsSucceeded false).
    std::unique_ptr<Sozlesme> nesneAl(const char* alan);
    std::vector<std::unique_ptr<Sozlesme>> listeAl(const char* alan);

    // Getters give the empty value of the type for an unassigned field.
    QString metin(const char* alan) const;
    qint64 tamsayi(const char* alan) const;
    bool mantiksal(const char* alan) const;
    qv::data::Numeric ondalik(const char* alan) const;
    QDateTime tarihSaat(const char* alan) const;
    QByteArray bytes(const char* alan) const;
    QStringList metinler(const char* alan) const;
    QList<int> tamsayilar(const char* alan) const;
    const Sozlesme* nesneOku(const char* alan) const;
    const std::vector<std::unique_ptr<Sozlesme>>& liste(const char* alan) const;

    // The fields as child elements of `eleman`, in order, assigned ones only.
    void yaz(pugi::xml_node eleman) const;
    // Reads the child elements of `eleman`: known ones are assigned, unknown
    // ones are passed over, a nil element stays unassigned.
    void oku(const pugi::xml_node& eleman);

private:
    struct Deger;
    Deger& deger(const char* alan, Tip beklenen);
    Sozlesme& ata(const char* alan, Tip tip, QVariant v);
    const Deger* okunan(const char* alan, Tip beklenen) const;

    const TurBilgisi* m_tur;
    std::vector<Deger> m_degerler;
};

// xsd forms, independent of any locale.
QString xsdTarihSaat(const QDateTime& deger);
QDateTime xsdTarihSaatOku(const QString& metin);

// Writes a contract as an element of the given name and namespace under
// `ust`, declaring namespace prefixes where first used.
void sozlesmeYaz(pugi::xml_node ust, const char* ad, const char* ns, const Sozlesme& sozlesme);

// The document as compact UTF-8 bytes. A carriage return in a text value is
// written as a character reference: a parser would otherwise turn CR LF into
// LF and the service would read another text.
QByteArray xmlBaytlari(const pugi::xml_document& doc);

// The local part of an element name ("a:IsSucceeded" gives "IsSucceeded").
QString yerelAd(const pugi::xml_node& eleman);

} // namespace qv::edocs
