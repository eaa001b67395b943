#!/usr/bin/env bash
# Runs the frame benchmark and prints its table: per screen and window size the median time of a
# frame drawn by our compositor, by plain pixman composites of the same pictures (the floor) and
# by SDL2's software renderer, their ratios, the game's own loop (a tick and a frame, with the
# scene moving on: "live"), the same loop drawing only what changed ("lazy", as the window does),
# how many of 60 frames after the intro were the same picture as the one before and how many of
# them the loop drew, the time to ask whether a frame is needed ("check"), and the time to build
# the screen with its first frame. A skipped frame that was not the picture kept would be counted
# as a wrong skip and makes the script fail.
#
#   scripts/bench-frames.sh [BUILD_DIR] [extra benchmark flags...]     (default: build)
#
# The window sizes are the benchmark's own (kSizes in bench/frame_bench.cpp: two tablets and a
# 1080 x 2400 phone); the tables list whatever sizes it registers.
#
# FRAME_BENCH=path runs another build of the benchmark. Medians are over 5 repetitions.
#
# FRAME_BENCH_BEFORE=path compares two builds instead (say, before and after a change to the
# compositor): for each screen and size the two are run in turn, three times each, on the
# compositor's frozen frame and on the live loop (and the lazy loop, for a build that has it), so
# both see the same load on a busy machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
bench=${FRAME_BENCH:-$build/bench/frame_bench}
[ -x "$bench" ] || { echo "bench-frames: $bench is missing; build the frame_bench target" >&2; exit 2; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
if [ -n "${FRAME_BENCH_BEFORE:-}" ]; then
  echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
  python3 - "$FRAME_BENCH_BEFORE" "$bench" "$@" <<'PY'
import json, statistics, subprocess, sys, tempfile
before, after, extra = sys.argv[1], sys.argv[2], sys.argv[3:]
names = subprocess.run([after, "--benchmark_list_tests"], capture_output=True, text=True).stdout
groups = [n.rsplit("/", 1)[0] for n in names.split() if n.startswith("Frame/") and n.endswith("/compositor")]
times = {}
for group in groups:
    for rep in range(3):
        for label, program in (("before", before), ("after", after)):
            with tempfile.NamedTemporaryFile(suffix=".json") as f:
                subprocess.run([program, "--benchmark_filter=^%s/(compositor|live|lazy)$" % group,
                                "--benchmark_min_time=0.2", "--benchmark_out=" + f.name,
                                "--benchmark_out_format=json"] + extra,
                               capture_output=True, check=True)
                for r in json.load(open(f.name))["benchmarks"]:
                    kind = r["name"].rsplit("/", 1)[1]
                    times.setdefault((group, kind, label), []).append(r["real_time"])
print("| screen | window | frozen before ms | frozen after ms | live before ms | live after ms | lazy before ms | lazy after ms |")
print("|---|---|---:|---:|---:|---:|---:|---:|")
for group in groups:
    _, screen, size = group.split("/")
    def m(kind, label):
        got = times.get((group, kind, label))
        return ("%.3f" if kind == "lazy" else "%.2f") % statistics.median(got) if got else "-"
    print("| %s | %s | %s | %s | %s | %s | %s | %s |" % (
        screen, size, m("compositor", "before"), m("compositor", "after"), m("live", "before"),
        m("live", "after"), m("lazy", "before"), m("lazy", "after")))
PY
  echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
  exit 0
fi
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.2 --benchmark_format=json --benchmark_out="$out" \
  --benchmark_out_format=json "$@" >/dev/null
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
med = {}
counters = {}
for r in runs:
    if r.get("aggregate_name") != "median":
        continue
    name = r["run_name"].split("/iterations")[0]
    med[name] = r["real_time"]
    counters[name] = r
screens, builds = [], []
for name in med:
    parts = name.split("/")
    if parts[0] == "Frame" and parts[3] == "compositor":
        screens.append((parts[1], parts[2]))
    if parts[0] == "Build" and parts[3] == "cold":
        builds.append((parts[1], parts[2]))
print("| screen | window | ours ms | floor ms | SDL ms | ours / floor | SDL / ours | live ms | lazy ms | unchanged of 60 | drawn of 60 | check us |")
print("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
wrong = 0
for screen, size in screens:
    base = "Frame/%s/%s/" % (screen, size)
    ours, floor, sdl = med.get(base + "compositor"), med.get(base + "floor"), med.get(base + "sdl")
    live, lazy, check = med.get(base + "live"), med.get(base + "lazy"), med.get(base + "check")
    c = counters[base + "compositor"]
    unchanged = c.get("unchanged/60", float("nan"))
    drawn = 60 - c.get("skipped/60", 0)
    wrong += c.get("wrong skips", 0)
    fmt = lambda v, f: f % v if v else "-"
    print("| %s | %s | %.2f | %.2f | %s | %.2f | %s | %s | %s | %d | %d | %s |" % (
        screen, size, ours, floor, fmt(sdl, "%.2f"), ours / floor,
        "%.1f" % (sdl / ours) if sdl else "-", fmt(live, "%.2f"), fmt(lazy, "%.3f"), unchanged,
        drawn, fmt(check, "%.2f")))
if wrong:
    print("\nbench-frames: %d skipped frames were not the picture kept" % wrong)
    sys.exit(1)
if builds:
    print()
    print("| screen | window | build + first frame, cold cache ms | warm cache ms |")
    print("|---|---|---:|---:|")
    for screen, size in builds:
        base = "Build/%s/%s/" % (screen, size)
        print("| %s | %s | %.1f | %.1f |" % (screen, size, med[base + "cold"], med[base + "warm"]))
PY
