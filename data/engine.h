#pragma once

#include <QString>

namespace qv::data {

// Database pages the engine caches for each attachment. In the shared mode
// every attachment (each copy of the program, each of its databases) keeps
// a cache of its own, filled only as pages are read and never given back
// while the attachment lasts: with the company's 8 KB pages this lets one
// copy hold 32 MB of a large company, the pages one large list reads (a
// product list of 100,000 rows with its stock reads about 4,500), so a list
// read again comes from memory; twice that was no faster and stayed
// resident after every list had closed.
inline constexpr int kEngineCachePages = 4096;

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
