#include "platform/icons.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qv::platform {

QIcon themeIcon(const QString& name, const QIcon& fallback)
{
    QIcon icon;
    const QStringList themes = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                         QStringLiteral("icons/Adwaita"),
                                                         QStandardPaths::LocateDirectory);
    for (const QString& theme : themes) {
        const QDir root(theme);
        // "48x48/legacy/name.png" and the like, one file for each size.
        for (const QString& size : root.entryList({QStringLiteral("*x*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir dir(root.filePath(size));
            for (const QString& context : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                const QString file = dir.filePath(context + u'/' + name + QStringLiteral(".png"));
                if (QFileInfo::exists(file)) {
                    icon.addFile(file);
                    break;
                }
            }
        }
        if (!icon.isNull())
            return icon;
    }
    return QIcon::fromTheme(name, fallback);
}

} // namespace qv::platform
