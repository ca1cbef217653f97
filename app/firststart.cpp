#include "app/firststart.h"

#include "db/templatebuilder.h"
#include "platform/inifile.h"
#include "platform/paths.h"

#include <QDir>

namespace qv::app {

QString prepareFirstStart()
{
    const QString iniPath = platform::resolvePath(QStringLiteral("Ayarlar\\Db_Ayar.ini"));
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    platform::IniFile ini(iniPath);
    QString folder = ini.readString(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol"));
    if (folder.isEmpty()) {
        folder = QDir(platform::programFolder()).filePath(QStringLiteral("Veri"));
        ini.writeString(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol"), folder);
    }
    // A folder on a server is that server's to keep.
    if (!platform::isRemoteDatabaseFolder(folder))
        db::ensureDatabaseFolder(platform::resolvePath(folder), {});
    return folder;
}

} // namespace qv::app
