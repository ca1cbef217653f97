#include "data/database.h"

#include "data/fbapi.h"
#include "data/sqlcore.h"
#include "data/transaction.h"
#include "data/win1254.h"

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
    dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1254");
    if (forCreate) {
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1254");
    }
    return dpb;
}

} // namespace

Database::Database(QObject* parent) : QObject(parent) {}

Database::~Database()
{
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

void Database::create(const QString& name, const QString& user, const QString& password)
{
    fb::call([&] {
        fb::Status st;
        IXpbBuilder* dpb = makeDpb(st, user, password, true);
        IAttachment* att = nullptr;
        try {
            att = fb::provider()->createDatabase(&st, name.toUtf8().constData(), dpb->getBufferLength(&st),
                                                 dpb->getBuffer(&st));
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
        att->detach(&st);
    });
}

void Database::setForcedWrites(const QString& name, const QString& user, const QString& password, bool on)
{
    fb::call([&] {
        fb::Status st;
        IXpbBuilder* dpb = makeDpb(st, user, password, false);
        IAttachment* att = nullptr;
        try {
            dpb->insertInt(&st, isc_dpb_force_write, on ? 1 : 0);
            att = fb::provider()->attachDatabase(&st, name.toUtf8().constData(), dpb->getBufferLength(&st),
                                                 dpb->getBuffer(&st));
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
        att->detach(&st);
    });
}

void Database::open()
{
    if (m_att)
        return;
    if (m_name.isEmpty())
        throw DbError(QStringLiteral("Veritabanı adı verilmedi."), DbError::kUsageError);
    fb::call([&] {
        fb::Status st;
        IXpbBuilder* dpb = makeDpb(st, m_user, m_password, false);
        try {
            m_att = fb::provider()->attachDatabase(&st, m_name.toUtf8().constData(), dpb->getBufferLength(&st),
                                                   dpb->getBuffer(&st));
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
    });
    emit opened();
}

void Database::close()
{
    if (!m_att)
        return;
    emit aboutToClose();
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
        att->execute(&st, tr.handle(), 0, text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    });
    tr.commit();
}

IAttachment* Database::attachment() const
{
    if (!m_att)
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil."), DbError::kUsageError);
    return m_att;
}

} // namespace qv::data
