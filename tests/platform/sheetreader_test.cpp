/*
 * Checks that the first worksheet of an .xlsx or .xls file is read as the text a user would see,
 * and that unreadable or oversized files are refused with a reason in Turkish. The test files are
 * made on the spot in a temporary folder: through the xlsxwriter library, as hand-written XML
 * packed into a zip, or as a binary workbook from the support code. A SheetReader is then
 * constructed on the path, which is where errors are thrown, and its cells are compared with a
 * list of expected texts. The size limits are tested with sheets that each exceed a different
 * measure.
 */
#include "platform/sheetreader.h"

#include "support.h"
#include "tests/support/eskixls.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <xlsxwriter.h>
#include <zip.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>

using qv::platform::SheetReadError;
using qv::platform::SheetReader;
using qv::test::BiffSheet;
using qv::test::compoundFile;
using qv::test::workbookStream;

namespace {

// Rows and columns count from 1 as in the reader, so column 1 is A. The xlsxwriter calls below
// count from 0: what they write at 0, 1 is expected at 1, 2.
struct Cell {
    int row;
    int column;
    QString text;
};

void expectCells(const SheetReader& sheet, const QList<Cell>& cells)
{
    for (const Cell& c : cells)
        EXPECT_EQ(sheet.cellText(c.row, c.column), c.text) << "row " << c.row << " column " << c.column;
}

// The reader's error text for a file, or empty when it read.
QString readError(const QString& path)
{
    // Constructing the reader is enough to bring out the error. Only SheetReadError is turned into
    // text; an exception of another type passes through and fails the test.
    try {
        SheetReader sheet(path);
    } catch (const SheetReadError& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT macros return from the enclosing function, which must therefore return void. They
    // leave this helper only, and the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A zip package of the given files.
void writePackage(const QString& path, const std::map<std::string, QByteArray>& files)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : files) {
        // The last argument, 0, leaves the buffer with the caller, and libzip does not copy it.
        // The bytes are read in zip_close, so the map must live until then.
        zip_source_t* src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    // The archive is written to disk only here, so errors in the data or the path can still
    // surface at this point.
    ASSERT_EQ(zip_close(z), 0);
}

// Writes a workbook with the spreadsheet library the program exports with.
void writeXlsx(const QString& path, bool inlineStrings, const std::function<void(lxw_workbook*)>& fill)
{
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook_options options{};
    // In constant memory mode the library writes strings into the cells themselves instead of a
    // shared table, and flushes a row once a later one begins. The callback must therefore fill
    // rows in ascending order.
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(name.constData(), &options);
    ASSERT_NE(book, nullptr);
    fill(book);
    // Closing writes the file and also frees the workbook with its sheets and formats, so none of
    // them may be used afterwards.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

class SheetReaderTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

TEST_F(SheetReaderTest, FirstSheetReadsAsShownWithSharedAndInlineStrings)
{
    // The library keeps strings in the shared table, or inline when it
    // streams rows: both forms must read alike.
    for (const bool inlineStrings : {false, true}) {
        const QString file = path(inlineStrings ? "inline.xlsx" : "shared.xlsx");
        writeXlsx(file, inlineStrings, [](lxw_workbook* book) {
            lxw_worksheet* first = workbook_add_worksheet(book, "Ürünler");
            lxw_worksheet* second = workbook_add_worksheet(book, "Diğer");
            lxw_format* money = workbook_add_format(book);
            format_set_num_format(money, "#,##0.00");
            lxw_format* day = workbook_add_format(book);
            format_set_num_format(day, "dd.mm.yyyy");
            worksheet_write_string(first, 0, 0, "Stok Kodu", nullptr);
            worksheet_write_string(first, 0, 1, "Miktar", nullptr);
            worksheet_write_string(first, 1, 0, "ŞİŞE-ğüçöı", nullptr);
            worksheet_write_number(first, 1, 1, 0.5, nullptr);
            worksheet_write_number(first, 2, 0, 8690000000001.0, nullptr);
            worksheet_write_number(first, 2, 1, 12, money);
            // The sum of these doubles is 0.30000000000000004, yet "0.3" is expected, as a
            // spreadsheet would show it.
            worksheet_write_number(first, 2, 2, 0.1 + 0.2, nullptr);
            worksheet_write_number(first, 3, 1, -1234.5, money);
            // Very small and very large numbers must come out without an exponent: this one as
            // 0.00000015, and 1e20 below as a 1 with twenty zeros.
            worksheet_write_number(first, 3, 2, 1.5e-7, nullptr);
            worksheet_write_number(first, 3, 3, 1e20, nullptr);
            worksheet_write_string(first, 4, 3, "  ara boşluk  ", nullptr);
            lxw_datetime date{2026, 3, 1, 0, 0, 0};
            // A date is stored as a plain day number, and only the cell's format tells it apart
            // from one. This is why the format must be looked up although "#,##0.00" leaves 12 as
            // "12".
            worksheet_write_datetime(first, 5, 4, &date, day);
            worksheet_write_formula_num(first, 6, 0, "=B2*2", nullptr, 1);
            // The formula points to A2, which holds a longer text, but the result stored with it
            // is "ŞİŞE". Expecting that shows that stored results are read and nothing is
            // calculated.
            worksheet_write_formula_str(first, 6, 1, "=A2", nullptr, "ŞİŞE");
            worksheet_write_boolean(first, 6, 2, 1, nullptr);
            worksheet_write_string(second, 0, 0, "başka sayfa", nullptr);
            // The second sheet reaches row 8, one row further than the first. Were it read too,
            // row 8 would not be empty and the last row would not be 7.
            worksheet_write_string(second, 7, 0, "başka sayfa", nullptr);
        });
        SCOPED_TRACE(inlineStrings ? "inline" : "shared");
        const SheetReader sheet(file);
        expectCells(sheet, {
                               {1, 1, QStringLiteral("Stok Kodu")},
                               {1, 2, QStringLiteral("Miktar")},
                               {2, 1, QStringLiteral("ŞİŞE-ğüçöı")},
                               {2, 2, QStringLiteral("0.5")},
                               {3, 1, QStringLiteral("8690000000001")},
                               {3, 2, QStringLiteral("12")},
                               {3, 3, QStringLiteral("0.3")},
                               {4, 1, QString()},
                               {4, 2, QStringLiteral("-1234.5")},
                               {4, 3, QStringLiteral("0.00000015")},
                               {4, 4, QStringLiteral("100000000000000000000")},
                               {5, 4, QStringLiteral("  ara boşluk  ")},
                               {6, 5, QStringLiteral("01.03.2026")},
                               {7, 1, QStringLiteral("1")},
                               {7, 2, QStringLiteral("ŞİŞE")},
                               {7, 3, QStringLiteral("DOĞRU")},
                               // Outside what was written.
                               {0, 1, QString()},
                               {1, 0, QString()},
                               {8, 1, QString()},
                               {1, 100, QString()},
                           });
        EXPECT_EQ(sheet.lastRow(), 7);
    }
}

// What other producers write: namespace prefixes, positions left out, text
// runs with phonetic hints, escaped characters, the 1904 date system, and a
// chart sheet before the first worksheet.
TEST_F(SheetReaderTest, PackagesOfOtherProducers)
{
    // The extension is in capitals, so the check of the file type must ignore case.
    const QString file = path("other.XLSX");
    const QByteArray ns = "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // The reader has to follow the relationships, since no part has its usual name. The package
    // points to "/book/kitap.xml", and that part's own targets, such as "./metin.xml", are
    // relative to "book/". The chart sheet comes first in the workbook and must be passed over in
    // favour of "Veri".
    writePackage(
        file,
        {
            {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId1\" Type=\"" + rel + "officeDocument\" Target=\"/book/kitap.xml\"/>"
                            "</Relationships>"},
            {"book/_rels/kitap.xml.rels",
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"c1\" Type=\"" + rel + "chartsheet\" Target=\"grafik.xml\"/>"
             "<Relationship Id=\"w1\" Type=\"" + rel + "worksheet\" Target=\"sayfalar/ilk.xml\"/>"
             "<Relationship Id=\"t1\" Type=\"" + rel + "sharedStrings\" Target=\"./metin.xml\"/>"
             "<Relationship Id=\"s1\" Type=\"" + rel + "styles\" Target=\"bicim.xml\"/>"
             "</Relationships>"},
            {"book/kitap.xml", "<x:workbook " + ns + "><x:workbookPr date1904=\"1\"/><x:sheets>"
                               "<x:sheet name=\"Grafik\" sheetId=\"2\" r:id=\"c1\"/>"
                               "<x:sheet name=\"Veri\" sheetId=\"1\" r:id=\"w1\"/>"
                               "</x:sheets></x:workbook>"},
            {"book/metin.xml", "<x:sst " + ns + ">"
                               "<x:si><x:r><x:t>Çam</x:t></x:r><x:r><x:t xml:space=\"preserve\"> Ağacı</x:t></x:r>"
                               "<x:rPh sb=\"0\" eb=\"1\"><x:t>okunuş</x:t></x:rPh></x:si>"
                               "<x:si><x:t>A_x000D_B_x005F_x0041_</x:t></x:si>"
                               "</x:sst>"},
            {"book/bicim.xml", "<x:styleSheet " + ns + "><x:numFmts>"
                               "<x:numFmt numFmtId=\"164\" formatCode=\"[$-41F]d\\ mmmm\\ yyyy;@\"/>"
                               "<x:numFmt numFmtId=\"165\" formatCode=\"#,##0.00 &quot;d&quot;\"/>"
                               "</x:numFmts><x:cellXfs><x:xf numFmtId=\"0\"/><x:xf numFmtId=\"164\"/>"
                               "<x:xf numFmtId=\"165\"/><x:xf numFmtId=\"21\"/></x:cellXfs></x:styleSheet>"},
            {"book/sayfalar/ilk.xml", "<x:worksheet " + ns + "><x:sheetData>"
                                      "<x:row><x:c t=\"s\"><x:v>0</x:v></x:c><x:c><x:v>2.5</x:v></x:c></x:row>"
                                      "<x:row><x:c t=\"s\"><x:v>1</x:v></x:c>"
                                      "<x:c r=\"D2\" s=\"1\"><x:v>0</x:v></x:c><x:c s=\"2\"><x:v>3</x:v></x:c></x:row>"
                                      "<x:row r=\"9\"><x:c r=\"AA9\" t=\"b\"><x:v>0</x:v></x:c>"
                                      "<x:c r=\"AB9\" s=\"3\"><x:v>0.5</x:v></x:c>"
                                      "<x:c r=\"AC9\" t=\"e\"><x:v>#N/A</x:v></x:c></x:row>"
                                      "</x:sheetData></x:worksheet>"},
            {"book/grafik.xml", "<x:chartsheet " + ns + "/>"},
        });
    // A cell without a position follows the one before it. In row 2 the first is A2, the next
    // names D2, and the one after it is therefore E2, column 5. AA9 is column 27, that is 26 + 1.
    const SheetReader sheet(file);
    // The runs of the first string are joined and its phonetic hint is left out. In the second,
    // _x000D_ stands for a carriage return and _x005F_ for an underscore, so "_x005F_x0041_"
    // yields the literal "_x0041_" and not "A". Day 0 is 01.01.1904 in this date system. The
    // quoted "d" in format 165 is plain text, so 3 stays a number, while built-in format 21 is a
    // time and turns 0.5 into 12:00:00.
    expectCells(sheet, {
                           {1, 1, QStringLiteral("Çam Ağacı")},
                           {1, 2, QStringLiteral("2.5")},
                           {2, 1, QStringLiteral("A\rB_x0041_")},
                           {2, 4, QStringLiteral("01.01.1904")},
                           {2, 5, QStringLiteral("3")},
                           {9, 27, QStringLiteral("YANLIŞ")},
                           {9, 28, QStringLiteral("12:00:00")},
                           {9, 29, QStringLiteral("#N/A")},
                       });
}

TEST_F(SheetReaderTest, LegacyXlsReadsItsFirstSheet)
{
    // Positions count from 1 here, as in the reader, so they reappear unchanged in the expected
    // cells.
    BiffSheet first{QStringLiteral("Sayfa1"),
                    {{1, 1, QStringLiteral("Stok Kodu")},
                     {2, 1, QStringLiteral("ŞİŞE-ğüçöı")},
                     {2, 2, 0.5},
                     {3, 1, 8690000000001.0},
                     {3, 2, 12, true},
                     {3, 3, 0.1 + 0.2},
                     {4, 2, -1234.5}}};
    // This sheet has a value in row 6 and the first ends at row 4, so both the empty cell at 6, 1
    // and the last row below show that it is not mixed in.
    BiffSheet second{QStringLiteral("Sayfa2"), {{1, 1, QStringLiteral("başka")}, {6, 1, 7.0}}};
    const QString file = path("eski.xls");
    writeFile(file, compoundFile(workbookStream({first, second})));

    const SheetReader sheet(file);
    expectCells(sheet, {
                           {1, 1, QStringLiteral("Stok Kodu")},
                           {2, 1, QStringLiteral("ŞİŞE-ğüçöı")},
                           {2, 2, QStringLiteral("0.5")},
                           {3, 1, QStringLiteral("8690000000001")},
                           {3, 2, QStringLiteral("12")},
                           {3, 3, QStringLiteral("0.3")},
                           {4, 1, QString()},
                           {4, 2, QStringLiteral("-1234.5")},
                           {6, 1, QString()},
                       });
    EXPECT_EQ(sheet.lastRow(), 4);
}

TEST_F(SheetReaderTest, UnreadableFilesThrowWithTheReason)
{
    writeFile(path("bozuk.xlsx"), QByteArray("bu bir excel dosyası değil"));
    // The file ends after 14 bytes, eight escaped ones and six of text, so there is a beginning
    // but no workbook behind it.
    writeFile(path("bozuk.xls"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 kesik", 14));
    writeFile(path("liste.csv"), QByteArray("a;b\n"));
    // This is a valid zip archive with no workbook in it, while the next one has a workbook part
    // whose XML breaks off inside a tag.
    writePackage(path("arsiv.xlsx"), {{"not.txt", "merhaba"}});
    writePackage(path("yarim.xlsx"), {{"xl/workbook.xml", "<workbook><sheets><sheet"}});
    writeXlsx(path("kitap.xlsx"), false, [](lxw_workbook* book) { workbook_add_worksheet(book, nullptr); });
    // The file keeps its zip content under the old extension. It must read, so the extension alone
    // cannot decide which format is parsed.
    QFile::rename(path("kitap.xlsx"), path("kitap.xls"));

    struct Case {
        const char* file;
        QString reason; // empty: the file reads
    };
    // The reasons carry the bare file name without its folder. A missing file, a damaged one and
    // an unsupported extension have different texts.
    const QList<Case> cases = {
        {"yok.xlsx", QStringLiteral("yok.xlsx (dosya bulunamadı)")},
        {"bozuk.xlsx", QStringLiteral("bozuk.xlsx (dosya bozuk ya da bir Excel dosyası değil)")},
        {"bozuk.xls", QStringLiteral("bozuk.xls (dosya bozuk ya da bir Excel dosyası değil)")},
        {"liste.csv", QStringLiteral("liste.csv (yalnızca .xlsx ve .xls dosyaları okunur)")},
        {"arsiv.xlsx", QStringLiteral("arsiv.xlsx (dosya bozuk ya da bir Excel dosyası değil)")},
        {"yarim.xlsx", QStringLiteral("yarim.xlsx (dosya bozuk ya da bir Excel dosyası değil)")},
        // An .xlsx saved under the old extension still reads.
        {"kitap.xls", QString()},
    };
    for (const Case& c : cases) {
        const QString error = readError(path(c.file));
        EXPECT_EQ(error, c.reason.isEmpty() ? QString() : QStringLiteral("Excel dosyası okunamadı: ") + c.reason)
            << c.file;
    }
}

} // namespace

namespace {

// The parts a minimal package needs around a sheet of the given XML.
std::map<std::string, QByteArray> packageWithSheet(const QByteArray& sheetXml)
{
    // There is no "_rels/.rels" here, so the reader must fall back on the usual place of the
    // workbook, "xl/workbook.xml".
    return {
        {"xl/workbook.xml",
         "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheetXml},
    };
}

TEST_F(SheetReaderTest, ASheetTooBigToHoldIsRefusedBeforeItIsRead)
{
    // More cells than a price list of 100,000 products in 30 columns, of a
    // few bytes each, and a sheet that inflates from a few kilobytes to more
    // than any workbook holds.
    QByteArray cells = "<worksheet><sheetData><row r=\"1\">";
    // This makes 3.1 million cells, just above the 3 million of 100,000 products in 30 columns. At
    // 15 bytes a cell the XML is about 46.5 million bytes, far less than the next sheet, so here
    // the number of cells is what counts.
    for (int i = 0; i < 3'100'000; ++i)
        cells += "<c><v>1</v></c>";
    cells += "</row></sheetData></worksheet>";
    QByteArray inflated = "<worksheet><sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>";
    // A single cell of 130 MiB: the cell count is 1, so only the unpacked size can give it away.
    // One repeated letter compresses to very little, which means the size of the file on disk says
    // nothing.
    inflated += QByteArray(130 * 1024 * 1024, 'a');
    inflated += "</t></is></c></row></sheetData></worksheet>";
    // One long shared string in every cell: a small file, but more text than
    // any import reads.
    QByteArray repeated = "<worksheet><sheetData>";
    // 400 rows of 100 cells are 40,000 cells in less than a megabyte of XML, so neither measure
    // above applies. Each refers to the same 2,000 letters, which adds up to 80 million characters
    // once the cells are filled.
    for (int r = 0; r < 400; ++r) {
        repeated += "<row>";
        for (int c = 0; c < 100; ++c)
            repeated += "<c t=\"s\"><v>0</v></c>";
        repeated += "</row>";
    }
    repeated += "</sheetData></worksheet>";
    auto shared = packageWithSheet(repeated);
    // The package's relationships do not mention this part, so it has to be found by its usual
    // name for the sheet to grow too large.
    shared["xl/sharedStrings.xml"] = "<sst><si><t>" + QByteArray(2000, 'b') + "</t></si></sst>";
    writePackage(path("hucre.xlsx"), packageWithSheet(cells));
    writePackage(path("sisik.xlsx"), packageWithSheet(inflated));
    writePackage(path("ortak.xlsx"), shared);
    // The three causes share one message, and the constructor must throw it, since readError never
    // asks for a cell.
    for (const char* f : {"hucre.xlsx", "sisik.xlsx", "ortak.xlsx"})
        EXPECT_EQ(readError(path(f)),
                  QStringLiteral("Excel dosyası okunamadı: %1 (sayfa çok büyük)").arg(QString::fromLatin1(f)));
}

} // namespace
