/*
 * Maps Windows-style names onto a case-sensitive file system and tells local database folders from
 * remote ones. resolvePath() puts a relative name under programFolder(), tries it as spelled, and
 * only then walks it one component at a time with matchEntry(). joinDatabasePath() goes through
 * resolvePath() for local folders alone. The folder override is the one piece of shared state, so
 * setProgramFolder() changes how later relative names resolve.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qv::platform {

namespace {
QString& folderOverride()
{
    static QString folder;
    return folder;
}

bool isDrivePath(const QString& path)
{
    // Expects '/' separators. "C:" and "C:/x" are drive paths, but "C:x" is not and is handled as
    // a relative name.
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter()
        && (path.size() == 2 || path[2] == QLatin1Char('/'));
}

// The entry of `folder` spelled `name`, or failing that the first (in sorted
// order) whose name matches it case-insensitively; empty when none does.
QString matchEntry(const QString& folder, const QString& name)
{
    if (QFileInfo::exists(folder + QLatin1Char('/') + name))
        return name;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}
} // namespace

QString programFolder()
{
    const QString& set = folderOverride();
    return set.isEmpty() ? QCoreApplication::applicationDirPath() : set;
}

void setProgramFolder(const QString& folder)
{
    // Made absolute now, so a later change of the working directory does not move it.
    folderOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

QString resolvePath(const QString& windowsStylePath)
{
    QString path = windowsStylePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Must come before the relative test, which would put "C:/x" under the program folder.
    if (isDrivePath(path))
        return QDir::cleanPath(path);
    if (!path.startsWith(QLatin1Char('/')))
        path = programFolder() + QLatin1Char('/') + path;
    path = QDir::cleanPath(path);
    if (QFileInfo::exists(path))
        return path;

    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString out;
    qsizetype i = 0;
    // With only "/opt/ayarlar" on disk, "/opt/Ayarlar/Yeni.ini" grows to "/opt/ayarlar" and stops
    // at "Yeni.ini"; the next loop goes on from the same i and appends that as given.
    for (; i < parts.size(); ++i) {
        const QString found = matchEntry(out.isEmpty() ? QStringLiteral("/") : out, parts[i]);
        if (found.isEmpty())
            break;
        out += QLatin1Char('/') + found;
    }
    for (; i < parts.size(); ++i)
        out += QLatin1Char('/') + parts[i];
    return out.isEmpty() ? QStringLiteral("/") : out;
}

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20
            || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

bool isRemoteDatabaseFolder(const QString& folder)
{
    const qsizetype colon = folder.indexOf(QLatin1Char(':'));
    // In "C:/data" the colon is at 1, so it is local; in "server:/data" it is at 6, leaving
    // "server" as the host.
    if (colon < 2)
        return false; // none, or a drive letter
    const QString host = folder.left(colon);
    return !host.startsWith(QLatin1Char('/')) && !host.startsWith(QLatin1Char('.'))
        && !host.contains(QLatin1Char('\\'));
}

QString joinDatabasePath(const QString& folder, const QString& fileName)
{
    if (isRemoteDatabaseFolder(folder)) {
        QString base = folder;
        // Leaves exactly one '/' at the join: "server:/data/" and "X.fdb" give
        // "server:/data/X.fdb".
        while (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\')))
            base.chop(1);
        return base + QLatin1Char('/') + fileName;
    }
    // An empty folder must not add its '/', which would turn the file name into a path from the
    // root.
    return resolvePath(folder.isEmpty() ? fileName : folder + QLatin1Char('/') + fileName);
}

} // namespace qv::platform
