#pragma once

#include <QString>
#include <QStringList>

namespace qv::db {

// The two template databases the program builds from its SQL scripts.
enum class Template {
    Firma, // FIRMA.FDB: companies and users
    Data,  // Bos_Data/DATA.FDB: the empty company every company is copied from
};

// Splits an isql-style script into statements: ';' ends a statement until
// "SET TERM" names another terminator (for trigger and procedure bodies);
// comments and quoted text never end one.
QStringList splitSqlScript(const QString& script);

// The scripts of a template, in the order they are applied.
QStringList scriptNames(Template which);
QString scriptText(const QString& name);

struct Credentials {
    QString user = QStringLiteral("SYSDBA");
    QString password;
};

// Creates the database file and applies every script of the template. The
// file appears under its name only once it is complete: it is built under a
// temporary name first, so an interrupted build leaves nothing half-made.
void buildTemplate(Template which, const QString& path, const Credentials& credentials);

// The database folder of a first start: creates the folder, FIRMA.FDB and
// Bos_Data/DATA.FDB where they are missing; existing files are never touched.
// Returns the files it created.
QStringList ensureDatabaseFolder(const QString& folder, const Credentials& credentials);

} // namespace qv::db
