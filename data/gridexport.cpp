/*
 * Asks for a target file and writes a grid to it as a spreadsheet. An empty path ends the export
 * before anything is written. Otherwise the path is passed through xlsxFileName, the options carry
 * the sheet name and a callback for exact numbers, and an XlsxExportError ends in an error dialog.
 */
#include "data/gridexport.h"

#include "data/numeric.h"
#include "platform/choosers.h"
#include "platform/dialogs.h"
#include "platform/xlsxexport.h"

#include <QModelIndex>
#include <QTableView>

namespace qv::data {

void exportGridToXlsx(QTableView& grid, const QString& sheetName)
{
    // Lists export to .xlsx, the spreadsheet's current format.
    QString path = platform::choosers().saveFileName(QStringLiteral("Excel'e Aktar"), QStringLiteral("xlsx"),
                                                     QStringLiteral("Microsoft Excel Belgesi (*.xlsx)|*.xlsx"));
    if (path.isEmpty())
        return;
    path = platform::xlsxFileName(path);
    platform::XlsxExportOptions options;
    options.sheetName = sheetName;
    // Looks at the edit value, not the displayed text, and answers only for Numeric cells; nullopt
    // leaves other cells to the exporter.
    options.number = [](const QModelIndex& index) -> std::optional<double> {
        const QVariant v = index.data(Qt::EditRole);
        if (v.metaType() == QMetaType::fromType<Numeric>())
            return v.value<Numeric>().toDouble();
        return std::nullopt;
    };
    try {
        platform::exportViewToXlsx(grid, path, options);
    } catch (const platform::XlsxExportError& e) {
        platform::dialogs().error(QString::fromUtf8(e.what()), QStringLiteral("Hata"));
    }
}

} // namespace qv::data
