#pragma once

#include "data/database.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace qv::data {

// Stops a worker's statement on `db`, an attachment it registers under
// `kilit` while it holds it: sets `dur` and cancels, again every `ara`, until
// the worker has let the attachment go. A cancel that reaches it between two
// statements cancels nothing, and the next one would run to its end (a
// ledger's check, a wait on another program's lock). `herTur` runs after
// each cancel, outside the lock (to wake the worker, or cancel more).
void birakanaKadarIptal(std::mutex& kilit, bool& dur, Database* const& db, std::chrono::milliseconds ara,
                        const std::function<void()>& herTur = {});

// One row of a statement (an aggregate over many rows) read on an attachment
// and a thread of its own, in a read-only snapshot, while the window that
// asked goes on. The values, or what failed, are handed to `sonuc` in the
// thread of `baglam`, which outlives this; never after this is destroyed,
// which stops a statement still running and waits for the thread. No row
// gives invalid values.
class ArkaOkuma {
public:
    using Sonuc = std::function<void(const QVariantList& degerler, std::exception_ptr hata)>;

    ArkaOkuma(const Database& db, QString sql, QVariantList params, QObject* baglam, Sonuc sonuc);
    ~ArkaOkuma();
    ArkaOkuma(const ArkaOkuma&) = delete;
    ArkaOkuma& operator=(const ArkaOkuma&) = delete;

    // The page cache of its attachment: it reads each page once.
    static constexpr int kOnbellekSayfasi = 256;

private:
    struct Durum;
    std::shared_ptr<Durum> m_durum;
    std::thread m_thread;
};

} // namespace qv::data
