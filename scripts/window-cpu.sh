#!/usr/bin/env bash
# CPU per frame of the game in a real window, under Xvfb: the main thread and the rest of the
# process (the renderer's own threads), on the title and on the street, with SDL's software
# renderer and with its default one. Needs xvfb-run and xdotool (apt-get install xvfb xauth
# xdotool).
#
#   scripts/window-cpu.sh [BUILD [SECONDS]]     (defaults build and 10)
#
# The game plays at 768 x 1024 on a 1920 x 1200 screen, so its window shows the frame pixel for
# pixel. Each figure is CPU milliseconds divided by the frames the window was given in that time
# (60 a second while the screen animates). The frame benchmark's live loop of the same screens
# and size (a tick and a frame drawn, nothing shown) is run after them, under the same load.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
case $build in /*) ;; *) build=$PWD/$build ;; esac
seconds=${2:-10}
salon=$build/salon
[ -x "$salon" ] || { echo "window-cpu: $salon is missing" >&2; exit 1; }
for p in xvfb-run xdotool; do
  command -v "$p" >/dev/null || { echo "window-cpu: needs $p (apt-get install xvfb xauth xdotool)" >&2; exit 1; }
done

# measure RENDERER: prints "title MAIN OTHER" and "street MAIN OTHER" in ms per frame.
measure() {
  cat >"$tmp/inner.sh" <<INNER
set -euo pipefail
export SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER="$1"
[ -n "$1" ] || unset SDL_RENDER_DRIVER
"$salon" --size 768x1024 --assets "$build/assets" >"$tmp/game.log" 2>&1 &
pid=\$!
ticks=\$(getconf CLK_TCK)
# cpu PID: the main thread's and the whole process's CPU ticks.
cpu() { local m a; m=\$(awk '{print \$14 + \$15}' /proc/\$pid/task/\$pid/stat); a=\$(awk '{print \$14 + \$15}' /proc/\$pid/stat); echo "\$m \$a"; }
span() {
  local m0 a0 m1 a1
  read -r m0 a0 < <(cpu); sleep $seconds; read -r m1 a1 < <(cpu)
  awk -v m=\$((m1 - m0)) -v a=\$((a1 - a0)) -v t=\$ticks -v s=$seconds \
    'BEGIN { f = s * 60; printf "%.2f %.2f\n", m * 1000 / t / f, (a - m) * 1000 / t / f }'
}
sleep 5
wid=\$(xdotool search --sync --pid \$pid | head -1)
echo "title \$(span)"
eval \$(xdotool getwindowgeometry --shell \$wid)
xdotool mousemove --window \$wid \$((WIDTH / 2)) \$((HEIGHT * 68 / 100)) mousedown 1 sleep 0.2 mouseup 1
sleep 3
echo "street \$(span)"
kill \$pid
INNER
  xvfb-run -a -s "-screen 0 1920x1200x24" bash "$tmp/inner.sh"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '%-10s %-8s %12s %14s\n' renderer screen 'main ms/f' 'other ms/f'
for r in software default; do
  [ "$r" = default ] && driver= || driver=$r
  measure "$driver" | while read -r screen main other; do
    printf '%-10s %-8s %12s %14s\n' "$r" "$screen" "$main" "$other"
  done
done
bench=$build/bench/frame_bench
if [ -x "$bench" ]; then
  "$bench" --benchmark_filter='^Frame/(title|street)/768x1024/live$' --benchmark_min_time=0.5 \
    --benchmark_format=json 2>/dev/null |
    python3 -c 'import json,sys
for b in json.load(sys.stdin)["benchmarks"]:
    screen = b["name"].split("/")[1]
    ms = b["real_time"] / {"ns": 1e6, "us": 1e3, "ms": 1.0}[b["time_unit"]]
    print("%-10s %-8s %12.2f %14s" % ("live loop", screen, ms, "-"))'
fi
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
