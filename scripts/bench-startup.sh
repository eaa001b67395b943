#!/usr/bin/env bash
# Start-up time of the game, timed from outside: process start to the end of the logo's first
# step, with the asset folder in the disk cache.
#
#   scripts/bench-startup.sh [BUILD_DIR]      (default: build)
#
# Three runs of build/salon --headless, each timed with hyperfine (or a shell loop without it):
#   help   - `salon --help`: loading the program and its libraries, nothing more;
#   step   - a one-step script (`wait 0.016`): the logo scene built and ticked once, which in a
#            window is followed at once by its first frame;
#   shot   - a one-step script that also writes the frame (`shot logo`): the logo's first frame
#            drawn, plus encoding and writing a PNG, which a window does not do.
# The frame itself is timed in-process by frame_bench (Build/logo/...).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
salon=${SALON:-$build/salon}  # SALON=path times another build of the game
if [ ! -x "$salon" ]; then
  echo "bench-startup: $salon is missing; build it first (cmake --build $build --target salon)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 0.016\n' >"$work/step.script"
printf 'wait 0.016\nshot logo\n' >"$work/shot.script"
# Warm the disk cache: every asset read once.
cat "$build"/assets/* >/dev/null 2>&1 || true

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 3 --runs 30 -N \
    -n help "$salon --help" \
    -n step "$salon --headless --script $work/step.script --out $work/out" \
    -n shot "$salon --headless --script $work/shot.script --out $work/out" \
    --export-json "$work/startup.json" >/dev/null
  python3 - "$work/startup.json" <<'PY'
import json, sys
print("| run | median ms | min ms | max ms |")
print("|---|---:|---:|---:|")
for r in json.load(open(sys.argv[1]))["results"]:
    print("| %s | %.1f | %.1f | %.1f |" % (r["command"], r["median"] * 1e3, r["min"] * 1e3,
                                          r["max"] * 1e3))
PY
else
  for name in step shot; do
    for _ in $(seq 30); do
      start=$(date +%s%N)
      "$salon" --headless --script "$work/$name.script" --out "$work/out" >/dev/null
      echo $((($(date +%s%N) - start) / 1000))
    done | sort -n | sed -n 15p | awk -v n="$name" '{printf "%s: median %.1f ms of 30 runs\n", n, $1 / 1000}'
  done
fi
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
