/*
 * Moves column values between the QVariants that editors and callers supply and the one type kept
 * for each column kind. canonicalValue goes inward and throws DbError for a value the kind cannot
 * take, while the FieldValue readers go outward and turn NULL into zero, empty or invalid results.
 * Both directions share variantToString and the date and time text parsers, so a date shown as
 * dd.MM.yyyy can be read back. Nothing is remembered between calls.
 */
#include "data/fieldvalue.h"

#include "data/dberror.h"
#include "data/win1254.h"

#include <cmath>

namespace qv::data {

namespace {

// Because it never returns, callers may dereference a parse result right after the check that
// calls it.
[[noreturn]] void badValue(const FieldDef& def, const QVariant& value)
{
    throw DbError(QStringLiteral("'%1' değeri %2 alanına uygun değil.").arg(variantToString(value), def.name),
                  DbError::kConversionError);
}

// Only text with a '.' loses its trailing zeros, so "100" stays whole while "12.500" becomes
// "12,5" and "3.000" becomes "3". The mark turns into a comma last, after the tests that look for
// '.'.
QString trimNumberText(QString s)
{
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    s.replace(u'.', u',');
    return s;
}

// The first format that gives a valid date wins: "5.3.2024" fails the two-digit form and is read
// by the second one. An invalid QDate tells the caller that none matched.
QDate parseDateText(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* f : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

// Works like parseDateText. "14:30" fails both forms with seconds and is then read as 14:30:00.
QTime parseTimeText(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* f : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm", "HH:mm:ss.zzz"}) {
        const QTime tm = QTime::fromString(t, QString::fromLatin1(f));
        if (tm.isValid())
            return tm;
    }
    return {};
}

bool isNullVariant(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

QString variantToString(const QVariant& v)
{
    if (isNullVariant(v))
        return {};
    // The exact type test matters, since canConvert alone would also accept a type with a
    // registered conversion to Numeric.
    if (v.canConvert<Numeric>() && v.metaType() == QMetaType::fromType<Numeric>())
        return trimNumberText(v.value<Numeric>().toString());
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fixed notation keeps exponents out of the text. 0.1 becomes "0.1000000000" and then
        // "0,1"; digits past the tenth decimal are rounded away.
        return trimNumberText(QString::number(v.toDouble(), 'f', 10));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime:
        // Milliseconds are dropped, so a time taken through text and back loses them.
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case QMetaType::Bool:
        // asBool and isTrueFlag compare with exactly this spelling of "True", so the two must
        // change together.
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

// An invalid QVariant as the result means NULL. Errors come in two forms: DbError for a value that
// cannot be read as the kind, and std::overflow_error from Numeric when a readable number outgrows
// 64 bits at the column's scale.
QVariant canonicalValue(const FieldDef& def, const QVariant& value)
{
    if (isNullVariant(value))
        return {};
    const int type = value.metaType().id();
    const bool isNumeric = value.metaType() == QMetaType::fromType<Numeric>();
    const bool isText = type == QMetaType::QString;
    // An empty text in a non-text column is a cleared editor: NULL.
    if (isText && value.toString().trimmed().isEmpty() && def.kind != FieldDef::Kind::Text
        && def.kind != FieldDef::Kind::TextBlob && def.kind != FieldDef::Kind::Bytes
        && def.kind != FieldDef::Kind::BinaryBlob)
        return {};

    switch (def.kind) {
    case FieldDef::Kind::Integer:
    case FieldDef::Kind::Numeric: {
        Numeric n;
        if (isNumeric) {
            n = value.value<Numeric>();
        } else if (type == QMetaType::Double || type == QMetaType::Float) {
            n = Numeric::fromDouble(value.toDouble(), def.scale);
        } else if (type == QMetaType::Bool) {
            n = Numeric(value.toBool() ? 1 : 0, 0);
        } else if (isText) {
            // The strict parser takes one decimal mark and no grouping, so "1.234,56" is refused
            // here instead of being guessed at.
            const auto parsed = Numeric::parse(value.toString());
            if (!parsed)
                badValue(def, value);
            n = *parsed;
        } else {
            bool ok = false;
            const qlonglong l = value.toLongLong(&ok);
            if (!ok)
                badValue(def, value);
            n = Numeric(l, 0);
        }
        // Brings every source to the column's scale: "12,345" arrives as 12345 units at scale 3
        // and leaves as 1235 at scale 2. For an Integer column the units are the number itself
        // only while its definition has scale 0.
        n = n.rescaled(def.scale);
        if (def.kind == FieldDef::Kind::Integer)
            return QVariant::fromValue<qlonglong>(n.units());
        return QVariant::fromValue(n);
    }
    case FieldDef::Kind::Float: {
        if (isNumeric)
            return value.value<Numeric>().toDouble();
        if (isText) {
            // Text takes this way because QVariant's own conversion to double does not read a
            // decimal comma.
            const auto parsed = Numeric::parse(value.toString());
            if (!parsed)
                badValue(def, value);
            return parsed->toDouble();
        }
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            badValue(def, value);
        return d;
    }
    // A value of another type is stored as its display text: a Numeric of 12.50 becomes "12,5".
    case FieldDef::Kind::Text:
    case FieldDef::Kind::TextBlob: {
        // Refused while typing, not later at the save.
        QString text = variantToString(value);
        requireWin1254(text);
        return text;
    }
    case FieldDef::Kind::Bytes:
    case FieldDef::Kind::BinaryBlob:
        if (type == QMetaType::QByteArray)
            return value;
        // Text becomes UTF-8 here, unlike values of text columns, which are encoded as
        // Windows-1254 when bound.
        return variantToString(value).toUtf8();
    case FieldDef::Kind::Date: {
        if (type == QMetaType::QDate)
            return value;
        if (type == QMetaType::QDateTime)
            return value.toDateTime().date();
        const QDate d = parseDateText(variantToString(value));
        if (!d.isValid())
            badValue(def, value);
        return d;
    }
    case FieldDef::Kind::Time: {
        if (type == QMetaType::QTime)
            return value;
        if (type == QMetaType::QDateTime)
            return value.toDateTime().time();
        const QTime t = parseTimeText(variantToString(value));
        if (!t.isValid())
            badValue(def, value);
        return t;
    }
    case FieldDef::Kind::Timestamp: {
        if (type == QMetaType::QDateTime)
            return value;
        if (type == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        const QString s = variantToString(value).trimmed();
        // The first blank parts date from time: "05.03.2024 14:30" gives both, and a text without
        // a blank means midnight. If either part fails to parse, the whole value is refused.
        const int blank = s.indexOf(u' ');
        const QDate d = parseDateText(blank < 0 ? s : s.left(blank));
        const QTime t = blank < 0 ? QTime(0, 0) : parseTimeText(s.mid(blank + 1));
        if (!d.isValid() || !t.isValid())
            badValue(def, value);
        return QDateTime(d, t);
    }
    case FieldDef::Kind::Boolean:
        if (type == QMetaType::Bool)
            return value;
        // Typed text is read leniently, ignoring case and taking 1 and 0, and any other text is an
        // error rather than false.
        if (isText) {
            const QString s = value.toString().trimmed();
            if (s.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || s == QStringLiteral("1"))
                return true;
            if (s.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0 || s == QStringLiteral("0"))
                return false;
            badValue(def, value);
        }
        return value.toLongLong() != 0;
    case FieldDef::Kind::Null:
        return {};
    }
    return value;
}

QString FieldValue::asString() const
{
    return variantToString(m_value);
}

// Fractions round half away from zero, so a Numeric of 2.5 reads as 3 and one of -2.5 as -3.
qint64 FieldValue::asInteger() const
{
    if (isNull())
        return 0;
    if (m_value.metaType() == QMetaType::fromType<Numeric>())
        return m_value.value<Numeric>().rescaled(0).units();
    // llround rounds halves the same way as rescaled(0), so both number types agree.
    if (m_value.metaType().id() == QMetaType::Double)
        return static_cast<qint64>(std::llround(m_value.toDouble()));
    if (m_value.metaType().id() == QMetaType::QString) {
        const auto n = Numeric::parse(m_value.toString());
        // Text that is not a number reads as 0 without an error.
        return n ? n->rescaled(0).units() : 0;
    }
    return m_value.toLongLong();
}

Numeric FieldValue::asNumeric() const
{
    if (isNull())
        return {};
    if (m_value.metaType() == QMetaType::fromType<Numeric>())
        return m_value.value<Numeric>();
    // A double carries no scale, so six decimals are kept: 0.1 becomes 100000 units. Magnitudes
    // above about 9.2e12 make fromDouble throw std::overflow_error.
    if (m_value.metaType().id() == QMetaType::Double)
        return Numeric::fromDouble(m_value.toDouble(), 6);
    if (m_value.metaType().id() == QMetaType::QString)
        return Numeric::parse(m_value.toString()).value_or(Numeric());
    return Numeric(m_value.toLongLong(), 0);
}

double FieldValue::asDouble() const
{
    if (isNull())
        return 0.0;
    if (m_value.metaType() == QMetaType::fromType<Numeric>())
        return m_value.value<Numeric>().toDouble();
    // Parsing through Numeric lets "1,5" read as 1.5; unreadable text gives 0.
    if (m_value.metaType().id() == QMetaType::QString)
        return Numeric::parse(m_value.toString()).value_or(Numeric()).toDouble();
    return m_value.toDouble();
}

QDate FieldValue::asDate() const
{
    if (isNull())
        return {};
    if (m_value.metaType().id() == QMetaType::QDateTime)
        return m_value.toDateTime().date();
    if (m_value.metaType().id() == QMetaType::QString)
        return parseDateText(m_value.toString());
    return m_value.toDate();
}

QTime FieldValue::asTime() const
{
    if (isNull())
        return {};
    if (m_value.metaType().id() == QMetaType::QDateTime)
        return m_value.toDateTime().time();
    if (m_value.metaType().id() == QMetaType::QString)
        return parseTimeText(m_value.toString());
    return m_value.toTime();
}

QDateTime FieldValue::asDateTime() const
{
    if (isNull())
        return {};
    // A plain date stands for its midnight, as in canonicalValue.
    if (m_value.metaType().id() == QMetaType::QDate)
        return QDateTime(m_value.toDate(), QTime(0, 0));
    return m_value.toDateTime();
}

QByteArray FieldValue::asBytes() const
{
    if (isNull())
        return {};
    if (m_value.metaType().id() == QMetaType::QByteArray)
        return m_value.toByteArray();
    // Uses the same UTF-8 form that canonicalValue gives to text put in a bytes column.
    return asString().toUtf8();
}

bool FieldValue::asBool() const
{
    if (isNull())
        return false;
    // Stricter than canonicalValue: the texts "true" and "1" both read as false here.
    if (m_value.metaType().id() == QMetaType::QString)
        return m_value.toString() == QStringLiteral("True");
    // Numbers are rounded before the test, so 0.4 counts as false and 0.5 as true.
    return asInteger() != 0 || (m_value.metaType().id() == QMetaType::Bool && m_value.toBool());
}

} // namespace qv::data
