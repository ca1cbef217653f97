#include "app/firststart.h"

#include "db/templatebuilder.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "shell/dbsettings.h"
#include "shell/ilkyonetici.h"

#include <QDir>

namespace qv::app {

bool prepareFirstStart()
{
    const QString iniPath = platform::resolvePath(shell::kDbAyarIni);
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    platform::IniFile ini(iniPath);
    // It may name the database password.
    ini.setOwnerOnly(true);
    QString folder = ini.readString(shell::kDbYolSection, shell::kDbYolKey);
    if (folder.isEmpty()) {
        folder = QDir(platform::programFolder()).filePath(QStringLiteral("Veri"));
        ini.writeString(shell::kDbYolSection, shell::kDbYolKey, folder);
    }
    // A folder on a server is that server's to keep.
    if (platform::isRemoteDatabaseFolder(folder))
        return true;
    db::ensureDatabaseFolder(platform::resolvePath(folder), {shell::kDbUser, shell::databasePassword()});
    shell::createFirstCompany(folder);
    return shell::ensureFirstAdministrator(folder);
}

} // namespace qv::app
