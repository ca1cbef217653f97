#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UBSan in a folder of their own
# and runs them; any finding fails the run.
#
#   scripts/sanitize.sh                       every test
#   scripts/sanitize.sh accounts_tests ...    only these test programs
#
# BUILD_DIR (default build-asan) and JOBS (default nproc) may be set.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build-asan}"
jobs="${JOBS:-$(nproc)}"

flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    cmake --build "$build" -j "$jobs"
else
    cmake --build "$build" -j "$jobs" --target "${targets[@]}"
fi

# Leak reports are off: Qt's and the Firebird client's process-lifetime
# allocations would bury a real finding among hundreds of reports. Stack use
# after return is on, so a stub left pointing at a test's local is caught.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=0:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen

cd "$build"
if [ ${#targets[@]} -eq 0 ]; then
    ctest --output-on-failure --timeout 3600 -j "$jobs"
else
    # Each test program is one ctest test named as its target.
    regex="^($(IFS='|'; echo "${targets[*]}"))\$"
    ctest --output-on-failure --timeout 3600 -j "$jobs" -R "$regex"
fi
