#!/usr/bin/env bash
# Sets up, builds and starts the program. Its folder is build/app: Ayarlar/,
# the database folder Veri/ and the Firebird folder are created there on the
# first start.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/build.sh"
exec "$here/build/app/velmora" "$@"
