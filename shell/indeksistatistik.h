#pragma once

// The selectivity of a company's indexes, recomputed in the background. The
// engine keeps an index's figure only as of its creation or its last SET
// STATISTICS, and a company's indexes are made on empty tables: without a
// recompute the optimizer plans a shop's data as if every table were empty.

#include <QDateTime>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace qv::data {
class Database;
}

namespace qv::shell {

// A bulk change of more rows than this asks for a recompute.
inline constexpr int kIstatistikSatirEsigi = 10000;

// Recomputes every user index (those behind keys too), each in a short
// transaction of its own, then records the time. `durdur` is asked between
// indexes; a stop there returns before the time is recorded. Returns the
// indexes recomputed.
int indeksIstatistikleriniHesapla(data::Database& db, const std::function<bool()>& durdur = {});

// The time the last recompute finished; invalid when none is recorded.
QDateTime indeksIstatistikZamani(data::Database& db);

// Whether an open should recompute: no time recorded, or one older than a day.
bool indeksIstatistigiEski(data::Database& db);

// The recompute on an attachment of its own, in a thread of its own.
class IndeksIstatistigi : public QObject {
    Q_OBJECT
public:
    explicit IndeksIstatistigi(QObject* parent = nullptr);
    ~IndeksIstatistigi() override;

    // At a company open: recomputes when the recorded time says so. A run for
    // another company is stopped first.
    void acilista(const QString& databaseName, const QString& user, const QString& password);
    // Recomputes the company of the last open now, or once more after the
    // run in progress; nothing when no company was opened.
    void yenile();
    // Stops at once (a running statement is cancelled) and detaches.
    void durdur();
    bool calisiyor() const { return m_calisiyor; }

signals:
    // In the thread of this object, after each run that was not stopped:
    // whether the indexes were recomputed.
    void bitti(bool hesaplandi);

private:
    void baslat(bool zorla);
    void calis(QString name, QString user, QString password, bool zorla);

    QString m_name;
    QString m_user;
    QString m_password;
    std::thread m_thread;
    std::mutex m_mutex;
    std::atomic<bool> m_calisiyor = false;
    bool m_stop = false;
    bool m_yine = false;            // a request came during a run
    data::Database* m_db = nullptr; // the worker's, guarded by m_mutex for a cancel
};

// Recomputes the open company's index statistics in the background; for
// work that changed much of a company at once (an upgrade, an import).
void indeksIstatistikleriniYenile();

// Bulk operations tell how many rows they changed; a large change starts a
// recompute.
void topluDegisiklikYapildi(qint64 satirSayisi);

} // namespace qv::shell
