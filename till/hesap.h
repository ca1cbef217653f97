#pragma once

#include "data/numeric.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the till computes without a window or a database: weighed-item codes,
// tile captions, change and the split payment's remainder.
namespace qv::till {

// True when every character is a digit '0' to '9'; an empty text counts.
bool RakamMi(const QString& metin);

// The mark of a scanned code: its first two characters (the whole code when
// it is shorter).
QString Barkod_Isareti(const QString& barkod);

// One weighed-item layout (`OZEL_BARKOD`): mark, 1 quantity or 2 price, and
// the digits of the product code (P), of the value (F) and of its decimals (D).
struct OzelBarkodTanimi {
    QString isaretKodu;
    int fiyatMiktar = 1;
    int pluUzunluk = 0;
    int fmUzunluk = 0;
    int ondalikUzunluk = 0;
};

struct OzelBarkodCozumu {
    // False: the code does not fit the layout ("Barkod bilgisi özel barkod
    // tanımına uygun değil.") and nothing is looked up.
    bool uygun = false;
    QString urunKodu;
    // The quantity (layout 1) or unit price (2); 1 when the layout has no
    // value digits.
    qv::data::Numeric deger = qv::data::Numeric(1, 0);
    bool miktar = true;
};

// Cuts a code of length P + F + 3 by its layout: the product code from
// position 3, then the value whose last D digits are decimals, then a check
// character that is not verified. A value with no whole digits (F equal to
// D) reads as 0 and its decimals; a value that is not all digits does not
// fit, as a wrong length does.
OzelBarkodCozumu Ozel_Barkod_Coz(const QString& barkod, const OzelBarkodTanimi& tanim);

// A tile's caption in lines of at most `genislik` characters: a line breaks
// only after a space, a tab or a hyphen outside quotes (the blank itself is
// dropped, the hyphen stays); a word longer than a line stays whole.
QStringList Kutu_Satirlari(const QString& metin, int genislik = 15);

// The change of the cash payment: received minus total when more was
// received, else 0; with a total of 0 or less the change stays `onceki`.
qv::data::Numeric Para_Ustu(const qv::data::Numeric& alinan, const qv::data::Numeric& toplam,
                            const qv::data::Numeric& onceki);

// The split payment's parts. A part whose box is empty is nullopt and is
// neither deducted nor paid; an empty amount beside a chosen box is 0.
struct ParcaliOdeme {
    qv::data::Numeric toplam;
    std::optional<qv::data::Numeric> pos1;
    std::optional<qv::data::Numeric> pos2;
    std::optional<qv::data::Numeric> kasa;
};
// What goes on account: the total less the parts, each taken in exact
// ten-thousandths, so parts that add up to the total leave exactly 0.
qv::data::Numeric Parcali_Kalan(const ParcaliOdeme& odeme);

} // namespace qv::till
