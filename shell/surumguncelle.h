#pragma once

#include "db/templatebuilder.h"

#include <QString>

namespace qv::data {
class Database;
}

namespace qv::shell {

// Brings the database at `file` up to this build when an earlier build made
// it, with a window saying so while it works and, at the end, where the
// backup went. Does nothing for a current database. Throws what the upgrade
// throws: the message says why and what was left. With `bakis`, a current
// database is left open on it: a caller that opens the file next while it is
// held spares the engine opening the file a second time.
void veritabaniniGuncelle(const QString& file, db::Template which, data::Database* bakis = nullptr);

} // namespace qv::shell
