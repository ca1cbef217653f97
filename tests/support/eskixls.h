#pragma once

// A legacy .xls built by hand: BIFF8 records in a compound file, for tests
// that read sheets the way shops still keep them.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace qv::test {

struct BiffSheet {
    QString name;
    // Texts go through the shared string table, numbers are NUMBER or, for
    // whole numbers flagged so, RK records.
    struct Value {
        int row;
        int column;
        QVariant value;
        bool rk = false;
    };
    QList<Value> values;
};

// The workbook stream of the sheets, in order.
QByteArray workbookStream(const QList<BiffSheet>& sheets);
// One stream, "Workbook", in a version 3 compound file.
QByteArray compoundFile(QByteArray stream);
// A one-sheet .xls of the cells (rows and columns from 1; a string is a text
// cell, a number a number cell).
void writeXls(const QString& path, const QList<BiffSheet::Value>& values);

} // namespace qv::test
