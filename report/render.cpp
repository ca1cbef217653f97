/*
 * Turns prepared pages, whose items are placed in millimetres, into drawing calls at a given
 * resolution, and writes whole reports to PDF, PNG, CSV or a printer. paintPage is shared by the
 * outputs that draw, so they differ only in device and scale. Each writer works in steps:
 * writeNext until written() reaches steps(), then commit once. An export dropped before its commit
 * discards its temporary data, whereas a print once begun is carried to its end. The functions
 * near the end run these steps in one go for callers that need no pauses.
 */
#include "report/render.h"

#include "platform/choosers.h"
#include "platform/fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cmath>
#include <cstdio>

namespace qv::report {

namespace {

constexpr double kGapX = 0.5; // mm inside a text box, left and right
constexpr double kGapY = 0.3; // mm, top and bottom
// Text is measured at this one resolution whatever device it is later drawn on, so a layout does
// not change with the printer or the screen.
constexpr double kMeasureDpi = 300;

// Without wrap, lines break only at the line breaks in the text itself.
int textFlags(HAlign align, VAlign valign, bool wrap)
{
    int f = 0;
    switch (align) {
    case HAlign::Left: f |= Qt::AlignLeft; break;
    case HAlign::Center: f |= Qt::AlignHCenter; break;
    case HAlign::Right: f |= Qt::AlignRight; break;
    case HAlign::Justify: f |= Qt::AlignJustify; break;
    }
    switch (valign) {
    case VAlign::Top: f |= Qt::AlignTop; break;
    case VAlign::Center: f |= Qt::AlignVCenter; break;
    case VAlign::Bottom: f |= Qt::AlignBottom; break;
    }
    if (wrap)
        f |= Qt::TextWordWrap;
    return f;
}

// A one-pixel image serves only to carry the measuring resolution to the font metrics. 300 dpi is
// 300 / 0.0254, rounded to 11811 dots per metre. It is built on the first call and then kept.
const QImage& measureDevice()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = int(std::lround(kMeasureDpi / 0.0254));
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return image;
}

// The size is handed over upright and the orientation separately. A page of 297 x 210 mm becomes
// 210 x 297 with Landscape; a square one counts as portrait. The margins are zero because the
// items are placed from the corner of the sheet.
QPageLayout layoutFor(const QSizeF& mm)
{
    const bool landscape = mm.width() > mm.height();
    const QSizeF portrait = landscape ? mm.transposed() : mm;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Quotes a cell only when it holds the separator, a quote or a line break, and doubles the quotes
// inside: a;"b" becomes "a;""b""". Other text passes unchanged.
QString csvCell(const QString& s)
{
    if (!s.contains(u';') && !s.contains(u'"') && !s.contains(u'\n') && !s.contains(u'\r'))
        return s;
    QString q = s;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

} // namespace

// Measuring and drawing both take their fonts from here, so text needs the room that was reserved
// for it. Hinting would fit glyphs to the pixels of one resolution and make widths differ between
// devices, so it is off, as is kerning.
QFont makeFont(const FontStyle& style)
{
    QFont f = platform::namedFont(style.family);
    f.setPointSizeF(style.size);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

// Gives the box height in millimetres that the text needs, gaps included. It must use the same
// gaps and font as paintItem. A box of 50 mm leaves 49 mm for text, about 579 pixels at 300 dpi.
double textHeight(const FontStyle& font, const QString& text, double widthMm, bool wrap)
{
    const double px = kMeasureDpi / 25.4;
    const QFontMetricsF fm(makeFont(font), &measureDevice());
    // A box narrower than its two gaps would give a negative width; one pixel is the least.
    const double width = std::max(1.0, (widthMm - 2 * kGapX) * px);
    // Empty text is measured as a space, so an empty box is still one line high.
    const QString shown = text.isEmpty() ? QStringLiteral(" ") : text;
    const QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e6), textFlags(HAlign::Left, VAlign::Top, wrap), shown);
    return r.height() / px + 2 * kGapY;
}

// Draws one item with the scale the caller gives in dots per inch; the painter's own transform,
// such as the preview's zoom, comes on top. It leaves pen, font and brush changed, so each kind
// sets what it needs.
void paintItem(QPainter& p, const PreparedItem& item, double dpiX, double dpiY)
{
    const double sx = dpiX / 25.4, sy = dpiY / 25.4;
    auto rect = [&](const QRectF& mm) { return QRectF(mm.x() * sx, mm.y() * sy, mm.width() * sx, mm.height() * sy); };
    auto pen = [&](const QColor& c, double widthMm) {
        QPen pn(c);
        // At least half a pixel, so a thin line does not fade out on a coarse device: 0.1 mm at 96
        // dpi is 0.38 and becomes 0.5, while at 600 dpi it is 2.36 and stays.
        pn.setWidthF(std::max(widthMm * sx, 0.5));
        return pn;
    };

    switch (item.kind) {
    case PreparedItem::Kind::Text: {
        const QRectF r = rect(item.rect);
        // An invalid colour means no fill, and what lies underneath shows through.
        if (item.fill.isValid())
            p.fillRect(r, item.fill);
        if (!item.text.isEmpty()) {
            p.setPen(item.color);
            p.setFont(makeFont(item.font));
            const QRectF inner = r.adjusted(kGapX * sx, kGapY * sy, -kGapX * sx, -kGapY * sy);
            p.save();
            // Text is laid out within the gaps but cut at the box edge, so long text cannot run
            // into its neighbours. The save and restore around it take the clip away again.
            p.setClipRect(r);
            p.drawText(inner, textFlags(item.align, item.valign, item.wrap), item.text);
            p.restore();
        }
        // Drawn after the text and outside its clip, since half of each line's width lies beyond
        // the box edge and would be cut.
        if (item.frame) {
            p.setPen(pen(item.color, item.lineWidth));
            if (item.frame & FrameLeft)
                p.drawLine(r.topLeft(), r.bottomLeft());
            if (item.frame & FrameTop)
                p.drawLine(r.topLeft(), r.topRight());
            if (item.frame & FrameRight)
                p.drawLine(r.topRight(), r.bottomRight());
            if (item.frame & FrameBottom)
                p.drawLine(r.bottomLeft(), r.bottomRight());
        }
        break;
    }
    case PreparedItem::Kind::Line:
        p.setPen(pen(item.color, item.lineWidth));
        p.drawLine(QLineF(item.line.x1() * sx, item.line.y1() * sy, item.line.x2() * sx, item.line.y2() * sy));
        break;
    case PreparedItem::Kind::Rect:
        p.setPen(pen(item.color, item.lineWidth));
        p.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
        p.drawRect(rect(item.rect));
        // Cleared so that the fill does not carry over to a later item.
        p.setBrush(Qt::NoBrush);
        break;
    case PreparedItem::Kind::Image: {
        const QRectF r = rect(item.rect);
        QRectF target = r;
        // Fits the picture into the box and centres it: 400 x 200 in a box of 100 x 100 becomes
        // 100 x 50, set 25 down from the top. Without keepAspect it is stretched to the box.
        if (item.keepAspect && !item.image.isNull()) {
            QSizeF s = item.image.size();
            s.scale(r.size(), Qt::KeepAspectRatio);
            target = QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2, s.width(),
                            s.height());
        }
        p.drawImage(target, item.image);
        break;
    }
    case PreparedItem::Kind::Bars: {
        QRectF r = rect(item.rect);
        if (!item.text.isEmpty()) {
            // The caption's height: points to millimetres, plus a quarter for line spacing. 8
            // points give 2.82 x 1.25, about 3.5 mm, which the bars lose at the bottom.
            const double textMm = item.font.size * 25.4 / 72 * 1.25;
            const QRectF textRect(r.x(), r.bottom() - textMm * sy, r.width(), textMm * sy);
            r.setBottom(textRect.top());
            p.setPen(item.color);
            p.setFont(makeFont(item.font));
            p.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter, item.text);
        }
        // Spreads the modules evenly over the box width. With no modules the quotient goes unused,
        // as the loop does not run.
        const double module = r.width() / double(item.modules.size());
        // Smoothing would blur the edges of the bars to grey, so it is off while they are drawn
        // and turned on again for the items after them.
        p.setRenderHint(QPainter::Antialiasing, false);
        for (size_t i = 0; i < item.modules.size();) {
            if (!item.modules[i]) {
                ++i;
                continue;
            }
            // Neighbouring dark modules are drawn as one bar, so no gap from rounding can open
            // between them. Modules 1 1 0 1 give a bar at 0 two modules wide and another at 3, one
            // wide.
            size_t j = i;
            while (j < item.modules.size() && item.modules[j])
                ++j;
            p.fillRect(QRectF(r.x() + double(i) * module, r.y(), double(j - i) * module, r.height()), item.color);
            i = j;
        }
        p.setRenderHint(QPainter::Antialiasing, true);
        break;
    }
    }
}

// Items are drawn in their stored order, later ones over earlier ones. The save and restore keep
// the page's pen, font and hints from reaching the next page or the caller.
void paintPage(QPainter& p, const PreparedPage& page, double dpiX, double dpiY)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PreparedItem& item : page.items)
        paintItem(p, item, dpiX, dpiY);
    p.restore();
}

namespace {

const QString kNoPages = QStringLiteral("Raporda sayfa yok.");

// Pages painted on a paged device one after the other, each in its own size.
class PagedOutput : public OutputWriter {
public:
    // Stores both references and must not use the device yet: PdfOutput passes its m_writer before
    // that member is constructed. The report has to outlive the writer.
    PagedOutput(const PreparedReport& report, QPagedPaintDevice& device) : m_report(report), m_device(device)
    {
        if (report.pages.empty())
            throw ReportError(kNoPages);
    }

    int steps() const override { return int(m_report.pages.size()); }

    void writeNext() override
    {
        const PreparedPage& page = m_report.pages.at(size_t(m_written));
        // The page layout has to be set before the page starts. The first page starts with the
        // painter's begin, the later ones with newPage, so pages of different sizes each get their
        // own.
        if (m_written == 0) {
            m_device.setPageLayout(layoutFor(page.size));
            if (!m_painter.begin(&m_device))
                throw failure();
        } else {
            m_device.setPageLayout(layoutFor(page.size));
            m_device.newPage();
        }
        const double dpi = m_device.logicalDpiX();
        paintPage(m_painter, page, dpi, dpi);
        // Counted last, so a page that throws is not taken as written.
        ++m_written;
    }

protected:
    // Lets this class throw an error that names the file or the printer, which only the derived
    // class knows.
    virtual ReportError failure() const = 0;

    // The painting ended: true when the device took it.
    bool endPainting() { return m_painter.isActive() && m_painter.end(); }

    const PreparedReport& m_report;
    QPagedPaintDevice& m_device;
    // Stays active over the whole document. As a base member it is destroyed after the derived
    // class's device, so the derived destructors have to end it themselves.
    QPainter m_painter;
};

// Writes through a QSaveFile, so the target path keeps its old content until commit puts the
// finished file in its place.
class PdfOutput final : public PagedOutput {
public:
    PdfOutput(const PreparedReport& report, const QString& path)
        : PagedOutput(report, m_writer), m_path(path), m_file(path), m_writer(&m_file)
    {
        if (!m_file.open(QIODevice::WriteOnly))
            throw failure();
        // Sets the scale for the drawing: 600 dpi makes about 23.6 units per millimetre. It has to
        // come before the painter begins.
        m_writer.setResolution(600);
        m_writer.setTitle(report.name);
        m_writer.setCreator(QStringLiteral("Qorv Velmora"));
    }

    ~PdfOutput() override
    {
        // The painter ends on a file that is then dropped.
        if (m_painter.isActive())
            m_painter.end();
    }

    QStringList commit() override
    {
        // The order matters: ending the painter writes the rest of the PDF into the file, and only
        // then do its size and the commit mean anything. A failure at any point leaves the target
        // as it was.
        if (m_written < steps() || !endPainting() || m_file.size() <= 0 || !m_file.commit())
            throw failure();
        return {m_path};
    }

private:
    ReportError failure() const override { return ReportError(QStringLiteral("PDF dosyası yazılamadı:\n%1").arg(m_path)); }

    QString m_path;
    QSaveFile m_file;
    // Declared after m_file, whose address it is given, so it is also destroyed before it.
    QPdfWriter m_writer;
};

// Sends pages to a printer that belongs either to the caller or to this object. There is no file
// to discard, so dropping the writer midway finishes the print instead of undoing it.
class PrinterOutput final : public PagedOutput {
public:
    // `own` is the printer when the writer keeps it.
    PrinterOutput(const PreparedReport& report, QPrinter& printer, std::unique_ptr<QPrinter> own = {})
        : PagedOutput(report, printer), m_printer(printer), m_own(std::move(own))
    {
        // Puts the origin at the corner of the paper and not of the printable area, to match the
        // millimetres of the items.
        printer.setFullPage(true);
        printer.setDocName(report.name);
    }

    ~PrinterOutput() override
    {
        // The system's printing takes no page back once it has one: a print
        // begun goes out whole rather than cut short.
        try {
            // The painter is active only after the first page has begun, so a print that never
            // started sends nothing, and after a commit there is nothing left to do. An error ends
            // the loop quietly, since an exception must not leave a destructor.
            while (m_painter.isActive() && m_written < steps())
                writeNext();
        } catch (const ReportError&) {
        }
        if (m_painter.isActive())
            m_painter.end();
    }

    QStringList commit() override
    {
        if (m_written < steps() || !endPainting())
            throw failure();
        // A print leaves no files to name.
        return {};
    }

private:
    ReportError failure() const override
    {
        return ReportError(QStringLiteral("Yazıcıya gönderilemedi: %1").arg(m_printer.printerName()));
    }

    QPrinter& m_printer;
    // Filled by printerWriter and empty for printReport, whose caller keeps the printer.
    std::unique_ptr<QPrinter> m_own;
};

// One PNG per page: pages go to temporary files beside their names and take
// those names together at the end.
class PngOutput final : public OutputWriter {
public:
    PngOutput(const PreparedReport& report, const QString& path, int dpi) : m_report(report), m_path(path), m_dpi(dpi)
    {
        if (report.pages.empty())
            throw ReportError(kNoPages);
    }

    int steps() const override { return int(m_report.pages.size()); }

    void writeNext() override
    {
        const PreparedPage& page = m_report.pages.at(size_t(m_written));
        const QString file = target(m_written);
        // The page at the chosen resolution, in whole pixels: A4 at 150 dpi gives 1240 x 1754. The
        // same resolution is stored in the image, both for paintPage below and for programs that
        // open the file.
        QImage image(int(std::lround(page.size.width() / 25.4 * m_dpi)),
                     int(std::lround(page.size.height() / 25.4 * m_dpi)), QImage::Format_RGB32);
        const int dpm = int(std::lround(m_dpi / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        // A new image holds undefined pixels, and the page draws no background of its own.
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved.
            QPainter p(&image);
            paintPage(p, page, image.logicalDpiX(), image.logicalDpiY());
        }
        // Made in the target's own folder, so the rename in commit stays within one file system.
        // The X's are replaced by a unique ending.
        auto temp = std::make_unique<QTemporaryFile>(file + QStringLiteral(".XXXXXX"));
        if (!temp->open() || !image.save(temp.get(), "PNG") || !temp->flush())
            throw failure(file);
        // Closes the file so a long report does not hold one open per page. The object stays in
        // the list and deletes its file if the export is dropped.
        temp->close();
        m_temps.push_back(std::move(temp));
        ++m_written;
    }

    QStringList commit() override
    {
        // Names the first page that is missing.
        if (m_written < steps())
            throw failure(target(m_written));
        QStringList files;
        for (size_t i = 0; i < m_temps.size(); ++i) {
            const QString file = target(int(i));
            // Replaces a file of that name at once, as a saved file does.
            if (std::rename(QFile::encodeName(m_temps[i]->fileName()).constData(), QFile::encodeName(file).constData())
                != 0)
                throw failure(file);
            // The file now bears its final name and is no longer the temporary object's to remove.
            m_temps[i]->setAutoRemove(false);
            files << file;
        }
        return files;
    }

private:
    // A single page takes the chosen path as it is; several are numbered from 1. rapor.png with
    // three pages gives rapor_1.png to rapor_3.png, a.b.png gives a.b_1.png, and a name without an
    // ending gets png.
    QString target(int index) const
    {
        if (m_report.pages.size() == 1)
            return m_path;
        const QFileInfo info(m_path);
        return info.dir().filePath(QStringLiteral("%1_%2.%3")
                                       .arg(info.completeBaseName())
                                       .arg(index + 1)
                                       .arg(info.suffix().isEmpty() ? QStringLiteral("png") : info.suffix()));
    }

    static ReportError failure(const QString& file)
    {
        return ReportError(QStringLiteral("Resim dosyası yazılamadı:\n%1").arg(file));
    }

    const PreparedReport& m_report;
    QString m_path;
    int m_dpi;
    std::vector<std::unique_ptr<QTemporaryFile>> m_temps;
};

// A step is a line.
class CsvOutput final : public OutputWriter {
public:
    CsvOutput(const PreparedReport& report, const QString& path) : m_report(report), m_path(path), m_file(path)
    {
        // The three bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise
        // the encoding and show Turkish letters correctly.
        if (!m_file.open(QIODevice::WriteOnly) || m_file.write("\xEF\xBB\xBF") != 3)
            throw failure();
    }

    // No rows is not an error here, unlike no pages in the other outputs: the commit then leaves a
    // file with only the mark.
    int steps() const override { return int(m_report.rows.size()); }

    void writeNext() override
    {
        QStringList cells;
        for (const QString& c : m_report.rows.at(size_t(m_written)))
            cells << csvCell(c);
        // Cells a and b;c become a;"b;c" with a carriage return and line feed at the end.
        const QByteArray line = cells.join(u';').toUtf8() + "\r\n";
        // A short write, as on a full disk, counts as a failure and the old file stays.
        if (m_file.write(line) != line.size())
            throw failure();
        ++m_written;
    }

    QStringList commit() override
    {
        if (m_written < steps() || !m_file.commit())
            throw failure();
        return {m_path};
    }

private:
    ReportError failure() const
    {
        return ReportError(QStringLiteral("CSV dosyası yazılamadı:\n%1\n%2").arg(m_path, m_file.errorString()));
    }

    const PreparedReport& m_report;
    QString m_path;
    QSaveFile m_file;
};

// The same steps as the preview's job, without pauses. If one throws, the error goes to the
// caller, and destroying the writer cleans up.
QStringList writeWhole(OutputWriter& writer)
{
    while (writer.written() < writer.steps())
        writer.writeNext();
    return writer.commit();
}

} // namespace

// The writer keeps a reference to the report, here and in the three functions below, so the report
// must live until the writer is gone.
std::unique_ptr<OutputWriter> pdfWriter(const PreparedReport& report, const QString& path)
{
    return std::make_unique<PdfOutput>(report, path);
}

std::unique_ptr<OutputWriter> pngWriter(const PreparedReport& report, const QString& path, int dpi)
{
    return std::make_unique<PngOutput>(report, path, dpi);
}

std::unique_ptr<OutputWriter> csvWriter(const PreparedReport& report, const QString& path)
{
    return std::make_unique<CsvOutput>(report, path);
}

std::unique_ptr<OutputWriter> printerWriter(const PreparedReport& report, const QString& printerName)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPrinterName(printerName);
    // Taken before the move, after which the local pointer no longer holds the printer. The writer
    // needs both: the reference to draw on and the ownership to keep it alive.
    QPrinter& device = *printer;
    return std::make_unique<PrinterOutput>(report, device, std::move(printer));
}

void writePdf(const PreparedReport& report, const QString& path)
{
    writeWhole(*pdfWriter(report, path));
}

QStringList writePng(const PreparedReport& report, const QString& path, int dpi)
{
    return writeWhole(*pngWriter(report, path, dpi));
}

void writeCsv(const PreparedReport& report, const QString& path)
{
    writeWhole(*csvWriter(report, path));
}

// The printer stays the caller's. The local writer is gone when this returns, so the painter has
// ended by then.
void printReport(const PreparedReport& report, QPrinter& printer)
{
    PrinterOutput out(report, printer);
    writeWhole(out);
}

// False means only that the system has no default printer. A print that fails throws ReportError
// instead.
bool printToDefault(const PreparedReport& report)
{
    const QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    printReport(report, printer);
    return true;
}

// False when the user cancels; errors while printing are thrown.
bool printWithChoice(const PreparedReport& report)
{
    const QString name = choosePrinter();
    if (name.isEmpty())
        return false;
    printOn(report, name);
    return true;
}

// Offers the system's default printer as the starting choice. Callers here and in the preview take
// an empty name as a cancelled choice.
QString choosePrinter()
{
    return platform::choosers().printer(QPrinterInfo::defaultPrinterName());
}

// Returns when the last page has been handed over. The writer is a temporary that lives until the
// end of the statement, so it outlasts the commit.
void printOn(const PreparedReport& report, const QString& printerName)
{
    writeWhole(*printerWriter(report, printerName));
}

} // namespace qv::report
