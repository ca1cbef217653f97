/*
 * Works on numbers as strings of decimal digits, so that rounding and scaling add no binary error.
 * Doubles, scaled integers and typed text each become a Decimal, which the other functions round
 * or turn back into an integer count. They rely on the form normalize() restores: no outer zeros,
 * and both parts empty for zero. The sign is kept apart from the digits, so rounding works on the
 * magnitude alone.
 */
#include "platform/decimal_p.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace qv::platform::detail {

namespace {
void normalize(Decimal& d)
{
    qsizetype lead = 0;
    while (lead < d.integer.size() && d.integer[lead] == QLatin1Char('0'))
        ++lead;
    d.integer.remove(0, lead);
    while (!d.fraction.isEmpty() && d.fraction.back() == QLatin1Char('0'))
        d.fraction.chop(1);
}

bool allDigits(const QString& s)
{
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}
} // namespace

std::optional<Decimal> decimalOf(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // "d.ddde+XX": the digits, then where the point goes.
    const QString text = QString::number(std::fabs(value), 'e', QLocale::FloatingPointShortest);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    QString digits = text.left(e);
    digits.remove(QLatin1Char('.'));
    // Counts the digits before the decimal point: "1.2345e+03" gives "12345" and 4, so 1234 and 5;
    // "2.5e-03" gives "25" and -2, so two zeros go in front of the fraction.
    const int point = text.mid(e + 1).toInt() + 1;

    Decimal d;
    // False for -0.0 as well, so a zero double is never negative.
    d.negative = value < 0;
    if (point <= 0) {
        d.fraction = QString(-point, QLatin1Char('0')) + digits;
    } else if (point >= digits.size()) {
        d.integer = digits + QString(point - digits.size(), QLatin1Char('0'));
    } else {
        d.integer = digits.left(point);
        d.fraction = digits.mid(point);
    }
    normalize(d);
    return d;
}

Decimal decimalOf(qint64 units, int scale)
{
    // Through the unsigned magnitude, so the most negative value has one too.
    const quint64 magnitude = units < 0 ? 0 - quint64(units) : quint64(units);
    QString digits = QString::number(magnitude);
    Decimal d;
    d.negative = units < 0;
    if (scale <= 0) {
        d.integer = digits + QString(-scale, QLatin1Char('0'));
    } else {
        // Leaves at least one digit for the integer part: 5 at scale 2 becomes "005", split into
        // "0" and "05".
        if (digits.size() <= scale)
            digits = QString(scale - digits.size() + 1, QLatin1Char('0')) + digits;
        d.integer = digits.left(digits.size() - scale);
        d.fraction = digits.right(scale);
    }
    normalize(d);
    return d;
}

void roundHalfAway(Decimal& value, int decimals)
{
    decimals = qMax(0, decimals);
    if (value.fraction.size() <= decimals)
        return;
    // The first dropped digit decides alone; 2.675 at two decimals sees the '5' and goes up.
    const bool up = value.fraction[decimals] >= QLatin1Char('5');
    value.fraction.truncate(decimals);
    if (up) {
        QString all = value.integer + value.fraction;
        qsizetype i = all.size() - 1;
        // Carries through the nines: 9.995 at two decimals turns "999" into "000", then "1000",
        // split as 10 and 00.
        while (i >= 0 && all[i] == QLatin1Char('9'))
            all[i--] = QLatin1Char('0');
        // Also reached with no digits left at all: 0.5 at no decimals becomes 1.
        if (i < 0)
            all.prepend(QLatin1Char('1'));
        else
            all[i] = QChar(all[i].unicode() + 1);
        value.integer = all.left(all.size() - decimals);
        value.fraction = all.right(decimals);
    }
    // The sign stays even if the value is now zero, as with -0.004 at two decimals.
    normalize(value);
}

QString groupThousands(const QString& integer, QChar separator)
{
    QString out = integer;
    // Stops before position 0, so "123456" gets no leading separator.
    for (qsizetype at = out.size() - 3; at > 0; at -= 3)
        out.insert(at, separator);
    return out;
}

std::optional<Decimal> parseDecimal(const QString& text)
{
    QString t = text.trimmed();
    Decimal d;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        d.negative = t.front() == QLatin1Char('-');
        t.remove(0, 1);
    }
    const QStringList halves = t.split(QLatin1Char(','));
    if (halves.size() > 2)
        return std::nullopt;
    QString integer = halves[0];
    QString fraction = halves.size() == 2 ? halves[1] : QString();
    if (integer.contains(QLatin1Char('.'))) {
        const QStringList groups = integer.split(QLatin1Char('.'));
        // Thousands groups: a leading group of one to three digits that is
        // not a lone zero, then groups of three.
        bool grouped = !groups[0].isEmpty() && groups[0].size() <= 3 && groups[0] != QLatin1String("0");
        for (qsizetype i = 1; grouped && i < groups.size(); ++i)
            grouped = groups[i].size() == 3;
        // "1.234" is therefore 1234, "0.123" a fraction, and "1.23,4" is refused.
        if (grouped) {
            integer = groups.join(QString());
        } else if (halves.size() == 1 && groups.size() == 2) {
            // Pasted from elsewhere: a point that cannot group thousands is
            // the decimal mark ("1.5", "1234.56").
            integer = groups[0];
            fraction = groups[1];
        } else {
            return std::nullopt;
        }
    }
    // A lone sign or mark is no number, but ",5" and "5," are.
    if (integer.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // Also refuses a second sign and inner spaces, which were not stripped.
    if (!allDigits(integer) || !allDigits(fraction))
        return std::nullopt;
    d.integer = integer;
    d.fraction = fraction;
    normalize(d);
    if (d.isZero())
        d.negative = false;
    return d;
}

std::optional<qint64> toScaled(Decimal value, int scale)
{
    if (scale < 0)
        return std::nullopt;
    roundHalfAway(value, scale);
    // The fraction has at most scale digits by now, so padding it gives the unit count: 1.5 at
    // scale 2 is "150".
    const QString digits = value.integer + value.fraction.leftJustified(scale, QLatin1Char('0'));
    // Zero at scale 0 has no digits, which toULongLong() would report as a failure.
    if (digits.isEmpty())
        return 0;
    bool ok = false;
    const quint64 magnitude = digits.toULongLong(&ok);
    // The negative range reaches one further than the positive one.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (value.negative ? 1 : 0);
    if (!ok || magnitude > limit)
        return std::nullopt;
    return value.negative ? qint64(0 - magnitude) : qint64(magnitude);
}

} // namespace qv::platform::detail
