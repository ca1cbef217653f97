/*
 * Reads the first worksheet of an Excel file into a sparse map of cell texts, written the way the
 * program writes numbers and dates. The constructor checks the extension and the leading bytes,
 * then picks the .xlsx reader, which unpacks and parses XML in this process, or the .xls reader,
 * which runs freexl in a forked child and receives the cells through a pipe. Both pass cells to
 * one Sink, which stores them and enforces the limits on their number and total text. Refusals are
 * thrown as SheetReadError with a Turkish message, so a constructed reader has read its sheet to
 * the end.
 */
#include "platform/sheetreader.h"

#include "platform/decimal_p.h"
#include "platform/formats.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>

#include <freexl.h>
#include <pugixml.hpp>
#include <zip.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

namespace qv::platform {

namespace {

// Row and column from 1.
using Sink = std::function<void(qint64 row, qint64 column, const QString& text)>;

// No part of a real workbook comes near these; a bigger one is a damaged or
// hostile file (a small package can inflate to gigabytes). The element count
// is checked before parsing, since the parsed tree is many times the text.
constexpr zip_uint64_t kMaxEntrySize = 128ull * 1024 * 1024;
// Compared with the number of '<' characters, so an element with a separate closing tag counts
// twice.
constexpr qint64 kMaxElements = 10'000'000;
// A price list of 100,000 products in 30 columns: the largest list the
// program imports.
constexpr qint64 kMaxCells = 3'000'000;
// What all cells hold together: one long shared string referenced by every
// cell costs nothing to store but multiplies in whoever reads the cells.
constexpr qint64 kMaxText = 64ll * 1024 * 1024;
// A legacy file is read by a child process, which gets this long.
constexpr int kXlsSeconds = 20;

QString tooBig() { return QStringLiteral("sayfa çok büyük"); }

// Throws, so callers need no return after it, but anything not owned by a destructor must be
// released first. The message carries the file name without its folder.
[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw SheetReadError(
        QStringLiteral("Excel dosyası okunamadı: %1 (%2)").arg(QFileInfo(path).fileName(), reason).toStdString());
}

QString notExcel() { return QStringLiteral("dosya bozuk ya da bir Excel dosyası değil"); }

// A number with the fifteen significant digits the sheet itself keeps, in
// plain decimals: 0.1 + 0.2 stored as 0.30000000000000004 reads "0.3".
QString plainNumber(double value)
{
    // Any decimal of fifteen digits reads back as one double, whose shortest
    // form is then those digits.
    const double kept = QString::number(value, 'e', 14).toDouble();
    // Rounding the very largest doubles up to fifteen digits overflows to infinity; the unrounded
    // value is used for those.
    const std::optional<detail::Decimal> d = detail::decimalOf(std::isfinite(kept) ? kept : value);
    if (!d)
        return QString();
    QString text = d->negative ? QStringLiteral("-") : QString();
    // A value below one has no integer digits, so the zero is supplied: "0.5", not ".5".
    text += d->integer.isEmpty() ? QStringLiteral("0") : d->integer;
    if (!d->fraction.isEmpty())
        text += QLatin1Char('.') + d->fraction;
    return text;
}

enum class Shown { Number, Date, Time, DateTime };

// What a number format shows a number as.
Shown shownAs(int formatId, const QString& code)
{
    // Built-in formats are recognised by id, before the code is looked at, since a file need not
    // spell out a code for them.
    if ((formatId >= 14 && formatId <= 17) || (formatId >= 27 && formatId <= 36) || (formatId >= 50 && formatId <= 58))
        return Shown::Date;
    if ((formatId >= 18 && formatId <= 21) || (formatId >= 45 && formatId <= 47))
        return Shown::Time;
    if (formatId == 22)
        return Shown::DateTime;
    if (code.isEmpty())
        return Shown::Number;
    // Only the first section counts; quoted texts, escaped characters, fill
    // and padding characters and bracketed colours say nothing about dates.
    QString letters;
    // Collects the letters that can tell dates from numbers. In 0.00 "USD" the quoted letters are
    // skipped, and in [Red]0.00 the bracket adds nothing, so both stay numbers; without the
    // skipping their D would read as a day. In [h]:mm the bracketed h does count and gives a time.
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            quoted = c != u'"';
            continue;
        }
        if (bracket) {
            // Elapsed times: [h], [mm], [ss].
            if (c == u']')
                bracket = false;
            else if (c.toLower() == u'h' || c.toLower() == u's')
                letters += c.toLower();
            continue;
        }
        if (c == u'"')
            quoted = true;
        else if (c == u'[')
            bracket = true;
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i;
        else if (c == u';')
            break;
        else
            letters += c.toLower();
    }
    const bool date = letters.contains(u'y') || letters.contains(u'd');
    const bool time = letters.contains(u'h') || letters.contains(u's');
    if (date && time)
        return Shown::DateTime;
    if (date)
        return Shown::Date;
    if (time)
        return Shown::Time;
    return Shown::Number;
}

// A date serial of the sheet as the program writes dates and times.
QString serialText(double serial, bool date1904, Shown shown)
{
    // Out of range or not finite, the serial is shown as the plain number it is and no date is
    // made up.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return plainNumber(serial);
    // Rounding to whole seconds comes before the split, so that a carry reaches the day. Serial
    // 1.9999999 is 172799.99 seconds, rounds to 172800 and becomes day 2 at 00:00; splitting first
    // would give second 86400 of day 1, which is no valid time.
    const qint64 seconds = std::llround(serial * 86400.0);
    const qint64 days = seconds / 86400;
    const int secondOfDay = int(seconds % 86400);
    // Serial 61 counted from 30 December 1899 is 1 March 1900. Below 60 the base moves a day
    // later, so that serial 1 is 1 January 1900 and serial 59 is 28 February.
    QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // The 1900 system counts a 29 February 1900 that never was.
    if (!date1904 && days < 60)
        base = QDate(1899, 12, 31);
    const QDate date = base.addDays(days);
    const QTime time = QTime(0, 0).addSecs(secondOfDay);
    switch (shown) {
    case Shown::Time:
        return formatTime(time);
    case Shown::Date:
        // A cell formatted as a date may still hold a time of day. It is then written with its
        // time, so nothing stored in the cell is lost.
        if (secondOfDay == 0)
            return formatDate(date);
        [[fallthrough]];
    case Shown::DateTime:
        return formatDateTime(QDateTime(date, time));
    case Shown::Number:
        break;
    }
    return plainNumber(serial);
}

// Characters the package format escapes as _xHHHH_.
QString unescapeOoxml(QString text)
{
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString out;
    qsizetype from = 0;
    // Matches do not overlap, so an escaped underscore protects what follows it: "_x005F_x000D_"
    // turns into the literal text "_x000D_" and not into a carriage return.
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        from = m.capturedEnd();
    }
    // The tail after the last match, or the whole text when "_x" occurred but no complete escape
    // did.
    out += QStringView(text).mid(from);
    return out;
}

// ---- .xlsx ---------------------------------------------------------------

// Producers differ in namespace prefixes ("x:c" and "c" alike).
const char* localName(const pugi::xml_node& node)
{
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool named(const pugi::xml_node& node, const char* name)
{
    // The type check leaves out text nodes, which the parser keeps even when they are just
    // whitespace between elements.
    return node.type() == pugi::node_element && std::strcmp(localName(node), name) == 0;
}

// Returns a null node when nothing matches. pugixml answers queries on a null node with empty
// results, so calls can be chained through elements that are absent without a check at each step.
pugi::xml_node child(const pugi::xml_node& node, const char* name)
{
    for (pugi::xml_node c : node.children())
        if (named(c, name))
            return c;
    return {};
}

template <class F> void eachChild(const pugi::xml_node& node, const char* name, F f)
{
    for (pugi::xml_node c : node.children())
        if (named(c, name))
            f(c);
}

QString text(const pugi::xml_node& node) { return QString::fromUtf8(node.child_value()); }

QString attribute(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

// A shared or inline string: its runs joined, phonetic hints left out.
QString richText(const pugi::xml_node& node)
{
    QString s;
    // Only direct "t" children and those inside runs are taken. Phonetic text sits in an element
    // of another name and is therefore never reached.
    for (pugi::xml_node c : node.children()) {
        if (named(c, "t"))
            s += text(c);
        else if (named(c, "r"))
            eachChild(c, "t", [&](const pugi::xml_node& t) { s += text(t); });
    }
    return unescapeOoxml(s);
}

// "AB12" -> row 12, column 28.
bool parseReference(const char* ref, qint64& row, qint64& column)
{
    qint64 c = 0;
    qint64 r = 0;
    const char* p = ref;
    for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) {
        // "AB" goes 1, then 1 * 26 + 2 = 28. Setting bit 0x20 makes the letter lower case, so
        // "ab12" is read the same way.
        c = c * 26 + ((*p | 0x20) - 'a' + 1);
        // Checked at each letter, so a long run of letters is refused long before the number could
        // overflow. The row digits below are handled likewise.
        if (c > 16384)
            return false;
    }
    if (p == ref)
        return false;
    const char* digits = p;
    for (; *p >= '0' && *p <= '9'; ++p) {
        r = r * 10 + (*p - '0');
        if (r > 1048576)
            return false;
    }
    // Refuses a missing row, trailing characters and row 0. The outputs are assigned after this
    // point, so a failed call leaves the caller's values alone.
    if (p == digits || *p || r == 0)
        return false;
    row = r;
    column = c;
    return true;
}

QString dirOf(const QString& entry)
{
    const qsizetype slash = entry.lastIndexOf(u'/');
    return slash < 0 ? QString() : entry.left(slash);
}

// A relationship target as a path in the package.
QString resolveEntry(const QString& baseDir, const QString& target)
{
    // A leading slash means the package root; other targets are relative to the folder of the
    // entry that refers to them. With base "xl", "worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml" and "../a.xml" becomes "a.xml".
    const QString joined = target.startsWith(u'/') ? target.mid(1)
                           : baseDir.isEmpty()     ? target
                                                   : baseDir + u'/' + target;
    QStringList segments;
    for (const QString& p : joined.split(u'/', Qt::SkipEmptyParts)) {
        if (p == QStringLiteral("."))
            continue;
        // A ".." at the package root is dropped, so the result never climbs above it.
        if (p == QStringLiteral("..")) {
            if (!segments.isEmpty())
                segments.removeLast();
            continue;
        }
        segments << p;
    }
    return segments.join(u'/');
}

// A link from one package entry to another. The target is already resolved to a path from the
// package root.
struct Relationship {
    QString type;
    QString target;
};

// Owns an open zip archive and gives out its entries as parsed XML. Copying is disabled because
// two owners would close the same handle twice.
class Package {
public:
    explicit Package(const QString& path) : m_path(path)
    {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!m_zip)
            fail(path, error == ZIP_ER_NOENT ? QStringLiteral("dosya bulunamadı")
                       : error == ZIP_ER_OPEN || error == ZIP_ER_READ ? QStringLiteral("dosya açılamadı")
                                                                      : notExcel());
    }
    // The archive is only read, so it is closed by discarding: there are no changes to write back.
    ~Package() { zip_discard(m_zip); }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // Parses an entry; an absent one gives false when optional.
    bool xml(const QString& name, pugi::xml_document& doc, bool required) const
    {
        // Loads an entry in guarded steps: the declared size is checked before memory is
        // allocated, and the '<' count before the tree is built. A missing required entry, or a
        // damaged one of either kind, throws.
        const QByteArray n = name.toUtf8();
        // Names inside the package are case-insensitive.
        const zip_int64_t index = zip_name_locate(m_zip, n.constData(), ZIP_FL_NOCASE);
        if (index < 0) {
            if (required)
                fail(m_path, notExcel());
            return false;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            fail(m_path, notExcel());
        // The limit applies to the unpacked size, which can be many times what the entry takes up
        // in the file.
        if (st.size > kMaxEntrySize)
            fail(m_path, tooBig());
        zip_file_t* f = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!f)
            fail(m_path, notExcel());
        // Inflated straight into memory the document then owns: a sheet's XML
        // is held once, not copied for the parser.
        void* bytes = pugi::get_memory_allocation_function()(std::max<size_t>(st.size, 1));
        if (!bytes) {
            zip_fclose(f);
            fail(m_path, notExcel());
        }
        // zip_fread() may deliver less than asked, so it is called until the declared size is
        // reached. An early end or an error leaves done short and is refused below.
        zip_uint64_t done = 0;
        while (done < st.size) {
            const zip_int64_t got = zip_fread(f, static_cast<char*>(bytes) + done, st.size - done);
            if (got <= 0)
                break;
            done += zip_uint64_t(got);
        }
        zip_fclose(f);
        if (done != st.size) {
            pugi::get_memory_deallocation_function()(bytes);
            fail(m_path, notExcel());
        }
        // Until the document takes over the buffer it belongs to this function, so it is freed by
        // hand before each fail(), which throws past the end.
        if (std::count(static_cast<const char*>(bytes), static_cast<const char*>(bytes) + st.size, '<')
            > kMaxElements) {
            pugi::get_memory_deallocation_function()(bytes);
            fail(m_path, tooBig());
        }
        // From this call on the document owns the buffer, and its nodes point into it.
        // Whitespace-only text is kept, or a string consisting of spaces would come out empty.
        if (!doc.load_buffer_inplace_own(bytes, size_t(st.size), pugi::parse_default | pugi::parse_ws_pcdata))
            fail(m_path, notExcel());
        return true;
    }

    // The relationships of an entry, by id.
    QHash<QString, Relationship> relationships(const QString& entryName) const
    {
        const QString dir = dirOf(entryName);
        const QString file = entryName.mid(dir.isEmpty() ? 0 : dir.size() + 1);
        // "xl/workbook.xml" has its relationships in "xl/_rels/workbook.xml.rels". The empty name
        // stands for the package itself and gives "_rels/.rels".
        const QString relsName = (dir.isEmpty() ? QString() : dir + u'/') + QStringLiteral("_rels/") + file
                                 + QStringLiteral(".rels");
        QHash<QString, Relationship> rels;
        pugi::xml_document doc;
        // An entry without relationships is normal, so a missing file yields an empty map.
        if (!xml(relsName, doc, false))
            return rels;
        eachChild(child(doc, "Relationships"), "Relationship", [&](const pugi::xml_node& r) {
            // External targets are addresses outside the archive and must not be resolved as entry
            // names.
            if (attribute(r, "TargetMode") == QStringLiteral("External"))
                return;
            rels.insert(attribute(r, "Id"), {attribute(r, "Type"), resolveEntry(dir, attribute(r, "Target"))});
        });
        return rels;
    }

private:
    QString m_path;
    zip_t* m_zip = nullptr;
};

// Types are matched by their ending because the strict and transitional variants of the format use
// different prefixes for the same type. The fallback is the usual location, for packages that do
// not declare the link.
QString relationshipOfType(const QHash<QString, Relationship>& rels, const QString& typeEnd, const QString& fallback)
{
    for (const Relationship& r : rels)
        if (r.type.endsWith(typeEnd))
            return r.target;
    return fallback;
}

// Walks from the package to its workbook and from there to the first worksheet. Shared strings and
// styles are loaded before the sheet, because its cells refer to both by index.
void readXlsx(const QString& path, const Sink& sink)
{
    const Package package(path);

    const QString workbookName = relationshipOfType(package.relationships(QString()), QStringLiteral("/officeDocument"),
                                                    QStringLiteral("xl/workbook.xml"));
    pugi::xml_document workbook;
    package.xml(workbookName, workbook, true);
    const pugi::xml_node book = child(workbook, "workbook");
    const QString date1904Flag = attribute(child(book, "workbookPr"), "date1904");
    const bool date1904 = date1904Flag == QStringLiteral("1") || date1904Flag == QStringLiteral("true");

    const QHash<QString, Relationship> rels = package.relationships(workbookName);
    // The first worksheet in tab order; chart sheets do not count.
    QString sheetName;
    for (pugi::xml_node s : child(book, "sheets").children()) {
        if (!named(s, "sheet"))
            continue;
        QString id;
        for (pugi::xml_attribute a : s.attributes()) {
            // The relationship id is found by its local name, whatever the prefix. The colon is
            // required, so that a plain attribute of the sheet is not mistaken for it.
            const char* name = a.name();
            const char* colon = std::strchr(name, ':');
            if (colon && std::strcmp(colon + 1, "id") == 0)
                id = QString::fromUtf8(a.value());
        }
        const auto rel = rels.constFind(id);
        if (rel != rels.constEnd() && rel->type.endsWith(QStringLiteral("/worksheet"))) {
            sheetName = rel->target;
            break;
        }
    }
    if (sheetName.isEmpty())
        fail(path, QStringLiteral("çalışma sayfası bulunamadı"));

    // Cells refer to these by position, so each "si" adds one entry, even an empty one; skipping
    // any would shift all later texts.
    QList<QString> strings;
    pugi::xml_document sst;
    if (package.xml(relationshipOfType(rels, QStringLiteral("/sharedStrings"), QStringLiteral("xl/sharedStrings.xml")),
                    sst, false))
        eachChild(child(sst, "sst"), "si", [&](const pugi::xml_node& si) { strings << richText(si); });

    // How each cell style shows a number.
    QList<Shown> styles;
    pugi::xml_document styleDoc;
    if (package.xml(relationshipOfType(rels, QStringLiteral("/styles"), QStringLiteral("xl/styles.xml")), styleDoc,
                    false)) {
        const pugi::xml_node sheet = child(styleDoc, "styleSheet");
        QHash<int, QString> codes;
        // The codes by format id. Ids that are not listed here give an empty code below, and
        // shownAs() then goes by the id alone.
        eachChild(child(sheet, "numFmts"), "numFmt", [&](const pugi::xml_node& f) {
            codes.insert(f.attribute("numFmtId").as_int(), attribute(f, "formatCode"));
        });
        // One entry per "xf", in file order, because a cell's "s" attribute is an index into this
        // list.
        eachChild(child(sheet, "cellXfs"), "xf", [&](const pugi::xml_node& xf) {
            const int id = xf.attribute("numFmtId").as_int();
            styles << shownAs(id, codes.value(id));
        });
    }

    pugi::xml_document sheetDoc;
    package.xml(sheetName, sheetDoc, true);
    qint64 row = 0;
    for (pugi::xml_node r : child(child(sheetDoc, "worksheet"), "sheetData").children()) {
        if (!named(r, "row"))
            continue;
        // Positions may be left out: then each row and cell follows the last.
        const qint64 given = r.attribute("r").as_llong();
        // After a row numbered 5, a row without a number is row 6.
        row = given > 0 ? given : row + 1;
        qint64 column = 0;
        for (pugi::xml_node c : r.children()) {
            if (!named(c, "c"))
                continue;
            qint64 cellRow = row;
            // The position assumed when the cell has no reference. A reference replaces both row
            // and column, and cells after it count on from there: after "D4", an unmarked cell is
            // in column 5.
            qint64 cellColumn = column + 1;
            if (const char* ref = c.attribute("r").value(); *ref)
                if (!parseReference(ref, cellRow, cellColumn))
                    fail(path, notExcel());
            column = cellColumn;

            const QString type = attribute(c, "t");
            const pugi::xml_node v = child(c, "v");
            const QString value = text(v);
            QString shown;
            // The value is an index into the shared strings. A bad index leaves the text empty,
            // and put() drops empty texts, so the cell simply reads as blank.
            if (type == QStringLiteral("s")) {
                bool ok = false;
                const int i = value.toInt(&ok);
                if (ok && i >= 0 && i < strings.size())
                    shown = strings[i];
            } else if (type == QStringLiteral("inlineStr")) {
                shown = richText(child(c, "is"));
            } else if (type == QStringLiteral("str") || type == QStringLiteral("e")) {
                // Formula results that are text, and error codes such as #N/A, are both taken over
                // as they stand.
                shown = unescapeOoxml(value);
            } else if (type == QStringLiteral("b")) {
                // Truth values appear as Turkish Excel displays them.
                if (!value.isEmpty())
                    shown = value == QStringLiteral("1") ? QStringLiteral("DOĞRU") : QStringLiteral("YANLIŞ");
            } else if (type == QStringLiteral("d")) {
                // An ISO date stored as text. If it cannot be parsed the raw text is kept; at
                // exactly midnight it is written as a date without a time.
                const QDateTime at = QDateTime::fromString(value, Qt::ISODate);
                shown = !at.isValid()               ? value
                        : at.time() == QTime(0, 0) ? formatDate(at.date())
                                                    : formatDateTime(at);
            } else if (!value.isEmpty()) {
                bool ok = false;
                const double number = value.toDouble(&ok);
                // A missing style attribute reads as 0, the first style. An index beyond the list
                // falls back to a plain number.
                const int style = c.attribute("s").as_int();
                const Shown as = style >= 0 && style < styles.size() ? styles[style] : Shown::Number;
                // Text that is no number in spite of the cell's type is passed on unchanged.
                shown = !ok                    ? value
                        : as == Shown::Number ? plainNumber(number)
                                              : serialText(number, date1904, as);
            }
            sink(cellRow, cellColumn, shown);
        }
    }
}

// ---- .xls ----------------------------------------------------------------

void readXls(const QString& path, const Sink& sink)
{
    // Runs inside the forked child. Its fail() calls throw as usual, and readXlsChild() turns the
    // exception into a record for the parent.
    const void* handle = nullptr;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &handle);
    // The library wants its handle closed even after a failed open.
    struct Closer {
        // A reference, so that the destructor sees the handle's value at scope end, however the
        // function is left.
        const void*& h;
        ~Closer()
        {
            if (h)
                freexl_close(h);
        }
    } closer{handle};
    if (opened != FREEXL_OK)
        fail(path, opened == FREEXL_FILE_NOT_FOUND ? QStringLiteral("dosya açılamadı") : notExcel());
    unsigned int protection = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK && protection == FREEXL_BIFF_OBFUSCATED)
        fail(path, QStringLiteral("dosya parola korumalı"));
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK)
        fail(path, QStringLiteral("çalışma sayfası bulunamadı"));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        fail(path, notExcel());
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            // A cell the library cannot deliver stays blank, and reading goes on with the next.
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK)
                continue;
            QString shown;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                shown = QString::number(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                shown = plainNumber(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                shown = QString::fromUtf8(cell.value.text_value);
                break;
            case FREEXL_CELL_DATE:
                // freexl delivers dates as ISO text. They are parsed and written again so that
                // both file kinds yield the same date format.
                shown = formatDate(QDate::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate));
                break;
            case FREEXL_CELL_DATETIME:
                shown = formatDateTime(QDateTime::fromString(QString::fromLatin1(cell.value.text_value),
                                                             QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                break;
            case FREEXL_CELL_TIME:
                shown = QString::fromLatin1(cell.value.text_value);
                break;
            default:
                break;
            }
            // freexl counts rows and columns from 0, the Sink from 1.
            sink(qint64(r) + 1, qint64(c) + 1, shown);
        }
    }
}

// freexl trusts the file's structure: a single damaged byte can crash it.
// The reading runs in a forked child that writes the cells back over a
// pipe; a crash, a hang or garbage becomes the reader's error message.
// Records: row, column (qint64), length (qint32), UTF-8 text; a row of -1
// carries the reason of a refusal, a row of 0 ends the stream.
void writeAll(int fd, const QByteArray& bytes)
{
    // To be called in the child alone, since a failure ends the process. A pipe may accept part of
    // the data, so the rest is offered again until all is written.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // Without a working pipe there is no way left to report anything. The parent notices the
        // missing end mark.
        if (n <= 0)
            ::_exit(2);
        done += n;
    }
}

QByteArray record(qint64 row, qint64 column, const QString& text)
{
    // Numbers go out in the machine's own byte order and size, which is enough because both ends
    // are the same program. The fixed part takes 8 + 8 + 4 = 20 bytes, and "abc" makes a record of
    // 23.
    const QByteArray utf8 = text.toUtf8();
    QByteArray r;
    const qint32 length = qint32(utf8.size());
    r.append(reinterpret_cast<const char*>(&row), sizeof row);
    r.append(reinterpret_cast<const char*>(&column), sizeof column);
    r.append(reinterpret_cast<const char*>(&length), sizeof length);
    r.append(utf8);
    return r;
}

// The child's whole life: it reads the file, sends the cells and exits without returning into the
// copied program. Cells are gathered into blocks of about 64 KB to avoid a system call for each
// one.
[[noreturn]] void readXlsChild(const QString& path, int fd)
{
    QByteArray out;
    auto flush = [&] {
        writeAll(fd, out);
        out.clear();
    };
    try {
        readXls(path, [&](qint64 row, qint64 column, const QString& text) {
            if (text.isEmpty())
                return;
            out += record(row, column, text);
            if (out.size() > 64 * 1024)
                flush();
        });
        // Added after readXls() has finished, so a crash midway cannot pass for a complete sheet.
        out += record(0, 0, QString());
    } catch (const SheetReadError& e) {
        // The message already names the file, so the parent throws it as received and does not go
        // through fail() again.
        out += record(-1, 0, QString::fromUtf8(e.what()));
    } catch (...) {
        ::_exit(3);
    }
    // Sends the remaining cells together with the closing record. The child then leaves with
    // _exit(), which skips exit handlers and stdio buffers inherited from the parent.
    flush();
    ::_exit(0);
}

void readXlsInChild(const QString& path, const Sink& sink)
{
    int fds[2];
    if (::pipe(fds) != 0)
        fail(path, QStringLiteral("dosya açılamadı"));
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        fail(path, QStringLiteral("dosya açılamadı"));
    }
    // Each process closes the pipe end it does not use. If the parent kept its copy of the write
    // end open, read() would never report the end of the stream after the child died.
    if (pid == 0) {
        ::close(fds[0]);
        readXlsChild(path, fds[1]);
    }
    ::close(fds[1]);
    // Cleans up on every way out, be it a return, a refusal or an exception from the sink. The
    // kill does no harm to a child that has exited, since its pid stays reserved until waitpid()
    // collects it; collecting it also avoids a zombie.
    struct Child {
        pid_t pid;
        int fd;
        ~Child()
        {
            ::close(fd);
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    } child{pid, fds[0]};

    // One deadline for the whole reading, not for each wait, so a child that keeps trickling data
    // cannot extend it. The steady clock is unaffected by changes of the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kXlsSeconds);
    QByteArray buffer;
    qsizetype at = 0;
    char chunk[65536];
    for (;;) {
        // Whole records at the front of the buffer go to the sink.
        constexpr qsizetype head = 2 * sizeof(qint64) + sizeof(qint32);
        while (buffer.size() - at >= head) {
            qint64 row = 0;
            qint64 column = 0;
            qint32 length = 0;
            // Records follow each other without padding, so the fields may be unaligned and have
            // to be copied out.
            std::memcpy(&row, buffer.constData() + at, sizeof row);
            std::memcpy(&column, buffer.constData() + at + sizeof row, sizeof column);
            std::memcpy(&length, buffer.constData() + at + 2 * sizeof row, sizeof length);
            if (length < 0)
                fail(path, notExcel());
            // The record is not complete yet: it stays in the buffer until more bytes arrive. The
            // subtraction cannot go below zero, since the loop has checked for a full head.
            if (buffer.size() - at - head < length)
                break;
            const QString text = QString::fromUtf8(buffer.constData() + at + head, length);
            at += head + length;
            // The end mark is the one successful exit from the loop.
            if (row == 0)
                return;
            if (row < 0)
                throw SheetReadError(text.toStdString());
            sink(row, column, text);
        }
        // Used bytes are removed once per read, not per record, which spares moving the buffer for
        // every cell.
        buffer.remove(0, at);
        at = 0;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline
                                                                                - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            fail(path, QStringLiteral("dosya okunurken yanıt alınamadı"));
        pollfd p{child.fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // When the wait times out, the next pass finds the deadline reached and raises the error
        // there.
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(child.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // The stream ended without its end mark: the child crashed.
        if (n <= 0)
            fail(path, notExcel());
        buffer.append(chunk, n);
    }
}

} // namespace

// Does all the reading up front; afterwards the file is no longer needed. The existence and open
// checks come first so that these cases get a clearer message than a failed parse would give.
SheetReader::SheetReader(const QString& path)
{
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)
        && !path.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        fail(path, QStringLiteral("yalnızca .xlsx ve .xls dosyaları okunur"));
    QFile file(path);
    if (!file.exists())
        fail(path, QStringLiteral("dosya bulunamadı"));
    if (!file.open(QIODevice::ReadOnly))
        fail(path, QStringLiteral("dosya açılamadı"));
    // The content decides: an .xlsx saved under the old extension is common.
    const QByteArray head = file.read(8);
    file.close();
    const Sink sink = [this, &path](qint64 row, qint64 column, const QString& text) {
        put(row, column, text);
        // Counts characters as they arrive, so a cell sent twice counts twice although the map
        // keeps just the later text.
        m_textSize += text.size();
        // Checked after each cell, so an oversized sheet stops the reading at once; with an .xls
        // file the exception also ends the child.
        if (m_cells.size() > kMaxCells || m_textSize > kMaxText)
            fail(path, tooBig());
    };
    if (head.startsWith("PK\x03\x04"))
        readXlsx(path, sink);
    else if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        readXlsInChild(path, sink);
    else
        fail(path, notExcel());
}

void SheetReader::put(qint64 row, qint64 column, const QString& text)
{
    if (text.isEmpty() || row < 1 || column < 1)
        return;
    // Row and column share one key, the row in the upper 32 bits: row 2, column 3 gives
    // 8589934595. cellText() must build its key in the same way.
    m_cells.insert(quint64(row) << 32 | quint64(column), text);
    // Blank cells returned above, so formatted but empty rows at the end do not raise the last
    // row.
    m_lastRow = std::max(m_lastRow, int(row));
}

QString SheetReader::cellText(int row, int column) const
{
    if (row < 1 || column < 1)
        return QString();
    // An absent cell reads as an empty string, the same as one that was sent empty.
    return m_cells.value(quint64(row) << 32 | quint64(column));
}

std::optional<qint64> sheetNumber(const QString& text, int scale)
{
    // A dot counts as the decimal sign when there is no comma, matching what plainNumber() writes:
    // "1234.56" is passed on as "1234,56". Text that has a comma, such as "1.234,56", goes to
    // parseScaled() as typed.
    QString t = text.trimmed();
    if (!t.contains(u','))
        t.replace(u'.', u',');
    return parseScaled(t, scale);
}

} // namespace qv::platform
