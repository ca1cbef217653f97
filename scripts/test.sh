#!/usr/bin/env bash
# Sets up, builds and runs every test. Windows are tested on Qt's offscreen
# platform, so no display is needed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$here/build"
# Each program's time limit is its own (tests/CMakeLists.txt).
ctest --output-on-failure -j "$(nproc)"
