/*
 * Writes amounts and whole numbers out in words, in Turkish and in English. Each overload for a
 * double converts it to an exact Numeric with fromDouble() and calls the Numeric one. That one
 * uses split() to round and separate sign, whole part and fraction, then spells the whole part in
 * groups of three digits. The functions share nothing but constant tables.
 */
#include "shell/tutaryazi.h"

#include <QLocale>

#include <array>
#include <cmath>
#include <stdexcept>

using qv::data::Numeric;

namespace {

// Indexed by digit. Entry 0 is empty, so a zero digit adds no word.
constexpr std::array<const char*, 10> Birler = {"", "BİR", "İKİ", "ÜÇ", "DÖRT", "BEŞ", "ALTI", "YEDİ", "SEKİZ", "DOKUZ"};
constexpr std::array<const char*, 10> Onlar = {"", "ON", "YİRMİ", "OTUZ", "KIRK", "ELLİ", "ALTMIŞ", "YETMİŞ", "SEKSEN", "DOKSAN"};
// Runs from the highest group to the lowest, matching the left-to-right loop in turkishWhole().
// The English Groups table runs the other way.
constexpr std::array<const char*, 6> Binlikler = {"KATRİLYON", "TRİLYON", "MİLYAR", "MİLYON", "BİN", ""};

constexpr std::array<const char*, 20> Units = {"zero",    "one",     "two",       "three",    "four",
                                               "five",    "six",     "seven",     "eight",    "nine",
                                               "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                               "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr std::array<const char*, 10> Tens = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
// A 64-bit number reaches the quintillions.
constexpr std::array<const char*, 7> Groups = {"", "thousand", "million", "billion", "trillion", "quadrillion", "quintillion"};

// The Turkish letters take several bytes each, so the tables have to be decoded as UTF-8.
QString tr(const char* s)
{
    return QString::fromUtf8(s);
}

// The exact decimal a double stands for as it would be written (2.675 is
// 2.675, not its binary neighbour).
Numeric fromDouble(double amount)
{
    // Infinity and NaN have no digits to write, so they are refused before being turned into text.
    if (!std::isfinite(amount))
        throw std::overflow_error("Tutar yazıya çevrilemiyor.");
    const QString text = QString::number(amount, 'f', QLocale::FloatingPointShortest);
    std::optional<Numeric> n = Numeric::parse(text);
    if (!n) {
        // More digits than 64 bits hold: fewer fraction digits may still fit.
        n = Numeric::parse(QString::number(amount, 'f', 6));
        if (!n)
            throw std::overflow_error("Tutar yazıya çevrilemeyecek kadar büyük.");
    }
    return *n;
}

// The sign is kept apart because -0.50 has a whole part of 0, which cannot carry it.
struct Split {
    bool negative = false;
    quint64 whole = 0;
    quint64 fraction = 0;
};

// Rounded to the digits written, half away from zero; the sign of zero is dropped.
Split split(const Numeric& amount, int digits)
{
    const Numeric r = amount.rescaled(digits);
    Split s;
    s.negative = r.units() < 0;
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose positive
    // counterpart does not fit the signed type. Example: -12.345 with two digits becomes -1235
    // units, so whole is 12 and fraction 35.
    const quint64 mag = s.negative ? 0 - quint64(r.units()) : quint64(r.units());
    quint64 p = 1;
    for (int i = 0; i < digits; ++i)
        p *= 10;
    s.whole = mag / p;
    s.fraction = mag % p;
    return s;
}

// The lira part: six groups of three digits, each written without blanks.
QString turkishWhole(quint64 whole)
{
    // Padding to 18 digits lines the groups up from the left. Callers divide a 64-bit count by
    // 100, which leaves at most 18 digits, so the six groups suffice.
    const QString digits = QString::number(whole).rightJustified(18, u'0');
    QString out;
    for (int g = 0; g < 6; ++g) {
        const int h = digits[g * 3].unicode() - '0';
        const int t = digits[g * 3 + 1].unicode() - '0';
        const int u = digits[g * 3 + 2].unicode() - '0';
        QString w;
        // One hundred is plain "YÜZ", without a "BİR" in front.
        if (h == 1)
            w += tr("YÜZ");
        else if (h > 1)
            w += tr(Birler[size_t(h)]) + tr("YÜZ");
        w += tr(Onlar[size_t(t)]);
        w += tr(Birler[size_t(u)]);
        if (!w.isEmpty())
            w += tr(Binlikler[size_t(g)]);
        // One thousand is "BİN", not "BİRBİN", so 1234 gives "BİNİKİYÜZOTUZDÖRT". The whole group
        // is compared, so 21000 keeps its "YİRMİBİRBİN".
        if (g == 4 && w == tr("BİRBİN"))
            w = tr("BİN");
        out += w;
    }
    return out;
}

QString turkishLira(const Split& s)
{
    QString lira = turkishWhole(s.whole);
    if (s.negative)
        lira = tr("EKSİ ") + lira;
    return lira;
}

} // namespace

// Mode 1 writes the lira, mode 2 the kuruş, and any other value both: 1234.56 gives
// "BİNİKİYÜZOTUZDÖRT.TL / ELLİALTI.Kr ", trailing blank included.
QString Tutar_Yazi(int mode, const Numeric& amount)
{
    const Split s = split(amount, 2);
    const QString lira = turkishLira(s);
    const QString kurus = tr(Onlar[size_t(s.fraction / 10)]) + tr(Birler[size_t(s.fraction % 10)]);
    switch (mode) {
    case 1:
        return lira + QStringLiteral(".TL ");
    case 2:
        return kurus + QStringLiteral(".Kr ");
    default:
        return lira + QStringLiteral(".TL / ") + kurus + QStringLiteral(".Kr ");
    }
}

QString Tutar_Yazi(int mode, double amount)
{
    return Tutar_Yazi(mode, fromDouble(amount));
}

// Same modes as Tutar_Yazi(), but the fraction stays in figures, padded to two: 12.05 gives "ONİKİ
// VE %05 ". A zero fraction is left out, though its blanks remain.
QString Tutar_Yazi_Doviz(int mode, const Numeric& amount)
{
    const Split s = split(amount, 2);
    const QString lira = turkishLira(s);
    const QString fraction =
        s.fraction ? QStringLiteral("VE %") + QString::number(s.fraction).rightJustified(2, u'0') : QString();
    switch (mode) {
    case 1:
        return lira + u' ';
    case 2:
        return fraction + u' ';
    default:
        return lira + u' ' + fraction + u' ';
    }
}

QString Tutar_Yazi_Doviz(int mode, double amount)
{
    return Tutar_Yazi_Doviz(mode, fromDouble(amount));
}

namespace {

// Each word is added with a blank before it, and the final mid(1) removes the first one. Zero
// returns early, as it would produce no words at all.
QString englishWords(quint64 n)
{
    if (n == 0)
        return tr(Units[0]);
    const QString digits = QString::number(n);
    QString out;
    int pos = 0;
    // Length of the leftmost group: 12345 has five digits, so it is split as 12 and 345. A
    // remainder of 0 means a full group of three.
    int first = int(digits.size()) % 3;
    if (first == 0)
        first = 3;
    for (int j = (int(digits.size()) - 1) / 3; j >= 0; --j) {
        const int len = pos == 0 ? first : 3;
        const QString group = digits.mid(pos, len).rightJustified(3, u'0');
        pos += len;
        const int h = group[0].unicode() - '0';
        const int t = group[1].unicode() - '0';
        const int u = group[2].unicode() - '0';
        bool word = false;
        if (h > 0) {
            out += h == 1 ? QStringLiteral(" one hundred") : u' ' + tr(Units[size_t(h)]) + QStringLiteral(" hundred");
            word = true;
        }
        // Ten to nineteen are single words, so tens and ones are read together from Units.
        if (t == 1) {
            out += u' ' + tr(Units[size_t(10 + u)]);
            word = true;
        } else {
            if (t > 1) {
                out += u' ' + tr(Tens[size_t(t)]);
                word = true;
            }
            if (u > 0) {
                // The text already holds the group name, so `continue` leaves before it is added
                // again below.
                if (j == 1 && h == 0 && t == 0 && u == 1) {
                    out += QStringLiteral(" one thousand");
                    continue;
                }
                out += u' ' + tr(Units[size_t(u)]);
                word = true;
            }
        }
        // A group of zeros gets no name: 1000000 is "one million", with no "thousand" after it.
        if (j > 0 && word)
            out += u' ' + tr(Groups[size_t(j)]);
    }
    return out.mid(1);
}

} // namespace

QString Sayi_Yazi_En(qint64 n)
{
    if (n == 0)
        return tr(Units[0]);
    // Unsigned negation, as in split(), so that the lowest qint64 can be written too.
    const quint64 mag = n < 0 ? 0 - quint64(n) : quint64(n);
    return n < 0 ? QStringLiteral("minus ") + englishWords(mag) : englishWords(mag);
}

QString Tutar_Yazi_En(int digits, const Numeric& amount)
{
    // Bounds the power of ten in split() to a billion, whatever the caller passes.
    digits = std::clamp(digits, 0, 9);
    const Split s = split(amount, digits);
    QString w = englishWords(s.whole);
    if (s.negative)
        w = QStringLiteral("minus ") + w;
    // The fraction is padded to `digits` figures: 1234.5 with 2 gives "one thousand two hundred
    // thirty four %50". With 0 digits the amount is rounded to a whole number and no "%" part is
    // written.
    if (digits > 0)
        w += QStringLiteral(" %") + QString::number(s.fraction).rightJustified(digits, u'0');
    return w;
}

QString Tutar_Yazi_En(int digits, double amount)
{
    return Tutar_Yazi_En(digits, fromDouble(amount));
}
