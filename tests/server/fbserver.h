#pragma once

// A Firebird 3 server of the tests' own: its root folder (configuration,
// security database with the tests' user, the system's plugins and character
// sets), a free port on loopback, and a folder for its databases. Nothing of
// the system's Firebird configuration or service is used or touched.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qv::test {

// The server's memory: the tests' own is small; a shop's server is Debian's
// firebird3.0-server as installed, with its default page cache and sort space.
struct ServerMemory {
    int cachePages = 512;
    int sortMb = 16;
    static ServerMemory debianDefaults() { return {2048, 64}; }
};

class FirebirdServer {
public:
    static const QString& user();
    static const QString& password();

    // Prepares the root and starts the server; throws when it cannot.
    explicit FirebirdServer(ServerMemory memory = {});
    // Stops the server, also when the test that owned it failed.
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    // Starts again on the same port (the clients' settings name it).
    void start();
    // An orderly stop.
    void stop();
    // The machine goes away at once: nothing is flushed or rolled back.
    void kill();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    quint16 port() const { return m_port; }
    // Where the databases live, as the server machine sees it.
    QString dataFolder() const;
    // The same folder as a client names it: "127.0.0.1/port:/path".
    QString remoteFolder() const;
    // What the server wrote to its log, for failure messages.
    QString log() const;

    // The engine's repair tool on a database of this server ("-v", "-full";
    // "-sweep"), as the tests' user: what it printed, nothing when all went
    // well. Throws when it cannot run or fails.
    QString gfix(const QString& database, const QStringList& options) const;
    // The lines of a validation's summary that count errors, not warnings
    // ("Number of index page errors : 1"); the details are in the log.
    static QStringList validationErrors(const QString& gfixOutput);

private:
    void writeRoot();
    void createSecurityDatabase();
    QProcessEnvironment environment() const;
    void waitUntilListening();

    QTemporaryDir m_root;
    ServerMemory m_memory;
    quint16 m_port = 0;
    QProcess m_process;
};

} // namespace qv::test
