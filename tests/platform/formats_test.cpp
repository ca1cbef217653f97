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
        // '.' is only a thousands separator: "1.5" is not fifteen.
        {"1.5", false, 0},
        {"12.34", false, 0},
        {"1.2345", false, 0},
        {".123", false, 0},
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
    EXPECT_EQ(parseScaled("1.5", 2), std::nullopt);
}

} // namespace
