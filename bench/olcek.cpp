/*
 * Measures in three ways: watching paint events through application-wide event filters, reading
 * /proc and the engine's MON$ tables, and timing bare statements. The paint helpers share one
 * order of steps: a watcher is installed first, the step runs, then the event loop turns in short
 * slices until the watcher has seen the window paint, and 30 s without a paint throws. Modal
 * windows are timed the same way by a runner that stands in for the program's own while the step
 * runs. Functions given only a database end their own transaction before returning; those given a
 * transaction leave it open for the caller.
 */
#include "bench/olcek.h"

#include "data/database.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/modal.h"

#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace qv::bench {

namespace {

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Notes a paint of any widget of one window.
class PaintWatch : public QObject {
public:
    // Filtering on the application catches paints of child widgets too, including ones made after
    // the watch began.
    explicit PaintWatch(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A paint event goes to the widget being drawn, often a child, so its top-level window is
        // compared. The widget test must come before the cast, because other objects pass through
        // this filter as well.
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == m_window)
            painted = true;
        // Returning true would swallow the event and the widget would never draw.
        return false;
    }

private:
    // Compared by address only, so the watch itself never reads from the window.
    QWidget* m_window;
};

// Notes when each window first painted (any widget of it).
class FirstPaints : public QObject {
public:
    FirstPaints() { qApp->installEventFilter(this); }
    ~FirstPaints() override { qApp->removeEventFilter(this); }
    QHash<const QWidget*, std::chrono::steady_clock::time_point> at;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType()) {
            // Later paints of the same window leave its first time in place.
            const QWidget* window = static_cast<QWidget*>(o)->window();
            if (!at.contains(window))
                at.insert(window, std::chrono::steady_clock::now());
        }
        return false;
    }
};

// Runs a modal window as a user sees it shown: until it has painted, then
// closes it; notes the ms from its making until that paint.
class PaintingRunner : public platform::ModalRunner {
public:
    // Stays negative until a window has painted, which is how untilModalPainted tells that the
    // step opened none.
    double ms = -1;
    // Runs from the runner's construction, so the work a step does before opening its window is
    // part of the figure.
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::function<void(QDialog&)> painted;

    int run(QDialog& dialog) override
    {
        // The dialog is still needed after it closes, so deletion on close is switched off and
        // done by hand at the end for dialogs that had asked for it.
        const bool deleteOnClose = dialog.testAttribute(Qt::WA_DeleteOnClose);
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        // Installed before show(), so that a paint during show() is not missed.
        FirstPaints paints;
        dialog.show();
        QElapsedTimer waited;
        waited.start();
        // Other windows may paint meanwhile; only this dialog's entry ends the wait. The time is
        // taken inside the filter, so the length of a loop slice adds nothing to it.
        while (!paints.at.contains(&dialog)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (waited.elapsed() > 30000)
                throw std::runtime_error("a modal window did not paint: " + dialog.objectName().toStdString());
        }
        // A step may run several modal windows: each is painted and closed, but the first alone
        // sets the figure.
        if (ms < 0)
            ms = std::chrono::duration<double, std::milli>(paints.at.value(&dialog) - start).count();
        // Called after the figure is fixed, so whatever the callback waits for is not counted.
        if (painted)
            painted(dialog);
        dialog.reject();
        if (deleteOnClose)
            delete &dialog;
        return QDialog::Rejected;
    }
};

// The flag is never reset, so a paint seen since the watch was made counts, even one before this
// call.
void waitForPaint(QWidget* window, PaintWatch& watch)
{
    QElapsedTimer waited;
    waited.start();
    while (!watch.painted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (waited.elapsed() > 30000)
            throw std::runtime_error("a window did not paint: " + window->objectName().toStdString());
    }
    // What the paint posted (the backing store's flush) goes too.
    QCoreApplication::processEvents();
}

} // namespace

PrivatePages privatePages()
{
    // All figures stay 0 when the file cannot be opened.
    PrivatePages out;
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // For "Private_Dirty:   2048 kB" the part after the colon is trimmed to "2048 kB", its first
    // word is 2048, and dividing by 1024 gives 2 MB.
    const auto mb = [](const QByteArray& line) {
        return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    };
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("Private_Clean:"))
            out.cleanMb += mb(line);
        else if (line.startsWith("Private_Dirty:"))
            out.dirtyMb += mb(line);
        else if (line.startsWith("Shared_Clean:"))
            out.sharedCleanMb += mb(line);
    }
    return out;
}

double privateMb()
{
    return privatePages().dirtyMb;
}

double engineMb(data::Database* db)
{
    // A monitoring snapshot is taken per transaction: a fresh one each time.
    data::Transaction tr(db);
    const QVariant v = data::selectValue(db, &tr,
                                         QStringLiteral("select sum(MON$MEMORY_ALLOCATED) from MON$MEMORY_USAGE "
                                                        "where MON$STAT_GROUP in (0, 1)"));
    tr.commit();
    // The sum is in bytes: 52428800 becomes 50 MB. A null sum would read as 0.
    return v.toDouble() / 1048576.0;
}

double pageCacheMb(data::Database* db)
{
    data::Transaction tr(db);
    // The size the cache is set to, whether or not it is filled: 2048 pages of 8192 bytes give 16
    // MB.
    const QVariant v = data::selectValue(db, &tr,
                                         QStringLiteral("select MON$PAGE_BUFFERS * MON$PAGE_SIZE from MON$DATABASE"));
    tr.commit();
    return v.toDouble() / 1048576.0;
}

EngineCounts EngineCounts::operator-(const EngineCounts& o) const
{
    // Filled by position, so the order must follow the fields' declaration in the struct; the
    // division below depends on it too.
    return {indexedReads - o.indexedReads,         sequentialReads - o.sequentialReads,
            inserts - o.inserts,                   updates - o.updates,
            deletes - o.deletes,                   backouts - o.backouts,
            pageFetches - o.pageFetches,           pageMarks - o.pageMarks,
            pageReads - o.pageReads};
}

// The counts are doubles, so 2500 fetches over 1000 steps give 2.5. A zero divisor is not caught.
EngineCounts EngineCounts::operator/(double n) const
{
    return {indexedReads / n, sequentialReads / n, inserts / n,     updates / n,
            deletes / n,      backouts / n, pageFetches / n, pageMarks / n, pageReads / n};
}

QString EngineCounts::text() const
{
    // Each arg() fills the lowest number left, so the calls follow the text and not the struct:
    // backouts come third here, sixth there.
    return QStringLiteral("records read %1 by index, %2 in order, %3 backed out; written %4 new, %5 changed, "
                          "%6 deleted; pages fetched %7, changed %8, read from the file %9")
        .arg(indexedReads, 0, 'f', 1)
        .arg(sequentialReads, 0, 'f', 1)
        .arg(backouts, 0, 'f', 1)
        .arg(inserts, 0, 'f', 1)
        .arg(updates, 0, 'f', 1)
        .arg(deletes, 0, 'f', 1)
        .arg(pageFetches, 0, 'f', 1)
        .arg(pageMarks, 0, 'f', 1)
        .arg(pageReads, 0, 'f', 1);
}

EngineCounts engineCounts(data::Database* db)
{
    // Monitoring tables keep one snapshot for a transaction, so two readings can only differ when
    // each has its own.
    data::Transaction tr(db);
    data::Statement st(db, &tr);
    st.setSql(QStringLiteral("select r.MON$RECORD_IDX_READS, r.MON$RECORD_SEQ_READS, r.MON$RECORD_INSERTS, "
                             "r.MON$RECORD_UPDATES, r.MON$RECORD_DELETES, r.MON$RECORD_BACKOUTS, "
                             "i.MON$PAGE_FETCHES, i.MON$PAGE_MARKS, i.MON$PAGE_READS from MON$ATTACHMENTS a "
                             "join MON$RECORD_STATS r on r.MON$STAT_ID = a.MON$STAT_ID "
                             "join MON$IO_STATS i on i.MON$STAT_ID = a.MON$STAT_ID "
                             "where a.MON$ATTACHMENT_ID = current_connection"));
    st.execute();
    EngineCounts c;
    if (!st.eof()) {
        // The pointers stand in the order of the selected columns; a column added to the query
        // needs its pointer here and a higher loop bound. Without a row all counts stay 0.
        double* out[] = {&c.indexedReads, &c.sequentialReads, &c.inserts,     &c.updates,
                         &c.deletes,      &c.backouts, &c.pageFetches, &c.pageMarks, &c.pageReads};
        for (int i = 0; i < 9; ++i)
            *out[i] = st.field(i).value().toDouble();
    }
    st.close();
    tr.commit();
    return c;
}

double threadCpuMs()
{
    // Time spent asleep or in other threads is not counted, so both readings of a difference must
    // come from the same thread. 1 s and 250000000 ns give 1250 ms.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

void showPainted(QWidget* window)
{
    // A window already on screen may have no paint coming, and waiting for one could run into the
    // timeout.
    if (window->isVisible())
        return;
    PaintWatch watch(window);
    window->show();
    waitForPaint(window, watch);
}

void untilPainted(QWidget* window, const std::function<void()>& step)
{
    // Made before the step, so a repaint the step forces itself already counts.
    PaintWatch watch(window);
    step();
    // A window the step closed has nothing left to paint.
    QPointer<QWidget> alive(window);
    if (!alive || !window->isVisible())
        return;
    window->update();
    waitForPaint(window, watch);
}

std::optional<double> untilModalPainted(const std::function<void()>& step)
{
    // An empty callback is skipped by the runner.
    return untilModalPainted(step, {});
}

std::optional<double> untilModalPainted(const std::function<void()>& step,
                                        const std::function<void(QDialog&)>& painted)
{
    PaintingRunner runner;
    runner.painted = painted;
    // The runner lives on this stack frame, so the previous one is put back on both ways out;
    // otherwise the program would keep a dangling pointer.
    platform::ModalRunner* before = platform::setModalRunner(&runner);
    try {
        step();
    } catch (...) {
        platform::setModalRunner(before);
        throw;
    }
    platform::setModalRunner(before);
    if (runner.ms < 0)
        return std::nullopt;
    return runner.ms;
}

std::vector<double> indexedLookups(data::Database* db, data::Transaction* tr, const QStringList& barcodes)
{
    data::Statement st(db, tr);
    // Set once outside the timing: a sample covers the parameter, the execution, the check for a
    // row and the close.
    st.setSql(QStringLiteral("select ID from STOK where BARKOD = ?"));
    std::vector<double> out;
    for (const QString& b : barcodes) {
        const auto t = std::chrono::steady_clock::now();
        st.setParams({b});
        st.execute();
        // A miss would be timed as if it were a hit, so it stops the run.
        if (st.eof())
            throw std::runtime_error("a reference lookup found no product");
        st.close();
        out.push_back(msSince(t));
    }
    return out;
}

double plainFetch(data::Database* db, data::Transaction* tr, const QString& sql)
{
    data::Statement st(db, tr);
    st.setSql(sql);
    const auto t = std::chrono::steady_clock::now();
    // Counts non-null values, which makes the loop read every column: 3 rows of 4 columns with one
    // null give 11. A result holding nothing but nulls is therefore refused like an empty one.
    qsizetype read = 0;
    for (st.execute(); !st.eof(); st.next())
        for (int i = 0; i < st.fieldCount(); ++i)
            read += st.field(i).value().isNull() ? 0 : 1;
    const double ms = msSince(t);
    if (read == 0)
        throw std::runtime_error("a reference fetch read no rows");
    return ms;
}

std::vector<double> preparedInserts(data::Database* db, int count)
{
    // "recreate" also replaces a table left behind by a run that stopped before the drop.
    db->executeImmediate(QStringLiteral("recreate table QV_OLCEK_SATIR (ID integer, FATURA_ID integer, "
                                        "STOK_ID integer, DEPO_ID integer, MIKTAR numeric(18,4), "
                                        "FIYAT numeric(18,4), TUTAR numeric(18,4), TARIH date)"));
    std::vector<double> out;
    {
        // The inner block ends the statement and transaction before the table is dropped, since
        // the engine refuses to drop a table in use.
        data::Transaction tr(db);
        data::Statement st(db, &tr);
        st.setSql(QStringLiteral("insert into QV_OLCEK_SATIR (ID, FATURA_ID, STOK_ID, DEPO_ID, MIKTAR, FIYAT, "
                                 "TUTAR, TARIH) values (?, ?, ?, 1, ?, ?, ?, ?)"));
        for (int i = 1; i <= count; ++i) {
            const auto t = std::chrono::steady_clock::now();
            // Seven values for seven placeholders, the warehouse being fixed in the SQL. Amounts
            // go in as text, and 2 times 12.5 matches the 25.
            st.setParams({i, 1, i, QStringLiteral("2"), QStringLiteral("12.5"), QStringLiteral("25"),
                          QDate(2025, 6, 15)});
            st.execute();
            out.push_back(msSince(t));
        }
        // No commit is timed, so the samples hold the inserts' cost alone.
        tr.rollback();
    }
    db->executeImmediate(QStringLiteral("drop table QV_OLCEK_SATIR"));
    return out;
}

} // namespace qv::bench
