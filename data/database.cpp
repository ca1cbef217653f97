/*
 * Manages attachments to Firebird databases and the maintenance jobs on their files. Except for
 * the backup, which talks to the service manager, connections to a database are made by attach().
 * The static file operations attach, do their one job and let go again; an object instead keeps
 * its attachment in m_att from open() or takeOver() until close(). Statements and transactions
 * registered with the object live on the attachment, so close() releases the former and rolls back
 * the active ones among the latter ahead of the detach.
 */
#include "data/database.h"

#include "data/dbinfo.h"
#include "data/engine.h"

#include "data/fbapi.h"
#include "data/sqlcore.h"
#include "data/transaction.h"
#include "data/win1254.h"

#include <ibase.h>

#include <utility>
#include <vector>

namespace qv::data {

using namespace Firebird;

namespace {

IXpbBuilder* makeDpb(fb::Status& st, const QString& user, const QString& password, bool forCreate)
{
    IXpbBuilder* dpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
    if (!password.isEmpty())
        dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
    // Has to match toWin1254() in executeImmediate(), which sends statement text in this character
    // set.
    dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1254");
    if (forCreate) {
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1254");
    }
    return dpb;
}

enum class Attach { Open, Create };
constexpr int kForcedWritesAsThey = -1;

// An attachment to the file, or to the file it creates; forcedWrites 0 or 1
// changes the file's synchronous writes on the way.
IAttachment* attach(const QString& name, const QString& user, const QString& password, Attach how,
                    int forcedWrites = kForcedWritesAsThey, int cachePages = 0, int sweepInterval = -1)
{
    const AttachPermit permit;
    return fb::call([&] {
        fb::Status st;
        IXpbBuilder* dpb = makeDpb(st, user, password, how == Attach::Create);
        IAttachment* att = nullptr;
        try {
            if (forcedWrites != kForcedWritesAsThey)
                dpb->insertInt(&st, isc_dpb_force_write, forcedWrites);
            if (cachePages > 0)
                dpb->insertInt(&st, isc_dpb_num_buffers, cachePages);
            // 0 is a real value here (no automatic sweep), so only a negative number means the
            // setting is left alone.
            if (sweepInterval >= 0)
                dpb->insertInt(&st, isc_dpb_sweep_interval, sweepInterval);
            const QByteArray file = name.toUtf8();
            att = how == Attach::Create
                      ? fb::provider()->createDatabase(&st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st))
                      : fb::provider()->attachDatabase(&st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        } catch (...) {
            // The builder does not free itself when an exception passes, so both ways out dispose
            // it.
            dpb->dispose();
            throw;
        }
        dpb->dispose();
        return att;
    });
}

void detach(IAttachment* att)
{
    fb::call([&] {
        fb::Status st;
        att->detach(&st);
    });
}

} // namespace

Database::Database(QObject* parent) : QObject(parent) {}

Database::~Database()
{
    // An exception leaving a destructor would end the program.
    try {
        close();
    } catch (...) {
        // Nothing sensible is left to do with a connection that will not close.
    }
    // Whatever outlives the connection must not reach back into it.
    for (Transaction* t : std::vector<Transaction*>(m_transactions.begin(), m_transactions.end()))
        t->databaseGone();
    for (PreparedSql* st : std::vector<PreparedSql*>(m_statements.begin(), m_statements.end()))
        st->databaseGone();
}

void Database::setDatabaseName(const QString& name)
{
    m_name = name;
}

qsizetype Database::serverColon(const QString& name)
{
    // One letter before the colon is a drive, not a server.
    const qsizetype colon = name.indexOf(u':');
    // "srv:/db/a.fdb" gives 3, while "C:/db/a.fdb" has its colon at 1 and gives -1.
    return colon > 1 ? colon : -1;
}

void Database::create(const QString& name, const QString& user, const QString& password)
{
    detach(attach(name, user, password, Attach::Create));
}

bool Database::exists(const QString& name, const QString& user, const QString& password)
{
    IAttachment* att = nullptr;
    try {
        att = attach(name, user, password, Attach::Open);
    } catch (const DbError& e) {
        // Only the engine's I/O error is read as a missing file; everything else goes on to the
        // caller.
        if (e.gdsCode() == isc_io_error)
            return false;
        throw;
    }
    detach(att);
    return true;
}

void Database::drop(const QString& name, const QString& user, const QString& password)
{
    IAttachment* att = attach(name, user, password, Attach::Open);
    fb::call([&] {
        fb::Status st;
        try {
            // A successful drop also ends the attachment, so a detach follows only on failure.
            att->dropDatabase(&st);
        } catch (...) {
            try {
                att->detach(&st);
            } catch (...) {
                // Last resort when even the detach fails: the reference is given up, and the first
                // error is still the one rethrown.
                att->release();
            }
            throw;
        }
    });
}

void Database::backup(const QString& name, const QString& user, const QString& password, const QString& backupFile)
{
    // "host:/path" names the server's service manager and the path there.
    QString service = QStringLiteral("service_mgr");
    QString path = name;
    const qsizetype colon = serverColon(name);
    if (colon > 0) {
        // "srv:/db/a.fdb" becomes the service "srv:service_mgr" and the path "/db/a.fdb".
        service = name.left(colon) + QStringLiteral(":service_mgr");
        path = name.mid(colon + 1);
    }
    fb::call([&] {
        fb::Status st;
        IXpbBuilder* spb = fb::util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        IService* svc = nullptr;
        try {
            spb->insertString(&st, isc_spb_user_name, user.toUtf8().constData());
            if (!password.isEmpty())
                spb->insertString(&st, isc_spb_password, password.toUtf8().constData());
            const AttachPermit permit;
            svc = fb::provider()->attachServiceManager(&st, service.toUtf8().constData(), spb->getBufferLength(&st),
                                                      spb->getBuffer(&st));
        } catch (...) {
            spb->dispose();
            throw;
        }
        spb->dispose();
        try {
            IXpbBuilder* start = fb::util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
            try {
                start->insertTag(&st, isc_action_svc_backup);
                start->insertString(&st, isc_spb_dbname, path.toUtf8().constData());
                start->insertString(&st, isc_spb_bkp_file, backupFile.toUtf8().constData());
                svc->start(&st, start->getBufferLength(&st), start->getBuffer(&st));
            } catch (...) {
                start->dispose();
                throw;
            }
            start->dispose();
            // The service reports its end by running out of lines; a failure
            // comes back as an error on one of these calls.
            const unsigned char items[] = {isc_info_svc_line};
            std::vector<unsigned char> buffer(16384);
            // start() returns while the backup still runs, so this loop is what makes backup()
            // wait for its end. The lines themselves are discarded.
            for (;;) {
                svc->query(&st, 0, nullptr, sizeof items, items, static_cast<unsigned>(buffer.size()), buffer.data());
                if (buffer[0] != isc_info_svc_line)
                    break;
                // The length follows the item byte, low byte first: 5 and 1 mean 5 + 256 = 261.
                const unsigned length = static_cast<unsigned>(buffer[1]) | (static_cast<unsigned>(buffer[2]) << 8);
                if (length == 0)
                    break;
            }
            svc->detach(&st);
        } catch (...) {
            try {
                fb::Status s2;
                svc->detach(&s2);
            } catch (...) {
                svc->release();
            }
            throw;
        }
    });
}

void Database::setForcedWrites(const QString& name, const QString& user, const QString& password, bool on)
{
    // No statement is run: the setting travels in the parameters of the attach itself.
    detach(attach(name, user, password, Attach::Open, on ? 1 : 0));
}

void Database::setSweepInterval(const QString& name, const QString& user, const QString& password, int transactions)
{
    detach(attach(name, user, password, Attach::Open, kForcedWritesAsThey, 0, transactions));
}

void Database::open()
{
    if (m_att)
        return;
    if (m_name.isEmpty())
        throw DbError(QStringLiteral("Veritabanı adı verilmedi."), DbError::kUsageError);
    // Set before opened() is emitted, so a slot can already use attachment(). When attach()
    // throws, the object stays closed and no signal goes out.
    m_att = attach(m_name, m_user, m_password, Attach::Open, kForcedWritesAsThey, m_cachePages);
    emit opened();
}

std::unique_ptr<Database> Database::attachAgain(int cachePages) const
{
    return attachAs(login(), cachePages);
}

std::unique_ptr<Database> Database::attachAs(const Login& login, int cachePages)
{
    // Created in the calling thread, which the QObject then belongs to. Only the copied login is
    // used, so the object it came from may be gone by now.
    auto db = std::make_unique<Database>();
    db->m_name = login.name;
    db->m_user = login.user;
    db->m_password = login.password;
    db->m_cachePages = cachePages;
    db->open();
    return db;
}

bool Database::takeOver(Database& other)
{
    // The cache size is compared because it was fixed when the other attached. Names are compared
    // as text, so two spellings of one path do not match.
    if (m_att || !other.m_att || other.m_name != m_name || other.m_user != m_user || other.m_password != m_password
        || other.m_cachePages != m_cachePages || !other.m_statements.empty() || !other.m_transactions.empty())
        return false;
    // Emptied in the same step, so the attachment has one owner at a time and the other's
    // destructor does not detach it.
    m_att = std::exchange(other.m_att, nullptr);
    emit other.closed();
    emit opened();
    return true;
}

void Database::cancelOperation()
{
    if (!m_att)
        return;
    try {
        fb::Status st;
        m_att->cancelOperation(&st, fb_cancel_raise);
    } catch (const FbException&) {
        // nothing was running, or it had just ended
    }
}

void Database::close()
{
    if (!m_att)
        return;
    // Still attached at this point, because datasets close their cursors and end their snapshots
    // in answer to this signal.
    emit aboutToClose();
    // Loops over a copy, as the calls may take entries out of the set. One that fails with a
    // DbError does not keep the rest from being released.
    for (PreparedSql* s : std::vector<PreparedSql*>(m_statements.begin(), m_statements.end())) {
        try {
            s->release();
        } catch (const DbError&) {
        }
    }
    // Work that was never saved is not saved by closing either.
    for (Transaction* t : std::vector<Transaction*>(m_transactions.begin(), m_transactions.end())) {
        if (t->isActive()) {
            try {
                t->rollback();
            } catch (const DbError&) {
            }
        }
    }
    IAttachment* att = m_att;
    // Cleared before the detach, so isOpen() is false even when the detach fails.
    m_att = nullptr;
    try {
        fb::Status st;
        att->detach(&st);
    } catch (const FbException&) {
        att->release();
    }
    emit closed();
}

void Database::executeImmediate(const QString& sql)
{
    IAttachment* att = attachment();
    Transaction tr(this);
    fb::call([&] {
        fb::Status st;
        const QByteArray text = toWin1254(sql);
        // Length 0 tells the engine that the text is null-terminated, and 3 is the SQL dialect.
        // The null pointers mean no parameters and no result row, so the statement cannot hold '?'
        // markers.
        att->execute(&st, tr.handle(), 0, text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    });
    tr.commit();
}

int sweepInterval(const Database& db)
{
    IAttachment* att = db.attachment();
    return fb::call([&] {
        fb::Status st;
        const unsigned char items[] = {isc_info_sweep_interval, isc_info_end};
        unsigned char buffer[32] = {};
        att->getInfo(&st, sizeof items, items, sizeof buffer, buffer);
        if (buffer[0] != isc_info_sweep_interval)
            throw DbError(QStringLiteral("Veri tabanının süpürme aralığı okunamadı."), DbError::kUsageError);
        // The answer is the item byte, a two-byte length and then the value, low byte first:
        // length bytes 4, 0 and value bytes 32, 78, 0, 0 read as 32 + 78 * 256 = 20000.
        const auto length = static_cast<short>(isc_portable_integer(buffer + 1, 2));
        return static_cast<int>(isc_portable_integer(buffer + 3, length));
    });
}

IAttachment* Database::attachment() const
{
    // Callers get a worded error here rather than a null pointer to check.
    if (!m_att)
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil."), DbError::kUsageError);
    return m_att;
}

} // namespace qv::data
