/*
 * Implements exact decimals as 64-bit units with a scale, 12.34 being 1234 units at scale 2. Sums
 * and comparisons bring both sides to the larger scale in 128-bit integers; products and quotients
 * are formed there too and rounded once. Results return to 64 bits through narrowed, which throws
 * instead of wrapping. Text that cannot be parsed gives nullopt, not an exception.
 */
#include "data/numeric.h"

#include "platform/formats.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qv::data {

namespace {

using Wide = __int128;

[[noreturn]] void tooLarge()
{
    throw std::overflow_error("Sayı çok büyük");
}

void checkScale(int scale)
{
    if (scale < 0 || scale > Numeric::kMaxScale)
        throw std::out_of_range("Ondalık basamak sayısı 0 ile 18 arasında olmalı");
}

// 10^n for 0 <= n <= 38, the whole range of the wide type.
Wide pow10(int n)
{
    Wide p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Checked because divided can ask for up to 36 more digits, which may outgrow even 128 bits.
Wide widened(Wide units, int by)
{
    Wide r;
    if (__builtin_mul_overflow(units, pow10(by), &r))
        tooLarge();
    return r;
}

// n / d, half away from zero.
Wide dividedRounded(Wide n, Wide d)
{
    // Integer division cuts toward zero and the remainder takes the sign of n: -25 / 10 gives -2
    // rest -5, which the step below turns into -3. The direction comes from the signs of n and d,
    // since a quotient of 0, as for -5 / 10, has none.
    Wide q = n / d;
    const Wide r = n % d;
    const Wide ar = r < 0 ? -r : r;
    const Wide ad = d < 0 ? -d : d;
    // |r| >= |d| - |r| is 2|r| >= |d| without the doubling overflowing
    if (r != 0 && ar >= ad - ar)
        q += (n < 0) == (d < 0) ? 1 : -1;
    return q;
}

// units at fromScale, brought to toScale.
Wide atScale(Wide units, int fromScale, int toScale)
{
    if (toScale >= fromScale)
        return widened(units, toScale - fromScale);
    return dividedRounded(units, pow10(fromScale - toScale));
}

Numeric narrowed(Wide units, int scale)
{
    if (units > std::numeric_limits<qint64>::max() || units < std::numeric_limits<qint64>::min())
        tooLarge();
    return Numeric(static_cast<qint64>(units), scale);
}

} // namespace

std::optional<Numeric> Numeric::parse(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    qint64 units = 0;
    int scale = 0;
    bool seenMark = false;
    bool seenDigit = false;
    for (; i < t.size(); ++i) {
        // "-0,5" ends as 5 units at scale 1, with the sign put on last. Digits are needed on only
        // one side of the mark, so ".5" and "5." both parse.
        const QChar c = t[i];
        if (c == u'.' || c == u',') {
            if (seenMark)
                return std::nullopt;
            seenMark = true;
            continue;
        }
        // isDigit also accepts digits of other scripts, for which subtracting '0' would give wrong
        // values.
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        seenDigit = true;
        if (__builtin_mul_overflow(units, 10, &units) || __builtin_add_overflow(units, c.unicode() - '0', &units))
            return std::nullopt;
        if (seenMark)
            ++scale;
    }
    // Refuses a lone sign or mark. More than 18 decimals are refused too, not rounded, and
    // trailing zeros count among them.
    if (!seenDigit || scale > 18)
        return std::nullopt;
    return Numeric(negative ? -units : units, scale);
}

std::optional<Numeric> Numeric::typed(const QString& text, bool negativeAllowed)
{
    const auto n = platform::readTypedNumber(text, negativeAllowed);
    return n ? std::optional<Numeric>(fromTyped(*n)) : std::nullopt;
}

Numeric Numeric::fromTyped(const platform::TypedNumber& typed)
{
    return Numeric(typed.units, typed.scale);
}

Numeric Numeric::fromDouble(double value, int scale)
{
    checkScale(scale);
    const double scaled = std::round(value * static_cast<double>(pow10(scale)));
    // The limit lies just under 2^63, about 9.22e18, so the cast below stays in range; the first
    // test catches NaN and infinity.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2e18)
        throw std::overflow_error("Sayı çok büyük");
    return Numeric(static_cast<qint64>(scaled), scale);
}

Numeric Numeric::rescaled(int scale) const
{
    if (scale == m_scale)
        return *this;
    checkScale(scale);
    // Growing the scale can overflow as well: 10 at scale 18 would need 10^19 units and throws.
    return narrowed(atScale(m_units, m_scale, scale), scale);
}

Numeric Numeric::multiplied(const Numeric& rate, int scale) const
{
    checkScale(scale);
    // Each factor is below 2^63, so the exact product fits the wide type.
    const Wide product = static_cast<Wide>(m_units) * rate.m_units;
    // Rounds only once, from the full product: 19.99 times 0.175 is 349825 at scale 5, which
    // becomes 350 at scale 2, or 3.50.
    return narrowed(atScale(product, m_scale + rate.m_scale, scale), scale);
}

Numeric Numeric::divided(const Numeric& divisor, int scale) const
{
    checkScale(scale);
    if (divisor.m_units == 0)
        throw std::domain_error("Sıfıra bölünemez");
    // units / divisor.units carries the scale m_scale - divisor.m_scale;
    // widen whichever side brings the quotient to the wanted scale.
    const int shift = scale + divisor.m_scale - m_scale;
    // For 1 / 3 at scale 2 the shift is 2, and 100 / 3 gives 33, or 0.33. For 1.000 / 3 the shift
    // is -1, so the divisor becomes 30 and 1000 / 30 gives 33 again.
    Wide n = m_units;
    Wide d = divisor.m_units;
    if (shift >= 0)
        n = widened(n, shift);
    else
        d = widened(d, -shift);
    return narrowed(dividedRounded(n, d), scale);
}

Numeric operator+(const Numeric& a, const Numeric& b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    // 1.5 + 0.25 is added as 150 + 25 at scale 2. With scales up to 18 each side stays below
    // 10^37, so the wide sum cannot overflow.
    return narrowed(atScale(a.m_units, a.m_scale, s) + atScale(b.m_units, b.m_scale, s), s);
}

Numeric operator-(const Numeric& a, const Numeric& b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    return narrowed(atScale(a.m_units, a.m_scale, s) - atScale(b.m_units, b.m_scale, s), s);
}

Numeric Numeric::operator-() const
{
    // Widened first, because the smallest 64-bit value has no positive counterpart; narrowed
    // throws for it.
    return narrowed(-static_cast<Wide>(m_units), m_scale);
}

double Numeric::toDouble() const
{
    // Not exact for every value: a double holds whole numbers exactly only up to 2^53.
    return static_cast<double>(m_units) / static_cast<double>(pow10(m_scale));
}

QString Numeric::toString() const
{
    const bool negative = m_units < 0;
    // Work in unsigned so the smallest value has a magnitude too.
    quint64 mag = negative ? 0 - static_cast<quint64>(m_units) : static_cast<quint64>(m_units);
    QString digits = QString::number(mag);
    if (m_scale > 0) {
        // Pads so that a digit stands before the mark: 5 units at scale 2 become "005" and then
        // "0.05".
        if (digits.size() <= m_scale)
            digits.prepend(QString(m_scale - digits.size() + 1, u'0'));
        digits.insert(digits.size() - m_scale, u'.');
    }
    return negative ? u'-' + digits : digits;
}

// Compares values, not representations: 1.5 equals 1.50 although units and scale differ.
bool operator==(const Numeric& a, const Numeric& b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    return atScale(a.m_units, a.m_scale, s) == atScale(b.m_units, b.m_scale, s);
}

bool operator<(const Numeric& a, const Numeric& b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    return atScale(a.m_units, a.m_scale, s) < atScale(b.m_units, b.m_scale, s);
}

} // namespace qv::data
