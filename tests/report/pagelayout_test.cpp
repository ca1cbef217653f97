#include "data/dataset.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "report/datasource.h"
#include "report/preview.h"
#include "report/render.h"
#include "report/report.h"
#include "tests/report/fixture.h"
#include "tests/report/pdftext.h"
#include "tests/support/testdb.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace qv::report;
using qv::test::templateText;

namespace {

// With the grouped list, some forty pages: page footers that sum their own
// page and count the pages, a summary over every row.
const QString kList = QStringLiteral(R"(
<pageHeader height="8"><text width="190" height="6">Ad / Tutar</text></pageHeader>
<summary height="8"><text width="160" height="8" align="right" numberFormat=",0.00">Genel toplam: [SUM(R1."TUTAR")] [COUNT(R1)]</text></summary>
<pageFooter height="8"><text width="190" height="6" align="center" numberFormat=",0.00">[SUM(R1."TUTAR")] Sayfa [Page#] / [TotalPages#]</text></pageFooter>
)");

void expectSamePages(const PreparedReport& got, const PreparedReport& want)
{
    ASSERT_EQ(got.pages.size(), want.pages.size());
    for (size_t p = 0; p < want.pages.size(); ++p) {
        ASSERT_EQ(got.pages[p].items.size(), want.pages[p].items.size()) << "page " << p;
        for (size_t i = 0; i < want.pages[p].items.size(); ++i) {
            const PreparedItem& a = got.pages[p].items[i];
            const PreparedItem& b = want.pages[p].items[i];
            EXPECT_EQ(a.text, b.text) << "page " << p << " item " << i;
            EXPECT_EQ(a.rect, b.rect) << "page " << p << " item " << i;
            EXPECT_EQ(a.line, b.line) << "page " << p << " item " << i;
        }
    }
    EXPECT_EQ(got.rows, want.rows);
}

class PagedList : public ::testing::Test, protected qv::test::PreviewDoubles {
protected:
    PagedList()
    {
        qv::test::fillGroups(table, {{QStringLiteral("Kırtasiye"), 400}, {QStringLiteral("Gıda"), 500},
                                     {QStringLiteral("Temizlik"), 300}});
        report.loadFromText(templateText(qv::test::groupedList() + kList));
        report.bind(QStringLiteral("R1"), &table);
        table.moveTo(7);
        whole = report.prepare();
    }

    MemoryTable table;
    Report report;
    PreparedReport whole;
};

TEST_F(PagedList, LaidOutInStepsItIsWhatPrepareGives)
{
    ASSERT_GT(whole.pages.size(), 30u);
    struct Case {
        const char* name;
        std::function<void(PageLayout&)> step;
    };
    const std::vector<Case> cases{
        {"a page at a time", [](PageLayout& l) { l.layOutTo(l.pagesReady()); }},
        {"the shortest slices", [](PageLayout& l) { l.layOutFor(0); }},
        {"page 5, then the rest", [](PageLayout& l) { l.pagesReady() < 5 ? l.layOutTo(4) : void(l.finish()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PageLayout> layout = report.startLayout();
        int steps = 0;
        while (!layout->finished()) {
            const int before = layout->pagesReady();
            c.step(*layout);
            ASSERT_GE(layout->pagesReady(), before);
            // Between steps the source is where its owner left it.
            EXPECT_EQ(table.recNo(), 7);
            if (!layout->finished() && layout->pagesReady() > 0) {
                // A page before the last is known reads "?" for the count.
                const QStringList texts = qv::test::pageTexts(layout->page(0));
                EXPECT_TRUE(texts.last().endsWith(QStringLiteral("Sayfa 1 / ?"))) << texts.last().toStdString();
            }
            ++steps;
        }
        EXPECT_GE(steps, 2);
        expectSamePages(layout->finish(), whole);
        EXPECT_EQ(layout->page(1).items.back().text, whole.pages[1].items.back().text);
        EXPECT_EQ(table.recNo(), 7);
    }
}

TEST_F(PagedList, PreviewShowsTheFirstPageAndLaysOutTheRestAsAsked)
{
    const int total = int(whole.pages.size());
    std::unique_ptr<PageLayout> layout = report.startLayout();
    layout->layOutTo(0);
    PreviewDialog d(std::move(layout));
    EXPECT_FALSE(d.layoutFinished());
    EXPECT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.lbl_sayfa->text(), QStringLiteral("Sayfa 1 / ?"));
    EXPECT_TRUE(d.btn_sonraki->isEnabled());
    EXPECT_TRUE(d.btn_son->isEnabled());

    // A later page is laid out when asked for, no further.
    d.btn_sonraki->click();
    d.btn_sonraki->click();
    EXPECT_EQ(d.currentPage(), 2);
    EXPECT_EQ(d.lbl_sayfa->text(), QStringLiteral("Sayfa 3 / ?"));
    EXPECT_LT(d.pageCount(), total);

    // Shown, it lays the rest out while waiting; the count then reads right.
    d.show();
    QTRY_VERIFY_WITH_TIMEOUT(d.layoutFinished(), 20000);
    EXPECT_EQ(d.pageCount(), total);
    EXPECT_EQ(d.lbl_sayfa->text(), QStringLiteral("Sayfa 3 / %1").arg(total));
    expectSamePages(d.report(), whole);
    EXPECT_EQ(table.recNo(), 7);
}

TEST_F(PagedList, LastPageAndExportsLayOutTheWholeReportAsBefore)
{
    writePdf(whole, file(QStringLiteral("once.pdf")));
    writeCsv(whole, file(QStringLiteral("once.csv")));
    const QStringList wantPdf = qv::test::pdfPages(file(QStringLiteral("once.pdf")));
    ASSERT_EQ(wantPdf.size(), int(whole.pages.size()));
    auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    for (ExportFormat format : {ExportFormat::Pdf, ExportFormat::Csv}) {
        std::unique_ptr<PageLayout> layout = report.startLayout();
        layout->layOutTo(0);
        PreviewDialog d(std::move(layout));
        ASSERT_FALSE(d.layoutFinished());
        QSignalSpy ended(&d, &PreviewDialog::jobFinished);
        if (format == ExportFormat::Pdf) {
            choosers.queueAnswer(file(QStringLiteral("lazy.pdf")));
            d.btn_pdf->click();
            ASSERT_TRUE(ended.wait(120000));
            EXPECT_EQ(qv::test::pdfPages(file(QStringLiteral("lazy.pdf"))), wantPdf);
        } else {
            choosers.queueAnswer(file(QStringLiteral("lazy.csv")));
            d.btn_csv->click();
            ASSERT_TRUE(ended.wait(120000));
            EXPECT_EQ(bytes(file(QStringLiteral("lazy.csv"))), bytes(file(QStringLiteral("once.csv"))));
        }
        EXPECT_TRUE(d.layoutFinished());
        EXPECT_EQ(d.lbl_sayfa->text(), QStringLiteral("Sayfa 1 / %1").arg(whole.pages.size()));
    }

    std::unique_ptr<PageLayout> layout = report.startLayout();
    layout->layOutTo(0);
    PreviewDialog d(std::move(layout));
    QTest::keyClick(&d, Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(d.layoutFinished());
    EXPECT_EQ(d.currentPage(), int(whole.pages.size()) - 1);
    EXPECT_FALSE(d.btn_son->isEnabled());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PagedList, AnErrorFurtherOnIsShownAndClosesThePreview)
{
    // A sum too large for the summary fails only at the last page.
    MemoryTable big;
    big.addField(QStringLiteral("AD"));
    big.addField(QStringLiteral("TUTAR"));
    big.open();
    for (int i = 0; i < 200; ++i) {
        big.append();
        big.setValue(QStringLiteral("AD"), QStringLiteral("Satır %1").arg(i));
        big.setValue(QStringLiteral("TUTAR"), QVariant::fromValue(qv::data::Numeric::fromInteger(
                                                  i < 198 ? 1 : std::numeric_limits<qint64>::max() / 2 + 1)));
    }
    Report r;
    r.loadFromText(templateText(QStringLiteral(
        "<masterData slot=\"R1\" height=\"9\"><text width=\"100\" height=\"8\">[R1.\"AD\"]</text></masterData>"
        "<summary height=\"8\"><text width=\"160\" height=\"8\">[SUM(R1.\"TUTAR\")]</text></summary>")));
    r.bind(QStringLiteral("R1"), &big);
    EXPECT_THROW(r.prepare(), ReportError);

    std::unique_ptr<PageLayout> layout = r.startLayout();
    layout->layOutTo(0);
    PreviewDialog d(std::move(layout));
    d.show();
    QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 20000);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Toplam çok büyük.")});
}

class PagedDataSet : public ::testing::Test {
protected:
    PagedDataSet() : db(qv::test::masterDetailTemplate()), tr(&db.db()), rows(&db.db(), &tr)
    {
        qv::data::Statement st(&db.db(), &tr);
        st.setSql(QStringLiteral("insert into M (ID, AD) values (?, ?)"));
        for (int i = 1; i <= 3000; ++i) {
            st.setParams({i, QStringLiteral("Cari %1").arg(i)});
            st.execute();
        }
        tr.commitRetaining();
        rows.setSelectSql(QStringLiteral("select * from M order by ID"));
        rows.open();
    }

    qv::test::TestDatabase db;
    qv::data::Transaction tr;
    qv::data::DataSet rows;
};

TEST_F(PagedDataSet, RowsAreReadAsThePagesNeedThem)
{
    Report r;
    r.loadFromText(templateText(QStringLiteral(
        "<masterData slot=\"R1\" height=\"9\"><text width=\"100\" height=\"8\">[R1.\"AD\"]</text></masterData>"
        "<summary height=\"8\"><text width=\"100\" height=\"8\">[COUNT(R1)] cari</text></summary>")));
    r.bind(QStringLiteral("R1"), &rows);
    rows.moveTo(4);
    std::unique_ptr<PageLayout> layout = r.startLayout();
    layout->layOutTo(0);
    EXPECT_LT(rows.fetchedCount(), 1000);
    EXPECT_EQ(rows.recNo(), 4);
    EXPECT_EQ(qv::test::pageTexts(layout->page(0)).first(), QStringLiteral("Cari 1"));
    const PreparedReport& all = layout->finish();
    EXPECT_EQ(qv::test::pageTexts(all.pages.back()).last(), QStringLiteral("3000 cari"));
    EXPECT_EQ(rows.recNo(), 4);
    expectSamePages(all, r.prepare());
}

} // namespace
