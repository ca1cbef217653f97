/*
 * Checks the till's plain calculations without a window or a database: cutting a weighed item's
 * barcode by its layout, finding a code's mark, wrapping tile captions, and working out change and
 * what a split payment leaves open. Most tests run a table of named cases through one function,
 * and the case's text goes into the failure trace. Amounts are built from decimal text, so the
 * comparisons are exact.
 */
#include "till/hesap.h"

#include <gtest/gtest.h>

using qv::data::Numeric;
using namespace qv::till;

namespace {

// The parse result is dereferenced unchecked, so pass well-formed decimal text.
Numeric num(const char* s)
{
    return *Numeric::parse(QString::fromLatin1(s));
}

TEST(TillDecoder, CutsTheCodeByItsLayout)
{
    // The fields are the mark, the kind (1 quantity, 2 price), the product code's length, the
    // value's length and its decimals. One trailing character belongs to neither part:
    // 2712345012347 is 27, 12345, 01234 and 7, so the length must be 2+5+5+1 = 13 and the value is
    // 1.234.
    const OzelBarkodTanimi miktar{QStringLiteral("27"), 1, 5, 5, 3};
    const OzelBarkodTanimi fiyat{QStringLiteral("27"), 2, 5, 5, 2};
    struct Case {
        const char* name;
        OzelBarkodTanimi tanim;
        const char* barkod;
        bool uygun;
        const char* urunKodu;
        const char* deger;
        bool miktar;
    } cases[] = {
        {"quantity 01234 with three decimals", miktar, "2712345012347", true, "12345", "1.234", true},
        {"price 01250 with two decimals", fiyat, "2712345012507", true, "12345", "12.50", false},
        {"no decimals", {QStringLiteral("27"), 1, 5, 5, 0}, "2712345012507", true, "12345", "1250", true},
        {"every value digit a decimal", {QStringLiteral("28"), 1, 4, 3, 3}, "2812340507", true, "1234", "0.050", true},
        {"no value digits", {QStringLiteral("29"), 1, 6, 0, 0}, "291234569", true, "123456", "1", true},
        {"eleven characters", miktar, "27123450123", false, "", "", true},
        {"an ordinary EAN-13 under a longer layout", {QStringLiteral("86"), 1, 6, 5, 3}, "8690000000019", false, "", "", true},
        {"letters in the value", miktar, "27123450A2347", false, "", "", true},
        {"letters in the product code stay a product code", miktar, "27AB345012347", true, "AB345", "1.234", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OzelBarkodCozumu r = Ozel_Barkod_Coz(QString::fromLatin1(c.barkod), c.tanim);
        EXPECT_EQ(r.uygun, c.uygun);
        // For a refused code the other expected columns are fillers and are not compared.
        if (!c.uygun)
            continue;
        EXPECT_EQ(r.urunKodu, QString::fromLatin1(c.urunKodu));
        EXPECT_EQ(r.deger, num(c.deger));
        // The decimals are checked apart from the value: 12.50 must keep two of them.
        EXPECT_EQ(r.deger.scale(), num(c.deger).scale());
        EXPECT_EQ(r.miktar, c.miktar);
    }
}

TEST(TillDecoder, TheMarkIsTheFirstTwoCharactersAndOnlyDigitsCount)
{
    EXPECT_EQ(Barkod_Isareti(QStringLiteral("2712345")), QStringLiteral("27"));
    EXPECT_EQ(Barkod_Isareti(QStringLiteral("5")), QStringLiteral("5"));
    EXPECT_TRUE(RakamMi(QStringLiteral("27")));
    // Without characters there is no non-digit, so empty text passes; callers must test for
    // emptiness themselves.
    EXPECT_TRUE(RakamMi(QString()));
    EXPECT_FALSE(RakamMi(QStringLiteral("AB")));
    EXPECT_FALSE(RakamMi(QStringLiteral("2A")));
    // Arabic-Indic and other Unicode digits are no digits of a barcode
    EXPECT_FALSE(RakamMi(QStringLiteral("٢٧")));
}

TEST(TillTiles, CaptionsWrapAtFifteenCharactersAfterABlankOrHyphen)
{
    // "KIRMIZI ELMA KG" is exactly 15 characters and stays on one line; one more letter moves the
    // last word down. The blank at a break is dropped, a hyphen stays at the line's end. A longer
    // word or quoted text is left whole, and an empty caption still gives one empty line.
    struct Case {
        const char* metin;
        QStringList satirlar;
    } cases[] = {
        {"ELMA", {QStringLiteral("ELMA")}},
        {"KIRMIZI ELMA KG", {QStringLiteral("KIRMIZI ELMA KG")}},
        {"KIRMIZI ELMA KGM", {QStringLiteral("KIRMIZI ELMA"), QStringLiteral("KGM")}},
        {"YESIL ZEYTIN SIYAH ZEYTIN", {QStringLiteral("YESIL ZEYTIN"), QStringLiteral("SIYAH ZEYTIN")}},
        {"COCA-COLA ZERO 330ML", {QStringLiteral("COCA-COLA ZERO"), QStringLiteral("330ML")}},
        {"ABCDEFGHIJKLMN-OPQRS", {QStringLiteral("ABCDEFGHIJKLMN-"), QStringLiteral("OPQRS")}},
        {"COKUZUNBIRURUNADI X", {QStringLiteral("COKUZUNBIRURUNADI"), QStringLiteral("X")}},
        {"A\tBBBBBBBBBBBBBBBB", {QStringLiteral("A"), QStringLiteral("BBBBBBBBBBBBBBBB")}},
        {"\"AA BB CC DD EE\" FF", {QStringLiteral("\"AA BB CC DD EE\""), QStringLiteral("FF")}},
        {"'AA BB CC DD EE FF'", {QStringLiteral("'AA BB CC DD EE FF'")}},
        {"", {QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metin);
        EXPECT_EQ(Kutu_Satirlari(QString::fromLatin1(c.metin)), c.satirlar);
    }
    // Turkish letters count as one character each
    EXPECT_EQ(Kutu_Satirlari(QStringLiteral("ŞEKER PANCARI ÇİĞ")),
              (QStringList{QStringLiteral("ŞEKER PANCARI"), QStringLiteral("ÇİĞ")}));
}

TEST(TillPayments, ChangeAndTheSplitRemainderAreExact)
{
    EXPECT_EQ(Para_Ustu(num("150"), num("120.40"), num("0")), num("29.60"));
    EXPECT_EQ(Para_Ustu(num("100"), num("120.40"), num("5")), num("0"));
    // With nothing to pay, the third amount comes back unchanged; above, too little cash gives 0,
    // not a negative change.
    EXPECT_EQ(Para_Ustu(num("100"), num("0"), num("7")), num("7"));

    // The amounts are the total, two cards and the cash. In the last case 3.33335 rounds up to
    // 3.3334, and with 3.3333 twice makes exactly 10; cutting it off would leave 0.0001 open.
    struct Case {
        const char* name;
        ParcaliOdeme odeme;
        const char* kalan;
    } cases[] = {
        {"card and cash", {num("100"), num("60"), std::nullopt, num("40")}, "0"},
        {"two cards, cash, the rest on account", {num("100"), num("30"), num("20"), num("10")}, "40"},
        {"tenths that add up", {num("0.30"), num("0.10"), std::nullopt, num("0.20")}, "0"},
        {"overpaid", {num("100"), std::nullopt, std::nullopt, num("120")}, "-20"},
        {"an amount beside an empty box is not deducted", {num("100"), std::nullopt, std::nullopt, std::nullopt}, "100"},
        {"fractions of a ten-thousandth round first", {num("10"), num("3.33335"), num("3.33333"), num("3.33333")}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Numeric k = Parcali_Kalan(c.odeme);
        EXPECT_EQ(k, num(c.kalan));
        EXPECT_EQ(k.scale(), 4);
    }
}

} // namespace
