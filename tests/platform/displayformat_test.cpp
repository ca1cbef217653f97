#include "platform/displayformat.h"

#include "support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

using namespace qv::platform;

namespace {

TEST(DisplayFormat, DecimalsSettingsTable)
{
    const struct {
        int value;
        QString display;
        QString edit;
        QString big;      // 1234567.891 shown
        QString negative; // -5 shown
        QString bigEdit;  // 1234567.891 while editing
    } rows[] = {
        {0, ",0 ;-,0 ", ",0;-,0", "1.234.568 ", "-5 ", "1.234.568"},
        {1, ",0.0 ;-,0.0 ", ",0.0 ;-,0.0 ", "1.234.567,9 ", "-5,0 ", "1.234.567,9 "},
        {2, ",0.00 ;-,0.00 ", ",0.00 ;-,0.00 ", "1.234.567,89 ", "-5,00 ", "1.234.567,89 "},
        {3, ",0.000 ;-,0.000 ", ",0.000 ;-,0.000 ", "1.234.567,891 ", "-5,000 ", "1.234.567,891 "},
        {4, ",0.0000 ;-,0.0000 ", ",0.0000 ;-,0.0000 ", "1.234.567,8910 ", "-5,0000 ", "1.234.567,8910 "},
        {5, ",0.00000 ;-,0.00000 ", ",0.00000 ;-,0.00000 ", "1.234.567,89100 ", "-5,00000 ",
         "1.234.567,89100 "},
        {6, ",0.000000 ;-,0.000000 ", ",0.000000 ;-,0.000000 ", "1.234.567,891000 ", "-5,000000 ",
         "1.234.567,891000 "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        DisplayFormat money(kMoneyDefaultDecimals);
        ASSERT_TRUE(applyDecimalsSetting(money, row.value, kMoneyMaxDecimals));
        EXPECT_EQ(money.decimals(), row.value);
        EXPECT_EQ(money.displayFormat(), row.display);
        EXPECT_EQ(money.editFormat(), row.edit);
        EXPECT_EQ(money.format(1234567.891), row.big);
        EXPECT_EQ(money.format(-5.0), row.negative);
        EXPECT_EQ(money.formatEdit(1234567.891), row.bigEdit);
    }
}

TEST(DisplayFormat, StartsAtTheDefaultsOfMoneyAndQuantity)
{
    DisplayFormat money(kMoneyDefaultDecimals);
    DisplayFormat quantity(kQuantityDefaultDecimals);
    EXPECT_EQ(money.decimals(), 3);
    EXPECT_EQ(money.format(12.5), "12,500 ");
    EXPECT_EQ(quantity.decimals(), 0);
    EXPECT_EQ(quantity.displayFormat(), ",0 ;-,0 ");
}

TEST(DisplayFormat, SettingOutsideTheRangeChangesNothing)
{
    const struct {
        const char* what;
        QVariant value;
        int max;
    } cases[] = {
        {"money 7", 7, kMoneyMaxDecimals},
        {"money -1", -1, kMoneyMaxDecimals},
        {"quantity 5", 5, kQuantityMaxDecimals},
        {"not a number", QStringLiteral("iki"), kMoneyMaxDecimals},
    };
    for (const auto& c : cases) {
        DisplayFormat money(kMoneyDefaultDecimals);
        QSignalSpy changed(&money, &DisplayFormat::changed);
        EXPECT_FALSE(applyDecimalsSetting(money, c.value, c.max)) << c.what;
        EXPECT_EQ(money.decimals(), 3) << c.what;
        EXPECT_EQ(money.displayFormat(), ",0.000 ;-,0.000 ") << c.what;
        EXPECT_EQ(changed.count(), 0) << c.what;
    }
    DisplayFormat quantity(kQuantityDefaultDecimals);
    EXPECT_TRUE(applyDecimalsSetting(quantity, 4, kQuantityMaxDecimals));
    EXPECT_EQ(quantity.decimals(), 4);
}

TEST(DisplayFormat, NullSettingMeansNoDecimalsWithGrouping)
{
    const struct {
        const char* what;
        QVariant value;
    } cases[] = {
        {"invalid", QVariant()},
        {"NULL integer", QVariant(QMetaType(QMetaType::Int))},
        {"empty text", QString()},
        {"text of digits", QStringLiteral(" 0 ")},
    };
    for (const auto& c : cases) {
        DisplayFormat money(kMoneyDefaultDecimals);
        EXPECT_TRUE(applyDecimalsSetting(money, c.value, kMoneyMaxDecimals)) << c.what;
        EXPECT_EQ(money.decimals(), 0) << c.what;
        EXPECT_EQ(money.format(1234.5), "1.235 ") << c.what;
        EXPECT_EQ(money.formatEdit(-1234.5), "-1.235") << c.what;
    }
}

TEST(DisplayFormat, SignalsOnlyRealChanges)
{
    DisplayFormat money(kMoneyDefaultDecimals);
    QSignalSpy changed(&money, &DisplayFormat::changed);
    applyDecimalsSetting(money, 3, kMoneyMaxDecimals);
    EXPECT_EQ(changed.count(), 0);
    applyDecimalsSetting(money, 2, kMoneyMaxDecimals);
    EXPECT_EQ(changed.count(), 1);
}

TEST(DisplayFormat, ScaledValuesRoundHalfAwayFromZeroExactly)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    const struct {
        qint64 units;
        int scale;
        int decimals;
        QString expected;
    } cases[] = {
        {12345, 3, 2, "12,35 "},
        {-12345, 3, 2, "-12,35 "},
        {12344, 3, 2, "12,34 "},
        {2675, 3, 2, "2,68 "},
        {999995, 4, 3, "100,000 "},
        {-999995, 4, 3, "-100,000 "},
        {5, 1, 0, "1 "},
        {-5, 1, 0, "-1 "},
        // Too small to show: no longer negative.
        {-4, 3, 2, "0,00 "},
        {-5, 3, 2, "-0,01 "},
        {5, 0, 2, "5,00 "},
        {0, 4, 2, "0,00 "},
        {max, 2, 2, "92.233.720.368.547.758,07 "},
        {max, 4, 2, "922.337.203.685.477,58 "},
        {min, 0, 0, "-9.223.372.036.854.775.808 "},
        {min, 6, 6, "-9.223.372.036.854,775808 "},
    };
    for (const auto& c : cases) {
        DisplayFormat f;
        applyDecimalsSetting(f, c.decimals, kMoneyMaxDecimals);
        EXPECT_EQ(f.format(c.units, c.scale), c.expected) << c.units << " e-" << c.scale;
    }
}

TEST(DisplayFormat, DoublesRoundAsTheyAreWritten)
{
    DisplayFormat money;
    applyDecimalsSetting(money, 2, kMoneyMaxDecimals);
    // 2.675 and 1.005 are stored just below the half: still shown rounded up.
    EXPECT_EQ(money.format(2.675), "2,68 ");
    EXPECT_EQ(money.format(1.005), "1,01 ");
    EXPECT_EQ(money.format(0.125), "0,13 ");
    EXPECT_EQ(money.format(-0.125), "-0,13 ");
    EXPECT_EQ(money.format(-0.004), "0,00 ");
    EXPECT_EQ(money.format(1e15), "1.000.000.000.000.000,00 ");
    EXPECT_EQ(money.format(123456789012.34), "123.456.789.012,34 ");
    EXPECT_EQ(money.format(std::numeric_limits<double>::quiet_NaN()), QString());
}

TEST(DisplayFormat, OtherPictures)
{
    const struct {
        QString picture;
        double value;
        QString expected;
    } cases[] = {
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", 0.5, "0,50"},
        {"0.##", 1.5, "1,5"},
        {"0.##", 2, "2"},
        {"0.0#", 1.456, "1,46"},
        {"000", 7, "007"},
        {"#.00", 0.5, ",50"},
        {"0.00;(0.00);\"Sıfır\"", -3, "(3,00)"},
        {"0.00;(0.00);\"Sıfır\"", 0, "Sıfır"},
        {"0.00;(0.00);\"Sıfır\"", -0.001, "Sıfır"},
        {"\"TL \"0", 5, "TL 5"},
        {"0 'Adet'", -5, "-5 Adet"},
        {"", 1234.5, "1234,5"},
        {"", -0.25, "-0,25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatPicture(c.picture, c.value), c.expected) << c.picture.toStdString() << " " << c.value;
}

} // namespace
