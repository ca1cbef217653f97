/*
 * Runs one Firebird transaction for a Database, held in m_tr, which is null while none is active.
 * handle() starts it on demand, and ending a transaction that was not started does nothing. A hard
 * end emits aboutToEnd first, while the handle still works, and clears m_tr before the closing
 * signal. A retaining end keeps the handle and emits only the closing signal, with true.
 */
#include "data/transaction.h"

#include "data/database.h"
#include "data/dberror.h"
#include "data/fbapi.h"

namespace qv::data {

using namespace Firebird;

Transaction::Transaction(Database* db, TransactionOptions options, QObject* parent)
    : QObject(parent), m_db(db), m_options(options)
{
    m_db->registerTransaction(this);
}

Transaction::~Transaction()
{
    // Work still open is rolled back before unregistering; an exception leaving a destructor would
    // terminate the program, so errors stop here.
    if (m_tr) {
        try {
            rollback();
        } catch (...) {
        }
    }
    if (m_db)
        m_db->unregisterTransaction(this);
}

void Transaction::start()
{
    if (m_tr)
        return;
    if (!m_db)
        throw DbError(QStringLiteral("Veritabanı bağlantısı yok."), DbError::kUsageError);
    IAttachment* att = m_db->attachment();
    fb::call([&] {
        fb::Status st;
        IXpbBuilder* tpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        try {
            // The default options give write, read committed, record version, no wait;
            // recordVersion has no effect under Concurrency.
            tpb->insertTag(&st, m_options.readOnly ? isc_tpb_read : isc_tpb_write);
            if (m_options.isolation == TransactionOptions::Isolation::ReadCommitted) {
                tpb->insertTag(&st, isc_tpb_read_committed);
                tpb->insertTag(&st, m_options.recordVersion ? isc_tpb_rec_version : isc_tpb_no_rec_version);
            } else {
                tpb->insertTag(&st, isc_tpb_concurrency);
            }
            tpb->insertTag(&st, m_options.wait ? isc_tpb_wait : isc_tpb_nowait);
            m_tr = att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        } catch (...) {
            tpb->dispose();
            throw;
        }
        tpb->dispose();
    });
}

ITransaction* Transaction::handle()
{
    start();
    return m_tr;
}

void Transaction::commit()
{
    if (!m_tr)
        return;
    emit aboutToEnd();
    // When this throws, m_tr stays set: the transaction still counts as active and can be rolled
    // back.
    fb::call([&] {
        fb::Status st;
        m_tr->commit(&st);
    });
    m_tr = nullptr;
    emit committed(false);
}

void Transaction::rollback()
{
    if (!m_tr)
        return;
    emit aboutToEnd();
    try {
        fb::call([&] {
            fb::Status st;
            m_tr->rollback(&st);
        });
    } catch (...) {
        // A rollback that fails (a lost connection) still ends the transaction.
        m_tr->release();
        m_tr = nullptr;
        throw;
    }
    m_tr = nullptr;
    emit rolledBack(false);
}

void Transaction::commitRetaining()
{
    if (!m_tr)
        return;
    fb::call([&] {
        fb::Status st;
        m_tr->commitRetaining(&st);
    });
    emit committed(true);
}

void Transaction::rollbackRetaining()
{
    if (!m_tr)
        return;
    fb::call([&] {
        fb::Status st;
        m_tr->rollbackRetaining(&st);
    });
    emit rolledBack(true);
}

} // namespace qv::data
