#!/usr/bin/env bash
# Round trips: street -> spa, make-up, dress-up, show -> street, N times, headless, with the
# resident memory and the texture cache after trips 1 to 10 and every tenth (app/RoundTrips.h).
#
#   scripts/roundtrips.sh [BUILD_DIR] [TRIPS] [SEED]     (defaults: build, 100, 1)
#
# Ends with salon's status: 0 when memory stayed flat, 1 when it grew (resident memory after the
# last trip more than 16 MB above trip 10, or more live nodes, actions or timers than after trip
# 1) or the way through the game was lost. A build made with -DSALON_SANITIZE=ON runs with leak
# checks on, so LeakSanitizer reports at exit what outlived the game. SALON_ARGS adds arguments
# (for example "--picture-budget 0"); SALON=path runs another build of the game.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
trips=${2:-100}
seed=${3:-1}
salon=${SALON:-$build/salon}
[ -x "$salon" ] || { echo "roundtrips: $salon is missing; build it first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/fuzz/sanitizers/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
# shellcheck disable=SC2086
"$salon" --headless --round-trips "$trips" --seed "$seed" --out "$work/out" ${SALON_ARGS:-} \
  2>"$work/log.txt" || status=$?
# The game's own log is long; the sanitizers' reports are what matters here.
if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$work/log.txt"; then
  grep -E -A40 "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$work/log.txt" | head -120
fi
exit "$status"
