/*
 * Sends a prepared report out as PDF, print, PNG, CSV and preview, and checks what arrives. The
 * fixture fills a table, binds it to a template and prepares the report once for each test; the
 * tests then write files and read them back, so it is the output that is judged. PDF, printer and
 * preview exports share one check of the page texts. The barcode tests load templates of their
 * own, and the preview tests answer choosers and collect messages in code, so no user is needed.
 */
#include "platform/choosers.h"
#include "platform/dialogs.h"
#include "platform/screens.h"
#include "platform/service.h"
#include "report/barcode.h"
#include "report/datasource.h"
#include "report/preview.h"
#include "report/render.h"
#include "report/report.h"
#include "tests/report/fixture.h"
#include "tests/report/pdftext.h"
#include "tests/support/sigma.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qv::report;
using qv::test::templateText;

namespace {

// GoogleTest builds a new fixture for every test. The 45 rows must give exactly two pages, since
// the texts and page numbers expected below depend on it.
class Output : public ::testing::Test, protected qv::test::PreviewDoubles {
protected:
    Output()
    {
        qv::test::fillGroups(table, {{QStringLiteral("Kırtasiye"), 25}, {QStringLiteral("Gıda"), 20}});
        // Adds a grand total and a footer to the grouped list. The footer's page count is known
        // only once the last page is laid out.
        report.loadFromText(templateText(qv::test::groupedList() + QStringLiteral(R"(
<summary height="8"><text width="160" height="8" align="right" numberFormat=",0.00">Genel toplam: [SUM(R1."TUTAR")]</text></summary>
<pageFooter height="8"><text width="190" height="6" align="center">Sayfa [Page#] / [TotalPages#]</text></pageFooter>
)")));
        report.bind(QStringLiteral("R1"), &table);
        prepared = report.prepare();
    }

    MemoryTable table;
    Report report;
    PreparedReport prepared;
};

// The figures fit row n costing n × 1,25: rows 1 to 25 add up to 325 × 1,25 = 406,25, rows 26 to
// 45 to 710 × 1,25 = 887,50, together 1.293,75. A failed ASSERT leaves this function only, not the
// test that called it.
void expectListOnPages(const QStringList& pages)
{
    ASSERT_EQ(pages.size(), 2);
    using qv::test::squeezed;
    const QString p1 = squeezed(pages[0]), p2 = squeezed(pages[1]);
    EXPECT_TRUE(p1.contains(QStringLiteral("Ürün Listesi"))) << p1.toStdString();
    EXPECT_TRUE(p1.contains(QStringLiteral("Kırtasiye toplamı: 406,25"))) << p1.toStdString();
    EXPECT_TRUE(p1.contains(QStringLiteral("Sayfa 1 / 2")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Ürün 1 1,25")));
    EXPECT_FALSE(p2.contains(QStringLiteral("Ürün Listesi")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Ürün 45 56,25"))) << p2.toStdString();
    EXPECT_TRUE(p2.contains(QStringLiteral("Gıda toplamı: 887,50")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Genel toplam: 1.293,75")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Sayfa 2 / 2")));
}

TEST_F(Output, PdfCarriesTheTextOfEveryPage)
{
    ASSERT_EQ(prepared.pages.size(), 2u);
    writePdf(prepared, file(QStringLiteral("liste.pdf")));
    expectListOnPages(qv::test::pdfPages(file(QStringLiteral("liste.pdf"))));
}

TEST_F(Output, PrintingGoesThroughTheSamePages)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file(QStringLiteral("yazici.pdf")));
    printReport(prepared, printer);
    expectListOnPages(qv::test::pdfPages(file(QStringLiteral("yazici.pdf"))));
}

TEST_F(Output, PngWritesOneImagePerPage)
{
    // With more than one page the given name is only a base: a number goes before the suffix, and
    // the names written come back in page order.
    const QStringList files = writePng(prepared, file(QStringLiteral("liste.png")), 100);
    EXPECT_EQ(files, (QStringList{file(QStringLiteral("liste_1.png")), file(QStringLiteral("liste_2.png"))}));
    for (const QString& f : files) {
        const QImage image(f);
        // The pixel checks need a decoded image. 210 × 297 mm at 100 dpi is 826,8 × 1169,3 pixels,
        // hence 827 × 1169.
        ASSERT_FALSE(image.isNull()) << f.toStdString();
        // A4 at 100 dpi.
        EXPECT_EQ(image.size(), QSize(827, 1169));
        // Something is drawn on the top half of the page.
        bool ink = false;
        for (int y = 40; y < 500 && !ink; ++y)
            for (int x = 40; x < 700 && !ink; ++x)
                ink = image.pixelColor(x, y).lightness() < 128;
        EXPECT_TRUE(ink) << f.toStdString();
    }
    // A one-page report keeps the name it was given.
    PreparedReport single = prepared;
    // The number of pages passed decides the naming; the footer on the kept page still reads 1 /
    // 2.
    single.pages.resize(1);
    EXPECT_EQ(writePng(single, file(QStringLiteral("tek.png"))), QStringList{file(QStringLiteral("tek.png"))});
}

TEST_F(Output, CsvHasOneLinePerBand)
{
    // Lines come from the report's bands and not from its pages, so the page footers leave no line
    // here.
    writeCsv(prepared, file(QStringLiteral("liste.csv")));
    QFile f(file(QStringLiteral("liste.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // Title, 2 group headers, 45 rows, 2 group footers, summary, and the last line end.
    ASSERT_EQ(lines.size(), 52);
    EXPECT_EQ(lines[0], QStringLiteral("Ürün Listesi"));
    EXPECT_EQ(lines[1], QStringLiteral("Kırtasiye"));
    EXPECT_EQ(lines[2], QStringLiteral("Ürün 1;1,25"));
    EXPECT_EQ(lines[50], QStringLiteral("Genel toplam: 1.293,75"));
    // The last line ends in CR LF too, so splitting gives an empty 52nd piece after 51 real lines.
    EXPECT_EQ(lines[51], QString());

    // Separators and quotes inside a cell are quoted.
    PreparedReport odd;
    // Filling `rows` is enough, no pages are needed. The semicolon gets a;b quoted, the quotes
    // around c are doubled within outer quotes, and d stays bare.
    odd.rows = {{QStringLiteral("a;b"), QStringLiteral("\"c\""), QStringLiteral("d")}};
    writeCsv(odd, file(QStringLiteral("odd.csv")));
    QFile o(file(QStringLiteral("odd.csv")));
    ASSERT_TRUE(o.open(QIODevice::ReadOnly));
    EXPECT_EQ(o.readAll(), QByteArray("\xEF\xBB\xBF\"a;b\";\"\"\"c\"\"\";d\r\n"));
}

TEST_F(Output, BarsLandOnTheirModules)
{
    Report r;
    // 0,5 mm a module at 254 dpi: five pixels each, from 10 mm (100 px) on.
    r.loadFromText(templateText(QStringLiteral(
        "<reportTitle height=\"20\"><barcode width=\"34\" height=\"10\" type=\"code128\" showText=\"false\">123456"
        "</barcode></reportTitle>")));
    const QStringList files = writePng(r.prepare(), file(QStringLiteral("barkod.png")), 254);
    const QImage image(files.value(0));
    ASSERT_FALSE(image.isNull());
    // The encoder supplies the expected pattern, so this tests the drawing and not the encoding.
    // Six digits make three pairs; with start and check symbols that is 5 × 11 modules, plus 13
    // for the stop: 68, and 34 mm / 68 = 0,5 mm.
    const auto modules = *encodeCode128(QStringLiteral("123456"));
    ASSERT_EQ(modules.size(), 68u);
    for (size_t i = 0; i < modules.size(); ++i) {
        // Reads the middle pixel of five: module 0 covers x 100 to 104 and is sampled at 102,
        // module 67 at 437.
        const bool dark = image.pixelColor(100 + int(i) * 5 + 2, 150).lightness() < 128;
        EXPECT_EQ(dark, bool(modules[i])) << "module " << i;
    }
    // Nothing before the first and after the last module.
    EXPECT_GT(image.pixelColor(97, 150).lightness(), 200);
    EXPECT_GT(image.pixelColor(100 + 68 * 5 + 2, 150).lightness(), 200);
}

TEST_F(Output, AWrongBarcodeIsShownAsSuch)
{
    Report r;
    // For 400638133393 the weighted sum is 20 + 3 × 23 = 89, so the check digit must be 1 and the
    // first code's 2 is wrong. The second code has twelve digits and gets its check digit added.
    r.loadFromText(templateText(QStringLiteral(
        "<reportTitle height=\"20\"><barcode width=\"34\" height=\"10\" type=\"ean13\">4006381333932</barcode>"
        "<barcode y=\"10\" width=\"34\" height=\"10\" type=\"ean13\">400638133393</barcode></reportTitle>")));
    const PreparedPage page = r.prepare().pages[0];
    ASSERT_EQ(page.items.size(), 2u);
    EXPECT_EQ(page.items[0].kind, PreparedItem::Kind::Text);
    EXPECT_EQ(page.items[0].text, QStringLiteral("Hatalı barkod: 4006381333932"));
    EXPECT_EQ(page.items[1].kind, PreparedItem::Kind::Bars);
    EXPECT_EQ(page.items[1].text, QStringLiteral("4006381333931"));
}

TEST_F(Output, PreviewTakesTheScreensHeightAndFitsItsWorkArea)
{
    for (const QRect area : {QRect(0, 0, 1024, 728), QRect(0, 0, 1280, 680), QRect(0, 0, 1920, 1160)}) {
        // Declared before the override and the dialog, so it outlives both; each pass shows a new
        // dialog on a new work area.
        qv::platform::FixedScreens screens({{QStringLiteral("ekran"), area, area, true}});
        qv::platform::ScopedOverride<qv::platform::Screens> s{qv::platform::setScreens, screens};
        PreviewDialog d(prepared);
        d.show();
        // With the title bar a desktop would draw.
        const QRect outer = qv::platform::outerGeometry(&d);
        EXPECT_EQ(outer.height(), area.height());
        EXPECT_TRUE(area.contains(outer)) << area.height();
        const QStringList misfits = qv::test::fitProblems(d, area);
        EXPECT_TRUE(misfits.isEmpty()) << misfits.join(u'\n').toStdString();
    }
}

TEST_F(Output, PreviewNavigatesAndExports)
{
    PreviewDialog d(prepared);
    EXPECT_EQ(d.pageCount(), 2);
    EXPECT_EQ(d.lbl_sayfa->text(), QStringLiteral("Sayfa 1 / 2"));
    EXPECT_FALSE(d.btn_onceki->isEnabled());
    d.btn_sonraki->click();
    EXPECT_EQ(d.currentPage(), 1);
    EXPECT_EQ(d.lbl_sayfa->text(), QStringLiteral("Sayfa 2 / 2"));
    EXPECT_FALSE(d.btn_sonraki->isEnabled());
    QTest::keyClick(&d, Qt::Key_PageUp);
    EXPECT_EQ(d.currentPage(), 0);
    QTest::keyClick(&d, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(d.currentPage(), 1);
    d.btn_buyut->click();
    EXPECT_DOUBLE_EQ(d.zoom(), 1.25);

    // The buttons write beside the window's events.
    QSignalSpy ended(&d, &PreviewDialog::jobFinished);
    choosers.queueAnswer(file(QStringLiteral("on.pdf")));
    d.btn_pdf->click();
    ASSERT_TRUE(ended.wait(120000));
    EXPECT_EQ(ended.takeFirst().at(0).toBool(), true);
    expectListOnPages(qv::test::pdfPages(file(QStringLiteral("on.pdf"))));
    choosers.queueAnswer(file(QStringLiteral("on.csv")));
    d.btn_csv->click();
    ASSERT_TRUE(ended.wait(120000));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("on.csv"))));
    ASSERT_EQ(choosers.requests().size(), 2);
    EXPECT_EQ(choosers.requests()[0].defaultSuffix, QStringLiteral("pdf"));

    // A cancelled chooser writes nothing and says nothing.
    d.btn_png->click();
    EXPECT_EQ(choosers.unscriptedRequests(), 1);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // A file that cannot be written is reported, not passed over.
    struct Unwritable {
        ExportFormat format;
        const char* target;
        QString message;
    };
    const Unwritable unwritable[] = {
        {ExportFormat::Csv, "yok/klasor/x.csv",
         QStringLiteral("CSV dosyası yazılamadı:\n%1").arg(file(QStringLiteral("yok/klasor/x.csv")))},
        {ExportFormat::Pdf, "yok/klasor/x.pdf",
         QStringLiteral("PDF dosyası yazılamadı:\n%1").arg(file(QStringLiteral("yok/klasor/x.pdf")))},
        {ExportFormat::Png, "yok/klasor/x.png",
         QStringLiteral("Resim dosyası yazılamadı:\n%1").arg(file(QStringLiteral("yok/klasor/x_1.png")))},
    };
    for (const Unwritable& u : unwritable) {
        EXPECT_FALSE(d.exportTo(u.format, file(QString::fromLatin1(u.target))));
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages()[0].text.startsWith(u.message)) << dialogs.messages()[0].text.toStdString();
        EXPECT_EQ(dialogs.messages()[0].kind, qv::platform::MessageKind::Error);
        dialogs.clear();
    }

    // Printing asks for a printer first; cancelled, nothing happens.
    EXPECT_FALSE(d.printClick());
    EXPECT_EQ(choosers.requests().last().kind, qv::platform::ChooserKind::Printer);
}

} // namespace
