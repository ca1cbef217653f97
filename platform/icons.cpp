#include "platform/icons.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace qv::platform {

namespace {

// A theme folder's size folders ("48x48", by pixel size) and the context
// folders of each: read once, as the theme does not change while the
// program runs.
struct ThemeRoot {
    QDir root;
    QList<std::pair<int, QStringList>> sizes; // size in pixels, its contexts
    QStringList sizeNames;
};

const QList<ThemeRoot>& adwaitaRoots()
{
    static const QList<ThemeRoot> roots = [] {
        QList<ThemeRoot> out;
        for (const QString& theme : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                              QStringLiteral("icons/Adwaita"),
                                                              QStandardPaths::LocateDirectory)) {
            ThemeRoot r{QDir(theme), {}, {}};
            for (const QString& size : r.root.entryList({QStringLiteral("*x*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
                const QDir dir(r.root.filePath(size));
                r.sizes.append({size.section(u'x', 0, 0).toInt(), dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)});
                r.sizeNames << size;
            }
            out.append(r);
        }
        return out;
    }();
    return roots;
}

} // namespace

QIcon themeIcon(const QString& name, const QIcon& fallback, int upTo)
{
    for (const ThemeRoot& theme : adwaitaRoots()) {
        // "48x48/legacy/name.png" and the like, one file for each size.
        QList<std::pair<int, QString>> files;
        for (qsizetype i = 0; i < theme.sizes.size(); ++i) {
            const auto& [pixels, contexts] = theme.sizes[i];
            const QDir dir(theme.root.filePath(theme.sizeNames[i]));
            for (const QString& context : contexts) {
                const QString file = dir.filePath(context + u'/' + name + QStringLiteral(".png"));
                if (QFileInfo::exists(file)) {
                    files.append({pixels, file});
                    break;
                }
            }
        }
        if (files.isEmpty())
            continue;
        // A request up to `upTo` pixels is served by a size up to it or by the
        // smallest one above it: the larger ones are never drawn, and reading
        // them (512 pixels a side) is what made an icon slow.
        int cover = 0;
        if (upTo > 0)
            for (const auto& [pixels, file] : files)
                if (pixels >= upTo && (cover == 0 || pixels < cover))
                    cover = pixels;
        QIcon icon;
        for (const auto& [pixels, file] : files)
            if (upTo <= 0 || pixels <= std::max(upTo, cover))
                icon.addFile(file);
        if (!icon.isNull())
            return icon;
    }
    return QIcon::fromTheme(name, fallback);
}

} // namespace qv::platform
