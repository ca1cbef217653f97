#include "data/fieldvalue.h"
#include "data/numeric.h"
#include "data/sqlcore.h"
#include "data/win1254.h"
#include "data/dberror.h"

#include <gtest/gtest.h>

using namespace qv::data;

namespace {

TEST(Numeric, ParsesRoundsAndPrintsExactly)
{
    struct Case {
        const char* text;
        qint64 units;
        int scale;
    } cases[] = {{"12", 12, 0}, {"-0,5", -5, 1}, {"1234.5678", 12345678, 4}, {"+0.01", 1, 2}};
    for (const Case& c : cases) {
        const auto n = Numeric::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(n.has_value()) << c.text;
        EXPECT_EQ(n->units(), c.units) << c.text;
        EXPECT_EQ(n->scale(), c.scale) << c.text;
    }
    for (const char* bad : {"", "1.234,5", "12a", "-", "99999999999999999999"})
        EXPECT_FALSE(Numeric::parse(QString::fromLatin1(bad)).has_value()) << bad;

    EXPECT_EQ(Numeric(125, 3).rescaled(2), Numeric(13, 2));   // half away from zero
    EXPECT_EQ(Numeric(-125, 3).rescaled(2), Numeric(-13, 2));
    EXPECT_EQ(Numeric(124, 3).rescaled(2), Numeric(12, 2));
    EXPECT_EQ(Numeric(5, 1), Numeric(50, 2));
    EXPECT_EQ(Numeric(-5, 3).toString(), QStringLiteral("-0.005"));
    EXPECT_EQ(Numeric(std::numeric_limits<qint64>::min(), 0).toString(), QStringLiteral("-9223372036854775808"));
    EXPECT_THROW(Numeric(std::numeric_limits<qint64>::max() / 10, 0).rescaled(4), std::overflow_error);
}

TEST(Win1254, TurkishTextRoundTripsAndForeignLettersAreRefused)
{
    const QString turkish = QStringLiteral("ğüşıöçĞÜŞİÖÇ €");
    const QByteArray bytes = toWin1254(turkish);
    EXPECT_EQ(bytes, QByteArray("\xF0\xFC\xFE\xFD\xF6\xE7\xD0\xDC\xDE\xDD\xD6\xC7 \x80"));
    EXPECT_EQ(fromWin1254(bytes), turkish);
    EXPECT_THROW(toWin1254(QStringLiteral("Ž")), DbError); // a Windows-1252 letter 1254 lacks
    EXPECT_FALSE(fitsWin1254(QStringLiteral("ą")));
}

TEST(NamedParams, MarkersOutsideLiteralsAndCommentsBecomeParameters)
{
    const ParsedSql p = parseNamedParams(QStringLiteral(
        "select ':no' as a, \"X:Y\" from T -- :comment\n where ID = :id and B = ? /* :c */ and C=:OLD_C"));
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
    EXPECT_EQ(canonicalValue(money, QStringLiteral("12,345")).value<Numeric>(), Numeric(1235, 2));
    EXPECT_FALSE(canonicalValue(money, QStringLiteral("  ")).isValid());
    EXPECT_THROW(canonicalValue(money, QStringLiteral("on iki")), DbError);

    FieldDef date;
    date.name = QStringLiteral("TARIH");
    date.kind = FieldDef::Kind::Date;
    EXPECT_EQ(canonicalValue(date, QStringLiteral("13.12.2026")).toDate(), QDate(2026, 12, 13));
    EXPECT_EQ(FieldValue(&date, QDate(2026, 1, 2)).asString(), QStringLiteral("02.01.2026"));
    EXPECT_EQ(FieldValue(&money, QVariant::fromValue(Numeric(1250, 2))).asString(), QStringLiteral("12,5"));
}

} // namespace
