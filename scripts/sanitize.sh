#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UBSan in a folder of their own
# and runs them; any finding fails the run. Exits 0 only when every test
# program passed and no sanitizer report was written, and ends with a
# one-line summary.
#
#   scripts/sanitize.sh                       every test
#   scripts/sanitize.sh accounts_tests ...    only these test programs
#
# BUILD_DIR (default build-asan), JOBS (default nproc) and
# QV_TEST_TIME_FACTOR (default: the machine's, times the sanitizers'
# slowdown) may be set.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build-asan}"
jobs="${JOBS:-$(nproc)}"
started=$(date +%s)
# Read before the build, whose own load says nothing of the run's.
QV_TEST_TIME_FACTOR="$("$here/scripts/time-factor.sh" 6)"
export QV_TEST_TIME_FACTOR

elapsed() {
    local s=$(($(date +%s) - started))
    printf '%dh%02dm%02ds' $((s / 3600)) $((s % 3600 / 60)) $((s % 60))
}

flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
if ! cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"; then
    echo "sanitize: FAILED: cmake did not configure $build ($(elapsed))"
    exit 2
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    built=(cmake --build "$build" -j "$jobs")
else
    built=(cmake --build "$build" -j "$jobs" --target "${targets[@]}")
fi
if ! "${built[@]}"; then
    echo "sanitize: FAILED: the build in $build did not complete ($(elapsed))"
    exit 2
fi

# Every report goes to a file of its own under the build folder as well as
# failing its program. AddressSanitizer writes its reports there itself;
# UBSan, built in with it, prints to stderr whatever its log_path says, so
# it is found in the programs' output after the run.
reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"

# Leak reports are off: Qt's and the Firebird client's process-lifetime
# allocations would bury a real finding among hundreds of reports. Stack use
# after return is on, so a stub left pointing at a test's local is caught.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=0:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen

cd "$build" || exit 2
echo "sanitize: time limits x${QV_TEST_TIME_FACTOR} (QV_TEST_TIME_FACTOR)"
ctestArgs=(--output-on-failure -j "$jobs")
if [ ${#targets[@]} -gt 0 ]; then
    # Each test program is one ctest test named as its target.
    ctestArgs+=(-R "^($(IFS='|'; echo "${targets[*]}"))\$")
fi
ctest "${ctestArgs[@]}" | tee "$reports/ctest.log"
ctestStatus=${PIPESTATUS[0]}

# ctest keeps every program's whole output, passed or not, in its log of the
# run: each finding there (with its stack) becomes a report of its own, a
# child's too when its output reached its test's.
testLog="$build/Testing/Temporary/LastTest.log"
[ -f "$testLog" ] && awk -v dir="$reports" '
    function begin(kind) {
        if (file != "")
            close(file)
        file = sprintf("%s/%s.%s.%d", dir, kind, test, ++n)
        mode = kind
    }
    /^[0-9]+\/[0-9]+ Test: / { test = $3; mode = ""; next }
    /^<end of output>$/ { mode = ""; next }
    /runtime error:/ { begin("ubsan"); print > file; next }
    /ERROR: AddressSanitizer/ { begin("asan"); print > file; next }
    mode == "ubsan" && (/^ *#[0-9]+ / || /^SUMMARY: /) { print > file; next }
    mode == "asan" { print > file; if (/ABORTING/) mode = ""; next }
    { mode = "" }
' "$testLog"

found=$(find "$reports" -type f \( -name 'asan.*' -o -name 'ubsan.*' \) | sort)
for report in $found; do
    echo "==== $report"
    cat "$report"
done

failed=$(awk '/^The following tests FAILED:/ { listed = 1; next } listed && $2 == "-" { printf "%s ", $3 }' "$reports/ctest.log")
programs=$(sed -n 's/.*tests passed, [0-9]\+ tests failed out of \([0-9]\+\).*/\1/p' "$reports/ctest.log")
count=$(echo "$found" | grep -c . || true)
if [ "$ctestStatus" -eq 0 ] && [ "$count" -eq 0 ]; then
    echo "sanitize: clean: ${programs:-0} test programs, no sanitizer report ($(elapsed))"
    exit 0
fi
echo "sanitize: FAILED: ${count} sanitizer report(s) under $reports; failing programs: ${failed:-none} ($(elapsed))"
exit 1
