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

#include <cmath>

namespace qv::report {

namespace {

constexpr double kGapX = 0.5; // mm inside a text box, left and right
constexpr double kGapY = 0.3; // mm, top and bottom
constexpr double kMeasureDpi = 300;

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

QPageLayout layoutFor(const QSizeF& mm)
{
    const bool landscape = mm.width() > mm.height();
    const QSizeF portrait = landscape ? mm.transposed() : mm;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QString csvCell(const QString& s)
{
    if (!s.contains(u';') && !s.contains(u'"') && !s.contains(u'\n') && !s.contains(u'\r'))
        return s;
    QString q = s;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

} // namespace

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

double textHeight(const FontStyle& font, const QString& text, double widthMm, bool wrap)
{
    const double px = kMeasureDpi / 25.4;
    const QFontMetricsF fm(makeFont(font), &measureDevice());
    const double width = std::max(1.0, (widthMm - 2 * kGapX) * px);
    const QString shown = text.isEmpty() ? QStringLiteral(" ") : text;
    const QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e6), textFlags(HAlign::Left, VAlign::Top, wrap), shown);
    return r.height() / px + 2 * kGapY;
}

void paintItem(QPainter& p, const PreparedItem& item, double dpiX, double dpiY)
{
    const double sx = dpiX / 25.4, sy = dpiY / 25.4;
    auto rect = [&](const QRectF& mm) { return QRectF(mm.x() * sx, mm.y() * sy, mm.width() * sx, mm.height() * sy); };
    auto pen = [&](const QColor& c, double widthMm) {
        QPen pn(c);
        pn.setWidthF(std::max(widthMm * sx, 0.5));
        return pn;
    };

    switch (item.kind) {
    case PreparedItem::Kind::Text: {
        const QRectF r = rect(item.rect);
        if (item.fill.isValid())
            p.fillRect(r, item.fill);
        if (!item.text.isEmpty()) {
            p.setPen(item.color);
            p.setFont(makeFont(item.font));
            const QRectF inner = r.adjusted(kGapX * sx, kGapY * sy, -kGapX * sx, -kGapY * sy);
            p.save();
            p.setClipRect(r);
            p.drawText(inner, textFlags(item.align, item.valign, item.wrap), item.text);
            p.restore();
        }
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
        p.setBrush(Qt::NoBrush);
        break;
    case PreparedItem::Kind::Image: {
        const QRectF r = rect(item.rect);
        QRectF target = r;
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
            const double textMm = item.font.size * 25.4 / 72 * 1.25;
            const QRectF textRect(r.x(), r.bottom() - textMm * sy, r.width(), textMm * sy);
            r.setBottom(textRect.top());
            p.setPen(item.color);
            p.setFont(makeFont(item.font));
            p.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter, item.text);
        }
        const double module = r.width() / double(item.modules.size());
        p.setRenderHint(QPainter::Antialiasing, false);
        for (size_t i = 0; i < item.modules.size();) {
            if (!item.modules[i]) {
                ++i;
                continue;
            }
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

// Each page in its own size, one after the other; false when the device
// takes no painting.
bool paintPages(QPagedPaintDevice& device, int dpi, const PreparedReport& report)
{
    device.setPageLayout(layoutFor(report.pages.front().size));
    QPainter p;
    if (!p.begin(&device))
        return false;
    for (size_t i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(layoutFor(report.pages[i].size));
            device.newPage();
        }
        paintPage(p, report.pages[i], dpi, dpi);
    }
    return p.end();
}

} // namespace

void writePdf(const PreparedReport& report, const QString& path)
{
    if (report.pages.empty())
        throw ReportError(QStringLiteral("Raporda sayfa yok."));
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setTitle(report.name);
        writer.setCreator(QStringLiteral("Qorv Velmora"));
        if (!paintPages(writer, writer.resolution(), report))
            throw ReportError(QStringLiteral("PDF dosyası yazılamadı:\n%1").arg(path));
    }
    if (QFileInfo(path).size() <= 0)
        throw ReportError(QStringLiteral("PDF dosyası yazılamadı:\n%1").arg(path));
}

QStringList writePng(const PreparedReport& report, const QString& path, int dpi)
{
    if (report.pages.empty())
        throw ReportError(QStringLiteral("Raporda sayfa yok."));
    QStringList files;
    const QFileInfo info(path);
    for (size_t i = 0; i < report.pages.size(); ++i) {
        const PreparedPage& page = report.pages[i];
        QString file = path;
        if (report.pages.size() > 1)
            file = info.dir().filePath(QStringLiteral("%1_%2.%3")
                                           .arg(info.completeBaseName())
                                           .arg(i + 1)
                                           .arg(info.suffix().isEmpty() ? QStringLiteral("png") : info.suffix()));
        QImage image(int(std::lround(page.size.width() / 25.4 * dpi)), int(std::lround(page.size.height() / 25.4 * dpi)),
                     QImage::Format_RGB32);
        const int dpm = int(std::lround(dpi / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            paintPage(p, page, image.logicalDpiX(), image.logicalDpiY());
        }
        if (!image.save(file, "PNG"))
            throw ReportError(QStringLiteral("Resim dosyası yazılamadı:\n%1").arg(file));
        files << file;
    }
    return files;
}

void writeCsv(const PreparedReport& report, const QString& path)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("CSV dosyası yazılamadı:\n%1\n%2").arg(path, f.errorString()));
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QStringList& row : report.rows) {
        QStringList cells;
        for (const QString& c : row)
            cells << csvCell(c);
        bytes += cells.join(u';').toUtf8();
        bytes += "\r\n";
    }
    f.write(bytes);
    if (!f.commit())
        throw ReportError(QStringLiteral("CSV dosyası yazılamadı:\n%1\n%2").arg(path, f.errorString()));
}

void printReport(const PreparedReport& report, QPrinter& printer)
{
    if (report.pages.empty())
        throw ReportError(QStringLiteral("Raporda sayfa yok."));
    printer.setFullPage(true);
    printer.setDocName(report.name);
    if (!paintPages(printer, printer.resolution(), report))
        throw ReportError(QStringLiteral("Yazıcıya gönderilemedi: %1").arg(printer.printerName()));
}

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

bool printWithChoice(const PreparedReport& report)
{
    const QString name = choosePrinter();
    if (name.isEmpty())
        return false;
    printOn(report, name);
    return true;
}

QString choosePrinter()
{
    return platform::choosers().printer(QPrinterInfo::defaultPrinterName());
}

void printOn(const PreparedReport& report, const QString& printerName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    printReport(report, printer);
}

} // namespace qv::report
