#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace qv::platform {
struct TypedNumber;
}

namespace qv::data {

// An exact decimal as the database keeps NUMERIC/DECIMAL: a scaled 64-bit
// integer. Amounts never pass through floating point on their way between
// the database and the program.
//
// Arithmetic is exact or rounds half away from zero, as the database's
// ROUND does. A result that does not fit 64 bits throws std::overflow_error
// rather than wrapping; a scale outside 0..18 throws std::out_of_range and a
// division by zero std::domain_error.
class Numeric {
public:
    static constexpr int kMaxScale = 18;

    constexpr Numeric() = default;
    constexpr Numeric(qint64 units, int scale) : m_units(units), m_scale(scale) {}

    static Numeric fromInteger(qint64 value) { return Numeric(value, 0); }
    // Parses "1234.56", "-0,5", "1.234,56" is not accepted: only one decimal
    // mark ('.' or ','), no grouping. Returns nullopt on anything else.
    static std::optional<Numeric> parse(const QString& text);
    // What a person typed into an amount, rate, quantity or threshold, read
    // as every typed number is (platform::readTypedNumber: "1.234,56",
    // "1000", a pasted "1234.56"); nullopt for anything else or empty.
    static std::optional<Numeric> typed(const QString& text, bool negativeAllowed = true);
    static Numeric fromTyped(const platform::TypedNumber& typed);
    // Nearest value at the given scale, half away from zero. Only for values
    // that arrive as doubles (spin boxes, floating columns).
    static Numeric fromDouble(double value, int scale);

    qint64 units() const { return m_units; }
    int scale() const { return m_scale; }

    // Same value at another scale; rounding half away from zero when the
    // scale shrinks.
    Numeric rescaled(int scale) const;
    // This amount times a rate of any scale (a percentage, a price), rounded
    // to the given scale.
    Numeric multiplied(const Numeric& rate, int scale) const;
    // This amount divided by another, rounded to the given scale.
    Numeric divided(const Numeric& divisor, int scale) const;
    double toDouble() const;
    // Plain text with '.' as the decimal mark and every digit of the scale.
    QString toString() const;

    // Exact, at the larger of the two scales.
    friend Numeric operator+(const Numeric& a, const Numeric& b);
    friend Numeric operator-(const Numeric& a, const Numeric& b);
    Numeric operator-() const;
    Numeric& operator+=(const Numeric& b) { return *this = *this + b; }
    Numeric& operator-=(const Numeric& b) { return *this = *this - b; }

    friend bool operator==(const Numeric& a, const Numeric& b);
    friend bool operator<(const Numeric& a, const Numeric& b);

private:
    qint64 m_units = 0;
    int m_scale = 0;
};

} // namespace qv::data

Q_DECLARE_METATYPE(qv::data::Numeric)
