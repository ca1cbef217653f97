#pragma once

#include <QObject>

namespace Firebird {
class ITransaction;
}

namespace qv::data {

class Database;

struct TransactionOptions {
    enum class Isolation { ReadCommitted, Concurrency };
    Isolation isolation = Isolation::ReadCommitted;
    bool recordVersion = true;
    bool readOnly = false;
    // No wait: a conflict with another copy's uncommitted change fails at once.
    bool wait = false;

    // A read-only snapshot: every statement in it sees the database as it
    // was when the transaction began. A sum over a kept table's rows read in
    // read committed sees each row as committed when the scan reaches it, so
    // a fold committing meanwhile can be counted half: the kept figures are
    // read in one of these.
    static TransactionOptions readSnapshot()
    {
        TransactionOptions o;
        o.isolation = Isolation::Concurrency;
        o.readOnly = true;
        return o;
    }
};

// A transaction on one attachment; several may run side by side. It starts on
// first use and, after a retaining commit or rollback, carries on with the
// same context, exactly as the windows expect.
class Transaction : public QObject {
    Q_OBJECT
public:
    explicit Transaction(Database* db, TransactionOptions options = {}, QObject* parent = nullptr);
    ~Transaction() override;

    Database* database() const { return m_db; }
    bool isActive() const { return m_tr != nullptr; }
    void start();
    // The handle, starting the transaction when needed.
    Firebird::ITransaction* handle();

    void commit();
    void rollback();
    void commitRetaining();
    void rollbackRetaining();

    // The connection was destroyed first (its owner's children go in order).
    void databaseGone() { m_db = nullptr; }

signals:
    // Before a hard end: open cursors fetch what they still owe.
    void aboutToEnd();
    void committed(bool retaining);
    void rolledBack(bool retaining);

private:
    Database* m_db;
    TransactionOptions m_options;
    Firebird::ITransaction* m_tr = nullptr;
};

} // namespace qv::data
