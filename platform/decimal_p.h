#pragma once

// Exact decimal text arithmetic shared by the number formats; private to
// platform/.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qv::platform::detail {

// A number as decimal digits: integer without leading zeros ("" for zero),
// fraction without trailing zeros.
struct Decimal {
    bool negative = false;
    QString integer;
    QString fraction;

    bool isZero() const { return integer.isEmpty() && fraction.isEmpty(); }
};

// The shortest decimal that reads back as the same double, so 2.675 is taken
// as 2.675 and not as its binary neighbour. Empty for NaN and infinities.
std::optional<Decimal> decimalOf(double value);
Decimal decimalOf(qint64 units, int scale);

// Keeps at most `decimals` fraction digits, rounding half away from zero.
void roundHalfAway(Decimal& value, int decimals);

// "1234567" -> "1.234.567".
QString groupThousands(const QString& integer, QChar separator);

// Accepts an optional sign, ',' as the decimal separator and '.' as a
// thousands separator in proper groups of three, as the forced format shows;
// without a ',', a single '.' that cannot group thousands is the decimal
// mark ("1.5", "1234.56"), as in a number pasted from elsewhere.
std::optional<Decimal> parseDecimal(const QString& text);

// The value as a count of 10^-scale units (scale >= 0), rounded half away
// from zero; empty on overflow.
std::optional<qint64> toScaled(Decimal value, int scale);

} // namespace qv::platform::detail
