#pragma once

#include <QString>

namespace qv::shell {

// Ayarlar\Db_Ayar.ini, section DB_YOL.
inline const QString kDbAyarIni = QStringLiteral("Ayarlar\\Db_Ayar.ini");
inline const QString kDbYolSection = QStringLiteral("DB_YOL");
inline const QString kDbYolKey = QStringLiteral("Veri Tabani Yol");
// The database user's password, a setting of its own; without it the value
// the databases were always opened with.
inline const QString kDbSifreKey = QStringLiteral("Veri Tabani Sifre");
inline const QString kDefaultDbPassword = QStringLiteral("pinegrove");
inline const QString kDbUser = QStringLiteral("SYSDBA");

// The database folder (empty text when the key is missing).
QString readDatabaseFolder();
QString databasePassword();

// The file of a database in the folder ("host:/path" folders included).
QString databaseFile(const QString& folder, const QString& fileName);

} // namespace qv::shell
