#pragma once

// What the scale benchmark measures its windows against: the machine's own
// pace on the same company in the same run (an indexed lookup, a plain fetch
// of key columns, a prepared insert), a window step timed until the window
// has painted, and the process's private memory.

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QWidget;

namespace qv::data {
class Database;
class Transaction;
} // namespace qv::data

namespace qv::bench {

// The pages of this process that no other process maps, in MB: clean ones
// (file pages read and never written: the code and read-only data of its
// libraries while no other program on the machine has the same pages in
// use) and dirty ones (its heaps, the engine's pools and cache, what it
// wrote).
struct PrivatePages {
    double cleanMb = 0;
    double dirtyMb = 0;
    // Beside them: the clean file pages this process shares with others
    // (what turns private when they end).
    double sharedCleanMb = 0;
};
PrivatePages privatePages();
// What the process holds of its own, in MB: its private dirty pages. The
// clean ones are left out: they are the libraries' pages read from their
// files, which count as private or as shared as other programs that use the
// same libraries come and go, and which no list holds.
double privateMb();

// What the embedded engine has allocated for this company (its page cache
// and pools, every attachment of this process), in MB, from its monitoring
// tables: the part of the private memory that is sized for the speed aims.
double engineMb(data::Database* db);
// The engine's page cache of this attachment (pages times page size), in MB.
double pageCacheMb(data::Database* db);

// What the engine did for this attachment so far, from its monitoring
// tables: records read through an index and in order, written, and pages
// fetched from its cache, changed in it and read into it from the file. The difference over a loop of
// steps is their cost counted apart from the machine's load.
struct EngineCounts {
    double indexedReads = 0;
    double sequentialReads = 0;
    double inserts = 0;
    double updates = 0;
    double deletes = 0;
    double backouts = 0;
    double pageFetches = 0;
    double pageMarks = 0;
    double pageReads = 0;
    EngineCounts operator-(const EngineCounts& o) const;
    EngineCounts operator/(double n) const;
    QString text() const;
};
EngineCounts engineCounts(data::Database* db);
// The processor time of the calling thread, in ms (the embedded engine works
// in its caller's thread): steadier than its wall time on a loaded machine.
double threadCpuMs();

// Shows `window` (untimed, until its first paint) if it is not yet shown.
void showPainted(QWidget* window);
// Runs `step`, then the event loop until `window` has painted what the step
// changed (a repaint of the whole window is asked for, so a step that only
// fills in rows is still drawn); throws when no paint comes in 30 s.
void untilPainted(QWidget* window, const std::function<void()>& step);
// Runs `step`, which opens a modal window (a report's preview) through the
// program's modal runner: the ms from the step's start until that
// window has painted, after which it is closed. Nothing when the step opened
// no window (a report without rows says so in a message instead); throws
// when the window did not paint in 30 s.
std::optional<double> untilModalPainted(const std::function<void()>& step);
// The same, `painted` given the window once it has painted, before it is
// closed (to wait there for what follows the first paint).
std::optional<double> untilModalPainted(const std::function<void()>& step,
                                        const std::function<void(QDialog&)>& painted);

// The physical references, on an attachment and transaction of the caller's.
// Each lookup of one of `barcodes` by the product table's barcode index, in ms.
std::vector<double> indexedLookups(data::Database* db, data::Transaction* tr, const QStringList& barcodes);
// Every row of `sql` fetched and each column read, in ms for the whole.
double plainFetch(data::Database* db, data::Transaction* tr, const QString& sql);
// `count` rows of an invoice line's width put into a table of no triggers
// and no indexes by one prepared insert, each timed, in ms; rolled back.
std::vector<double> preparedInserts(data::Database* db, int count);

} // namespace qv::bench
