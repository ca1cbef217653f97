/*
 * Runs one statement on a worker thread with its own attachment and posts the first row's values,
 * or the exception, to the context object's thread. The object, the worker and the posted call
 * share one state block, whose mutex guards the stop flag and the pointer to the worker's
 * attachment. Destruction sets the flag, cancels until that pointer is null and then joins the
 * thread.
 */
#include "data/arkaokuma.h"

#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <QMetaObject>

#include <chrono>

namespace qv::data {

// Held through a shared_ptr, so a posted call can still read the stop flag after the ArkaOkuma is
// gone.
struct ArkaOkuma::Durum {
    std::mutex kilit;
    bool dur = false;
    Database* db = nullptr; // the worker's while attached, for a cancel
    QObject* baglam = nullptr; // outlives the reading
    Sonuc sonuc;
};

ArkaOkuma::ArkaOkuma(const Database& db, QString sql, QVariantList params, QObject* baglam, Sonuc sonuc)
    : m_durum(std::make_shared<Durum>())
{
    m_durum->baglam = baglam;
    m_durum->sonuc = std::move(sonuc);
    // The login is copied in the constructor's thread, so the worker never touches the caller's
    // Database.
    m_thread = std::thread([durum = m_durum, login = db.login(), sql = std::move(sql), params = std::move(params)] {
        QVariantList degerler;
        std::exception_ptr hata;
        try {
            const std::unique_ptr<Database> own = Database::attachAs(login, kOnbellekSayfasi);
            {
                std::lock_guard lock(durum->kilit);
                // A stop during the attach finds no pointer to cancel, so the flag is checked
                // before any statement starts.
                if (durum->dur)
                    return;
                durum->db = own.get();
            }
            try {
                Transaction tr(own.get(), TransactionOptions::readSnapshot());
                Statement st(own.get(), &tr);
                st.setSql(sql, false);
                st.setParams(params);
                st.execute();
                for (int i = 0; i < st.fieldCount(); ++i)
                    degerler << (st.eof() ? QVariant() : st.field(i).value());
                st.close();
            } catch (...) {
                // Caught here so that the pointer is cleared under the lock before the attachment
                // is destroyed, on failure too.
                hata = std::current_exception();
            }
            std::lock_guard lock(durum->kilit);
            durum->db = nullptr;
        } catch (...) {
            hata = std::current_exception();
        }
        std::lock_guard lock(durum->kilit);
        // A stop cancelled the statement: nobody waits for its end.
        if (durum->dur)
            return;
        QMetaObject::invokeMethod(
            durum->baglam,
            [durum, degerler = std::move(degerler), hata] {
                bool dur;
                {
                    std::lock_guard lock(durum->kilit);
                    dur = durum->dur;
                }
                // Called without the lock, since the callback may destroy the ArkaOkuma, whose
                // destructor takes the same mutex.
                if (!dur)
                    durum->sonuc(degerler, hata);
            },
            Qt::QueuedConnection);
    });
}

ArkaOkuma::~ArkaOkuma()
{
    birakanaKadarIptal(m_durum->kilit, m_durum->dur, m_durum->db, std::chrono::milliseconds(2));
    m_thread.join();
}

void birakanaKadarIptal(std::mutex& kilit, bool& dur, Database* const& db, std::chrono::milliseconds ara,
                        const std::function<void()>& herTur)
{
    for (;;) {
        {
            std::lock_guard lock(kilit);
            dur = true;
            if (!db)
                return;
            db->cancelOperation();
        }
        if (herTur)
            herTur();
        // Sleeps with the lock released, or the worker could not clear the pointer.
        std::this_thread::sleep_for(ara);
    }
}

} // namespace qv::data
