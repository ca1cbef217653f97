/*
 * Recomputes the selectivity of a database's indexes, either directly in the calling thread or
 * through a worker thread with its own connection. At a company open the worker first asks whether
 * the recorded time is stale; a requested refresh skips that question. The stop flag, the repeat
 * flag and the worker's connection pointer are shared between the threads under one mutex. A new
 * thread may start only after the previous one was joined, which baslat and durdur see to.
 */
#include "shell/indeksistatistik.h"

#include "data/database.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/bakiyebakimi.h"
#include "shell/datamodule.h"
#include "shell/dbsettings.h"

#include <QMetaObject>
#include <QStringList>

namespace qv::shell {

int indeksIstatistikleriniHesapla(data::Database& db, const std::function<bool()>& durdur)
{
    auto durdu = [&durdur] { return durdur && durdur(); };
    QStringList adlar;
    {
        // The list is read completely and its transaction ended before the first recompute, so no
        // read transaction stays open during the long part.
        data::Transaction tr(&db);
        data::Statement st(&db, &tr);
        st.setSql(QStringLiteral("select trim(RDB$INDEX_NAME) from RDB$INDICES "
                                 "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and coalesce(RDB$INDEX_INACTIVE, 0) = 0 "
                                 "order by RDB$INDEX_NAME"));
        for (st.execute(); !st.eof(); st.next())
            adlar << st.field(0).asString();
        st.close();
        tr.commit();
    }
    // Waits for another copy recomputing the same index or recording its time
    // rather than skipping it; a stop cancels the wait.
    data::TransactionOptions bekle;
    bekle.wait = true;
    int hesaplanan = 0;
    for (const QString& ad : adlar) {
        if (durdu())
            return hesaplanan;
        data::Transaction tr(&db, bekle);
        try {
            data::Statement st(&db, &tr);
            // The name is quoted as an identifier with inner quotes doubled, so A"B becomes
            // "A""B". The copy is needed because replace changes the string in place.
            st.setSql(QStringLiteral("set statistics index \"%1\"").arg(QString(ad).replace(u'"', QStringLiteral("\"\""))),
                      false);
            st.execute();
            st.close();
            tr.commit();
            ++hesaplanan;
        } catch (const data::DbError& e) {
            if (tr.isActive())
                tr.rollback();
            // A cancelled statement also arrives here as an error, so a stop must not be taken for
            // one bad index. After a lost connection the remaining indexes would fail as well.
            if (durdu() || e.isConnectionLost())
                throw;
            // dropped since the list was read (another copy's upgrade): the rest still count
            qWarning("İndeks istatistiği %s: %s", qPrintable(ad), qPrintable(e.userMessage()));
        }
    }
    if (durdu())
        return hesaplanan;
    data::Transaction tr(&db, bekle);
    try {
        data::Statement st(&db, &tr);
        // The fixed ID makes each run overwrite the same row instead of adding one.
        st.setSql(QStringLiteral("update or insert into INDEKS_ISTATISTIK (ID, ZAMAN) values (1, current_timestamp) "
                                 "matching (ID)"));
        st.execute();
        st.close();
        tr.commit();
    } catch (const data::DbError& e) {
        if (tr.isActive())
            tr.rollback();
        // another copy recorded its own run while this one waited
        if (durdu() || !e.isConflict())
            throw;
    }
    return hesaplanan;
}

QDateTime indeksIstatistikZamani(data::Database& db)
{
    data::Transaction tr(&db);
    const QVariant v = data::selectValue(&db, &tr, QStringLiteral("select ZAMAN from INDEKS_ISTATISTIK where ID = 1"));
    tr.commit();
    return v.isNull() ? QDateTime() : v.toDateTime();
}

// A time 23 hours old counts one row and is fresh; one 25 hours old, or no row at all, counts zero
// and is stale.
bool indeksIstatistigiEski(data::Database& db)
{
    // On the server's clock, which wrote the time.
    data::Transaction tr(&db);
    const int taze = data::selectValue(&db, &tr,
                                       QStringLiteral("select count(*) from INDEKS_ISTATISTIK where ID = 1 "
                                                      "and ZAMAN >= dateadd(-1 day to current_timestamp)"))
                         .toInt();
    tr.commit();
    return taze == 0;
}

IndeksIstatistigi::IndeksIstatistigi(QObject* parent) : QObject(parent) {}

IndeksIstatistigi::~IndeksIstatistigi()
{
    durdur();
}

void IndeksIstatistigi::acilista(const QString& databaseName, const QString& user, const QString& password)
{
    // Must come before the fields change and baslat runs: otherwise baslat would wait for the old
    // company's run to finish by itself.
    durdur();
    m_name = databaseName;
    m_user = user;
    m_password = password;
    baslat(false);
}

void IndeksIstatistigi::yenile()
{
    if (m_name.isEmpty())
        return;
    {
        std::lock_guard lock(m_mutex);
        // However many requests come during a run, they set the same flag and lead to one more
        // pass.
        if (m_calisiyor) {
            m_yine = true;
            return;
        }
    }
    baslat(true);
}

void IndeksIstatistigi::baslat(bool zorla)
{
    // A thread that has ended stays joinable until joined, and assigning over a joinable
    // std::thread terminates the program. After the join no worker exists, so the flags can be
    // reset without the lock.
    if (m_thread.joinable())
        m_thread.join(); // a finished run
    m_stop = false;
    m_yine = false;
    m_calisiyor = true;
    m_thread = std::thread(&IndeksIstatistigi::calis, this, m_name, m_user, m_password, zorla);
}

void IndeksIstatistigi::durdur()
{
    if (!m_thread.joinable())
        return;
    ArkaBaglanti::durdur(m_mutex, m_stop, m_db, m_thread);
    m_calisiyor = false;
}

void IndeksIstatistigi::calis(QString name, QString user, QString password, bool zorla)
{
    auto durdu = [this] {
        std::lock_guard lock(m_mutex);
        return m_stop;
    };
    try {
        ArkaBaglanti baglanti(name, user, password, m_mutex, m_db);
        data::Database& db = baglanti.db();
        for (;;) {
            // Opened with a time two hours old, the first pass recomputes nothing and reports
            // false; a request made meanwhile sets zorla, and the second pass recomputes and
            // reports true.
            const bool hesapla = zorla || indeksIstatistigiEski(db);
            if (hesapla)
                indeksIstatistikleriniHesapla(db, durdu);
            if (durdu())
                break;
            bool yine = false;
            {
                // in the same lock as a request reads it: none is lost, and
                // whoever hears `bitti` finds the state it leaves
                std::lock_guard lock(m_mutex);
                yine = m_yine && !m_stop;
                m_yine = false;
                if (!yine)
                    m_calisiyor = false;
            }
            // Queued so that the signal is emitted in this object's thread, not in the worker.
            QMetaObject::invokeMethod(this, [this, hesapla] { emit bitti(hesapla); }, Qt::QueuedConnection);
            if (!yine)
                break;
            zorla = true;
        }
    } catch (const data::DbError& e) {
        // a cancel at stop ends here too
        if (!durdu())
            qWarning("İndeks istatistikleri: %s", qPrintable(e.userMessage()));
    }
    // A stop or an error leaves the loop with the flag still set; left so, yenile would only queue
    // a request that no thread is there to serve.
    std::lock_guard lock(m_mutex);
    m_calisiyor = false;
}

void indeksIstatistikleriniYenile()
{
    if (Frm_DataModule && Frm_DataModule->IBDatabase->isOpen())
        Frm_DataModule->Istatistik->yenile();
}

void topluDegisiklikYapildi(qint64 satirSayisi)
{
    // Exactly 10000 rows start nothing; 10001 do.
    if (satirSayisi > kIstatistikSatirEsigi)
        indeksIstatistikleriniYenile();
}

} // namespace qv::shell
