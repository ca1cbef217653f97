#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <set>

namespace Firebird {
class IAttachment;
}

namespace qv::data {

class PreparedSql;
class Transaction;

// One attachment to a Firebird database: embedded when the name is a plain
// path, through a server for "host:/path". The connection character set is
// WIN1254, SQL dialect 3.
class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    void setDatabaseName(const QString& name);
    const QString& databaseName() const { return m_name; }
    // Attached through a server ("host:/path"), where a trip to it costs
    // more than the engine's work for a statement; embedded there are none.
    bool throughServer() const { return serverColon(m_name) > 0; }
    void setUserName(const QString& user) { m_user = user; }
    void setPassword(const QString& password) { m_password = password; }
    // Pages the engine caches for this attachment (set before open; 0: the
    // engine's setting). In the shared mode every attachment has a cache of
    // its own, so one that only scans needs few.
    void setCachePages(int pages) { m_cachePages = pages; }
    // Another attachment to the same database under the same login, open:
    // for a read on a thread of its own.
    std::unique_ptr<Database> attachAgain(int cachePages) const;
    // What attaching again needs, copied: for a thread that attaches by
    // itself while this one may close meanwhile.
    struct Login {
        QString name;
        QString user;
        QString password;
    };
    Login login() const { return {m_name, m_user, m_password}; }
    static std::unique_ptr<Database> attachAs(const Login& login, int cachePages);

    // Creates the file (dialect 3, default character set WIN1254) and leaves
    // it detached. Fails when it already exists.
    static void create(const QString& name, const QString& user, const QString& password);

    // Whether the file is there: false when the engine (or the server) finds
    // no such file; any other failure (a wrong password, no server) throws.
    static bool exists(const QString& name, const QString& user, const QString& password);
    // Deletes the file through the engine, which works for a server's file too.
    static void drop(const QString& name, const QString& user, const QString& password);

    // Synchronous writes of the file (on by default: a committed document is
    // on disk). Tests turn them off on their throwaway copies.
    // A backup of the database by the engine's own backup service, written
    // by the engine where it runs (on a server, into the server's folders).
    static void backup(const QString& name, const QString& user, const QString& password,
                       const QString& backupFile);
    static void setForcedWrites(const QString& name, const QString& user, const QString& password, bool on);
    // After how many transactions the engine sweeps the file by itself; 0:
    // never.
    static void setSweepInterval(const QString& name, const QString& user, const QString& password,
                                 int transactions);

    void open();
    // Becomes the owner of `other`'s attachment when it is open on the same
    // file under the same login and cache and holds nothing of its own, so
    // the engine does not attach the file a second time; `other` is left
    // closed. False, changing nothing, in any other case.
    bool takeOver(Database& other);
    // Rolls back whatever its transactions still hold, then detaches.
    void close();
    bool isOpen() const { return m_att != nullptr; }
    // Stops the statement running on the attachment with an error; the one
    // call that may come from another thread than the attachment's.
    void cancelOperation();

    // Runs a statement in a transaction of its own and commits it; meant for
    // schema scripts.
    void executeImmediate(const QString& sql);

    Firebird::IAttachment* attachment() const;

    // Bookkeeping so a detach can first free what lives on the attachment.
    void registerStatement(PreparedSql* s) { m_statements.insert(s); }
    void unregisterStatement(PreparedSql* s) { m_statements.erase(s); }
    void registerTransaction(Transaction* t) { m_transactions.insert(t); }
    void unregisterTransaction(Transaction* t) { m_transactions.erase(t); }

signals:
    void opened();
    // Datasets close here, before their statements are freed.
    void aboutToClose();
    void closed();

private:
    // Where "host:" ends in a database's name; -1 for a plain path.
    static qsizetype serverColon(const QString& name);

    QString m_name;
    QString m_user = QStringLiteral("SYSDBA");
    QString m_password;
    int m_cachePages = 0;
    Firebird::IAttachment* m_att = nullptr;
    std::set<PreparedSql*> m_statements;
    std::set<Transaction*> m_transactions;
};

} // namespace qv::data
