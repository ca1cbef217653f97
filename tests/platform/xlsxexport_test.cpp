/*
 * Exports small models to .xlsx in a temporary folder, then opens the result as a zip package and
 * looks for expected fragments in its XML parts. The checks cover hidden columns, escaping,
 * numeric cells, a number supplied by the caller, cleanup after a failed export and file naming.
 * The reading helper gives an empty string when the archive or the part can't be opened, so checks
 * that a text is absent carry weight only beside checks that another text is present in the same
 * part.
 */
#include "platform/xlsxexport.h"

#include "support.h"

#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

namespace {

// One file of the written package, as text.
QString entry(const QString& path, const char* name)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray bytes;
    if (zip_file_t* f = zip_fopen(archive, name, 0)) {
        char buffer[4096];
        zip_int64_t n;
        while ((n = zip_fread(f, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, int(n));
        zip_fclose(f);
    }
    zip_close(archive);
    return QString::fromUtf8(bytes);
}

QStandardItemModel* sample(QObject* parent)
{
    // Starts with no rows because appendRow adds them; the parent owns the model, so callers don't
    // delete it.
    auto* m = new QStandardItemModel(0, 3, parent);
    m->setHorizontalHeaderLabels({QStringLiteral("Kodu"), QStringLiteral("Ünvanı"), QStringLiteral("Bakiye")});
    // Display and edit roles of a QStandardItem are one: numbers go in as numbers.
    auto row = [m](const QString& kodu, const QString& unvan, const QVariant& bakiye) {
        auto* b = new QStandardItem;
        b->setData(bakiye, Qt::EditRole);
        m->appendRow({new QStandardItem(kodu), new QStandardItem(unvan), b});
    };
    row(QStringLiteral("001"), QStringLiteral("Çağlar & Şürekâsı <Ltd>"), 1234.5);
    // The invalid QVariant is a balance with no value, so the export also meets an empty cell.
    row(QStringLiteral("002"), QStringLiteral("İkinci"), QVariant());
    return m;
}

TEST(XlsxExport, HeaderThenEveryRowWithNumbersAsNumbers)
{
    QTemporaryDir dir;
    QTableView view;
    view.setModel(sample(&view));
    view.setColumnHidden(0, true);
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    qv::platform::exportViewToXlsx(view, path, {QStringLiteral("Cari Hesaplar"), {}});

    const QString strings = entry(path, "xl/sharedStrings.xml");
    const QString sheet = entry(path, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(strings.contains(QStringLiteral("Ünvanı")));
    EXPECT_TRUE(strings.contains(QStringLiteral("Çağlar &amp; Şürekâsı &lt;Ltd&gt;")));
    // The hidden column stays out.
    EXPECT_FALSE(strings.contains(QStringLiteral("Kodu")));
    EXPECT_FALSE(strings.contains(QStringLiteral("001")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>1234.5</v>")));
    // Hiding column 0 makes Ünvanı sheet column A. The header is row 1 and the records are rows 2
    // and 3, so A3 is the second record's name.
    EXPECT_TRUE(sheet.contains(QStringLiteral("r=\"A3\"")));
    EXPECT_TRUE(entry(path, "xl/workbook.xml").contains(QStringLiteral("Cari Hesaplar")));
}

TEST(XlsxExport, CallerDecidesWhatIsANumber)
{
    QTemporaryDir dir;
    QStandardItemModel m(1, 1);
    m.setHorizontalHeaderLabels({QStringLiteral("Tutar")});
    m.setItem(0, 0, new QStandardItem(QStringLiteral("1.234,50 ")));
    qv::platform::XlsxExportOptions options;
    // The callback's value replaces the Turkish-formatted cell text, which ends in a space.
    options.number = [](const QModelIndex&) -> std::optional<double> { return 1234.5; };
    const QString path = dir.filePath(QStringLiteral("t.xlsx"));
    qv::platform::exportToXlsx(m, {0}, path, options);
    EXPECT_TRUE(entry(path, "xl/worksheets/sheet1.xml").contains(QStringLiteral("<v>1234.5</v>")));
    // Shown with two decimals, so kept with two.
    EXPECT_TRUE(entry(path, "xl/styles.xml").contains(QStringLiteral("#,##0.00")));
}

TEST(XlsxExport, AFailedExportLeavesNothingBehind)
{
    QTemporaryDir dir;
    QStandardItemModel m(1, 1);
    // The folder "yok" is never created, so the file can't be written. The listing below includes
    // hidden entries, so a leftover temporary file would also fail the test.
    const QString path = dir.filePath(QStringLiteral("yok/liste.xlsx"));
    EXPECT_THROW(qv::platform::exportToXlsx(m, {0}, path), qv::platform::XlsxExportError);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(XlsxExport, NamesBecomeXlsxFiles)
{
    const struct {
        const char* given;
        // The suffix is matched without regard to case and kept as given; .xls is replaced, while
        // another suffix such as .txt is kept and extended.
        const char* expected;
    } cases[] = {{"a.xls", "a.xlsx"}, {"a.XLSX", "a.XLSX"}, {"a", "a.xlsx"}, {"a.txt", "a.txt.xlsx"}};
    for (const auto& c : cases)
        EXPECT_EQ(qv::platform::xlsxFileName(QString::fromLatin1(c.given)), QString::fromLatin1(c.expected));
}

} // namespace
