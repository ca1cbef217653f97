#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace qv::data {

// The Turkish case-insensitive contains-match of every list: the column and
// the typed text both upper-cased under PXW_TURK, the text bound as a value.
// '%' and '_' typed by the user stay wildcards.
QString turkishLikeSql(const QString& column, int textLength);
QString containsPattern(const QString& text);

// Builds the conditions of a list's select from the criteria that are filled,
// with '?' markers and the values to bind in the same order. Column names
// are the program's own, never typed text.
class Criteria {
public:
    // Skipped when the text is empty.
    Criteria& contains(const QString& column, const QString& text);
    // Skipped unless both ends are given.
    Criteria& between(const QString& column, const QVariant& from, const QVariant& to);
    // Skipped when the value is NULL/invalid.
    Criteria& equals(const QString& column, const QVariant& value);
    // Skipped when the list is empty.
    Criteria& in(const QString& column, const QVariantList& values);
    // The kind check lists keep their choice as " 70,74": a blank alone adds
    // nothing. Anything but integer codes is refused.
    Criteria& inCodes(const QString& column, const QString& selection);
    // A condition of the caller's own with its '?' values.
    Criteria& add(const QString& condition, const QVariantList& values = {});

    bool isEmpty() const { return m_parts.isEmpty(); }
    // " where a and b", or empty.
    QString where() const;
    // " and a and b", or empty: for statements that already have a where.
    QString andClause() const;
    const QVariantList& values() const { return m_values; }

private:
    QStringList m_parts;
    QVariantList m_values;
};

} // namespace qv::data
