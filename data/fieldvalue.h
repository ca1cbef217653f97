#pragma once

#include "data/fielddef.h"
#include "data/numeric.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace qv::data {

// Typed reads of one column's value; NULL reads as 0, empty text, an invalid
// date and so on, like the datasets the windows are written against.
class FieldValue {
public:
    FieldValue(const FieldDef* def, QVariant value) : m_def(def), m_value(std::move(value)) {}

    const FieldDef& def() const { return *m_def; }
    const QString& name() const { return m_def->name; }
    const QVariant& value() const { return m_value; }
    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }

    QString asString() const;
    qint64 asInteger() const;
    int asInt() const { return static_cast<int>(asInteger()); }
    Numeric asNumeric() const;
    double asDouble() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;
    bool asBool() const;
    // A text flag column: only the exact text "True" means yes.
    bool isTrueFlag() const { return asString() == QStringLiteral("True"); }

private:
    const FieldDef* m_def;
    QVariant m_value;
};

// The same reads for a bare value, for code that holds a QVariant.
QString variantToString(const QVariant& v);

} // namespace qv::data
