#include "shell/dbsettings.h"

#include "platform/inifile.h"
#include "platform/paths.h"

namespace qv::shell {

QString readDatabaseFolder()
{
    return platform::IniFile(platform::resolvePath(kDbAyarIni)).readString(kDbYolSection, kDbYolKey);
}

QString databasePassword()
{
    return platform::IniFile(platform::resolvePath(kDbAyarIni)).readString(kDbYolSection, kDbSifreKey, kDefaultDbPassword);
}

QString databaseFile(const QString& folder, const QString& fileName)
{
    return platform::joinDatabasePath(folder, fileName);
}

} // namespace qv::shell
