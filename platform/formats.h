#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

namespace qv::platform {

// Numbers and dates look the same whatever the machine's locale: ',' decimal
// separator, '.' thousands separator, dates "dd.MM.yyyy", times "HH:mm:ss".
inline constexpr QLatin1Char kDecimalSeparator(',');
inline constexpr QLatin1Char kGroupSeparator('.');
inline const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
inline const QString kTimeFormat = QStringLiteral("HH:mm:ss");
// Document and voucher times are edited as hours and minutes.
inline const QString kShortTimeFormat = QStringLiteral("HH:mm");

// A locale with those separators (Turkish, Turkey).
QLocale forcedLocale();
// Makes forcedLocale() the default; call before the first window is built so
// every widget inherits it.
void applyForcedFormats();

// Empty text for an invalid value.
QString formatDate(const QDate& date);
QString formatTime(const QTime& time);
QString formatDateTime(const QDateTime& dateTime);

// Accepts "dd.MM.yyyy" and "d.M.yyyy"; an invalid date otherwise.
QDate parseDate(const QString& text);
// Accepts "H:mm:ss" and "H:mm"; an invalid time otherwise.
QTime parseTime(const QString& text);

// Rounded half away from zero to `decimals`; "-1.234,50" style.
QString formatNumber(double value, int decimals, bool grouping = true);
// An exact decimal, units * 10^-scale.
QString formatScaled(qint64 units, int scale, int decimals, bool grouping = true);

// Accepts an optional sign, ',' as decimal separator and '.' as thousands
// separator in proper groups of three ("1.234,5", "1.000" is one thousand);
// without a ',', a '.' that cannot group thousands is a decimal point ("1.5",
// "1234.56"). 0 and *ok = false on failure.
double parseNumber(const QString& text, bool* ok = nullptr);
// The same text as a count of 10^-scale units, rounded half away from zero;
// empty when the text is not a number or does not fit.
std::optional<qint64> parseScaled(const QString& text, int scale);

// An exact number as typed: units * 10^-scale.
struct TypedNumber {
    qint64 units = 0;
    int scale = 0;
};

// The one reading of an amount, a rate, a quantity or a threshold a person
// types, in the forms parseNumber() takes, with every digit typed kept (up
// to 18 decimals). A minus sign only where `negativeAllowed`. Empty for
// anything else (and for an empty text), never read as another number.
std::optional<TypedNumber> readTypedNumber(const QString& text, bool negativeAllowed = true);
// What a refused text of the field captioned `field` is told.
QString typedNumberRefusal(const QString& field, const QString& text, bool negativeAllowed = true);

} // namespace qv::platform
