#include "shell/bakiyebakimi.h"

#include "data/arkaokuma.h"
#include "data/database.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "shell/rights.h"

#include <QMetaObject>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <array>
#include <exception>
#include <iterator>

#include <sys/resource.h>
#include <unistd.h>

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

// A group of the check: its procedure, and the group whose kept totals it
// reads instead of the ledger (-1: none).
struct DenetimGrubu {
    const char* sql;
    int dayanak;
};

// In the order SP_BAKIYE_DENETLE runs them, which orders the mends returned.
constexpr DenetimGrubu kGruplar[] = {
    {"select TABLO, ANAHTAR, ACIKLAMA from SP_DENETLE_STOK_AYLIK_TOPLAM", -1},
    {"select TABLO, ANAHTAR, ACIKLAMA from SP_DENETLE_CARI_AYLIK_TOPLAM", -1},
    {"select TABLO, ANAHTAR, ACIKLAMA from SP_DENETLE_STOK_BAKIYE", 0},
    {"select TABLO, ANAHTAR, ACIKLAMA from SP_DENETLE_HESAP_BAKIYE", 1},
    {"select TABLO, ANAHTAR, ACIKLAMA from SP_DENETLE_STOK_AYLIK", 0},
    {"select TABLO, ANAHTAR, ACIKLAMA from SP_DENETLE_STOK_SON_ALIS", -1},
    {"select TABLO, ANAHTAR, ACIKLAMA from SP_DENETLE_BELGE_KDV", -1},
    {"select TABLO, ANAHTAR, ACIKLAMA from SP_DENETLE_STOK_AYLIK_FIYATLI", -1},
};
constexpr int kGrupSayisi = int(std::size(kGruplar));
// The longest first (on the big company: the monthly stock and account
// sums, the priced rows' months, the VAT rows, the stock's months, the last
// purchases), so the last to start with few cores are the short ones, and
// those reading the monthly totals mostly start once their totals are
// checked.
constexpr int kBaslamaSirasi[kGrupSayisi] = {0, 1, 7, 6, 4, 5, 2, 3};

void dusukOncelik()
{
    // Linux keeps a nice value per thread, and the embedded engine runs a
    // statement in the thread that calls it: the windows' statements go
    // first. Not the lowest value: with every core busy with other programs
    // that starved the check for over a minute, where 5 still leaves a
    // window's list as quick. Nice rather than SCHED_IDLE, which could leave
    // a page latch the windows need held for long under load.
#ifdef __linux__
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 5);
#endif
}

struct GrupSonucu {
    QList<BakiyeOnarimi> onarimlar;
    std::exception_ptr hata;
    bool tamam = false;          // committed
    bool dayanakOnceydi = false; // its totals' group had committed when it began
};

// One group, in a snapshot of its own on an attachment of its own; false
// when stopped before it began.
bool grubuDenetle(const data::Database& ana, const char* sql, EkBaglantilar& ekler, QList<BakiyeOnarimi>& out)
{
    const std::unique_ptr<data::Database> db = ana.attachAgain(kBakimCachePages);
    struct Kayit {
        EkBaglantilar& ekler;
        data::Database* db;
        ~Kayit() { ekler.cikar(db); }
    };
    if (!ekler.ekle(db.get())) {
        db->close();
        return false;
    }
    {
        const Kayit kayit{ekler, db.get()};
        data::Transaction tr(db.get(), snapshotNoWait());
        try {
            data::Statement st(db.get(), &tr);
            st.setSql(QString::fromLatin1(sql));
            for (st.execute(); !st.eof(); st.next())
                out.append({st.value(QStringLiteral("TABLO")).toString().trimmed(),
                            st.value(QStringLiteral("ANAHTAR")).toString(),
                            st.value(QStringLiteral("ACIKLAMA")).toString()});
            st.close();
            tr.commit();
        } catch (const data::DbError&) {
            out.clear();
            tr.rollback();
            throw;
        }
    }
    db->close();
    return true;
}

// Runs the groups named, in that order, at most `esZamanli` at once.
void gruplariCalistir(const data::Database& ana, const std::vector<int>& sira, int esZamanli, EkBaglantilar& ekler,
                      std::array<GrupSonucu, kGrupSayisi>& sonuc)
{
    std::mutex kilit;
    size_t siradaki = 0;
    const auto isci = [&] {
        dusukOncelik();
        for (;;) {
            int g;
            {
                std::lock_guard lock(kilit);
                if (siradaki == sira.size() || ekler.durdu())
                    return;
                g = sira[siradaki++];
                const int d = kGruplar[g].dayanak;
                sonuc[g].dayanakOnceydi = d < 0 || sonuc[d].tamam;
            }
            QList<BakiyeOnarimi> onarimlar;
            std::exception_ptr hata;
            bool bitti = false;
            try {
                bitti = grubuDenetle(ana, kGruplar[g].sql, ekler, onarimlar);
            } catch (...) {
                hata = std::current_exception();
            }
            std::lock_guard lock(kilit);
            sonuc[g].onarimlar.append(onarimlar);
            sonuc[g].hata = hata;
            sonuc[g].tamam = bitti;
        }
    };
    std::vector<std::thread> iscilar;
    const int n = std::min<int>(esZamanli, int(sira.size()));
    for (int i = 0; i < n; ++i)
        iscilar.emplace_back(isci);
    for (std::thread& t : iscilar)
        t.join();
}

} // namespace

int denetimEsZamanliligi()
{
    return std::clamp(QThread::idealThreadCount() - 1, 1, kGrupSayisi);
}

std::optional<QList<BakiyeOnarimi>> bakiyeleriDenetle(data::Database& db, EkBaglantilar* ekler)
{
    // Held until every group is done: a second copy's check finds it locked.
    data::Transaction tr(&db, snapshotNoWait());
    try {
        data::Statement st(&db, &tr);
        st.setSql(QStringLiteral("update BAKIYE_BAKIM set ZAMAN = current_timestamp where ID = 1"));
        st.execute();
    } catch (const data::DbError& e) {
        tr.rollback();
        if (e.isConflict())
            return std::nullopt;
        throw;
    }

    EkBaglantilar yerel;
    EkBaglantilar& kayit = ekler ? *ekler : yerel;
    std::array<GrupSonucu, kGrupSayisi> sonuc;
    const int esZamanli = denetimEsZamanliligi();
    gruplariCalistir(db, std::vector<int>(std::begin(kBaslamaSirasi), std::end(kBaslamaSirasi)), esZamanli, kayit,
                     sonuc);
    // A group that read its totals before their group had committed its
    // mends may have missed a difference those mends reveal (a key whose
    // totals and balance lost the same row): it is run again on them. What
    // it mended the first time was confirmed against the ledger and stands.
    std::vector<int> yeniden;
    for (int g = 0; g < kGrupSayisi; ++g) {
        const int d = kGruplar[g].dayanak;
        if (d >= 0 && sonuc[g].tamam && !sonuc[g].dayanakOnceydi && sonuc[d].tamam && !sonuc[d].onarimlar.isEmpty())
            yeniden.push_back(g);
    }
    if (!yeniden.empty() && !kayit.durdu())
        gruplariCalistir(db, yeniden, esZamanli, kayit, sonuc);

    if (kayit.durdu()) {
        tr.rollback();
        return std::nullopt;
    }
    QList<BakiyeOnarimi> onarimlar;
    for (const GrupSonucu& s : sonuc) {
        if (s.hata) {
            try {
                std::rethrow_exception(s.hata);
            } catch (const data::DbError& e) {
                // another copy's change met: this group's mends wait for the next check
                if (!e.isConflict()) {
                    tr.rollback();
                    throw;
                }
            }
        }
        onarimlar.append(s.onarimlar);
    }
    tr.commit();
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
    m_gruplar.sifirla();
    m_thread = std::thread(&BakiyeBakimi::calis, this, databaseName, user, password);
}

void BakiyeBakimi::durdur()
{
    if (!m_thread.joinable())
        return;
    ArkaBaglanti::durdur(m_mutex, m_stop, m_db, m_thread, &m_wake, &m_gruplar);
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
            const auto onarimlar = bakiyeleriDenetle(db, &m_gruplar);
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
                          std::condition_variable* uyandir, EkBaglantilar* ekler)
{
    data::birakanaKadarIptal(kilit, dur, kayit, std::chrono::milliseconds(20), [&] {
        // the worker's own attachment outlives the others it opens
        if (ekler)
            ekler->iptalEt();
        if (uyandir)
            uyandir->notify_all();
    });
    if (uyandir)
        uyandir->notify_all();
    isci.join();
}

bool EkBaglantilar::ekle(data::Database* db)
{
    std::lock_guard lock(m_kilit);
    if (m_dur)
        return false;
    m_baglantilar.push_back(db);
    return true;
}

void EkBaglantilar::cikar(data::Database* db)
{
    std::lock_guard lock(m_kilit);
    std::erase(m_baglantilar, db);
}

void EkBaglantilar::iptalEt()
{
    std::lock_guard lock(m_kilit);
    m_dur = true;
    for (data::Database* db : m_baglantilar)
        db->cancelOperation();
}

bool EkBaglantilar::durdu() const
{
    std::lock_guard lock(m_kilit);
    return m_dur;
}

void EkBaglantilar::sifirla()
{
    std::lock_guard lock(m_kilit);
    m_dur = false;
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
