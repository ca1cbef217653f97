#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace qv::data {

// An exact decimal as the database keeps NUMERIC/DECIMAL: a scaled 64-bit
// integer. Amounts never pass through floating point on their way between
// the database and the program.
class Numeric {
public:
    constexpr Numeric() = default;
    constexpr Numeric(qint64 units, int scale) : m_units(units), m_scale(scale) {}

    static Numeric fromInteger(qint64 value) { return Numeric(value, 0); }
    // Parses "1234.56", "-0,5", "1.234,56" is not accepted: only one decimal
    // mark ('.' or ','), no grouping. Returns nullopt on anything else.
    static std::optional<Numeric> parse(const QString& text);
    // Nearest value at the given scale, half away from zero. Only for values
    // that arrive as doubles (spin boxes, floating columns).
    static Numeric fromDouble(double value, int scale);

    qint64 units() const { return m_units; }
    int scale() const { return m_scale; }

    // Same value at another scale; rounding half away from zero when the
    // scale shrinks. Throws std::overflow_error when it does not fit.
    Numeric rescaled(int scale) const;
    double toDouble() const;
    // Plain text with '.' as the decimal mark and every digit of the scale.
    QString toString() const;

    friend bool operator==(const Numeric& a, const Numeric& b);
    friend bool operator<(const Numeric& a, const Numeric& b);

private:
    qint64 m_units = 0;
    int m_scale = 0;
};

} // namespace qv::data

Q_DECLARE_METATYPE(qv::data::Numeric)
