#pragma once

#include <QString>
#include <QVariant>

namespace qv::data {

// What a column of a result (or a parameter) is, as the server describes it.
struct FieldDef {
    enum class Kind { Integer, Numeric, Float, Text, Bytes, Date, Time, Timestamp, TextBlob, BinaryBlob, Boolean, Null };

    QString name;      // alias as the select names it, upper case unless quoted
    QString relation;  // table of the column, empty for expressions
    QString column;    // column name in that table
    Kind kind = Kind::Null;
    int scale = 0;     // digits after the decimal mark for Numeric
    int length = 0;    // bytes for Text/Bytes
    bool nullable = true;
};

// Converts a value to the form a column of this kind keeps (qint64, Numeric,
// double, QString, QByteArray, QDate, QTime, QDateTime, bool; an invalid
// QVariant for NULL). Throws DbError when the value cannot be read as such.
QVariant canonicalValue(const FieldDef& def, const QVariant& value);

} // namespace qv::data
