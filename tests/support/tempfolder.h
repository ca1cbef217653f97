#pragma once

#include <QString>

namespace qv::test {

// A folder of this test run's own under `base`, made at the first call for
// that base and removed when the run ends. A lock on a file inside it is held
// for as long as the run, or a child it started, lives: a run killed halfway
// leaves its folder unlocked, and the next run removes it before making its
// own.
QString ownTemporaryFolder(const QString& base);

// Points the temporary folder of this process and its children (TMPDIR) at a
// folder of the run's own, so whatever a test leaves when it is killed is
// found and removed by the next run. Call first thing in main().
void useOwnTemporaryFolder();

} // namespace qv::test
