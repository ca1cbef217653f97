#include "data/numeric.h"

#include <cmath>
#include <stdexcept>

namespace qv::data {

namespace {

qint64 pow10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

qint64 checkedMul(qint64 a, qint64 b)
{
    qint64 r;
    if (__builtin_mul_overflow(a, b, &r))
        throw std::overflow_error("Sayı çok büyük");
    return r;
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
        const QChar c = t[i];
        if (c == u'.' || c == u',') {
            if (seenMark)
                return std::nullopt;
            seenMark = true;
            continue;
        }
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        seenDigit = true;
        if (__builtin_mul_overflow(units, 10, &units) || __builtin_add_overflow(units, c.unicode() - '0', &units))
            return std::nullopt;
        if (seenMark)
            ++scale;
    }
    if (!seenDigit || scale > 18)
        return std::nullopt;
    return Numeric(negative ? -units : units, scale);
}

Numeric Numeric::fromDouble(double value, int scale)
{
    const double scaled = std::round(value * static_cast<double>(pow10(scale)));
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2e18)
        throw std::overflow_error("Sayı çok büyük");
    return Numeric(static_cast<qint64>(scaled), scale);
}

Numeric Numeric::rescaled(int scale) const
{
    if (scale == m_scale)
        return *this;
    if (scale > m_scale)
        return Numeric(checkedMul(m_units, pow10(scale - m_scale)), scale);
    const qint64 div = pow10(m_scale - scale);
    qint64 q = m_units / div;
    const qint64 r = m_units % div;
    if (2 * (r < 0 ? -r : r) >= div)
        q += m_units < 0 ? -1 : 1;
    return Numeric(q, scale);
}

double Numeric::toDouble() const
{
    return static_cast<double>(m_units) / static_cast<double>(pow10(m_scale));
}

QString Numeric::toString() const
{
    const bool negative = m_units < 0;
    // Work in unsigned so the smallest value has a magnitude too.
    quint64 mag = negative ? 0 - static_cast<quint64>(m_units) : static_cast<quint64>(m_units);
    QString digits = QString::number(mag);
    if (m_scale > 0) {
        if (digits.size() <= m_scale)
            digits.prepend(QString(m_scale - digits.size() + 1, u'0'));
        digits.insert(digits.size() - m_scale, u'.');
    }
    return negative ? u'-' + digits : digits;
}

bool operator==(const Numeric& a, const Numeric& b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    return a.rescaled(s).m_units == b.rescaled(s).m_units;
}

bool operator<(const Numeric& a, const Numeric& b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    return a.rescaled(s).m_units < b.rescaled(s).m_units;
}

} // namespace qv::data
