#include "shell/dbsettings.h"

#include "platform/inifile.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>

namespace qv::shell {

QString readDatabaseFolder()
{
    return platform::IniFile(platform::resolvePath(kDbAyarIni)).readString(kDbYolSection, kDbYolKey);
}

QString databasePassword()
{
    const QString path = platform::resolvePath(kDbAyarIni);
    // The file names the password: one an earlier build left readable by
    // others is closed to them the first time it is read.
    constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                 | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                 | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (QFileInfo::exists(path) && (QFile::permissions(path) & kOthers))
        QFile::setPermissions(path, QFile::permissions(path) & ~kOthers);
    return platform::IniFile(path).readString(kDbYolSection, kDbSifreKey, kDefaultDbPassword);
}

QString databaseFile(const QString& folder, const QString& fileName)
{
    return platform::joinDatabasePath(folder, fileName);
}

} // namespace qv::shell
