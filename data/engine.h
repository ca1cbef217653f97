#pragma once

#include <QString>

namespace qv::data {

// Prepares the Firebird root folder of the program's own so that several
// copies of the program on one machine can open one company file at once
// through the embedded engine (SuperClassic), and points the client library
// at it. Must run before the first attach; later calls do nothing. The
// system's own configuration is never touched.
void prepareEmbeddedEngine(const QString& rootDir);

// The embedded engine takes over SIGINT and SIGTERM to close its files
// cleanly (rolling back what was not committed); this makes the program end
// right after it, whatever window is open, without asking anything.
void quitOnEngineSignal();

// The system's Firebird 3 folder the root is built from.
QString systemFirebirdRoot();

} // namespace qv::data
