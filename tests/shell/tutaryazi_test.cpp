/*
 * Checks the functions that spell amounts out in words: Turkish lira text, Turkish text for other
 * currencies and English. Table rows start as decimal text that num turns into an exact Numeric,
 * so the expected words do not depend on binary floating point; doubles have a test of their own.
 * The expected strings include their trailing and doubled spaces, because the comparison is exact.
 */
#include "shell/tutaryazi.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using qv::data::Numeric;

namespace {

// The parse result is dereferenced without a check, so the text must be a valid number with a dot
// as its decimal separator.
Numeric num(const char* text)
{
    return *Numeric::parse(QString::fromLatin1(text));
}

TEST(TutarYazi, TurkishAndEnglishTable)
{
    const struct {
        const char* amount;
        const char* turkish;  // Tutar_Yazi mode 0
        const char* currency; // Tutar_Yazi_Doviz mode 0
        const char* english;  // Tutar_Yazi_En, 2 digits
    } cases[] = {
        {"0", ".TL / .Kr ", "  ", "zero %00"},
        {"0.01", ".TL / BİR.Kr ", " VE %01 ", "zero %01"},
        // Rounded to kuruş first: 0,999 is one lira, in both languages.
        {"0.999", "BİR.TL / .Kr ", "BİR  ", "one %00"},
        {"0.5", ".TL / ELLİ.Kr ", " VE %50 ", "zero %50"},
        {"100", "YÜZ.TL / .Kr ", "YÜZ  ", "one hundred %00"},
        {"101", "YÜZBİR.TL / .Kr ", "YÜZBİR  ", "one hundred one %00"},
        {"1000", "BİN.TL / .Kr ", "BİN  ", "one thousand %00"},
        {"2000", "İKİBİN.TL / .Kr ", "İKİBİN  ", "two thousand %00"},
        {"1234.56", "BİNİKİYÜZOTUZDÖRT.TL / ELLİALTI.Kr ", "BİNİKİYÜZOTUZDÖRT VE %56 ",
         "one thousand two hundred thirty four %56"},
        {"1000000", "BİRMİLYON.TL / .Kr ", "BİRMİLYON  ", "one million %00"},
        {"1001000", "BİRMİLYONBİN.TL / .Kr ", "BİRMİLYONBİN  ", "one million one thousand %00"},
        {"21000", "YİRMİBİRBİN.TL / .Kr ", "YİRMİBİRBİN  ", "twenty one thousand %00"},
        {"12.345", "ONİKİ.TL / OTUZBEŞ.Kr ", "ONİKİ VE %35 ", "twelve %35"},
        {"-5", "EKSİ BEŞ.TL / .Kr ", "EKSİ BEŞ  ", "minus five %00"},
        // The sign survives a zero whole part.
        {"-0.5", "EKSİ .TL / ELLİ.Kr ", "EKSİ  VE %50 ", "minus zero %50"},
        // Rounds to nothing: no sign left.
        {"-0.004", ".TL / .Kr ", "  ", "zero %00"},
        {"1234567890123.45",
         "BİRTRİLYONİKİYÜZOTUZDÖRTMİLYARBEŞYÜZALTMIŞYEDİMİLYONSEKİZYÜZDOKSANBİNYÜZYİRMİÜÇ.TL / KIRKBEŞ.Kr ",
         "BİRTRİLYONİKİYÜZOTUZDÖRTMİLYARBEŞYÜZALTMIŞYEDİMİLYONSEKİZYÜZDOKSANBİNYÜZYİRMİÜÇ VE %45 ",
         "one trillion two hundred thirty four billion five hundred sixty seven million eight hundred ninety "
         "thousand one hundred twenty three %45"},
        {"90000000000000000", "DOKSANKATRİLYON.TL / .Kr ", "DOKSANKATRİLYON  ", "ninety quadrillion %00"},
    };
    // One Numeric goes through all three functions, so a row also shows that they round alike:
    // 12.345 becomes 35 hundredths in each, the half going up. The amount is printed on failure
    // because the loop gives no other hint of the row.
    for (const auto& c : cases) {
        const Numeric n = num(c.amount);
        EXPECT_EQ(Tutar_Yazi(0, n), QString::fromUtf8(c.turkish)) << c.amount;
        EXPECT_EQ(Tutar_Yazi_Doviz(0, n), QString::fromUtf8(c.currency)) << c.amount;
        EXPECT_EQ(Tutar_Yazi_En(2, n), QString::fromUtf8(c.english)) << c.amount;
    }
}

TEST(TutarYazi, ModesAndDigits)
{
    const Numeric n = num("1234.56");
    // Mode 1 gives the whole part and mode 2 the fraction. For lira, mode 0 is the two joined by
    // "/ ".
    EXPECT_EQ(Tutar_Yazi(1, n), QStringLiteral("BİNİKİYÜZOTUZDÖRT.TL "));
    EXPECT_EQ(Tutar_Yazi(2, n), QStringLiteral("ELLİALTI.Kr "));
    EXPECT_EQ(Tutar_Yazi_Doviz(1, n), QStringLiteral("BİNİKİYÜZOTUZDÖRT "));
    EXPECT_EQ(Tutar_Yazi_Doviz(2, n), QStringLiteral("VE %56 "));
    // Without a fraction mode 2 still returns one space, and mode 1 ends in another, hence the two
    // spaces after whole amounts in the table's currency column.
    EXPECT_EQ(Tutar_Yazi_Doviz(2, num("7")), QStringLiteral(" "));
    // The first argument sets the rounding as well as the padding: 7.5 at 0 digits becomes eight
    // with no % part, at 3 digits the fraction is filled up to 500, and 0.96 at 1 digit carries
    // into the whole part as 1.0.
    EXPECT_EQ(Tutar_Yazi_En(0, num("7.5")), QStringLiteral("eight"));
    EXPECT_EQ(Tutar_Yazi_En(3, num("7.5")), QStringLiteral("seven %500"));
    EXPECT_EQ(Tutar_Yazi_En(1, num("0.96")), QStringLiteral("one %0"));
}

TEST(TutarYazi, DoublesAreTakenAsWritten)
{
    // 2,675 is just below 2,675 in binary; the amount on the document is 2,675.
    EXPECT_EQ(Tutar_Yazi(0, 2.675), QStringLiteral("İKİ.TL / ALTMIŞSEKİZ.Kr "));
    EXPECT_EQ(Tutar_Yazi(0, 1234.56), QStringLiteral("BİNİKİYÜZOTUZDÖRT.TL / ELLİALTI.Kr "));
    EXPECT_EQ(Tutar_Yazi_En(2, 0.999), QStringLiteral("one %00"));
    EXPECT_EQ(Tutar_Yazi_Doviz(0, -0.5), QStringLiteral("EKSİ  VE %50 "));
    EXPECT_THROW(Tutar_Yazi(0, std::numeric_limits<double>::quiet_NaN()), std::overflow_error);
    EXPECT_THROW(Tutar_Yazi(0, 1e30), std::overflow_error);
    // The amount fits a qint64 as whole lira, but a hundred times as many kuruş would not, so it
    // is refused like NaN and 1e30.
    EXPECT_THROW(Tutar_Yazi(0, Numeric(std::numeric_limits<qint64>::max(), 0)), std::overflow_error);
}

TEST(TutarYazi, WholeNumbersInEnglish)
{
    // The smallest qint64 is in the table because its positive counterpart does not fit the type,
    // so plain negation before spelling would overflow.
    const struct {
        qint64 n;
        const char* words;
    } cases[] = {
        {0, "zero"},
        {7, "seven"},
        {-7, "minus seven"},
        {13, "thirteen"},
        {40, "forty"},
        {115, "one hundred fifteen"},
        {900, "nine hundred"},
        {1000, "one thousand"},
        {11000, "eleven thousand"},
        {21000, "twenty one thousand"},
        {100001, "one hundred thousand one"},
        {2000000000, "two billion"},
        {std::numeric_limits<qint64>::min(),
         "minus nine quintillion two hundred twenty three quadrillion three hundred seventy two trillion thirty six "
         "billion eight hundred fifty four million seven hundred seventy five thousand eight hundred eight"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sayi_Yazi_En(c.n), QString::fromLatin1(c.words)) << c.n;
}

} // namespace
