/*
 * Turns the rows of an item model into an .xlsx workbook through libxlsxwriter. exportViewToXlsx
 * loads the model's remaining rows and works out the visible columns, then hands both to
 * exportToXlsx, which chooses cell by cell between a number and text and writes to a temporary
 * file. Library errors pass through check() and become XlsxExportError. When building the book
 * throws, the book is closed and the temporary file removed before the exception goes on.
 */
#include "platform/xlsxexport.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTableView>

#include <xlsxwriter.h>

#include <cstdio>

namespace qv::platform {

namespace {

// The spreadsheet's own limits.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxCellText = 32767;

// A type outside this list, such as bool, a date or a string of digits, gives no number, so the
// cell is written as its shown text.
std::optional<double> plainNumber(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    switch (v.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return v.toDouble();
    default:
        return std::nullopt;
    }
}

// Decimals of a number as the cell shows it ("1.234,50 " has two).
int shownDecimals(const QString& text)
{
    // The comma is the decimal sign and the point a group sign: "12,5" gives 1, while "1.234" and
    // "12,5 %" give 0.
    static const QRegularExpression number(QStringLiteral("^\\s*-?[\\d.]*,(\\d+)\\s*$"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? int(m.capturedLength(1)) : 0;
}

// Owns the libxlsxwriter book; copying is disabled because two owners would free the same pointer.
class Workbook {
public:
    explicit Workbook(const QByteArray& path) : m_book(workbook_new(path.constData())) {}
    ~Workbook()
    {
        // Closing is the one way to free a book.
        if (m_book)
            workbook_close(m_book);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return m_book; }
    lxw_error close()
    {
        // The pointer is given up before the book is closed, so a second close() or the destructor
        // finds null and does nothing.
        lxw_workbook* b = m_book;
        m_book = nullptr;
        return b ? workbook_close(b) : LXW_NO_ERROR;
    }

private:
    lxw_workbook* m_book;
};

void check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw XlsxExportError(QStringLiteral("Excel dosyası yazılamadı: %1")
                                  .arg(QString::fromUtf8(lxw_strerror(error)))
                                  .toStdString());
}

} // namespace

QString xlsxFileName(const QString& path)
{
    // The test ignores case and the typed letters stay: "liste.XLS" becomes "liste.XLSx", and
    // "liste.v2" becomes "liste.v2.xlsx".
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return path;
    if (path.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return path + u'x';
    return path + QStringLiteral(".xlsx");
}

void exportToXlsx(const QAbstractItemModel& model, const QList<int>& columns, const QString& path,
                  const XlsxExportOptions& options)
{
    const int rows = model.rowCount();
    // The header takes one row, so the model may have at most 1048575.
    if (rows + 1 > kMaxRows || columns.size() > kMaxColumns)
        throw XlsxExportError(QStringLiteral("Liste bir Excel sayfasına sığmıyor: %1 satır.").arg(rows).toStdString());

    // Built beside the target under a name of its own, then moved over it, so
    // a failed export never leaves a broken file where a good one was.
    const QFileInfo target(path);
    const QString temp = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp").arg(target.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                   QLatin1Char('0')));
    Workbook book(QFile::encodeName(temp));
    if (!book.get())
        throw XlsxExportError(QStringLiteral("Excel dosyası oluşturulamadı: %1").arg(path).toStdString());

    try {
        const QByteArray sheetName = options.sheetName.toUtf8();
        lxw_worksheet* sheet =
            workbook_add_worksheet(book.get(), sheetName.isEmpty() ? nullptr : sheetName.constData());
        if (!sheet)
            throw XlsxExportError(QStringLiteral("Excel sayfası oluşturulamadı.").toStdString());
        lxw_format* bold = workbook_add_format(book.get());
        format_set_bold(bold);
        QHash<int, lxw_format*> numberFormats;
        // One format per number of decimals, shared by the cells that need it: 2 gives "#,##0.00",
        // 0 gives "#,##0". The formats belong to the book and go with it.
        auto numberFormat = [&](int decimals) {
            auto it = numberFormats.constFind(decimals);
            if (it != numberFormats.constEnd())
                return *it;
            lxw_format* f = workbook_add_format(book.get());
            const QByteArray picture =
                decimals > 0 ? QByteArray("#,##0.") + QByteArray(decimals, '0') : QByteArray("#,##0");
            format_set_num_format(f, picture.constData());
            numberFormats.insert(decimals, f);
            return f;
        };
        auto text = [](const QString& s) { return s.left(kMaxCellText).toUtf8(); };

        for (int c = 0; c < columns.size(); ++c) {
            const QByteArray caption = text(model.headerData(columns[c], Qt::Horizontal, Qt::DisplayRole).toString());
            check(worksheet_write_string(sheet, 0, lxw_col_t(c), caption.constData(), bold));
        }
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns.size(); ++c) {
                const QModelIndex index = model.index(r, columns[c]);
                const QString shown = model.data(index, Qt::DisplayRole).toString();
                // The caller's function has the first word; the edit role is read only when it is
                // not set or gives no answer.
                std::optional<double> n = options.number ? options.number(index) : std::nullopt;
                if (!n)
                    n = plainNumber(model.data(index, Qt::EditRole));
                const lxw_row_t row = lxw_row_t(r + 1);
                if (n) {
                    // The cell stores the whole double and the format only sets how it appears:
                    // 1234.567 shown as "1.234,57" keeps its third decimal.
                    check(worksheet_write_number(sheet, row, lxw_col_t(c), *n, numberFormat(shownDecimals(shown))));
                } else if (!shown.isEmpty()) {
                    const QByteArray t = text(shown);
                    check(worksheet_write_string(sheet, row, lxw_col_t(c), t.constData(), nullptr));
                }
            }
        }
        // Closing is what writes the file, so its result has to be checked before the rename.
        check(book.close());
    } catch (...) {
        // After an earlier throw this still writes the file while freeing the book, so the removal
        // must come second. After a failed close above it does nothing.
        book.close();
        QFile::remove(temp);
        throw;
    }

    // rename() replaces the old file in one step.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temp);
        throw XlsxExportError(QStringLiteral("Excel dosyası kaydedilemedi: %1").arg(path).toStdString());
    }
}

void exportViewToXlsx(QTableView& view, const QString& path, const XlsxExportOptions& options)
{
    QAbstractItemModel* model = view.model();
    if (!model)
        throw XlsxExportError(QStringLiteral("Aktarılacak liste yok.").toStdString());
    // A model that loads in steps counts only its loaded rows, so the rest is fetched before the
    // export asks for rowCount().
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    const QHeaderView* header = view.horizontalHeader();
    QList<int> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        // Dragging a header changes the visual order only: a section 3 moved to the front is
        // exported first and still read from section 3.
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns << logical;
    }
    exportToXlsx(*model, columns, path, options);
}

} // namespace qv::platform
