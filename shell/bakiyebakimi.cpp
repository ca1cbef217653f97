#include "shell/bakiyebakimi.h"

#include "data/database.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "shell/rights.h"

#include <QMetaObject>
#include <QStringList>

namespace qv::shell {

namespace {

// Both run in a snapshot: the check compares ledger and kept rows as one
// moment left them, and a fold deletes exactly the rows it summed.
data::TransactionOptions snapshotNoWait()
{
    data::TransactionOptions o;
    o.isolation = data::TransactionOptions::Isolation::Concurrency;
    o.wait = false;
    return o;
}

} // namespace

std::optional<QList<BakiyeOnarimi>> bakiyeleriDenetle(data::Database& db)
{
    data::Transaction tr(&db, snapshotNoWait());
    QList<BakiyeOnarimi> onarimlar;
    try {
        data::Statement st(&db, &tr);
        st.setSql(QStringLiteral("select TABLO, ANAHTAR, ACIKLAMA from SP_BAKIYE_DENETLE"));
        for (st.execute(); !st.eof(); st.next())
            onarimlar.append({st.value(QStringLiteral("TABLO")).toString().trimmed(),
                              st.value(QStringLiteral("ANAHTAR")).toString(),
                              st.value(QStringLiteral("ACIKLAMA")).toString()});
        st.close();
        tr.commit();
    } catch (const data::DbError& e) {
        tr.rollback();
        if (e.isConflict())
            return std::nullopt;
        throw;
    }
    return onarimlar;
}

std::optional<int> bakiyeleriTopla(data::Database& db, Toplama hangileri)
{
    data::Transaction tr(&db, snapshotNoWait());
    try {
        data::Statement st(&db, &tr);
        st.setSql(QStringLiteral("select KATLANAN from SP_BAKIYE_TOPLA(?)"));
        st.setParam(0, hangileri == Toplama::Hepsi ? 1 : 0);
        st.execute();
        const int katlanan = st.value(QStringLiteral("KATLANAN")).toInt();
        st.close();
        tr.commit();
        return katlanan;
    } catch (const data::DbError& e) {
        tr.rollback();
        if (e.isConflict())
            return std::nullopt;
        throw;
    }
}

BakiyeBakimi::BakiyeBakimi(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<QList<qv::shell::BakiyeOnarimi>>();
}

BakiyeBakimi::~BakiyeBakimi()
{
    durdur();
}

void BakiyeBakimi::baslat(const QString& databaseName, const QString& user, const QString& password)
{
    durdur();
    m_stop = false;
    m_thread = std::thread(&BakiyeBakimi::calis, this, databaseName, user, password);
}

void BakiyeBakimi::durdur()
{
    if (!m_thread.joinable())
        return;
    ArkaBaglanti::durdur(m_mutex, m_stop, m_db, m_thread, &m_wake);
}

void BakiyeBakimi::calis(QString name, QString user, QString password)
{
    // Waits up to the fold interval; false once stopped.
    auto bekle = [this] {
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, std::chrono::milliseconds(m_foldIntervalMs), [this] { return m_stop; });
        return !m_stop;
    };
    auto durdu = [this] {
        std::lock_guard lock(m_mutex);
        return m_stop;
    };

    // A lost connection (a server restarted) starts over: attach, check, fold.
    bool ilk = true;
    do {
        try {
            ArkaBaglanti baglanti(name, user, password, m_mutex, m_db);
            // A stop while the attachment was being made had nothing to
            // cancel yet: the check is not begun, or the stop waits for all of it.
            if (durdu())
                return;
            data::Database& db = baglanti.db();
            const auto onarimlar = bakiyeleriDenetle(db);
            if (ilk && !durdu())
                QMetaObject::invokeMethod(
                    this, [this, o = onarimlar.value_or(QList<BakiyeOnarimi>{})] { emit denetimBitti(o); },
                    Qt::QueuedConnection);
            ilk = false;
            // rows a long transaction committed behind an earlier turn
            bakiyeleriTopla(db, Toplama::Hepsi);
            while (bekle())
                bakiyeleriTopla(db);
        } catch (const data::DbError& e) {
            // a cancel at stop ends here too
            if (!durdu())
                qWarning("Bakiye bakımı: %s", qPrintable(e.userMessage()));
        }
    } while (bekle());
}

ArkaBaglanti::ArkaBaglanti(const QString& name, const QString& user, const QString& password, std::mutex& kilit,
                           data::Database*& kayit)
    : m_kilit(kilit)
    , m_kayit(kayit)
{
    m_db.setDatabaseName(name);
    m_db.setUserName(user);
    m_db.setPassword(password);
    m_db.setCachePages(kBakimCachePages);
    m_db.open();
    std::lock_guard lock(m_kilit);
    m_kayit = &m_db;
}

void ArkaBaglanti::durdur(std::mutex& kilit, bool& dur, data::Database* const& kayit, std::thread& isci,
                          std::condition_variable* uyandir)
{
    // A cancel that reaches the attachment between two of the worker's
    // statements cancels nothing, and the next one would run to its end (a
    // check of a big company's ledgers, or a wait on another copy's lock):
    // sent again until the worker has let its attachment go.
    for (;;) {
        {
            std::lock_guard lock(kilit);
            dur = true;
            if (!kayit)
                break;
            kayit->cancelOperation();
        }
        if (uyandir)
            uyandir->notify_all();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (uyandir)
        uyandir->notify_all();
    isci.join();
}

ArkaBaglanti::~ArkaBaglanti()
{
    {
        std::lock_guard lock(m_kilit);
        m_kayit = nullptr;
    }
    try {
        m_db.close();
    } catch (const data::DbError&) {
    }
}

void onarimlariBildir(data::Database& db)
{
    if (!db.isOpen() || !hasRight(QStringLiteral("YONETICI")))
        return;
    data::Transaction tr(&db);
    data::Statement st(&db, &tr);
    st.setSql(QStringLiteral("select ID, ZAMAN, ACIKLAMA from BAKIYE_ONARIM where GORULDU = 0 order by ID"));
    QStringList satirlar;
    QVariantList idler;
    for (st.execute(); !st.eof(); st.next()) {
        idler << st.value(QStringLiteral("ID"));
        satirlar << st.value(QStringLiteral("ZAMAN")).toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))
                        + QStringLiteral("  ") + st.value(QStringLiteral("ACIKLAMA")).toString();
    }
    st.close();
    if (idler.isEmpty()) {
        tr.commit();
        return;
    }
    // Marked before it is shown: a second copy's administrator is not told twice.
    st.setSql(QStringLiteral("update BAKIYE_ONARIM set GORULDU = 1 where GORULDU = 0 and ID <= ?"));
    st.setParam(0, idler.last());
    st.execute();
    tr.commit();
    constexpr int kEnCok = 20;
    QString metin = QStringLiteral("Bakiye denetimi, kayıtlı bakiyeleri hareketlerle karşılaştırdı ve farklı "
                                   "bulduklarını hareketlere göre düzeltti:\n\n");
    metin += QStringList(satirlar.mid(0, kEnCok)).join(QLatin1Char('\n'));
    if (satirlar.size() > kEnCok)
        metin += QStringLiteral("\n... ve %1 kayıt daha.").arg(satirlar.size() - kEnCok);
    platform::dialogs().info(metin, QStringLiteral("Bakiye Denetimi"));
}

} // namespace qv::shell
