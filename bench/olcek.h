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

// Private_Clean + Private_Dirty of this process, in MB: what it holds of its
// own, not the libraries it shares nor its untouched reservations.
double privateMb();

// What the embedded engine has allocated for this company (its page cache
// and pools, every attachment of this process), in MB, from its monitoring
// tables: the part of the private memory that is sized for the speed aims.
double engineMb(data::Database* db);
// The engine's page cache of this attachment (pages times page size), in MB.
double pageCacheMb(data::Database* db);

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
