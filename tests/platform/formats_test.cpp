#include "platform/formats.h"

#include "support.h"

#include <gtest/gtest.h>

#include <limits>

using namespace qv::platform;

namespace {

TEST(ForcedFormats, OverrideWhateverLocaleWasSet)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    applyForcedFormats();
    const QLocale now;
    EXPECT_EQ(now.decimalPoint(), ",");
    EXPECT_EQ(now.groupSeparator(), ".");
    EXPECT_EQ(now.toString(1234.5, 'f', 2), "1.234,50");
    QLocale::setDefault(before);
}

TEST(ForcedFormats, DatesAndTimes)
{
    EXPECT_EQ(formatDate(QDate(2024, 3, 5)), "05.03.2024");
    EXPECT_EQ(formatTime(QTime(7, 4, 9)), "07:04:09");
    EXPECT_EQ(formatTime(QTime(19, 4, 9)), "19:04:09");
    EXPECT_EQ(formatDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 0))), "31.12.2024 23:59:00");
    EXPECT_EQ(formatDate(QDate()), QString());
    EXPECT_EQ(formatDateTime(QDateTime()), QString());
}

TEST(ForcedFormats, ParsesDates)
{
    const struct {
        QString text;
        QDate expected; // invalid: refused
    } cases[] = {
        {"05.03.2024", QDate(2024, 3, 5)},
        {"5.3.2024", QDate(2024, 3, 5)},
        {" 5.03.2024 ", QDate(2024, 3, 5)},
        {"29.02.2024", QDate(2024, 2, 29)},
        {"29.02.2023", QDate()},
        {"32.01.2024", QDate()},
        {"5/3/2024", QDate()},
        {"2024-03-05", QDate()},
        {"5.3.24", QDate()},
        {"", QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseDate(c.text), c.expected) << c.text.toStdString();

    EXPECT_EQ(parseTime("7:04:09"), QTime(7, 4, 9));
    EXPECT_EQ(parseTime("19:04"), QTime(19, 4));
    EXPECT_FALSE(parseTime("25:00").isValid());
}

TEST(ForcedFormats, FormatsNumbers)
{
    EXPECT_EQ(formatNumber(1234567.891, 2, true), "1.234.567,89");
    EXPECT_EQ(formatNumber(1234567.891, 2, false), "1234567,89");
    EXPECT_EQ(formatNumber(-1234.5, 0, true), "-1.235");
    EXPECT_EQ(formatNumber(0.5, 0, true), "1");
    EXPECT_EQ(formatNumber(-0.004, 2, true), "0,00");
    EXPECT_EQ(formatNumber(2.675, 2, true), "2,68");
    EXPECT_EQ(formatScaled(-123456, 2, 2, true), "-1.234,56");
    EXPECT_EQ(formatScaled(123456, 3, 1, false), "123,5");
}

TEST(ForcedFormats, ParsesNumbersOnlyInTheForcedForm)
{
    const struct {
        QString text;
        bool ok;
        double value;
    } cases[] = {
        {"1.234,5", true, 1234.5},
        {"1234,5", true, 1234.5},
        {"-1.234.567,89", true, -1234567.89},
        {" +3 ", true, 3},
        {",5", true, 0.5},
        {"5,", true, 5},
        {"1.234", true, 1234},
        {"0", true, 0},
        // A '.' that cannot group thousands is a pasted decimal point:
        // "1.5" is neither fifteen nor refused.
        {"1.5", true, 1.5},
        {"12.34", true, 12.34},
        {"1.2345", true, 1.2345},
        {".123", true, 0.123},
        {"0.500", true, 0.5},
        {"1.2.3", false, 0},
        {"1.234.5", false, 0},
        {"1.23,4", false, 0},
        {"1,234.56", false, 0},
        {"1,2,3", false, 0},
        {"1 234", false, 0},
        {"1e5", false, 0},
        {"abc", false, 0},
        {"-", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(parseNumber(c.text, &ok), c.value) << c.text.toStdString();
        EXPECT_EQ(ok, c.ok) << c.text.toStdString();
    }
}

TEST(ForcedFormats, ParsesExactAmounts)
{
    EXPECT_EQ(parseScaled("1.234,565", 2), 123457);
    EXPECT_EQ(parseScaled("-1.234,565", 2), -123457);
    EXPECT_EQ(parseScaled("-0,004", 2), 0);
    EXPECT_EQ(parseScaled("12", 3), 12000);
    EXPECT_EQ(parseScaled("92.233.720.368.547.758,07", 2), std::numeric_limits<qint64>::max());
    EXPECT_EQ(parseScaled("-92.233.720.368.547.758,08", 2), std::numeric_limits<qint64>::min());
    EXPECT_EQ(parseScaled("92.233.720.368.547.758,08", 2), std::nullopt);
    EXPECT_EQ(parseScaled("1.5", 2), 150);
    EXPECT_EQ(parseScaled("1.2.5", 2), std::nullopt);
}

// Every amount, rate, quantity and threshold a person types is read one way:
// exactly as typed, or refused; never as another number.
TEST(TypedNumbers, AreReadInTheTurkishFormABareFormOrAsPastedOrRefused)
{
    const struct {
        const char* text;
        bool negativeAllowed;
        std::optional<std::pair<qint64, int>> read;
    } cases[] = {
        {"1.234.567,89", true, {{123456789, 2}}},
        {"1.000", true, {{1000, 0}}},
        {"1.000,00", true, {{1000, 0}}},
        {"12,5", true, {{125, 1}}},
        {"1000", true, {{1000, 0}}},
        {"1000,5", true, {{10005, 1}}},
        {" 3000 ", true, {{3000, 0}}},
        {"1234.56", true, {{123456, 2}}},
        {"1.5", true, {{15, 1}}},
        {"0.25", true, {{25, 2}}},
        {"-1.000,5", true, {{-10005, 1}}},
        {"+7", false, {{7, 0}}},
        {"-0", false, {{0, 0}}},
        {"0,123456789012345678", true, {{123456789012345678, 18}}},
        // refused
        {"-1.000,5", false, std::nullopt},
        {"-5", false, std::nullopt},
        {"", true, std::nullopt},
        {"abc", true, std::nullopt},
        {"12a", true, std::nullopt},
        {"1 000", true, std::nullopt},
        {"1.000.0", true, std::nullopt},
        {"1,000,5", true, std::nullopt},
        {"1,234.56", true, std::nullopt},
        {"12,5 TL", true, std::nullopt},
        {"%18", true, std::nullopt},
        {"--5", true, std::nullopt},
        {"1e3", true, std::nullopt},
        {"0,1234567890123456789", true, std::nullopt},
        {"92.233.720.368.547.758.080", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto n = readTypedNumber(QString::fromUtf8(c.text), c.negativeAllowed);
        ASSERT_EQ(n.has_value(), c.read.has_value());
        if (n) {
            EXPECT_EQ(n->units, c.read->first);
            EXPECT_EQ(n->scale, c.read->second);
        }
    }
    EXPECT_EQ(typedNumberRefusal(QStringLiteral("Bakiye Aralık"), QStringLiteral("12 TL")),
              QStringLiteral("\"Bakiye Aralık\" alanına yazılan \"12 TL\" bir sayı olarak okunamadı.\n"
                             "Sayıyı 1.234,56 ya da 1234,56 biçiminde yazınız."));
    EXPECT_EQ(typedNumberRefusal(QStringLiteral("Miktar"), QStringLiteral("-5"), false),
              QStringLiteral("\"Miktar\" alanına eksi bir sayı yazılamaz."));
}

} // namespace
