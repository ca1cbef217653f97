#pragma once

// A machine of the shop: a copy of the program in a folder of its own, logged
// in and driven over its input, or a connection of one's own to the server.

#include "data/database.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace qv::test {

// One copy of the program in a folder of its own, logged in and driven over
// its input.
class Copy {
public:
    static const QString& user();
    static const QString& password();

    // dbPassword empty: the settings name none, so the default is used.
    Copy(const QString& databaseFolder, const QString& dbPassword);
    ~Copy();
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    // Starts it (again, once it ended) and waits for the login; the lines it
    // printed until then.
    QStringList start(const QString& user = Copy::user(), const QString& password = Copy::password());
    // Starts it without waiting for anything; kill() then ends it wherever it
    // is, or waitForLogin() waits as start() does.
    void launch(const QString& user = Copy::user(), const QString& password = Copy::password());
    QStringList waitForLogin();
    // The next launch stops in the copy's n-th build of a database, right
    // after the file is marked, until it is killed; waitForHeldBuild() waits
    // for it to stop there and gives the lines it printed until then.
    void holdBuild(int n) { m_holdBuild = n; }
    QStringList waitForHeldBuild();
    void kill();
    bool loggedIn() const { return m_loggedIn; }

    // One command; the messages it showed.
    QStringList send(const QString& command);
    // A command without waiting for its end, so that several copies work at once.
    void post(const QString& command);
    QStringList answer();

    // Ends it; true when it ended by itself and cleanly.
    bool quit();

    QString errors();

private:
    QStringList readUntil(const QString& start);

    QTemporaryDir m_dir;
    QString m_program;
    QProcess m_process;
    bool m_loggedIn = false;
    int m_holdBuild = 0;
};

// A connection of one's own through the server, as another machine's.
struct Remote {
    explicit Remote(const QString& file);
    QVariant value(const QString& sql, const QVariantList& params = {});
    // An insert returning the new key, committed.
    int insert(const QString& sql, const QVariantList& params);
    data::Database db;
};

class FirebirdServer;

// This process as a copy whose settings name the server's database password:
// a program folder of its own while it lives.
class ServerSettings {
public:
    ServerSettings();
    ~ServerSettings();
    ServerSettings(const ServerSettings&) = delete;
    ServerSettings& operator=(const ServerSettings&) = delete;

private:
    QTemporaryDir m_dir;
    QString m_oldFolder;
};

// The company a first start built in the server's folder, as a client names it.
QString companyDatabase(const FirebirdServer& server);

} // namespace qv::test
