#pragma once

// Upkeep of a company's kept balances (stock on hand, account and bank
// balances, monthly stock sums, document VAT summaries) on an attachment of
// its own, beside the windows: at every company open the kept tables are
// checked against their ledgers and what differs is mended, and from then on
// the rows the posting transactions leave (one per key and transaction) are
// folded now and then so the lists sum few rows.

#include <QList>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "data/database.h"

namespace qv::shell {

// The upkeep's attachment reads every ledger once from end to end: a cache
// the size of the windows' would only hold the program's memory.
inline constexpr int kBakimCachePages = 256;

// The attachments a background job opens beside its own (the check's groups
// run on several at once), which a stop from another thread cancels with it.
class EkBaglantilar {
public:
    // false once stopped: the attachment is not to be used then.
    bool ekle(data::Database* db);
    void cikar(data::Database* db);
    // Cancels what every attachment registered is running; none is
    // registered from then on, until `sifirla`.
    void iptalEt();
    bool durdu() const;
    void sifirla();

private:
    mutable std::mutex m_kilit;
    bool m_dur = false;
    std::vector<data::Database*> m_baglantilar;
};

// A background worker's own attachment, with the small cache of one that
// reads each page once: open from construction, and named in `kayit` (under
// `kilit`) meanwhile so a stop from another thread can cancel its statement.
class ArkaBaglanti {
public:
    ArkaBaglanti(const QString& name, const QString& user, const QString& password, std::mutex& kilit,
                 data::Database*& kayit);
    ~ArkaBaglanti();
    ArkaBaglanti(const ArkaBaglanti&) = delete;
    ArkaBaglanti& operator=(const ArkaBaglanti&) = delete;
    data::Database& db() { return m_db; }

    // From the thread that stops the worker: sets `dur`, cancels what the
    // attachment named in `kayit` is running until the worker lets it go,
    // and waits for the worker. `uyandir` wakes a worker waiting between turns;
    // the attachments in `ekler` are cancelled with the worker's own.
    static void durdur(std::mutex& kilit, bool& dur, data::Database* const& kayit, std::thread& isci,
                       std::condition_variable* uyandir = nullptr, EkBaglantilar* ekler = nullptr);

private:
    data::Database m_db;
    std::mutex& m_kilit;
    data::Database*& m_kayit;
};

struct BakiyeOnarimi {
    QString tablo;
    QString anahtar;
    QString aciklama;
};

// Compares every kept table with its ledger or documents and writes what
// differs; returns what it mended, in the order of SP_BAKIYE_DENETLE. The
// check's eight groups run side by side, each in a snapshot transaction of
// its own on an attachment of its own made like `db`'s, at most one fewer at
// once than the machine has cores, each on a thread of a lower priority:
// the person working goes first. `db` holds the check
// row meanwhile. A group whose mends could not commit (it met another
// copy's change) is left to the next check. nullopt: another copy is
// checking at this moment, or `ekler` was stopped (its attachments are the
// groups').
std::optional<QList<BakiyeOnarimi>> bakiyeleriDenetle(data::Database& db, EkBaglantilar* ekler = nullptr);

// How many groups the check runs at once on this machine.
int denetimEsZamanliligi();

// One turn of the fold of committed rows, in a short transaction of its own:
// the keys written since the last turn of any copy, or every key. Returns the
// keys folded; nullopt when another copy's fold was running (nothing changed).
enum class Toplama { Yeniler, Hepsi };
std::optional<int> bakiyeleriTopla(data::Database& db, Toplama hangileri = Toplama::Yeniler);

class BakiyeBakimi : public QObject {
    Q_OBJECT
public:
    explicit BakiyeBakimi(QObject* parent = nullptr);
    ~BakiyeBakimi() override;

    // Checks the company now and folds every key, then what was written
    // since every `foldIntervalMs` until stopped; a running upkeep of another
    // company is stopped first.
    void baslat(const QString& databaseName, const QString& user, const QString& password);
    // Stops at once (a running statement is cancelled) and detaches.
    void durdur();
    bool calisiyor() const { return m_thread.joinable(); }

    void setFoldInterval(int ms) { m_foldIntervalMs = ms; }
    static constexpr int kFoldIntervalMs = 60000;

    // Whether a company open starts it (it does unless turned off). Off for
    // the tests of windows: its check at every open takes an attachment per
    // group, more work than the rest of such a test.
    void setAcilistaBaslar(bool on) { m_acilistaBaslar = on; }
    bool acilistaBaslar() const { return m_acilistaBaslar; }

signals:
    // In the thread of this object, after the check at open: what it mended
    // (empty when nothing differed, or another copy was checking).
    void denetimBitti(const QList<qv::shell::BakiyeOnarimi>& onarimlar);

private:
    void calis(QString name, QString user, QString password);

    int m_foldIntervalMs = kFoldIntervalMs;
    bool m_acilistaBaslar = true;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    data::Database* m_db = nullptr; // the worker's, guarded by m_mutex for a cancel
    EkBaglantilar m_gruplar;        // the check's groups'
};

// Tells an administrator what the checks mended and nobody was told yet, and
// marks it told; for another user it waits for an administrator's login.
void onarimlariBildir(data::Database& db);

} // namespace qv::shell
