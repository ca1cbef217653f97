/*
 * Renders numbers through pictures with up to three ';' sections for positive, negative and zero
 * values, writing '.' between thousands and ',' before decimals whatever the locale. A value
 * becomes a Decimal and is rounded to its section's places before it is tested for zero.
 * DisplayFormat holds a display and an edit picture with their decimals count and signals a
 * change; applyDecimalsSetting() fills it from a setting by way of decimalsFormats().
 */
#include "platform/displayformat.h"

#include "platform/decimal_p.h"

namespace qv::platform {

using detail::Decimal;

namespace {

// One parsed section. maxFraction counts all places after the point, minFraction those up to the
// last '0', which are padded: "0.0#" gives 2 and 1.
struct Section {
    QString prefix;
    QString suffix;
    bool hasDigits = false;
    bool grouping = false;
    int minInteger = 0;
    int minFraction = 0;
    int maxFraction = 0;
};

QStringList splitSections(const QString& picture)
{
    QStringList out;
    QString current;
    QChar quote;
    for (QChar c : picture) {
        // A ';' inside quotes does not split. The quotes stay in the text, since parseSection()
        // needs them.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // Added even when empty, so there is always a first section.
    out << current;
    return out;
}

Section parseSection(const QString& text)
{
    Section s;
    bool afterPoint = false;
    // Text after the first digit place goes to the suffix, even if more digit places follow.
    auto literal = [&](QChar c) { (s.hasDigits ? s.suffix : s.prefix) += c; };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype close = text.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            const qsizetype end = close < 0 ? text.size() : close;
            for (qsizetype j = i + 1; j < end; ++j)
                literal(text[j]);
            i = end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            s.hasDigits = true;
            if (afterPoint) {
                ++s.maxFraction;
                if (c == QLatin1Char('0'))
                    s.minFraction = s.maxFraction;
            } else if (c == QLatin1Char('0')) {
                ++s.minInteger;
            }
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            s.hasDigits = true;
        } else if (c == QLatin1Char(',')) {
            // Its position does not matter; one comma anywhere in the section turns grouping on.
            s.grouping = true;
        } else {
            literal(c);
        }
    }
    return s;
}

QString render(const Section& s, const Decimal& magnitude)
{
    // A section of plain text replaces the number: "0;;yok" shows zero as "yok".
    if (!s.hasDigits)
        return s.prefix + s.suffix;
    QString integer = magnitude.integer;
    // Zero has no integer digits, so without a '0' before the point 0.5 shows as ",5". Padding
    // comes before grouping so that added zeros are grouped too.
    if (integer.size() < s.minInteger)
        integer = QString(s.minInteger - integer.size(), QLatin1Char('0')) + integer;
    if (s.grouping)
        integer = detail::groupThousands(integer, QLatin1Char('.'));
    QString fraction = magnitude.fraction.leftJustified(s.minFraction, QLatin1Char('0'));
    return s.prefix + integer + (fraction.isEmpty() ? QString() : QLatin1Char(',') + fraction) + s.suffix;
}

// What an empty picture shows: the plain number.
QString general(const Decimal& value)
{
    const QString integer = value.integer.isEmpty() ? QStringLiteral("0") : value.integer;
    return (value.negative ? QStringLiteral("-") : QString()) + integer
        + (value.fraction.isEmpty() ? QString() : QLatin1Char(',') + value.fraction);
}

QString formatDecimal(const QString& picture, const Decimal& value)
{
    if (picture.isEmpty())
        return general(value);
    const QStringList texts = splitSections(picture);
    const Section positive = parseSection(texts[0]);
    // An empty section counts as absent, so "0;;yok" shows -5 as "-5".
    const bool hasNegative = texts.size() > 1 && !texts[1].isEmpty();
    const bool hasZero = texts.size() > 2 && !texts[2].isEmpty();

    const bool useNegative = value.negative && hasNegative;
    const Section section = useNegative ? parseSection(texts[1]) : positive;
    Decimal rounded = value;
    rounded.negative = false;
    // The section had to be chosen first, as its places set the rounding.
    detail::roundHalfAway(rounded, section.maxFraction);

    if (rounded.isZero()) {
        // A negative value too small to show is no longer negative.
        return hasZero ? render(parseSection(texts[2]), rounded) : render(positive, rounded);
    }
    const QString text = render(section, rounded);
    // A negative section brings its own sign: -5 is "(5)" with "0;(0)", but "-5" with "0".
    return value.negative && !useNegative ? QLatin1Char('-') + text : text;
}

} // namespace

QString formatPicture(const QString& picture, double value)
{
    const auto decimal = detail::decimalOf(value);
    // NaN and infinities show as empty text.
    return decimal ? formatDecimal(picture, *decimal) : QString();
}

QString formatPicture(const QString& picture, qint64 units, int scale)
{
    return formatDecimal(picture, detail::decimalOf(units, scale));
}

DisplayFormat::DisplayFormat(int decimals, QObject* parent) : QObject(parent)
{
    // A count outside 0 to 6 falls back to the row for 0, which always exists.
    const DecimalsFormats row = decimalsFormats(decimals).value_or(*decimalsFormats(0));
    decimals_ = row.decimals;
    displayFormat_ = row.displayFormat;
    editFormat_ = row.editFormat;
}

void DisplayFormat::setFormats(int decimals, const QString& displayFormat, const QString& editFormat)
{
    // Setting the same values again emits nothing. Otherwise all three fields are stored before
    // the signal, so a slot reads a matching set.
    if (decimals == decimals_ && displayFormat == displayFormat_ && editFormat == editFormat_)
        return;
    decimals_ = decimals;
    displayFormat_ = displayFormat;
    editFormat_ = editFormat;
    emit changed();
}

std::optional<DecimalsFormats> decimalsFormats(int decimals)
{
    if (decimals < 0 || decimals > 6)
        return std::nullopt;
    // Without decimals the display picture ends its sections in a space and the edit picture does
    // not; the other rows use one picture for both.
    if (decimals == 0)
        return DecimalsFormats{0, QStringLiteral(",0 ;-,0 "), QStringLiteral(",0;-,0")};
    const QString zeros(decimals, QLatin1Char('0'));
    const QString picture = QStringLiteral(",0.%1 ;-,0.%1 ").arg(zeros);
    return DecimalsFormats{decimals, picture, picture};
}

bool applyDecimalsSetting(DisplayFormat& format, const QVariant& value, int maxDecimals)
{
    qlonglong decimals = 0;
    const bool isText = value.typeId() == QMetaType::QString;
    // A missing, null or blank setting means 0 decimals, not an error.
    if (value.isValid() && !value.isNull() && !(isText && value.toString().trimmed().isEmpty())) {
        bool ok = false;
        // Text must be a whole number; "2,5" fails and leaves the format as it was.
        decimals = isText ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong(&ok);
        if (!ok)
            return false;
    }
    // Checked at 64 bits, before the cast to int could wrap a huge value into range.
    if (decimals < 0 || decimals > maxDecimals)
        return false;
    // Still refuses more than 6 when maxDecimals allows it.
    const auto row = decimalsFormats(int(decimals));
    if (!row)
        return false;
    format.setFormats(row->decimals, row->displayFormat, row->editFormat);
    return true;
}

} // namespace qv::platform
