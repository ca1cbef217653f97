#pragma once

#include "db/surum.h"
#include "db/templatebuilder.h"

#include <QString>

#include <functional>

namespace qv::data {
class Database;
}

namespace qv::db {

// Brings a database made by an earlier build up to this build's version, in
// place: a backup beside it first, then each step in its own transaction,
// then (for a company) the kept balances rebuilt from the ledgers and
// checked. A database newer than the program, or open in another copy of the
// program, is refused. Throws data::DbError with a message for the user; a
// failed step leaves the database at the last step it completed, and the
// message names the backup. Returns the backup's path, empty when the
// database was already current. A run that resumes one cut off (a kill, a
// power cut) names the copy the first run took before the upgrade began, and
// frees first what the cut left of the tables a step was making (their pages,
// with no table naming them). `bildir` is told before the work starts.
QString guncelle(const QString& path, const Credentials& credentials, Template which,
                 const std::function<void()>& bildir = {});
QString guncelle(const QString& path, const Credentials& credentials, Template which, const QList<Adim>& adimlar,
                 const std::function<void()>& bildir = {});

// Brings a version 0 database's structure to that of one built from today's
// scripts, resuming where a cut-off run left off. Open and alone on `db`. The
// versions are the caller's to write, once what follows the structure is done.
// `yedekEki`, when given, is kept as the name of the copy taken before the
// upgrade began, with the version tables (see guncelle).
void yapiyiEsitle(data::Database& db, Template which, const Credentials& credentials,
                  const QString& yedekEki = {});

// The empty company every company is copied from holds no shop data: one
// that cannot be brought up to date (a step that fails, a file the engine
// cannot open, one a later build made) is built again from the scripts under
// its name, the old one kept beside it ("<name>.eski.<when>.yedek"), so the
// program always starts. Returns where the old one went.
QString sablonuYenidenKur(const QString& path, const Credentials& credentials);

} // namespace qv::db
