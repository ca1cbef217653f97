/*
 * Checks the text helpers behind document numbers and stored passwords: stepping a counter,
 * comparing a number with it, a reversible scramble, and hashes for passwords and remember tokens.
 * They are plain functions from text to text or bool, so tables of inputs and results suffice and
 * no database or window is needed.
 */
#include "shell/numbering.h"
#include "shell/passwords.h"

#include <gtest/gtest.h>

namespace {

// Digits run 0 to 9 and capitals A to Z; a wrap carries to the left, and other characters are
// passed over. "AB9Z" becomes "AC0A": Z wraps to A, 9 to 0, and B takes the carry. In "ab9"
// nothing can take it, so the result is "ab0".
TEST(Numbering, SonrakiNoStepsFromTheRightAndWrapsWithoutGrowing)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"000123", "000124"}, {"000129", "000130"}, {"000999", "001000"}, {"999999", "000000"},
        {"A00009", "A00010"}, {"A99999", "B00000"}, {"AZ99", "BA00"},     {"ZZ", "AA"},
        {"A-999", "B-000"},   {"2024-12", "2024-13"}, {"ab9", "ab0"},     {"", ""},
        {"000000", "000001"}, {"AB9Z", "AC0A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sonraki_No(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    EXPECT_EQ(Sonraki_No(QStringLiteral("Ş9")), QStringLiteral("Ş0")); // a Turkish letter is passed over
    EXPECT_EQ(Ters_Cevir(QStringLiteral("ABC")), QStringLiteral("CBA"));
    EXPECT_EQ(Ters_Cevir(QString()), QString());
}

// A number is later only if it has the counter's length and the same kind of character at each
// place, with separators equal. So "0001" against "000123" and "A+0010" against "A-0009" are
// false, whatever their digits.
TEST(Numbering, SonraGelirComparesOnlyNumbersOfTheCountersShape)
{
    const struct {
        const char* number;
        const char* counter;
        bool later;
    } cases[] = {
        {"000124", "000123", true},  {"000123", "000123", false}, {"000099", "000123", false},
        {"A00100", "A00099", true},  {"B00000", "A99999", true},  {"A-0010", "A-0009", true},
        {"0001", "000123", false},   {"A00001", "000123", false}, {"00012a", "000123", false},
        {"B-0001", "A-0001", true},  {"A+0010", "A-0009", false}, {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sonra_Gelir(QString::fromLatin1(c.number), QString::fromLatin1(c.counter)), c.later)
            << c.number << " / " << c.counter;
}

TEST(Scramble, SifreKodlaRoundTripsEveryEightBitText)
{
    EXPECT_EQ(Sifre_Kodla(QString()), QString());
    // Six bits go into each character: 8 bits need 2 characters, 16 need 3 and 24 need 4, without
    // padding.
    EXPECT_EQ(Sifre_Kodla(QStringLiteral("a")).size(), 2);
    EXPECT_EQ(Sifre_Kodla(QStringLiteral("ab")).size(), 3);
    EXPECT_EQ(Sifre_Kodla(QStringLiteral("abc")).size(), 4);
    QString all;
    for (int c = 1; c < 256; ++c)
        all += QChar(char16_t(c));
    // Steps of 7 reach lengths with each remainder modulo 3, so full and partly filled last groups
    // are both decoded.
    for (int n = 0; n <= all.size(); n += 7)
        EXPECT_EQ(Sifre_Coz(Sifre_Kodla(all.left(n))), all.left(n)) << n;
    EXPECT_EQ(Sifre_Coz(QString()), QString());
    // Decoding stops at the first character outside the alphabet.
    const QString coded = Sifre_Kodla(QStringLiteral("sifre12"));
    // The first four characters carry exactly three bytes, so the cut leaves "sif".
    EXPECT_EQ(Sifre_Coz(coded.left(4) + u'=' + coded.mid(4)), QStringLiteral("sif"));
    for (QChar c : Sifre_Kodla(all))
        EXPECT_TRUE(c.isLetterOrNumber() || c == u'-' || c == u'_') << int(c.unicode());
}

// A stored password may be a hash or clear text, and verifyPassword accepts both, minding case. An
// empty stored value matches nothing, not even an empty entry; the same holds for remember tokens,
// where a shortened token fails too.
TEST(Passwords, HashesVerifyAndClearTextIsComparedExactly)
{
    const QString hash = qv::shell::hashPassword(QStringLiteral("Gizli.123"));
    EXPECT_TRUE(qv::shell::isPasswordHash(hash));
    EXPECT_TRUE(qv::shell::verifyPassword(hash, QStringLiteral("Gizli.123")));
    EXPECT_FALSE(qv::shell::verifyPassword(hash, QStringLiteral("gizli.123")));
    EXPECT_TRUE(qv::shell::verifyPassword(QStringLiteral("Açık"), QStringLiteral("Açık")));
    EXPECT_FALSE(qv::shell::verifyPassword(QStringLiteral("Açık"), QStringLiteral("açık")));
    EXPECT_FALSE(qv::shell::verifyPassword(QString(), QString()));

    const QString token = qv::shell::newRememberToken();
    EXPECT_NE(token, qv::shell::newRememberToken());
    EXPECT_TRUE(qv::shell::verifyRememberToken(qv::shell::rememberTokenHash(token), token));
    EXPECT_FALSE(qv::shell::verifyRememberToken(qv::shell::rememberTokenHash(token), token.left(10)));
    EXPECT_FALSE(qv::shell::verifyRememberToken(QString(), QString()));
}

} // namespace
