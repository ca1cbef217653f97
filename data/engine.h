#pragma once

#include <QString>

#include <mutex>
#include <shared_mutex>

namespace qv::data {

// Database pages the engine caches for each attachment. In the shared mode
// every attachment (each copy of the program, each of its databases) keeps
// a cache of its own, filled only as pages are read and never given back
// while the attachment lasts. With the company's 8 KB pages this is 40 MB,
// a little more than the pages the largest lists read at 100,000 products
// (the product list with its stock, some 4,500), so a list read again comes
// from memory: fewer made those lists a fifth slower, twice as many was no
// faster and only stayed resident.
inline constexpr int kEngineCachePages = 5120;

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

// Held around every attach of this process. An attach that enters the engine
// while its shutdown tears the providers down crashes the program (a
// background thread attaching as a signal arrives): the shutdown waits for
// the attaches under way, and one asked for after it has begun fails at
// once as a lost connection, without entering the engine.
class AttachPermit {
public:
    AttachPermit();

private:
    std::shared_lock<std::shared_mutex> m_lock;
};

// The system's Firebird 3 folder the root is built from.
QString systemFirebirdRoot();

} // namespace qv::data
