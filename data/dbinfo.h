#pragma once

namespace qv::data {

class Database;

// The engine's automatic sweep interval of the file `db` is attached to,
// read from its header with no transaction begun: a transaction's start may
// itself set a sweep off.
int sweepInterval(const Database& db);

} // namespace qv::data
