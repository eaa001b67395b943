#!/usr/bin/env bash
# The fast-fingers monkey under the sanitizer build:
#   build-asan/salon --headless --monkey N --seed S --fast-fingers
# Fails on a non-zero status (a broken invariant, a stuck room, a crash, a sanitizer stop) and on
# any sanitizer report in its output, even one that did not change the status. A broken invariant
# leaves its dump and a replay script in the output folder; the line that names them is printed.
#
#   bash scripts/ci-monkey.sh [EVENTS [SEED]]     (defaults 20000 and 101; build-asan must exist)
set -euo pipefail
cd "$(dirname "$0")/.."

events=${1:-20000}
seed=${2:-101}
salon=build-asan/salon
log=build-asan/ci-monkey-$seed.log
out=build-asan/ci-monkey-$seed  # the photos it takes, and a broken invariant's dump
[ -x "$salon" ] || { echo "ci-monkey: $salon is missing (cmake --build --preset asan)" >&2; exit 1; }

# The same sanitizer settings as the "asan" test preset.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/sanitizers/lsan.supp:report_objects=1"

echo "ci-monkey: $salon --headless --monkey $events --seed $seed --fast-fingers --out $out (output in $log)"
start=$SECONDS
status=0
# In the background so that a TERM from the caller reaches the game too.
"$salon" --headless --monkey "$events" --seed "$seed" --fast-fingers --out "$out" >"$log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; exit 143' TERM INT HUP
wait "$pid" || status=$?
trap - TERM INT HUP
elapsed=$((SECONDS - start))

# The summary, and the game's own complaints, if any.
grep -E '^(monkey|events|screens|arrivals|checks|result|fast-fingers):' "$log" || true
reports=$(grep -cE 'ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:|SUMMARY: [A-Za-z]+Sanitizer' "$log" || true)
echo "ci-monkey: status $status, $reports sanitizer line(s), $((elapsed / 60)) min $((elapsed % 60)) s"
if [ "$status" -ne 0 ] || [ "$reports" -ne 0 ]; then
  echo "ci-monkey: FAILED; the end of $log:" >&2
  tail -n 80 "$log" >&2
  exit 1
fi
