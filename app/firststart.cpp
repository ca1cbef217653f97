#include "app/firststart.h"

#include "shell/surumguncelle.h"

#include "data/database.h"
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
    const db::Credentials credentials{shell::kDbUser, shell::databasePassword()};
    if (platform::isRemoteDatabaseFolder(folder)) {
        // The folder is the server's: only what is missing there is built,
        // through the server. A company there is built from the scripts, so it
        // needs no empty company file beside it.
        const QString firma = shell::databaseFile(folder, QStringLiteral("FIRMA.FDB"));
        if (!data::Database::exists(firma, credentials.user, credentials.password))
            db::buildTemplate(db::Template::Firma, firma, credentials);
    } else {
        db::ensureDatabaseFolder(platform::resolvePath(folder), credentials);
    }
    // The installation's own databases an earlier build made come up to this
    // one before they are read.
    shell::veritabaniniGuncelle(shell::databaseFile(folder, QStringLiteral("FIRMA.FDB")), db::Template::Firma);
    if (!platform::isRemoteDatabaseFolder(folder))
        shell::veritabaniniGuncelle(platform::resolvePath(folder + QStringLiteral("/Bos_Data/DATA.FDB")),
                                    db::Template::Data);
    shell::createFirstCompany(folder);
    return shell::ensureFirstAdministrator(folder);
}

} // namespace qv::app
