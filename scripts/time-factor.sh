#!/usr/bin/env bash
# Prints the factor the tests' time limits are multiplied by in this run
# (QV_TEST_TIME_FACTOR, read by ctest): the one set in the environment if
# any, else one from the machine's load, each test program having its limit
# of an idle machine times 1 plus the 1-minute load average over the cores
# (a machine loaded at 4x its cores gets 5x the time), times the slowdown
# given as the argument (the sanitizers').
#
#   scripts/time-factor.sh        the machine's factor
#   scripts/time-factor.sh 6      that, six times over
set -euo pipefail
if [ -n "${QV_TEST_TIME_FACTOR:-}" ]; then
    echo "$QV_TEST_TIME_FACTOR"
    exit 0
fi
slowdown="${1:-1}"
cores=$(nproc)
load=$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo 0)
awk -v load="$load" -v cores="$cores" -v slowdown="$slowdown" \
    'BEGIN { f = (1 + load / cores) * slowdown; if (f < 1) f = 1; printf "%.1f\n", f }'
