#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

class QAbstractItemModel;
class QModelIndex;
class QTableView;

namespace qv::platform {

class XlsxExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct XlsxExportOptions {
    // The sheet's name; empty gives the spreadsheet's default.
    QString sheetName;
    // A cell's value as a number, when the caller knows better than the model
    // (exact decimals of its own type). Without an answer, an integer or
    // floating value of the edit role is a number and anything else is
    // written as the text the cell shows.
    std::function<std::optional<double>(const QModelIndex&)> number;
};

// Writes the given columns (model sections, in this order) of every row the
// model has now to an .xlsx file: a header row of the column captions, then
// one row per model row. Numbers keep as many decimals as the cell shows. The
// file is replaced only once it is complete. Throws XlsxExportError.
void exportToXlsx(const QAbstractItemModel& model, const QList<int>& columns, const QString& path,
                  const XlsxExportOptions& options = {});

// What a grid shows: its visible columns in their on-screen order and all of
// its rows (rows still to be fetched are fetched first).
void exportViewToXlsx(QTableView& view, const QString& path, const XlsxExportOptions& options = {});

// The name as an .xlsx file: "liste.xls" becomes "liste.xlsx", a name
// without that extension gets it.
QString xlsxFileName(const QString& path);

} // namespace qv::platform
