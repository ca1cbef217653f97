/*
 * Shows one laid-out page at a time in a scrollable view while a zero-interval timer drives the
 * remaining work on the window's own thread. Each timeout goes to layOutSlice, which lays out a
 * little more or, while a job exists, hands over to jobSlice; that one finishes the layout first
 * and then feeds the writer. The layout, the current page and the zoom are the shared state, and
 * refresh copies the current page into the view. endJob is the common way out of a job, whether
 * written, stopped or failed, and its signal releases the callers that wait.
 */
#include "report/preview.h"

#include "platform/screens.h"

#include "platform/choosers.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "report/render.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>
#include <optional>
#include <stdexcept>

namespace qv::report {

namespace {

// Title of the error boxes, for a failed layout and a failed job alike.
const QString kCaption = QStringLiteral("Uyarı");

// A slice of the layout done between the user's events: short enough that
// the window answers at once, its last step and a repaint included, on a
// busy machine too.
constexpr int kSliceMs = 25;

// The parent owns the button from here on; the layouts in the constructor only place it. The name
// becomes the object name, by which the button can be found from outside.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

} // namespace

// Draws one page, or a blank white sheet when there is none. It holds its own copy of the page and
// knows nothing of the layout, so a change of page or zoom reaches it only through showPage.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent) {}

    // A copy: the report's pages may grow while one is shown.
    void showPage(std::optional<PreparedPage> page, double zoom)
    {
        m_page = std::move(page);
        m_zoom = zoom;
        // Millimetres to pixels at the screen's resolution, times the zoom; the extra pixel leaves
        // room for the outline. An A4 page of 210 mm at 96 dpi and zoom 1 gives int(793.7) + 1 =
        // 794 pixels. Without a page the last size stays.
        if (m_page)
            setFixedSize(int(m_page->size.width() / 25.4 * logicalDpiX() * zoom) + 1,
                         int(m_page->size.height() / 25.4 * logicalDpiY() * zoom) + 1);
        update();
    }

    // fitWidth reads the unscaled page size from here.
    const std::optional<PreparedPage>& page() const { return m_page; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!m_page)
            return;
        p.setPen(Qt::gray);
        // One pixel less each way, as an outline drawn on the full rectangle would fall outside
        // the widget on the right and at the bottom. It is drawn before the scaling, so it stays
        // one pixel wide at each zoom.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // paintPage converts millimetres with the plain screen resolution; the zoom comes from
        // this scale alone, and together they match the size set in showPage.
        p.scale(m_zoom, m_zoom);
        paintPage(p, *m_page, logicalDpiX(), logicalDpiY());
    }

private:
    std::optional<PreparedPage> m_page;
    double m_zoom = 1.0;
};

// A print or an export under way: the printer or the file, and once the
// whole report is laid out, its writer.
struct PreviewDialog::Job {
    std::optional<ExportFormat> format; // none: the printer
    // The printer's name when there is no format, otherwise the path to write.
    QString target;
    // Null while the layout still runs; showJobProgress and stoppable tell the two phases apart by
    // it. The writers keep a reference to the report inside the layout, so the job must go before
    // the layout does.
    std::unique_ptr<OutputWriter> writer;

    // Call it only with a finished report. It can throw ReportError, for instance when a paged
    // output gets a report without pages, so jobSlice calls it inside its try block.
    std::unique_ptr<OutputWriter> makeWriter(const PreparedReport& report) const
    {
        if (!format)
            return printerWriter(report, target);
        switch (*format) {
        case ExportFormat::Pdf:
            return pdfWriter(report, target);
        case ExportFormat::Png:
            return pngWriter(report, target);
        // Leaves the switch for the return below, so that each path returns a writer.
        case ExportFormat::Csv:
            break;
        }
        return csvWriter(report, target);
    }
    // The system's printing takes no page back: once the printer has some,
    // the print goes out whole.
    bool stoppable() const { return format || !writer; }
};

// Wraps the finished report in a layout, so both constructors share one body and the rest of the
// class deals with a single source of pages.
PreviewDialog::PreviewDialog(PreparedReport report, QWidget* parent)
    : PreviewDialog(std::make_unique<PageLayout>(std::move(report)), parent)
{
}

// Builds the widgets, sizes the window, connects the buttons and only then lays out the first
// page, since refresh needs the label, the buttons and the view in place.
PreviewDialog::PreviewDialog(std::unique_ptr<PageLayout> layout, QWidget* parent)
    : QDialog(parent)
    , m_layout(std::move(layout))
{
    setObjectName(QStringLiteral("frxPreview"));
    setWindowTitle(m_layout->name().isEmpty() ? QStringLiteral("Önizleme") : m_layout->name());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    auto* bar = new QHBoxLayout;
    btn_yazdir = toolButton(this, "btn_yazdir", QStringLiteral("Yazdır"));
    btn_pdf = toolButton(this, "btn_pdf", QStringLiteral("PDF"));
    btn_png = toolButton(this, "btn_png", QStringLiteral("PNG"));
    btn_csv = toolButton(this, "btn_csv", QStringLiteral("CSV"));
    btn_ilk = toolButton(this, "btn_ilk", QStringLiteral("|<"));
    btn_onceki = toolButton(this, "btn_onceki", QStringLiteral("<"));
    lbl_sayfa = new QLabel(this);
    lbl_sayfa->setObjectName(QStringLiteral("lbl_sayfa"));
    btn_sonraki = toolButton(this, "btn_sonraki", QStringLiteral(">"));
    btn_son = toolButton(this, "btn_son", QStringLiteral(">|"));
    btn_kucult = toolButton(this, "btn_kucult", QStringLiteral("-"));
    btn_buyut = toolButton(this, "btn_buyut", QStringLiteral("+"));
    btn_sayfa_genisligi = toolButton(this, "btn_sayfa_genisligi", QStringLiteral("Sayfa Genişliği"));
    btn_kapat = toolButton(this, "btn_kapat", QStringLiteral("Kapat"));
    for (QWidget* w : {static_cast<QWidget*>(btn_yazdir), static_cast<QWidget*>(btn_pdf),
                       static_cast<QWidget*>(btn_png), static_cast<QWidget*>(btn_csv)})
        bar->addWidget(w);
    bar->addSpacing(16);
    // The casts give the braced list one element type; a label and tool buttons side by side would
    // not deduce one.
    for (QWidget* w : {static_cast<QWidget*>(btn_ilk), static_cast<QWidget*>(btn_onceki),
                       static_cast<QWidget*>(lbl_sayfa), static_cast<QWidget*>(btn_sonraki),
                       static_cast<QWidget*>(btn_son)})
        bar->addWidget(w);
    bar->addSpacing(16);
    for (QWidget* w : {static_cast<QWidget*>(btn_kucult), static_cast<QWidget*>(btn_buyut),
                       static_cast<QWidget*>(btn_sayfa_genisligi)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(btn_kapat);

    m_view = new PageView(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scroll"));
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The scroll area takes the view over as its child. It does not resize it, so the fixed size
    // set in showPage decides when scroll bars appear.
    m_scroll->setWidget(m_view);

    is_seridi = new QWidget(this);
    is_seridi->setObjectName(QStringLiteral("is_seridi"));
    lbl_is = new QLabel(is_seridi);
    lbl_is->setObjectName(QStringLiteral("lbl_is"));
    // As wide as its longest text from the start: the strip does not jump
    // as the count grows, and no count is drawn cut before the layout catches up.
    lbl_is->setMinimumWidth(
        lbl_is->fontMetrics().horizontalAdvance(QStringLiteral("Yazıcıya giden sayfa: 9999999 / 9999999")));
    pb_is = new QProgressBar(is_seridi);
    pb_is->setObjectName(QStringLiteral("pb_is"));
    pb_is->setTextVisible(false);
    btn_durdur = platform::namedButton(is_seridi, "btn_durdur", QStringLiteral("Durdur"));
    auto* strip = new QHBoxLayout(is_seridi);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(lbl_is);
    strip->addWidget(pb_is, 1);
    strip->addWidget(btn_durdur);
    is_seridi->hide();

    auto* top = new QVBoxLayout(this);
    top->addLayout(bar);
    top->addWidget(m_scroll, 1);
    top->addWidget(is_seridi);
    // A page wants the screen's whole height, title bar included; the width
    // follows the page.
    const QRect area = qv::platform::availableAreaFor(this);
    // Without a usable screen area a plain size is taken. Otherwise the frame is subtracted,
    // because resize sets the size inside it: an area of 1920 x 1040 with margins of 1 left, right
    // and below and 31 above gives 898 x 1008.
    if (area.isEmpty())
        resize(900, 700);
    else
        resize(QRect(area.topLeft(), QSize(qMin(900, area.width()), area.height()))
                   .marginsRemoved(qv::platform::windowFrameMargins(this))
                   .size());

    connect(btn_yazdir, &QToolButton::clicked, this, [this] { startPrint(); });
    connect(btn_pdf, &QToolButton::clicked, this, [this] { startExport(ExportFormat::Pdf); });
    connect(btn_png, &QToolButton::clicked, this, [this] { startExport(ExportFormat::Png); });
    connect(btn_csv, &QToolButton::clicked, this, [this] { startExport(ExportFormat::Csv); });
    // A print that already has its writer is not stopped, even if a click gets through.
    connect(btn_durdur, &QPushButton::clicked, this, [this] {
        if (m_job && m_job->stoppable())
            endJob(false);
    });
    connect(btn_ilk, &QToolButton::clicked, this, [this] { goToPage(0); });
    // No bounds test is needed here or for the next page, as goToPage clamps the number.
    connect(btn_onceki, &QToolButton::clicked, this, [this] { goToPage(m_page - 1); });
    connect(btn_sonraki, &QToolButton::clicked, this, [this] { goToPage(m_page + 1); });
    // The page count covers only the pages ready, so the last page is known only after the whole
    // layout. If that fails, the dialog is already on its way to closing.
    connect(btn_son, &QToolButton::clicked, this, [this] {
        if (layOutAll())
            goToPage(pageCount() - 1);
    });
    connect(btn_kucult, &QToolButton::clicked, this, [this] { setZoom(m_zoom / 1.25); });
    connect(btn_buyut, &QToolButton::clicked, this, [this] { setZoom(m_zoom * 1.25); });
    connect(btn_sayfa_genisligi, &QToolButton::clicked, this, &PreviewDialog::fitWidth);
    connect(btn_kapat, &QToolButton::clicked, this, &QDialog::reject);

    // Interval 0 fires whenever the event loop has dealt with what was waiting, so clicks and
    // repaints get their turn between two slices.
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, &PreviewDialog::layOutSlice);
    // The rest is laid out once the first page is on the screen.
    m_view->installEventFilter(this);
    // A failure here has been shown and the close is queued, so no page is put in the view.
    if (layOutTo(0))
        refresh();
}

// Ends the job while the widgets and the layout still exist. endJob emits jobFinished, which lets
// a waitForJob further up the stack leave its loop.
PreviewDialog::~PreviewDialog()
{
    if (m_job)
        endJob(false);
}

// Lays out on the spot and turns both kinds of layout error into a message. The close is queued
// rather than done directly, so that the caller, which may be the constructor, returns first.
// After false the caller must leave the page alone.
bool PreviewDialog::layOutTo(int page)
{
    try {
        m_layout->layOutTo(page);
        return true;
    } catch (const ReportError& e) {
        // Stopped before the message, so that no timeout comes back into the failed layout while
        // it is up.
        m_slices.stop();
        platform::dialogs().error(e.message(), kCaption);
    } catch (const std::overflow_error& e) {
        m_slices.stop();
        platform::dialogs().error(QString::fromUtf8(e.what()), kCaption);
    }
    // What is shown would be a report that cannot be printed.
    QTimer::singleShot(0, this, &QDialog::reject);
    return false;
}

// Asks for a page number beyond what a report can reach, which takes the layout to its end.
bool PreviewDialog::layOutAll()
{
    return layOutTo(std::numeric_limits<int>::max());
}

// Handles the timer for both uses. A job comes first, because jobSlice carries on the same layout
// itself and has its own way of ending on an error.
void PreviewDialog::layOutSlice()
{
    if (m_job) {
        jobSlice();
        return;
    }
    // Paging to the end may have finished the layout since the last timeout; there is nothing left
    // to do then.
    if (m_layout->finished()) {
        m_slices.stop();
        return;
    }
    try {
        m_layout->layOutFor(kSliceMs);
    } catch (const ReportError&) {
        // layOutTo holds the message and the queued close, so the failure is passed to it by
        // asking for the layout once more. This relies on the layout throwing again.
        layOutTo(std::numeric_limits<int>::max()); // shows it
        return;
    } catch (const std::overflow_error&) {
        layOutTo(std::numeric_limits<int>::max());
        return;
    }
    if (m_layout->finished()) {
        m_slices.stop();
        // The page shown gets its page count.
        refresh();
    } else {
        // The page on the screen has not changed, so only the label and the buttons are brought up
        // to date and the view is not repainted for each slice.
        updatePosition();
    }
}

// Sees the view's paint event before the view does. Starting the timer here is early enough, as it
// fires only after control is back in the event loop and the page has been drawn. The event is
// passed on, never swallowed. Any later paint also restarts a layout that was left unfinished with
// the timer stopped.
bool PreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::Paint && !m_layout->finished() && !m_slices.isActive()
        && isVisible())
        m_slices.start();
    return QDialog::eventFilter(watched, event);
}

void PreviewDialog::done(int result)
{
    // Nothing more is laid out or written for a preview that is gone.
    if (m_job)
        endJob(false);
    // After endJob, which leaves the timer running when the layout is unfinished and the dialog
    // still visible. The filter goes too, or one more paint would start the timer again.
    m_slices.stop();
    m_view->removeEventFilter(this);
    QDialog::done(result);
}

void PreviewDialog::goToPage(int page)
{
    // Lays out further only for a page not ready yet. With 3 pages ready, asking for index 3 tries
    // to lay out a fourth; if the report ends at 3, the clamp below brings the index back to 2. An
    // index of -1 becomes 0, and so does any index in an empty report.
    if (page >= pageCount() && !m_layout->finished() && !layOutTo(page))
        return;
    m_page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    refresh();
}

void PreviewDialog::setZoom(double zoom)
{
    // The limits also bend the steps of 1.25: from 4.77 the next step would be 5.96 and becomes
    // 5.0, and one step back from there gives 4.0, not 4.77.
    m_zoom = std::clamp(zoom, 0.25, 5.0);
    refresh();
}

void PreviewDialog::fitWidth()
{
    if (!m_view->page())
        return;
    const double pageWidth = m_view->page()->size.width() / 25.4 * logicalDpiX();
    // The 8 spare pixels keep the page, with the extra pixel showPage adds, narrower than the
    // viewport. With 880 pixels and an A4 page of 793.7, the zoom is 872 / 793.7, about 1.10.
    const int available = m_scroll->viewport()->width() - 8;
    if (pageWidth > 0 && available > 0)
        setZoom(available / pageWidth);
}

// Call it after each change of page or zoom. It relies on m_page being below the page count, which
// goToPage ensures; with no pages the view gets none.
void PreviewDialog::refresh()
{
    const int n = pageCount();
    updatePosition();
    m_view->showPage(n ? std::optional(m_layout->page(m_page)) : std::nullopt, m_zoom);
}

void PreviewDialog::updatePosition()
{
    const int n = pageCount();
    const bool known = m_layout->finished();
    lbl_sayfa->setText(QStringLiteral("Sayfa %1 / %2")
                           .arg(n ? m_page + 1 : 0)
                           .arg(known ? QString::number(n) : QStringLiteral("?")));
    // On the last page ready of an unfinished layout, "next" stays enabled, since goToPage can lay
    // out more. Page 3 of 3 reads "Sayfa 3 / ?" until the end is known and "Sayfa 3 / 3" after it,
    // with the button off.
    const bool more = m_page < n - 1 || !known;
    btn_ilk->setEnabled(m_page > 0);
    btn_onceki->setEnabled(m_page > 0);
    btn_sonraki->setEnabled(more);
    // The last page would be laid out at once, holding the window the job
    // leaves free.
    btn_son->setEnabled(more && !(m_job && !known));
}

// The wait is entered only when a job was started; without one no signal would come to end its
// loop.
bool PreviewDialog::printClick()
{
    return startPrint() && waitForJob();
}

bool PreviewDialog::exportTo(ExportFormat format, const QString& path)
{
    return startExport(format, path) && waitForJob();
}

bool PreviewDialog::startPrint()
{
    if (m_job)
        return false;
    // The printer first: a cancelled print lays nothing out.
    const QString printer = choosePrinter();
    if (printer.isEmpty())
        return false;
    // The format stays unset, which is what marks the job as a print.
    auto job = std::make_unique<Job>();
    job->target = printer;
    startJob(std::move(job));
    return true;
}

bool PreviewDialog::startExport(ExportFormat format, const QString& path)
{
    if (m_job)
        return false;
    QString file = path;
    // A given path skips the file dialog. If it is still empty after the switch, the user
    // cancelled.
    if (file.isEmpty()) {
        switch (format) {
        case ExportFormat::Pdf:
            file = platform::choosers().saveFileName(QStringLiteral("PDF olarak kaydet"), QStringLiteral("pdf"),
                                                     QStringLiteral("PDF Dosyası (*.pdf)|*.pdf"));
            break;
        case ExportFormat::Png:
            file = platform::choosers().saveFileName(QStringLiteral("Resim olarak kaydet"), QStringLiteral("png"),
                                                     QStringLiteral("PNG Resmi (*.png)|*.png"));
            break;
        case ExportFormat::Csv:
            file = platform::choosers().saveFileName(QStringLiteral("CSV olarak kaydet"), QStringLiteral("csv"),
                                                     QStringLiteral("CSV Dosyası (*.csv)|*.csv"));
            break;
        }
    }
    if (file.isEmpty())
        return false;
    auto job = std::make_unique<Job>();
    job->format = format;
    job->target = file;
    startJob(std::move(job));
    return true;
}

// Takes the job over and returns at once; the work begins with the next timeout. The job must be
// stored first, as showJobProgress and updatePosition read it.
void PreviewDialog::startJob(std::unique_ptr<Job> job)
{
    m_job = std::move(job);
    for (QToolButton* b : {btn_yazdir, btn_pdf, btn_png, btn_csv})
        b->setEnabled(false);
    btn_durdur->setEnabled(true);
    setCursor(Qt::BusyCursor);
    showJobProgress();
    is_seridi->show();
    updatePosition();
    m_slices.start();
}

// One timeout's share of the job: a slice of layout until that is finished, then a slice of
// writing. It returns early as long as work is left, and the timer, which keeps running, brings it
// back.
void PreviewDialog::jobSlice()
{
    if (!m_layout->finished()) {
        try {
            m_layout->layOutFor(kSliceMs);
        } catch (const ReportError&) {
            // The job ends before the layout error is shown, so the strip is gone and the buttons
            // are back when the message appears.
            endJob(false);
            layOutAll(); // shows it
            return;
        } catch (const std::overflow_error&) {
            endJob(false);
            layOutAll();
            return;
        }
        if (!m_layout->finished()) {
            showJobProgress();
            updatePosition();
            return;
        }
        // The page shown gets its page count; the writing starts next time.
        refresh();
        showJobProgress();
        return;
    }
    try {
        Job& job = *m_job;
        // Made once, on the first writing turn, and kept for the later ones.
        if (!job.writer)
            job.writer = job.makeWriter(m_layout->finish());
        OutputWriter& out = *job.writer;
        QElapsedTimer clock;
        clock.start();
        // The clock is read after a step, so each turn makes progress even when one page takes
        // longer than the slice. With steps of 10 ms the loop ends after the third, at 30. An
        // output without steps, such as a CSV with no rows, goes straight to the commit.
        while (out.written() < out.steps()) {
            out.writeNext();
            if (clock.hasExpired(kSliceMs))
                break;
        }
        // The strip keeps the last count it showed: all of them.
        showJobProgress();
        if (out.written() < out.steps())
            return;
        out.commit();
    } catch (const ReportError& e) {
        // Destroys the writer, and an export's temporary files with it, before the message. A
        // waiting waitForJob still returns only after this function, so its caller gets false once
        // the user has seen the error.
        endJob(false);
        platform::dialogs().error(e.message(), kCaption);
        return;
    }
    endJob(true);
}

// Needs a running job. Before the writer exists it counts pages laid out, afterwards the writer's
// steps, which are pages or CSV lines.
void PreviewDialog::showJobProgress()
{
    btn_durdur->setEnabled(m_job->stoppable());
    const OutputWriter* out = m_job->writer.get();
    if (!out) {
        // The page count is not known before the last page.
        const int n = pageCount();
        lbl_is->setText(m_layout->finished() ? QStringLiteral("Hazırlanan sayfa: %1 / %1").arg(n)
                                             : QStringLiteral("Hazırlanan sayfa: %1").arg(n));
        // A range of 0 to 0 makes the progress bar show plain activity without a percentage, which
        // fits an unknown page count; 1 of 1 shows it full.
        pb_is->setRange(0, m_layout->finished() ? 1 : 0);
        pb_is->setValue(m_layout->finished() ? 1 : 0);
        return;
    }
    QString what = QStringLiteral("Yazılan sayfa: %1 / %2");
    if (!m_job->format)
        what = QStringLiteral("Yazıcıya giden sayfa: %1 / %2");
    else if (*m_job->format == ExportFormat::Csv)
        what = QStringLiteral("Yazılan satır: %1 / %2");
    lbl_is->setText(what.arg(out->written()).arg(out->steps()));
    // At least 1, because an output with no steps would otherwise set 0 to 0 and look busy.
    pb_is->setRange(0, std::max(1, out->steps()));
    pb_is->setValue(out->written());
}

// Clearing m_job runs the writer's destructor, which for a print already begun sends the remaining
// pages before it returns. The signal comes last, when jobRunning() is false and the buttons work
// again.
void PreviewDialog::endJob(bool done)
{
    // An export not written to its end takes its temporary files with it.
    m_job.reset();
    is_seridi->hide();
    unsetCursor();
    for (QToolButton* b : {btn_yazdir, btn_pdf, btn_png, btn_csv})
        b->setEnabled(true);
    // A layout stopped halfway goes on while the preview is shown, as before.
    if (m_layout->finished() || !isVisible())
        m_slices.stop();
    updatePosition();
    emit jobFinished(done);
}

// Runs an event loop of its own, in which the timer goes on with the job and the window keeps
// answering. The dialog may be deleted meanwhile, so nothing of it is touched afterwards except
// through the guarded pointer. The connection hangs on the local loop and ends with it, before the
// captured variables go.
bool PreviewDialog::waitForJob()
{
    QPointer<PreviewDialog> self(this);
    bool done = false;
    QEventLoop loop;
    connect(this, &PreviewDialog::jobFinished, &loop, [&](bool ok) {
        done = ok;
        loop.quit();
    });
    loop.exec();
    return self && done;
}

void PreviewDialog::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        // Esc stops a job before it closes the preview.
        if (m_job) {
            // For a print already going out, Esc does nothing at all: it neither stops the job nor
            // closes the window.
            if (m_job->stoppable())
                endJob(false);
            return;
        }
        break;
    case Qt::Key_PageDown:
        goToPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        goToPage(m_page - 1);
        return;
    case Qt::Key_Home:
        if (ctrl) {
            goToPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (ctrl) {
            // Follows the button's state, so during a job with an unfinished layout Ctrl+End is
            // consumed without effect.
            if (btn_son->isEnabled() && layOutAll())
                goToPage(pageCount() - 1);
            return;
        }
        break;
    case Qt::Key_Plus:
        setZoom(m_zoom * 1.25);
        return;
    case Qt::Key_Minus:
        setZoom(m_zoom / 1.25);
        return;
    case Qt::Key_P:
        if (ctrl) {
            startPrint();
            return;
        }
        break;
    default:
        break;
    }
    // Keys not handled above go to the dialog, which closes on Esc; Home, End and P without Ctrl
    // end up here too.
    QDialog::keyPressEvent(event);
}

} // namespace qv::report
