#pragma once

// Reading an incoming UBL-TR invoice file for the import: the counterparty,
// the document's own fields and its lines, as the import form shows and
// matches them. The file comes from outside: no DTD, no entity, nothing
// fetched, a size limit; aggregate elements are known by their namespace,
// never by the prefix a sender chose.

#include "data/numeric.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace qv::edocs {

// The counterparty and the document (the import's header record).
struct UblBaslik {
    QString adi_unvan;
    QString adi;
    QString soyadi;
    QString vn; // VKN (10 digits) or TCKN (11 digits)
    QString vd;
    QString adres;
    QString kapino;
    QString il;
    QString ilce;
    QString tel;
    QString fax;
    QString email;
    QString web;
    QDate tarih;
    QString fatura_no;
    QString ettn;
    QString fatura_turu;
    QString senaryo;
    QString notlar;
    // Whether the person's first name was read (the title is then the name).
    bool adiVar = false;
};

// One cac:InvoiceLine (the import's line record). Numbers stay exact;
// empty when the line has none.
struct UblSatir {
    QString stok_kodu;
    QString stok_adi;
    QString satir_aciklama;
    std::optional<qv::data::Numeric> miktar;
    QString birim;
    std::optional<qv::data::Numeric> birim_fiyat;
    std::optional<qv::data::Numeric> iskonto_oran;
    std::optional<qv::data::Numeric> iskonto_oran2;
    std::optional<qv::data::Numeric> kdv_oran;
    QString kdv_kodu;
    std::optional<qv::data::Numeric> tevkifat_oran;
    QString tevkifat_kodu;
    QString istisna_kodu;
    QString not_;
    QString marka;
    QString model;
};

struct UblFatura {
    UblBaslik baslik;
    QList<UblSatir> satirlar;
};

// Why a file could not be read, in words for the user.
class UblHatasi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString mesaj() const { return QString::fromUtf8(what()); }
};

// Files above this are refused before they are read.
inline constexpr qint64 kUblEnBuyukBoyut = 64 * 1024 * 1024;

// The seller's product code as it is matched and learned.
inline constexpr int kUblStokKoduUzunlugu = 20;

// Reads the document; `tarafDugumu` 1 takes the supplier party, 2 the
// customer party. Throws UblHatasi when the file cannot be read, is too
// large, is not well-formed or carries a document type declaration.
UblFatura Ubl_Oku(const QString& dosya, int tarafDugumu);
UblFatura Ubl_Oku_Metin(const QByteArray& xml, int tarafDugumu);

} // namespace qv::edocs
