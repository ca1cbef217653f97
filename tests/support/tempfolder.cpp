#include "tests/support/tempfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qv::test {

namespace {

constexpr char kPrefix[] = "qv-run-";
constexpr char kHeld[] = ".held";

// Folders of the layout before run folders existed: nothing tells whether
// their run still lives, so only old ones are taken.
constexpr const char* kOldPrefixes[] = {"qv-templates-", "qv-test-", "qv-program-", "qv-fbsunucu-"};

// True when no living process holds the folder's lock. The lock file is the
// first thing a run makes; a folder without one is someone's only while it is
// being made.
bool abandoned(const QFileInfo& folder)
{
    const QByteArray held = QFile::encodeName(folder.filePath() + u'/' + QLatin1String(kHeld));
    const int fd = ::open(held.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return folder.lastModified().secsTo(QDateTime::currentDateTime()) > 60;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

void sweep(const QString& base)
{
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    const QFileInfoList folders = QDir(base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& f : folders) {
        if (!f.isWritable() || f.isSymLink())
            continue;
        const QString name = f.fileName();
        bool stale = false;
        if (name.startsWith(QLatin1String(kPrefix)))
            stale = abandoned(f);
        else
            for (const char* old : kOldPrefixes)
                if (name.startsWith(QLatin1String(old)) && f.lastModified() < dayAgo)
                    stale = true;
        if (stale)
            QDir(f.filePath()).removeRecursively();
    }
}

struct RunFolder {
    QString path;
    int fd = -1;
    pid_t owner = ::getpid();
    ~RunFolder()
    {
        // A forked child that exits normally must not take its parent's folder.
        if (fd >= 0 && owner == ::getpid())
            QDir(path).removeRecursively();
    }
};

} // namespace

QString ownTemporaryFolder(const QString& base)
{
    static QHash<QString, RunFolder*> folders;
    const QString key = QDir(base).absolutePath();
    if (RunFolder* f = folders.value(key))
        return f->path;
    sweep(key);
    QByteArray tmpl = QFile::encodeName(key + u'/' + QLatin1String(kPrefix) + QStringLiteral("XXXXXX"));
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot make the test run's temporary folder");
    static std::vector<std::unique_ptr<RunFolder>> owned;
    auto folder = std::make_unique<RunFolder>();
    folder->path = QFile::decodeName(tmpl);
    // Not closed on exec: a program the run starts holds the folder too.
    const QByteArray held = tmpl + '/' + kHeld;
    folder->fd = ::open(held.constData(), O_RDWR | O_CREAT, 0600);
    if (folder->fd < 0 || ::flock(folder->fd, LOCK_EX) != 0)
        throw std::runtime_error("cannot lock the test run's temporary folder");
    folders.insert(key, folder.get());
    owned.push_back(std::move(folder));
    return owned.back()->path;
}

void useOwnTemporaryFolder()
{
    qputenv("TMPDIR", QFile::encodeName(ownTemporaryFolder(QDir::tempPath())));
}

} // namespace qv::test
