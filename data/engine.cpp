#include "data/engine.h"

#include "data/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ibase.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace qv::data {

namespace {

bool g_prepared = false;

std::shared_mutex g_attachGate;
std::atomic<bool> g_engineClosing{false};

// Registered with the engine before anything is attached: its shutdown runs
// this before the providers go down, whatever began it. Set before the
// wait, so that attaches asked for meanwhile keep out and cannot starve it.
int closeAttachGate(const int, const int, void*)
{
    g_engineClosing = true;
    const std::unique_lock lock(g_attachGate);
    return 0;
}

#ifdef __GLIBC__
constexpr int kOwnPagesFrom = 256 * 1024;
#endif

void ensureLink(const QString& target, const QString& link)
{
    const QFileInfo info(link);
    if (info.isSymLink() && info.symLinkTarget() == target)
        return;
    if (info.exists() || info.isSymLink())
        QFile::remove(link);
    if (!QFile::link(target, link))
        throw DbError(QStringLiteral("Firebird klasörü hazırlanamadı: %1").arg(link), DbError::kUsageError);
}

void ensureCopy(const QString& source, const QString& dest)
{
    const QFileInfo s(source);
    const QFileInfo d(dest);
    if (d.exists() && !d.isSymLink() && d.size() == s.size())
        return;
    QFile::remove(dest);
    // The engine does not load character sets through a linked folder, so
    // this one is a real copy.
    if (!QFile::copy(source, dest))
        throw DbError(QStringLiteral("Firebird klasörü hazırlanamadı: %1").arg(dest), DbError::kUsageError);
}

// What SIGINT and SIGTERM did before the program's own handler (the engine
// puts its handler in at the first attach and calls this one from it), and
// the pipe that handler tells its watcher through.
struct sigaction g_engineOnInt;
struct sigaction g_engineOnTerm;
int g_signalled[2] = {-1, -1};

void alsoTellWatcher(int sig, siginfo_t* info, void* context)
{
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalled[1], &b, 1);
    const struct sigaction& engine = sig == SIGINT ? g_engineOnInt : g_engineOnTerm;
    if (engine.sa_flags & SA_SIGINFO)
        engine.sa_sigaction(sig, info, context);
    else if (engine.sa_handler != SIG_DFL && engine.sa_handler != SIG_IGN)
        engine.sa_handler(sig);
}

void endProgram()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

// Now and then the signal is taken and the engine's shutdown never begins
// (seen with a window open and the program idle), and the program went on
// as if nothing had come: whatever becomes of the engine's shutdown, the
// program ends a few seconds after the signal. An end without it loses no
// more than a killed process: what was not committed is gone.
void watchForSignal()
{
    if (::pipe2(g_signalled, O_CLOEXEC) != 0)
        return;
    struct sigaction own {};
    own.sa_sigaction = alsoTellWatcher;
    own.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&own.sa_mask);
    if (sigaction(SIGINT, &own, &g_engineOnInt) != 0 || sigaction(SIGTERM, &own, &g_engineOnTerm) != 0)
        return;
    std::thread([] {
        char b = 0;
        for (;;) {
            const ssize_t n = ::read(g_signalled[0], &b, 1);
            if (n == 1)
                break;
            if (n == 0 || errno != EINTR)
                return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(5));
        endProgram();
    }).detach();
}

} // namespace

void quitOnEngineSignal()
{
    ISC_STATUS status[20] = {};
    fb_shutdown_callback(
        status,
        [](const int reason, const int, void*) -> int {
            // Runs on the engine's shutdown thread once its files are closed
            // and what was not committed is rolled back: nothing is left to
            // save, and every window would only meet a shut-down database.
            // The program ends at once, asking nothing: not through quit(),
            // which first asks every window to close (a card or a document
            // refuses), nor through the loops' ends, after which windows
            // would go on working on the closed connection. The main thread
            // takes it between two events, so no file write of its own is
            // cut; should it be busy for long, this thread ends it.
            if (reason != fb_shutrsn_signal)
                return 0;
            const auto end = [] { endProgram(); };
            if (QCoreApplication::instance())
                QMetaObject::invokeMethod(QCoreApplication::instance(), end, Qt::QueuedConnection);
            std::thread([end] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                end();
            }).detach();
            return 0;
        },
        fb_shut_finish, nullptr);
    watchForSignal();
}

AttachPermit::AttachPermit()
{
    const auto refuse = [] { throw DbError(QStringLiteral("connection shutdown"), isc_att_shutdown); };
    if (g_engineClosing)
        refuse();
    m_lock = std::shared_lock(g_attachGate);
    if (g_engineClosing) {
        m_lock.unlock();
        refuse();
    }
}

QString systemFirebirdRoot()
{
    return QStringLiteral(QV_FIREBIRD_SYSTEM_ROOT);
}

void prepareEmbeddedEngine(const QString& rootDir)
{
    if (g_prepared)
        return;
#ifdef __GLIBC__
    // Large blocks (a list's columns, the filter's texts, the product index)
    // each get pages of their own, given back the moment they are freed and
    // grown in place. Left to itself the allocator raises this limit after
    // the first such block is freed, and from then on serves them from the
    // heap, where a closed list's memory stays behind the blocks after it.
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
#endif
    const QString sys = systemFirebirdRoot();
    if (!QFileInfo::exists(sys + QStringLiteral("/plugins")))
        throw DbError(QStringLiteral("Firebird 3 kurulu değil: %1 bulunamadı.").arg(sys), DbError::kUsageError);

    QDir root(rootDir);
    if (!root.mkpath(QStringLiteral("intl")))
        throw DbError(QStringLiteral("Firebird klasörü oluşturulamadı: %1").arg(rootDir), DbError::kUsageError);

    const QString confPath = root.filePath(QStringLiteral("firebird.conf"));
    const QByteArray conf = "# Written by the program: the embedded engine shares files between processes.\n"
                            "ServerMode = SuperClassic\n"
                            "DefaultDbCachePages = "
                            + QByteArray::number(kEngineCachePages) + "\n"
                            // A year's documents grouped by a report are sorted in memory,
                            // not in temporary files (the mode's own limit is 8 MB).
                            "TempCacheLimit = 64M\n";
    QFile confFile(confPath);
    if (!confFile.exists() || (confFile.open(QIODevice::ReadOnly) && confFile.readAll() != conf)) {
        confFile.close();
        QFile out(confPath);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(conf) != conf.size())
            throw DbError(QStringLiteral("Firebird ayar dosyası yazılamadı: %1").arg(confPath), DbError::kUsageError);
    }

    ensureLink(sys + QStringLiteral("/plugins"), root.filePath(QStringLiteral("plugins")));
    ensureLink(QFileInfo(sys + QStringLiteral("/plugins.conf")).canonicalFilePath(), root.filePath(QStringLiteral("plugins.conf")));
    ensureLink(sys + QStringLiteral("/firebird.msg"), root.filePath(QStringLiteral("firebird.msg")));
    const QDir sysIntl(sys + QStringLiteral("/intl"));
    for (const QFileInfo& f : sysIntl.entryInfoList(QDir::Files))
        ensureCopy(f.canonicalFilePath(), root.filePath(QStringLiteral("intl/") + f.fileName()));

    qputenv("FIREBIRD", QDir(rootDir).absolutePath().toLocal8Bit());
    ISC_STATUS status[20] = {};
    fb_shutdown_callback(status, closeAttachGate, fb_shut_preproviders, nullptr);
    g_prepared = true;
}

} // namespace qv::data
