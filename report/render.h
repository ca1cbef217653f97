#pragma once

#include "report/report.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>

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

// A report's output written a step at a time (a page; a line for CSV), so
// that a window can write a long report between its events. Nothing shows
// under the target's name until commit(): the steps go to temporary files
// beside it, and a writer dropped uncommitted leaves nothing behind, a file
// that was there before untouched. A printer is sent the pages at commit();
// the system's printing takes no page back, so a printer writer dropped once
// it has pages still sends them all. Each call throws ReportError when the
// output cannot be written.
class OutputWriter {
public:
    virtual ~OutputWriter() = default;
    // How many steps the whole output takes.
    virtual int steps() const = 0;
    // The next step, in order.
    virtual void writeNext() = 0;
    int written() const { return m_written; }
    // After the last step: puts the output in place (a printer: sends the
    // pages). Returns the files written.
    virtual QStringList commit() = 0;

protected:
    int m_written = 0;
};

// The writers of the exports and of printing below; the report must stay as
// it is while one writes.
std::unique_ptr<OutputWriter> pdfWriter(const PreparedReport& report, const QString& path);
std::unique_ptr<OutputWriter> pngWriter(const PreparedReport& report, const QString& path, int dpi = 150);
std::unique_ptr<OutputWriter> csvWriter(const PreparedReport& report, const QString& path);
std::unique_ptr<OutputWriter> printerWriter(const PreparedReport& report, const QString& printerName);

// Exports at once. Each throws ReportError when the file cannot be written.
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
