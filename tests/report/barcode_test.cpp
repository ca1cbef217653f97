#include "report/barcode.h"

#include <gtest/gtest.h>

using namespace qv::report;

namespace {

QString bits(const Modules& m)
{
    QString s;
    for (bool b : m)
        s += b ? u'1' : u'0';
    return s;
}

TEST(Ean13, CheckDigit)
{
    struct Case {
        const char* digits;
        int check;
    } cases[] = {
        {"400638133393", 1}, {"590123412345", 7}, {"869000000000", 5}, {"000000000000", 0}, {"123456789012", 8},
        {"40063813339", -1}, {"4006381333931", -1}, {"40063813339A", -1}, {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ean13CheckDigit(QString::fromLatin1(c.digits)), c.check) << c.digits;
}

TEST(Ean13, ModulesFollowTheParityOfTheLeadingDigit)
{
    QString text;
    const auto m = encodeEan13(QStringLiteral("400638133393"), &text);
    ASSERT_TRUE(m);
    EXPECT_EQ(text, QStringLiteral("4006381333931"));
    EXPECT_EQ(bits(*m), QStringLiteral("1010001101010011101011110111101000100101100110101010000101000010100001011101001"
                                       "0000101100110101"));
    const auto m2 = encodeEan13(QStringLiteral("5901234123457"));
    ASSERT_TRUE(m2);
    EXPECT_EQ(bits(*m2), QStringLiteral("1010001011010011101100110010011011110100111010101011001101101100100001010111"
                                        "0010011101000100101"));
}

TEST(Ean13, RefusesWhatIsNotAValidCode)
{
    for (const char* bad : {"4006381333932", "400638133393X", "40063813339", "40063813339311", "", "４００６３８１３３３９３"})
        EXPECT_FALSE(encodeEan13(QString::fromUtf8(bad))) << bad;
}

// Start, data, check symbol (start + sum of position * value, mod 103), stop.
std::vector<int> symbolsOf(std::vector<int> startAndData)
{
    int sum = startAndData[0];
    for (size_t i = 1; i < startAndData.size(); ++i)
        sum += int(i) * startAndData[i];
    startAndData.push_back(sum % 103);
    startAndData.push_back(106);
    return startAndData;
}

TEST(Code128, SymbolsPackDigitRunsAndSwitchSets)
{
    // The check symbol of the well-known "Wikipedia" example is 88.
    EXPECT_EQ(*code128Symbols(QStringLiteral("Wikipedia")),
              (std::vector<int>{104, 55, 73, 75, 73, 80, 69, 68, 73, 65, 88, 106}));
    const struct {
        QString text;
        std::vector<int> data;
    } cases[] = {
        // All digits, even: start C, pairs.
        {QStringLiteral("123456"), {105, 12, 34, 56}},
        // An even run of six or more switches to C.
        {QStringLiteral("A12345678"), {104, 33, 99, 12, 34, 56, 78}},
        // An odd run: its first digit stays in B.
        {QStringLiteral("A1234567"), {104, 33, 17, 99, 23, 45, 67}},
        // Four digits at the end switch too.
        {QStringLiteral("X1234"), {104, 56, 99, 12, 34}},
        // Three digits are not worth a switch.
        {QStringLiteral("AB123"), {104, 33, 34, 17, 18, 19}},
        // Leading digits, then letters: C, then back to B.
        {QStringLiteral("1234AB"), {105, 12, 34, 100, 33, 34}},
        // An odd count of leading digits: C for the pairs, the last in B.
        {QStringLiteral("12345A"), {105, 12, 34, 100, 21, 33}},
        // A control character between lower case: B, A for the tab, B again.
        {QStringLiteral("a\tb"), {104, 65, 101, 73, 100, 66}},
        // Starts with a control character: set A.
        {QStringLiteral("\tA"), {103, 73, 33}},
    };
    for (const auto& c : cases) {
        const auto s = code128Symbols(c.text);
        ASSERT_TRUE(s) << c.text.toStdString();
        EXPECT_EQ(*s, symbolsOf(c.data)) << c.text.toStdString();
    }
}

TEST(Code128, ModulesHaveStartAndStopPatterns)
{
    const auto m = encodeCode128(QStringLiteral("123456"));
    ASSERT_TRUE(m);
    const QString b = bits(*m);
    // Six symbols of eleven modules, the stop of thirteen.
    EXPECT_EQ(b.size(), 5 * 11 + 13);
    EXPECT_TRUE(b.startsWith(QStringLiteral("11010011100"))); // start C
    EXPECT_TRUE(b.endsWith(QStringLiteral("1100011101011")));  // stop
    EXPECT_TRUE(bits(*encodeCode128(QStringLiteral("a"))).startsWith(QStringLiteral("11010010000")));  // start B
    EXPECT_TRUE(bits(*encodeCode128(QStringLiteral("\t"))).startsWith(QStringLiteral("11010000100"))); // start A

    // Every printable character encodes, each symbol being eleven modules.
    QString all;
    for (int c = 32; c < 127; ++c)
        all += QChar(c);
    const auto symbols = code128Symbols(all);
    ASSERT_TRUE(symbols);
    EXPECT_EQ(encodeCode128(all)->size(), (symbols->size() - 1) * 11 + 13);
}

TEST(Code128, RefusesTextOutsideAscii)
{
    EXPECT_FALSE(encodeCode128(QString()));
    EXPECT_FALSE(encodeCode128(QStringLiteral("ŞEKER")));
}

} // namespace
