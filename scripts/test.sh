#!/usr/bin/env bash
# Sets up, builds and runs every test. Windows are tested on Qt's offscreen
# platform, so no display is needed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# Each program's time limit is its own (tests/CMakeLists.txt) times this
# factor, which follows the machine's load unless it is set: read before the
# build, whose own load says nothing of the run's.
QV_TEST_TIME_FACTOR="$("$here/scripts/time-factor.sh")"
export QV_TEST_TIME_FACTOR
"$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$here/build"
echo "test: time limits x${QV_TEST_TIME_FACTOR} (QV_TEST_TIME_FACTOR)"
ctest --output-on-failure -j "$(nproc)"
