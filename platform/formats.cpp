/*
 * Turns numbers, dates and times into text in one fixed style and reads such text back. Numbers go
 * out through a picture built here and handed to formatPicture(), and come in through
 * detail::parseDecimal(), so the double, scaled and typed readers agree on what a number is. Dates
 * and times that are not valid become empty text. The one lasting effect is the default locale
 * that applyForcedFormats() sets.
 */
#include "platform/formats.h"

#include "platform/decimal_p.h"
#include "platform/displayformat.h"

namespace qv::platform {

namespace {
QString numberPicture(int decimals, bool grouping)
{
    // Two decimals with grouping give ",0.00": in a picture '.' is the decimal point, although the
    // output shows ','. With no decimals the point is left out as well.
    QString picture = grouping ? QStringLiteral(",0") : QStringLiteral("0");
    if (decimals > 0)
        picture += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return picture;
}
} // namespace

QLocale forcedLocale() { return QLocale(QLocale::Turkish, QLocale::Turkey); }

void applyForcedFormats() { QLocale::setDefault(forcedLocale()); }

QString formatDate(const QDate& date) { return date.isValid() ? date.toString(kDateFormat) : QString(); }

QString formatTime(const QTime& time) { return time.isValid() ? time.toString(kTimeFormat) : QString(); }

QString formatDateTime(const QDateTime& dateTime)
{
    return dateTime.isValid() ? formatDate(dateTime.date()) + QLatin1Char(' ') + formatTime(dateTime.time())
                              : QString();
}

QDate parseDate(const QString& text)
{
    // "d" and "M" take one or two digits, so this reads both forms.
    return QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
}

QTime parseTime(const QString& text)
{
    const QString t = text.trimmed();
    const QTime full = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    // "9:05" fails the first form and is read here, with its seconds at 0.
    return full.isValid() ? full : QTime::fromString(t, QStringLiteral("H:mm"));
}

QString formatNumber(double value, int decimals, bool grouping)
{
    return formatPicture(numberPicture(decimals, grouping), value);
}

QString formatScaled(qint64 units, int scale, int decimals, bool grouping)
{
    return formatPicture(numberPicture(decimals, grouping), units, scale);
}

double parseNumber(const QString& text, bool* ok)
{
    const auto decimal = detail::parseDecimal(text);
    bool converted = false;
    double value = 0;
    if (decimal) {
        const QString c = (decimal->negative ? QStringLiteral("-") : QString())
            + (decimal->integer.isEmpty() ? QStringLiteral("0") : decimal->integer) + QLatin1Char('.')
            + (decimal->fraction.isEmpty() ? QStringLiteral("0") : decimal->fraction);
        value = c.toDouble(&converted);
        // An overflow leaves an infinity in value, but a failure has to give 0.
        if (!converted)
            value = 0;
    }
    if (ok)
        *ok = converted;
    return value;
}

std::optional<qint64> parseScaled(const QString& text, int scale)
{
    const auto decimal = detail::parseDecimal(text);
    return decimal ? detail::toScaled(*decimal, scale) : std::nullopt;
}

std::optional<TypedNumber> readTypedNumber(const QString& text, bool negativeAllowed)
{
    const auto decimal = detail::parseDecimal(text);
    if (!decimal || (decimal->negative && !negativeAllowed) || decimal->fraction.size() > 18)
        return std::nullopt;
    // The scale is the number of decimals typed: "1,50" becomes 150 units at scale 2.
    const int scale = int(decimal->fraction.size());
    const auto units = detail::toScaled(*decimal, scale);
    if (!units)
        return std::nullopt;
    return TypedNumber{*units, scale};
}

QString typedNumberRefusal(const QString& field, const QString& text, bool negativeAllowed)
{
    const QString alan = field.trimmed().isEmpty() ? QStringLiteral("Sayı") : field.trimmed();
    if (!negativeAllowed && detail::parseDecimal(text) && detail::parseDecimal(text)->negative)
        return QStringLiteral("\"%1\" alanına eksi bir sayı yazılamaz.").arg(alan);
    // Both arguments go in with one call, so a "%1" inside the typed text is not replaced in turn.
    return QStringLiteral("\"%1\" alanına yazılan \"%2\" bir sayı olarak okunamadı.\n"
                          "Sayıyı 1.234,56 ya da 1234,56 biçiminde yazınız.")
        .arg(alan, text.trimmed());
}

} // namespace qv::platform
