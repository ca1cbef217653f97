#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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
// temporary name first, so an interrupted build leaves nothing half-made
// (a temporary file left by one is replaced). A server's file cannot be
// renamed: it is built under its own name, and one left half-built by a build
// nobody carries on any more is dropped and built again.
void buildTemplate(Template which, const QString& path, const Credentials& credentials);

// A building attachment says so in its session context, so that one that only
// looks at the database is not taken for a build.
inline constexpr char kYapimBaglantisi[] = "QV_YAPIM";

// Called by a build once the file holds its marker and before the first
// script, with the file being built; none by default. Tests hold a build open
// with it, to act on it at exactly that point.
void setBuildBegunHook(std::function<void(const QString& path)> hook);

// Called by a first start each time it finds another attachment building the
// file and waits for it, with the file; none by default. Tests learn with it
// that a first start is waiting, before they end the other build.
void setBuildAwaitedHook(std::function<void(const QString& path)> hook);

// How long a first start waits for another one building the same database.
inline constexpr int kYapimBeklemeMs = 10 * 60 * 1000;

// A server's database as a first start needs it: built when missing, dropped
// and built again when a cut-off build left it half-made, and waited for while
// another attachment builds it (at most waitMs, then a message). True when
// this call built it.
bool ensureServerDatabase(Template which, const QString& path, const Credentials& credentials,
                          int waitMs = kYapimBeklemeMs);

// The database folder of a first start: creates the folder, FIRMA.FDB and
// Bos_Data/DATA.FDB where they are missing; existing files are never touched.
// Returns the files it created.
QStringList ensureDatabaseFolder(const QString& folder, const Credentials& credentials);

} // namespace qv::db
