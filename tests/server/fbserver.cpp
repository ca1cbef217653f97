/*
 * Runs a private Firebird server for tests, with its own root folder, security database and
 * loopback port. The constructor picks the port, writes the root and its configuration, creates
 * the login with isql and then starts the process, and each of these steps needs the one before.
 * The server and the command line tools get the same environment, which points them at that root.
 * Setup and tool failures are thrown as std::runtime_error with the path or output concerned.
 * Stopping first asks the process to end and kills it only when it does not.
 */
#include "tests/server/fbserver.h"

#include "data/engine.h"
#include "tests/support/tempfolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv::test {

namespace {

// When this throws during construction, ~FirebirdServer does not run; only the members already
// built are destroyed.
[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

// Port and address are stored in network byte order, hence htons and htonl. Port 0 is allowed and
// asks the kernel to choose one when the socket is bound.
sockaddr_in loopback(quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Binds to port 0 and asks getsockname which port the kernel gave. The socket is closed before the
// number is returned, because the server has to bind that port itself.
quint16 freeLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    // The && chain stops at the first failure, so neither bind nor getsockname is called with an
    // invalid socket.
    const bool ok = s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
                    && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0;
    if (s >= 0)
        ::close(s);
    if (!ok)
        fail(QStringLiteral("no free port on loopback"));
    return ntohs(a.sin_port);
}

// A bare connect used as a probe: nothing is sent and the connection is closed at once. Failing to
// get a socket also counts as not accepting, so the caller simply tries again.
bool accepts(quint16 port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    const sockaddr_in a = loopback(port);
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

} // namespace

const QString& FirebirdServer::user()
{
    static const QString u = QStringLiteral("SYSDBA");
    return u;
}

const QString& FirebirdServer::password()
{
    // Not the program's default: the clients must take it from their settings.
    static const QString p = QStringLiteral("Sunucu-7");
    return p;
}

namespace {

// Memory when the machine has it: the server's databases are throwaway, and
// every commit of a synchronous write to disk only slows the tests.
QString rootTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return qv::test::ownTemporaryFolder(base) + QStringLiteral("/qv-fbsunucu-XXXXXX");
}

} // namespace

FirebirdServer::FirebirdServer(ServerMemory memory) : m_root(rootTemplate()), m_memory(memory)
{
    if (!m_root.isValid())
        fail(QStringLiteral("no temporary folder for the server"));
    if (!QFileInfo(QStringLiteral(QV_FIREBIRD_SERVER)).isExecutable())
        fail(QStringLiteral("the Firebird server is not installed: %1").arg(QStringLiteral(QV_FIREBIRD_SERVER)));
    // Chosen before writeRoot(), which writes it into firebird.conf; remoteFolder() later puts the
    // same number into the clients' paths.
    m_port = freeLoopbackPort();
    writeRoot();
    // Needs the configuration, which names the security database, and must come before start() so
    // that the login exists when the first client attaches.
    createSecurityDatabase();
    start();
}

FirebirdServer::~FirebirdServer()
{
    // An exception leaving a destructor would end the test program, so a failed stop falls back to
    // kill().
    try {
        stop();
    } catch (...) {
        kill();
    }
}

QString FirebirdServer::dataFolder() const
{
    return m_root.filePath(QStringLiteral("veri"));
}

QString FirebirdServer::remoteFolder() const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_port).arg(dataFolder());
}

// A log that cannot be opened reads as empty, so a failure message can include it without failing
// itself.
QString FirebirdServer::log() const
{
    QFile f(m_root.filePath(QStringLiteral("firebird.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

QString FirebirdServer::gfix(const QString& database, const QStringList& options) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(QV_FIREBIRD_GFIX),
               options + QStringList{QStringLiteral("-user"), user(), QStringLiteral("-password"), password(), database});
    if (!tool.waitForStarted(10000))
        fail(QStringLiteral("cannot start %1").arg(QStringLiteral(QV_FIREBIRD_GFIX)));
    const bool ended = tool.waitForFinished(300000);
    const QString printed = QString::fromLocal8Bit(tool.readAll());
    // The exit code means something only after a normal exit, so a crash is tested first. A tool
    // still running after the five minutes is killed when its QProcess is destroyed by the throw.
    if (!ended || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        fail(QStringLiteral("gfix %1 failed: %2").arg(options.join(u' '), printed));
    return printed;
}

QStringList FirebirdServer::validationErrors(const QString& gfixOutput)
{
    QStringList errors;
    for (const QString& line : gfixOutput.split(u'\n')) {
        // Trims the line and turns tabs and runs of spaces into single spaces, so indentation does
        // not hide the prefix. The count itself is not examined: a line reporting 0 errors would
        // be kept too.
        const QString l = line.simplified();
        if (l.startsWith(QStringLiteral("Number of")) && l.contains(QStringLiteral("error")))
            errors << l;
    }
    return errors;
}

void FirebirdServer::writeRoot()
{
    QDir root(m_root.path());
    for (const char* sub : {"intl", "lock", "tmp", "veri"}) {
        if (!root.mkpath(QString::fromLatin1(sub)))
            fail(QStringLiteral("cannot create %1 in the server's root").arg(QString::fromLatin1(sub)));
    }
    const QString sys = data::systemFirebirdRoot();
    // The character sets load only from a real folder; the plugins and the
    // messages are the system's own.
    for (const QFileInfo& f : QDir(sys + QStringLiteral("/intl")).entryInfoList(QDir::Files)) {
        // QFile::copy does not overwrite, so the root must be new. The canonical path makes it
        // copy the file behind a symbolic link.
        if (!QFile::copy(f.canonicalFilePath(), root.filePath(QStringLiteral("intl/") + f.fileName())))
            fail(QStringLiteral("cannot copy %1").arg(f.filePath()));
    }
    const auto link = [&](const QString& name) {
        // canonicalFilePath() is empty for a missing file, so an incomplete installation is
        // reported here and not left as a dangling link.
        const QString target = QFileInfo(sys + u'/' + name).canonicalFilePath();
        if (target.isEmpty() || !QFile::link(target, root.filePath(name)))
            fail(QStringLiteral("cannot link %1 of %2").arg(name, sys));
    };
    link(QStringLiteral("plugins"));
    link(QStringLiteral("plugins.conf"));
    link(QStringLiteral("firebird.msg"));

    // The bind address keeps the server on loopback, and DatabaseAccess confines databases to
    // dataFolder(), the folder remoteFolder() hands out. A sortMb of 64 is written as 64M.
    const QByteArray conf = "ServerMode = Super\n"
                            "RemoteServicePort = " + QByteArray::number(m_port) + "\n"
                            "RemoteBindAddress = 127.0.0.1\n"
                            "SecurityDatabase = " + root.filePath(QStringLiteral("security3.fdb")).toLocal8Bit() + "\n"
                            "DatabaseAccess = Restrict " + dataFolder().toLocal8Bit() + "\n"
                            "DefaultDbCachePages = " + QByteArray::number(m_memory.cachePages) + "\n"
                            "TempCacheLimit = " + QByteArray::number(m_memory.sortMb) + "M\n"
                            "UdfAccess = None\n";
    writeFile(root.filePath(QStringLiteral("firebird.conf")), conf);
}

// FIREBIRD makes the server, isql and gfix read the configuration in this root instead of the
// system's. The two ISC variables are removed so that a login set in the caller's shell cannot
// stand in for the one a test gives.
QProcessEnvironment FirebirdServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), m_root.path());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), m_root.filePath(QStringLiteral("lock")));
    env.insert(QStringLiteral("FIREBIRD_TMP"), m_root.filePath(QStringLiteral("tmp")));
    env.remove(QStringLiteral("ISC_USER"));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    return env;
}

void FirebirdServer::createSecurityDatabase()
{
    // Built with the engine's own tool, embedded in the server's root: the
    // user manager writes the user into the security database named there.
    const QString security = QDir(m_root.path()).filePath(QStringLiteral("security3.fdb"));
    const QByteArray script = "create database '" + security.toLocal8Bit() + "';\n"
                              "create user " + user().toLatin1() + " password '" + password().toLatin1()
                              + "' using plugin Srp;\n"
                                "commit;\n";
    QProcess isql;
    isql.setProcessEnvironment(environment());
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // With -b isql stops at the first failing statement and exits with an error code, which the
    // check below relies on.
    isql.start(QStringLiteral(QV_FIREBIRD_ISQL), {QStringLiteral("-q"), QStringLiteral("-b")});
    if (!isql.waitForStarted(10000))
        fail(QStringLiteral("cannot start %1").arg(QStringLiteral(QV_FIREBIRD_ISQL)));
    isql.write(script);
    // Ends isql's input. Without it the tool would wait for more statements until the timeout.
    isql.closeWriteChannel();
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0 || !QFileInfo::exists(security))
        fail(QStringLiteral("the security database was not made: %1").arg(QString::fromLocal8Bit(isql.readAll())));
}

// Does nothing when the server already runs. After a stop() it starts again on the same port and
// root, so the databases made earlier are still there.
void FirebirdServer::start()
{
    if (isRunning())
        return;
    m_process.setProcessEnvironment(environment());
    m_process.setWorkingDirectory(m_root.path());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Never outlives the test program, however that ends.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // Linux sends the parent-death signal when the thread that started the child ends, not only
    // the whole process, so start() belongs on a thread that lives as long as the server is
    // needed.
    m_process.start(QStringLiteral(QV_FIREBIRD_SERVER), {});
    if (!m_process.waitForStarted(10000))
        fail(QStringLiteral("cannot start %1").arg(QStringLiteral(QV_FIREBIRD_SERVER)));
    // A started process does not listen yet; returning earlier would let a client's first attach
    // be refused.
    waitUntilListening();
}

void FirebirdServer::waitUntilListening()
{
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        // Checked before the port, so a server that dies early is reported at once with its output
        // and log instead of after the full 30 seconds.
        if (!isRunning())
            fail(QStringLiteral("the server ended at its start: %1\n%2")
                     .arg(QString::fromLocal8Bit(m_process.readAll()), log()));
        if (accepts(m_port))
            return;
        QThread::msleep(50);
    }
    fail(QStringLiteral("the server did not listen on port %1").arg(m_port));
}

void FirebirdServer::stop()
{
    if (!isRunning())
        return;
    // SIGTERM lets the server close its databases in order. It has 15 seconds for that before it
    // is killed.
    m_process.terminate();
    if (!m_process.waitForFinished(15000))
        kill();
}

void FirebirdServer::kill()
{
    if (!isRunning())
        return;
    m_process.kill();
    // Waits for the process to be gone, so that a following start() does not find it still
    // running.
    m_process.waitForFinished(10000);
}

} // namespace qv::test
