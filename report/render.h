#pragma once

#include "report/report.h"

#include <QFont>
#include <QString>
#include <QStringList>

class QPainter;
class QPrinter;

namespace qv::report {

// The font of a text object; hinting is off so that text measures the same
// on screen, paper and PDF.
QFont makeFont(const FontStyle& style);

// The height in mm a text needs in a box of the given width (its inner
// gaps included).
double textHeight(const FontStyle& font, const QString& text, double widthMm, bool wrap);

// Paints one page. dpiX/dpiY are the resolution of the painter's device
// (any world transform on the painter, such as a preview's zoom, applies on
// top).
void paintPage(QPainter& painter, const PreparedPage& page, double dpiX, double dpiY);
// Paints one item of a page the same way (the designer draws its objects so).
void paintItem(QPainter& painter, const PreparedItem& item, double dpiX, double dpiY);

// Exports. Each throws ReportError when the file cannot be written.
void writePdf(const PreparedReport& report, const QString& path);
// One PNG per page: a one-page report is written to the path itself, longer
// ones to "<name>_1.png", "<name>_2.png", ... beside it. Returns the files.
QStringList writePng(const PreparedReport& report, const QString& path, int dpi = 150);
// One line per printed band, cells separated by ';' (UTF-8 with a BOM, the
// way spreadsheet programs here open it).
void writeCsv(const PreparedReport& report, const QString& path);

// Prints every page on the printer as it is set up.
void printReport(const PreparedReport& report, QPrinter& printer);
// On the default printer; false when the system has none.
bool printToDefault(const PreparedReport& report);
// On the printer the user picks (platform choosers); false when cancelled.
bool printWithChoice(const PreparedReport& report);
// The printer the user picks, the default one offered; empty when cancelled.
QString choosePrinter();
// On the printer of that name.
void printOn(const PreparedReport& report, const QString& printerName);

} // namespace qv::report
