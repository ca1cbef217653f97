/*
 * Checks exact decimals, Windows-1254 text, SQL parameter markers and the values made from editor
 * text, all without opening a database. Most expected decimals are written as text or as whole
 * units with a scale, so no floating-point error can blur a result. Tables of cases cover the
 * ordinary sums, and single expectations pin the edges of the 64-bit range. The tests share only
 * the constants and a small parsing helper, so they do not depend on the order they run in.
 */
#include "data/fieldvalue.h"
#include "data/numeric.h"
#include "data/sqlcore.h"
#include "data/win1254.h"
#include "data/dberror.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace qv::data;

namespace {

TEST(Numeric, ParsesRoundsAndPrintsExactly)
{
    struct Case {
        const char* text;
        // The value is units divided by ten to the scale: "-0,5" is -5 at scale 1. Either a comma
        // or a point may mark the decimals.
        qint64 units;
        int scale;
    } cases[] = {{"12", 12, 0}, {"-0,5", -5, 1}, {"1234.5678", 12345678, 4}, {"+0.01", 1, 2}};
    for (const Case& c : cases) {
        const auto n = Numeric::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(n.has_value()) << c.text;
        EXPECT_EQ(n->units(), c.units) << c.text;
        EXPECT_EQ(n->scale(), c.scale) << c.text;
    }
    // Refused are empty text, a thousands separator, a trailing letter, a sign without digits and
    // a number beyond 64 bits.
    for (const char* bad : {"", "1.234,5", "12a", "-", "99999999999999999999"})
        EXPECT_FALSE(Numeric::parse(QString::fromLatin1(bad)).has_value()) << bad;

    EXPECT_EQ(Numeric(125, 3).rescaled(2), Numeric(13, 2));   // half away from zero
    EXPECT_EQ(Numeric(-125, 3).rescaled(2), Numeric(-13, 2));
    EXPECT_EQ(Numeric(124, 3).rescaled(2), Numeric(12, 2));
    // Equality goes by value, 0.5 being 0.50, so a test that cares about the scale has to check it
    // separately.
    EXPECT_EQ(Numeric(5, 1), Numeric(50, 2));
    // The whole part is zero and has no sign of its own, so the minus and the padding zeros must
    // come from the printing.
    EXPECT_EQ(Numeric(-5, 3).toString(), QStringLiteral("-0.005"));
    // The smallest value has no positive counterpart in 64 bits, so printing cannot simply negate
    // it first.
    EXPECT_EQ(Numeric(std::numeric_limits<qint64>::min(), 0).toString(), QStringLiteral("-9223372036854775808"));
    EXPECT_THROW(Numeric(std::numeric_limits<qint64>::max() / 10, 0).rescaled(4), std::overflow_error);
}

// Operands and results as text, so a case reads as the sum it checks.
Numeric N(const char* text)
{
    // The text must be one that parse accepts, as the result is dereferenced unchecked.
    return *Numeric::parse(QString::fromLatin1(text));
}

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

TEST(Numeric, AddsAndSubtractsExactlyAtTheLargerScale)
{
    struct Case {
        const char* a;
        const char* b;
        const char* sum;
        const char* difference;
    } cases[] = {
        {"0.1", "0.2", "0.3", "-0.1"},
        {"12.5", "-0.0005", "12.4995", "12.5005"},
        {"-3", "3", "0", "-6"},
        {"1.10", "2", "3.10", "-0.90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " , " + c.b);
        EXPECT_EQ((N(c.a) - N(c.b)).toString(), QString::fromLatin1(c.difference));
        const Numeric sum = N(c.a) + N(c.b);
        EXPECT_EQ(sum.toString(), QString::fromLatin1(c.sum));
        EXPECT_EQ(sum.scale(), std::max(N(c.a).scale(), N(c.b).scale()));
    }
    // A default Numeric has to count as zero: 0 + 0.05 - 1 is -0.95.
    Numeric total;
    total += N("0.05");
    total -= N("1");
    EXPECT_EQ(total, N("-0.95"));
}

TEST(Numeric, OverflowThrowsInsteadOfWrapping)
{
    EXPECT_THROW(Numeric(kMax, 0) + Numeric(1, 0), std::overflow_error);
    // Both operands hold the largest unit count at scale 4, so the difference would need twice
    // that.
    EXPECT_THROW(N("922337203685477.5807") - N("-922337203685477.5807"), std::overflow_error);
    EXPECT_THROW(Numeric(kMin, 0) - Numeric(1, 0), std::overflow_error);
    EXPECT_THROW(-Numeric(kMin, 2), std::overflow_error);
    // aligning the scales is what overflows here, not the sum
    EXPECT_THROW(Numeric(kMax / 10, 0) + Numeric(1, 4), std::overflow_error);
    EXPECT_THROW(Numeric(kMax, 4).multiplied(N("2"), 4), std::overflow_error);
    EXPECT_THROW(Numeric(kMax, 0).divided(N("0.5"), 0), std::overflow_error);
    // Ten to the 18th is the largest power of ten a qint64 holds, and scale 19 is refused as out
    // of range, not as an overflow.
    EXPECT_THROW(Numeric(1, 0).rescaled(19), std::out_of_range);
    EXPECT_THROW(Numeric(1, 0).divided(Numeric(0, 2), 2), std::domain_error);
    // the edges themselves still fit
    EXPECT_EQ(Numeric(kMax - 1, 0) + Numeric(1, 0), Numeric(kMax, 0));
    EXPECT_EQ(Numeric(kMin + 1, 0) - Numeric(1, 0), Numeric(kMin, 0));
    // comparing values far apart in scale does not overflow
    EXPECT_TRUE(Numeric(1, 18) < Numeric(kMax, 0));
}

TEST(Numeric, MultipliesByARateAndDividesRoundingHalfAwayFromZero)
{
    struct Case {
        const char* a;
        const char* b;
        // One scale serves both results of a case, and each is rounded to it.
        int scale;
        const char* product;
        const char* quotient;
    } cases[] = {
        // a VAT amount: 18% of 10.25 is 1.845
        {"10.25", "0.18", 2, "1.85", "56.94"},
        {"-10.25", "0.18", 2, "-1.85", "-56.94"},
        {"10.25", "-0.18", 2, "-1.85", "-56.94"},
        {"1.005", "1", 2, "1.01", "1.01"},
        {"1.004", "1", 2, "1.00", "1.00"},
        {"-1.005", "1", 2, "-1.01", "-1.01"},
        {"100", "3", 4, "300.0000", "33.3333"},
        {"200", "3", 0, "600", "67"},
        {"-200", "3", 0, "-600", "-67"},
        {"2", "4", 0, "8", "1"},          // 0.5 goes up
        {"-2", "4", 0, "-8", "-1"},       // and -0.5 down
        {"0.0001", "0.0001", 4, "0.0000", "1.0000"},
        {"0.0001", "0.0001", 8, "0.00000001", "1.00000000"},
        {"123456789.1234", "0.00005", 6, "6172.839456", "2469135782468.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " , " + c.b);
        // For 10.25 and 0.18 the units give 1025 * 18 = 18450 at scale 4; at scale 2 that is
        // 184.5, which rounds to 185, or 1.85.
        const Numeric product = N(c.a).multiplied(N(c.b), c.scale);
        EXPECT_EQ(product.toString(), QString::fromLatin1(c.product));
        EXPECT_EQ(product.scale(), c.scale);
        const Numeric quotient = N(c.a).divided(N(c.b), c.scale);
        EXPECT_EQ(quotient.toString(), QString::fromLatin1(c.quotient));
    }
    // a product far beyond 64 bits that rounds back into range
    EXPECT_EQ(Numeric(kMax, 18).multiplied(Numeric(kMax, 18), 2), N("85.07"));
}

TEST(Win1254, TurkishTextRoundTripsAndForeignLettersAreRefused)
{
    const QString turkish = QStringLiteral("ğüşıöçĞÜŞİÖÇ €");
    const QByteArray bytes = toWin1254(turkish);
    // The Turkish ğ, ş and ı and their capitals sit where Latin-1 has other letters, and the euro
    // sign is 0x80, so a Latin-1 conversion would fail here.
    EXPECT_EQ(bytes, QByteArray("\xF0\xFC\xFE\xFD\xF6\xE7\xD0\xDC\xDE\xDD\xD6\xC7 \x80"));
    EXPECT_EQ(fromWin1254(bytes), turkish);
    EXPECT_THROW(toWin1254(QStringLiteral("Ž")), DbError); // a Windows-1252 letter 1254 lacks
    EXPECT_FALSE(fitsWin1254(QStringLiteral("ą")));
}

TEST(NamedParams, MarkersOutsideLiteralsAndCommentsBecomeParameters)
{
    const ParsedSql p = parseNamedParams(QStringLiteral(
        "select ':no' as a, \"X:Y\" from T -- :comment\n where ID = :id and B = ? /* :c */ and C=:OLD_C"));
    // Names come back in upper case, in the order of their markers. A plain ? takes an empty
    // entry, which keeps the list in step with the question marks in the SQL.
    EXPECT_EQ(p.params, (QStringList{QStringLiteral("ID"), QString(), QStringLiteral("OLD_C")}));
    EXPECT_TRUE(p.sql.contains(QStringLiteral("':no'")));
    EXPECT_TRUE(p.sql.contains(QStringLiteral("ID = ? and B = ?")));
    EXPECT_TRUE(p.sql.contains(QStringLiteral("C=?")));
}

TEST(CanonicalValue, EditorTextBecomesTheColumnsType)
{
    FieldDef money;
    money.name = QStringLiteral("TUTAR");
    money.kind = FieldDef::Kind::Numeric;
    money.scale = 2;
    // The comma is the decimal mark, and the text is rounded to the column's scale: 12,345 becomes
    // 12.35, held as 1235 units.
    EXPECT_EQ(canonicalValue(money, QStringLiteral("12,345")).value<Numeric>(), Numeric(1235, 2));
    // Blank text means no value, not zero, while text that is no number throws.
    EXPECT_FALSE(canonicalValue(money, QStringLiteral("  ")).isValid());
    EXPECT_THROW(canonicalValue(money, QStringLiteral("on iki")), DbError);

    FieldDef date;
    date.name = QStringLiteral("TARIH");
    date.kind = FieldDef::Kind::Date;
    EXPECT_EQ(canonicalValue(date, QStringLiteral("13.12.2026")).toDate(), QDate(2026, 12, 13));
    EXPECT_EQ(FieldValue(&date, QDate(2026, 1, 2)).asString(), QStringLiteral("02.01.2026"));
    // Display text uses a comma and drops the trailing zero, unlike Numeric::toString, which keeps
    // the digits of its scale.
    EXPECT_EQ(FieldValue(&money, QVariant::fromValue(Numeric(1250, 2))).asString(), QStringLiteral("12,5"));
}

} // namespace
