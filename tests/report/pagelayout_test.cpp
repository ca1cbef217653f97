/*
 * Checks that a report laid out in steps equals one prepared in a single go, and that the preview
 * stays usable meanwhile. Most tests start a PageLayout, lay out its first page and hand it to a
 * PreviewDialog, which owns it from then on and continues through clicks, exports or its own
 * events. A list of 16,000 rows makes exports long enough to be watched or stopped midway, and a
 * database list shows that rows are fetched as pages need them. Layout moves through the bound
 * source but must leave its current row where it was.
 */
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
#include "tests/support/kucukekran.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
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

// The sizes are asserted before indexing, so a missing page or item ends the comparison instead of
// reading past the end. Item order counts as well: item i is compared with item i.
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
        // Moves the source off its first row, so that a layout which starts at the current row or
        // forgets to go back is noticed.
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
    // layOutTo() takes an index from 0, so pagesReady(), a count, names the next page: with 3
    // ready it asks for index 3, the fourth. A budget of 0 must still bring the layout forward, or
    // the loop below would not end. The cast to void gives both arms of the last case the same
    // type, as finish() returns the report.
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
        // Guards against a step that quietly does everything at once; the third case takes exactly
        // two, pages 1 to 5 and then finish().
        EXPECT_GE(steps, 2);
        // On a finished layout finish() just hands over the result. The footers that read "?"
        // earlier must by now carry the real count, or the texts would differ.
        expectSamePages(layout->finish(), whole);
        EXPECT_EQ(layout->page(1).items.back().text, whole.pages[1].items.back().text);
        EXPECT_EQ(table.recNo(), 7);
    }
}

TEST_F(PagedList, PreviewShowsTheFirstPageAndLaysOutTheRestAsAsked)
{
    const int total = int(whole.pages.size());
    std::unique_ptr<PageLayout> layout = report.startLayout();
    // The dialog expects to be handed a layout with something to show, so one page is made ready
    // first; the window itself then starts with a page count of 1.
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
    // The macro runs the event loop while it waits, which is what lets the dialog go on with the
    // layout.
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
    // A file that cannot be opened reads as empty.
    auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // The dialog starts with one page ready, so the export itself has to bring about the rest of
    // the layout. PDFs are compared by the text of their pages, CSV files byte for byte.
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
        // The export lays out every page but does not turn to another: the label stays on page 1
        // and only its count is filled in.
        EXPECT_EQ(d.lbl_sayfa->text(), QStringLiteral("Sayfa 1 / %1").arg(whole.pages.size()));
    }

    std::unique_ptr<PageLayout> layout = report.startLayout();
    layout->layOutTo(0);
    PreviewDialog d(std::move(layout));
    // The last page cannot be found without laying out all those before it, so the layout is
    // finished when the key press returns.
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
    // The last two rows hold (2^63 - 1) / 2 + 1 = 2^62 each. Either fits a qint64, but together
    // they make 2^63, one more than it can hold, even before the 198 ones are added. The first
    // page shows names and no sum, so it can still be laid out.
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
    // The error comes up while the dialog works through its events, with no caller left to catch
    // it. It has to end as one message and a closed window.
    QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 20000);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Toplam çok büyük.")});
}

// A list long enough that laying it out and writing it take many slices.
class LongJob : public ::testing::Test, protected qv::test::PreviewDoubles {
protected:
    LongJob()
    {
        qv::test::fillGroups(table, {{QStringLiteral("Kırtasiye"), 8000}, {QStringLiteral("Gıda"), 8000}});
        report.loadFromText(templateText(qv::test::groupedList() + kList));
        report.bind(QStringLiteral("R1"), &table);
    }

    // Shown, with its first page laid out, as a report window opens it.
    std::unique_ptr<PreviewDialog> preview()
    {
        // The dialog's layout still reads from the fixture's table and report, so the returned
        // dialog must be gone before the fixture is.
        std::unique_ptr<PageLayout> layout = report.startLayout();
        layout->layOutTo(0);
        auto d = std::make_unique<PreviewDialog>(std::move(layout));
        d->show();
        return d;
    }

    // Lets the preview's events run a pass at a time until `ready`, noting
    // each text the job's strip shows.
    bool runUntil(PreviewDialog& d, const std::function<bool()>& ready)
    {
        // The limit keeps a job that hangs from blocking the test run.
        QDeadlineTimer limit(120000);
        while (!ready() && !limit.hasExpired()) {
            QCoreApplication::processEvents();
            // Samples the label once per pass, so a text that comes and goes within one pass is
            // not noted, and repeats in a row are noted once.
            if (d.jobRunning() && (shown.isEmpty() || shown.last() != d.lbl_is->text()))
                shown << d.lbl_is->text();
        }
        // Asked again after the loop, so a condition met in the very last pass still counts as
        // success.
        return ready();
    }

    static void expectStripDrawnWhole(PreviewDialog& d)
    {
        SCOPED_TRACE(d.lbl_is->text().toStdString());
        EXPECT_LE(d.lbl_is->fontMetrics().horizontalAdvance(d.lbl_is->text()), d.lbl_is->contentsRect().width());
        // The widgets sit inside other widgets, so their corners are mapped to the dialog before
        // asking whether it contains them. The casts give the three pointers one type for the
        // list.
        for (QWidget* w : {static_cast<QWidget*>(d.lbl_is), static_cast<QWidget*>(d.pb_is),
                           static_cast<QWidget*>(d.btn_durdur)}) {
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(d.rect().contains(QRect(w->mapTo(&d, QPoint()), w->size())));
        }
        EXPECT_LE(d.btn_durdur->fontMetrics().horizontalAdvance(d.btn_durdur->text()), d.btn_durdur->width());
        EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(d.frameGeometry()));
    }

    // n of "Yazılan sayfa: n / N" and the like; -1 for another text.
    static int writtenSoFar(const PreviewDialog& d)
    {
        // "Yazılan sayfa: 12 / 640" gives 12, while "Hazırlanan sayfa: 3" gives -1. A test for n
        // >= 1 therefore also says that writing has begun.
        static const QRegularExpression count(QStringLiteral("^Yazılan (?:sayfa|satır): (\\d+) / \\d+$"));
        const QRegularExpressionMatch m = count.match(d.lbl_is->text());
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    // Hidden files are listed too, so a temporary file with a leading dot would show up.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QByteArray bytes(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void put(const QString& name, const QByteArray& content) const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    static QToolButton* buttonFor(PreviewDialog& d, ExportFormat format)
    {
        return format == ExportFormat::Pdf ? d.btn_pdf : format == ExportFormat::Png ? d.btn_png : d.btn_csv;
    }

    qv::test::KucukEkran ekran;
    MemoryTable table;
    Report report;
    QStringList shown;
};

TEST_F(LongJob, AStoppedExportLeavesNoFileAndTheOlderOneAsItWas)
{
    struct Case {
        const char* name;
        ExportFormat format;
        const char* target;
        const char* older; // a file there before, under the name the export writes
        bool whileWriting; // else while the pages are laid out
    };
    // The PNG target and the older file differ because a report of many pages is written as
    // numbered images, the first being rapor_1.png.
    const Case cases[] = {
        {"pdf, laying out", ExportFormat::Pdf, "rapor.pdf", "rapor.pdf", false},
        {"pdf, writing", ExportFormat::Pdf, "rapor.pdf", "rapor.pdf", true},
        {"png, writing", ExportFormat::Png, "rapor.png", "rapor_1.png", true},
        {"csv, laying out", ExportFormat::Csv, "rapor.csv", "rapor.csv", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        // The directory is shared by all the cases, and files() must later list the older file
        // alone.
        for (const QString& f : files())
            QFile::remove(file(f));
        put(QString::fromLatin1(c.older), "eski içerik");
        std::unique_ptr<PreviewDialog> d = preview();
        QSignalSpy ended(d.get(), &PreviewDialog::jobFinished);
        choosers.queueAnswer(file(QString::fromLatin1(c.target)));
        QTest::mouseClick(buttonFor(*d, c.format), Qt::LeftButton);
        // The click returns with the job still under way; the rest happens in the events that
        // runUntil() processes.
        ASSERT_TRUE(d->jobRunning());

        // Two written pages, or three laid out, put the stop well inside the phase meant, with
        // hundreds of pages still to go.
        if (c.whileWriting)
            ASSERT_TRUE(runUntil(*d, [&] { return writtenSoFar(*d) >= 2; })) << d->lbl_is->text().toStdString();
        else
            ASSERT_TRUE(runUntil(*d, [&] { return d->pageCount() >= 3; }));
        ASSERT_TRUE(d->jobRunning());
        // Writing starts only when the whole layout is done, so a finished layout tells the two
        // phases apart.
        EXPECT_EQ(d->layoutFinished(), c.whileWriting);
        // Busy, and no second job meanwhile.
        EXPECT_TRUE(d->is_seridi->isVisible());
        EXPECT_EQ(d->cursor().shape(), Qt::BusyCursor);
        EXPECT_FALSE(d->btn_pdf->isEnabled());
        EXPECT_FALSE(d->btn_yazdir->isEnabled());

        // Stopping takes effect within the click: no events are processed between here and the
        // checks, yet jobFinished must already have been sent, with false.
        QTest::mouseClick(d->btn_durdur, Qt::LeftButton);
        EXPECT_FALSE(d->jobRunning());
        ASSERT_EQ(ended.size(), 1);
        EXPECT_FALSE(ended.at(0).at(0).toBool());
        // Nothing half-written, not even a temporary file; the older one as it was.
        EXPECT_EQ(files(), QStringList{QString::fromLatin1(c.older)});
        // In the PNG case the stop comes after the second image. The first must not have replaced
        // rapor_1.png by then, so images may take their final names only once the job is complete.
        EXPECT_EQ(bytes(QString::fromLatin1(c.older)), QByteArray("eski içerik"));
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_FALSE(d->is_seridi->isVisible());
        EXPECT_EQ(d->cursor().shape(), Qt::ArrowCursor);
        EXPECT_TRUE(d->btn_pdf->isEnabled());
    }
}

TEST_F(LongJob, ACompletedExportIsWholeAndTheWindowAnswersMeanwhile)
{
    for (ExportFormat format : {ExportFormat::Pdf, ExportFormat::Csv}) {
        const bool pdf = format == ExportFormat::Pdf;
        SCOPED_TRACE(pdf ? "pdf" : "csv");
        shown.clear();
        const QString name = pdf ? QStringLiteral("tam.pdf") : QStringLiteral("tam.csv");
        put(name, "eski içerik");
        std::unique_ptr<PreviewDialog> d = preview();
        QSignalSpy ended(d.get(), &PreviewDialog::jobFinished);
        choosers.queueAnswer(file(name));
        QTest::mouseClick(buttonFor(*d, format), Qt::LeftButton);

        // Pages turn while the job runs; a second export cannot start.
        ASSERT_TRUE(runUntil(*d, [&] { return d->pageCount() >= 3; }));
        ASSERT_TRUE(d->jobRunning());
        QTest::mouseClick(d->btn_sonraki, Qt::LeftButton);
        QTest::mouseClick(d->btn_sonraki, Qt::LeftButton);
        EXPECT_EQ(d->currentPage(), 2);
        EXPECT_EQ(d->lbl_sayfa->text(), QStringLiteral("Sayfa 3 / ?"));
        QTest::mouseClick(d->btn_csv, Qt::LeftButton);
        // The click on the disabled button asks for no file. `choosers` counts across both passes:
        // one request after the PDF pass, two after the CSV pass.
        EXPECT_EQ(choosers.requests().size(), pdf ? 1 : 2);

        // The strip is drawn whole inside the window on a small screen,
        // while laying out and while writing.
        expectStripDrawnWhole(*d);
        // Writing may be over within a single pass, before any count was seen. The end of the job
        // is accepted as well, and the strip is then not checked again.
        ASSERT_TRUE(runUntil(*d, [&] { return writtenSoFar(*d) >= 1 || !ended.isEmpty(); }));
        if (ended.isEmpty())
            expectStripDrawnWhole(*d);

        ASSERT_TRUE(runUntil(*d, [&] { return !ended.isEmpty(); }));
        EXPECT_TRUE(ended.at(0).at(0).toBool());
        EXPECT_TRUE(dialogs.messages().isEmpty());
        const int pages = d->pageCount();
        ASSERT_GT(pages, 500);
        EXPECT_EQ(d->lbl_sayfa->text(), QStringLiteral("Sayfa 3 / %1").arg(pages));

        // How far it was, while the count was not known and after.
        const QStringList laying = shown.filter(QRegularExpression(QStringLiteral("^Hazırlanan sayfa: \\d+$")));
        EXPECT_GE(laying.size(), 1) << shown.join(u'|').toStdString();
        // Progress is counted in pages for PDF but in rows for CSV. One arg() call fills both
        // places of %1, so the text must end with n equal to N.
        const int steps = pdf ? pages : int(d->report().rows.size());
        const QString last =
            (pdf ? QStringLiteral("Yazılan sayfa: %1 / %1") : QStringLiteral("Yazılan satır: %1 / %1")).arg(steps);
        EXPECT_EQ(d->lbl_is->text(), last);
        EXPECT_EQ(d->pb_is->value(), d->pb_is->maximum());
        EXPECT_FALSE(d->is_seridi->isVisible());

        // The whole report, in place of the older file.
        EXPECT_EQ(files().filter(name.right(4)), QStringList{name});
        if (pdf) {
            const QStringList text = qv::test::pdfPages(file(name));
            ASSERT_EQ(text.size(), pages);
            EXPECT_TRUE(text.last().contains(QStringLiteral("Sayfa %1 / %1").arg(pages)));
        } else {
            // Written in one go as the reference, and only after the directory was checked,
            // because its name contains ".csv" as well.
            writeCsv(d->report(), file(QStringLiteral("bir.csv.txt")));
            EXPECT_EQ(bytes(name), bytes(QStringLiteral("bir.csv.txt")));
        }
    }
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
        // The rows are committed while the transaction stays open, as `rows` reads through the
        // same one.
        tr.commitRetaining();
        rows.setSelectSql(QStringLiteral("select * from M order by ID"));
        rows.open();
    }

    // The order matters: members are built from top to bottom, the transaction needs the database
    // and the data set needs both.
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
    // Any row but the first will do: the layout has to start at "Cari 1" all the same and come
    // back to row 4.
    rows.moveTo(4);
    std::unique_ptr<PageLayout> layout = r.startLayout();
    layout->layOutTo(0);
    // One page needs a few dozen of the 3000 rows. The generous limit leaves room for fetching in
    // blocks but fails if the whole result is read.
    EXPECT_LT(rows.fetchedCount(), 1000);
    EXPECT_EQ(rows.recNo(), 4);
    EXPECT_EQ(qv::test::pageTexts(layout->page(0)).first(), QStringLiteral("Cari 1"));
    // The reference stays valid as long as `layout` lives, and the comparison below uses it after
    // prepare() has read the same rows again.
    const PreparedReport& all = layout->finish();
    EXPECT_EQ(qv::test::pageTexts(all.pages.back()).last(), QStringLiteral("3000 cari"));
    EXPECT_EQ(rows.recNo(), 4);
    expectSamePages(all, r.prepare());
}

} // namespace
