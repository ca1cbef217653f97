/*
 * Turns the criteria a list is filtered by into SQL conditions. Condition texts gather in m_parts
 * and their values in m_values, appended together, so the markers of the joined text and the
 * values stay in step. Typed text is checked before it is appended, so a refused call leaves the
 * object as it was before that call. where() and andClause() only join the parts gathered so far.
 */
#include "data/criteria.h"

#include "data/dberror.h"
#include "platform/win1254.h"

#include <QDateTime>

namespace qv::data {

// textLength has to count the wildcards too, as it sizes the varchar the pattern is cast to:
// "%ali%" needs 5. qMax keeps an empty text from asking for varchar(0), which SQL does not allow.
QString turkishLikeSql(const QString& column, int textLength)
{
    return QStringLiteral("upper(%1 collate PXW_TURK) like upper(cast(? as varchar(%2) character set WIN1254) collate PXW_TURK)")
        .arg(column)
        .arg(qMax(1, textLength));
}

QString containsPattern(const QString& text)
{
    return u'%' + text + u'%';
}

namespace {

// The pattern is cast to a WIN1254 varchar, whose longest is 32765: with its
// two '%' that leaves this much typed text.
constexpr qsizetype kMaxContainsLength = 32763;

// Told here, in the user's words, rather than as the engine's limit error or a
// conversion error naming half of a character.
void requireSearchable(const QString& text)
{
    if (text.size() > kMaxContainsLength)
        throw DbError(QStringLiteral("Aranan metin en fazla %1 karakter olabilir.").arg(kMaxContainsLength),
                      DbError::kUsageError);
    QByteArray scratch;
    const qsizetype bad = platform::encodeWin1254(text, scratch);
    if (bad < 0)
        return;
    // A character outside the basic plane takes two UTF-16 units; both are quoted, since half of
    // one is unreadable in the message.
    const bool pair = text[bad].isHighSurrogate() && bad + 1 < text.size() && text[bad + 1].isLowSurrogate();
    throw DbError(QStringLiteral("Aranan metindeki \"%1\" karakteri veritabanının karakter setinde (WIN1254) yok.")
                      .arg(text.mid(bad, pair ? 2 : 1)),
                  DbError::kConversionError);
}

} // namespace

Criteria& Criteria::contains(const QString& column, const QString& text)
{
    if (text.isEmpty())
        return *this;
    requireSearchable(text);
    const QString pattern = containsPattern(text);
    m_parts << turkishLikeSql(column, int(pattern.size()));
    m_values << pattern;
    return *this;
}

Criteria& Criteria::between(const QString& column, const QVariant& from, const QVariant& to)
{
    // In Qt 6 a variant holding an invalid QDate is not itself null, so dates are asked directly.
    // A number 0 counts as filled, an empty string does not.
    auto filled = [](const QVariant& v) {
        if (!v.isValid() || v.isNull())
            return false;
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate().isValid();
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().isValid();
        return !v.toString().isEmpty();
    };
    if (!filled(from) || !filled(to))
        return *this;
    m_parts << QStringLiteral("%1 between ? and ?").arg(column);
    m_values << from << to;
    return *this;
}

Criteria& Criteria::equals(const QString& column, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return *this;
    m_parts << QStringLiteral("%1 = ?").arg(column);
    m_values << value;
    return *this;
}

Criteria& Criteria::in(const QString& column, const QVariantList& values)
{
    if (values.isEmpty())
        return *this;
    // The engine takes at most 1,500 values in one IN list: a longer list
    // goes as several joined by OR.
    constexpr qsizetype kMaxInList = 1500;
    QStringList lists;
    // 3200 values give lists of 1500, 1500 and 200 markers.
    for (qsizetype from = 0; from < values.size(); from += kMaxInList) {
        const qsizetype n = qMin(kMaxInList, values.size() - from);
        QString marks = QStringLiteral("?,").repeated(n);
        marks.chop(1);
        lists << QStringLiteral("%1 in (%2)").arg(column, marks);
    }
    // The parentheses keep the alternatives together once the parts are joined, as "and" binds
    // tighter than "or".
    m_parts << (lists.size() == 1 ? lists.first() : u'(' + lists.join(QStringLiteral(" or ")) + u')');
    m_values << values;
    return *this;
}

Criteria& Criteria::inCodes(const QString& column, const QString& selection)
{
    QVariantList codes;
    for (const QString& part : selection.split(u',', Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        if (t.isEmpty())
            continue;
        bool ok = false;
        const qlonglong code = t.toLongLong(&ok);
        // One bad code throws before in() is reached, so the good ones ahead of it add no
        // condition.
        if (!ok)
            throw DbError(QStringLiteral("Geçersiz seçim: %1").arg(t), DbError::kUsageError);
        codes << code;
    }
    return in(column, codes);
}

Criteria& Criteria::add(const QString& condition, const QVariantList& values)
{
    // The condition is joined as it stands, so one with an "or" needs its own parentheses.
    m_parts << condition;
    m_values << values;
    return *this;
}

QString Criteria::where() const
{
    return m_parts.isEmpty() ? QString() : QStringLiteral(" where ") + m_parts.join(QStringLiteral(" and "));
}

QString Criteria::andClause() const
{
    return m_parts.isEmpty() ? QString() : QStringLiteral(" and ") + m_parts.join(QStringLiteral(" and "));
}

} // namespace qv::data
