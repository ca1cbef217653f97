#pragma once

#include <QString>

class QTableView;

namespace qv::data {

// "Excel'e Aktar" of a list: asks for a file and writes the grid as shown
// (hidden columns left out) to .xlsx, exact amounts as numbers; a write
// error is shown, never thrown.
void exportGridToXlsx(QTableView& grid, const QString& sheetName);

} // namespace qv::data
