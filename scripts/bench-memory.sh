#!/usr/bin/env bash
# Peak memory of a full headless play-through, and how often each picture file is read.
#
#   scripts/bench-memory.sh [BUILD_DIR] [WxH]     (defaults: build, 768x1024)
#
# The play-through is written step by step from the game's own dumps, so it follows the real
# layout: logo, title, start, the street; then each shop marker ("mogu_jiejing", tags 69 to 72)
# that is on the street: tap it, paint or drag a little in the room, take a photo through the
# menu and close it, and go back to the street with the map button (the show stage has none:
# its menu's home button leads to the title, and start leads back to the street). A shop whose
# marker or room is missing is left out with a note. The finished script is then run once
# under /usr/bin/time -v (peak resident memory), once under strace (every picture file opened,
# with a count) and once under ltrace (every PNG decode). SALON_ARGS adds arguments to those
# three runs (for example "--picture-budget 0" to try another texture cache budget).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
size=${2:-768x1024}
salon=${SALON:-$build/salon}  # SALON=path times another build of the game
[ -x "$salon" ] || { echo "bench-memory: $salon is missing; build it first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$salon" "$size" "$work" <<'PY'
import json, os, subprocess, sys

salon, size, work = sys.argv[1], sys.argv[2], sys.argv[3]
W, H = (int(v) for v in size.split("x"))
lines = ["# A play-through of every screen, written by scripts/bench-memory.sh",
         "wait 4.5", "shot title"]
notes = []


def run(extra, name):
    """Plays the script so far plus extra, ending with a dump; returns the dump."""
    script = os.path.join(work, name + ".script")
    with open(script, "w") as f:
        f.write("\n".join(lines + extra + ["dump " + name]) + "\n")
    out = os.path.join(work, "out")
    r = subprocess.run([salon, "--headless", "--size", size, "--seed", "1", "--script", script,
                        "--out", out], capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit("bench-memory: the play-through failed at %s:\n%s" % (name, r.stderr))
    with open(os.path.join(out, name + ".json")) as f:
        return json.load(f)


def nodes(tree, parentVisible=True):
    visible = parentVisible and tree.get("visible", True)
    yield tree, visible
    for child in tree.get("children", []):
        yield from nodes(child, visible)


def find(dump, test):
    for node, visible in nodes(dump["scene"]):
        box = node.get("box")
        if visible and box and box["w"] > 0 and box["h"] > 0 and test(node):
            return node
    return None


def centre(node):
    b = node["box"]
    return b["x"] + b["w"] / 2, b["y"] + b["h"] / 2


def on_screen(node):
    x, y = centre(node)
    return 0 <= x < W and 0 <= y < H


def picture(name):
    return lambda n: (n.get("picture") or "").split("/")[-1] == name


def tap(node):
    x, y = centre(node)
    lines.append("tap %.0f %.0f" % (x, y))


# The title's start button: the picture "button_start.png".
title = run([], "title")
start = find(title, picture("button_start.png"))
if not start:
    sys.exit("bench-memory: no start button on the title screen")
to_street = ["tap %.0f %.0f" % centre(start), "wait 2"]
lines += to_street + ["shot street"]

shops = {69: "spa", 70: "makeup", 71: "dressup", 72: "show"}
for tag, shop in shops.items():
    street = run([], "street-before-" + shop)
    marker = find(street, lambda n: n.get("name") == "mogu_jiejing" and n.get("tag") == tag)
    if not marker:
        notes.append("%s: no marker with tag %d on the street" % (shop, tag))
        continue
    for attempt in range(6):
        if on_screen(marker):
            break
        # Scroll the street towards the marker with slow drags (no fling), a little at a time.
        x, _ = centre(marker)
        shift = max(-W * 0.4, min(W * 0.4, W * 0.5 - x))
        lines += ["drag %d %d %d %d 1.5" % (W * 0.5, H * 0.5, W * 0.5 + shift, H * 0.5),
                  "wait 1"]
        street = run([], "street-scrolled-%s-%d" % (shop, attempt))
        marker = find(street, lambda n: n.get("name") == "mogu_jiejing" and n.get("tag") == tag)
        if not marker:
            break
    if not marker or not on_screen(marker):
        notes.append("%s: its marker stays off the screen" % shop)
        continue
    tap(marker)
    lines += ["wait 3", "drag %d %d %d %d 1" % (W * 0.2, H * 0.75, W * 0.5, H * 0.45),
              "drag %d %d %d %d 1" % (W * 0.8, H * 0.8, W * 0.45, H * 0.5), "wait 1",
              "shot " + shop]
    room = run([], "room-" + shop)
    # The photo screen through the menu: menu button, photo button, then its close button.
    menu = find(room, picture("anniu3.png")) or find(room, picture("anniu4.png"))
    if menu:
        tap(menu)
        lines.append("wait 1")
        opened = run([], "menu-" + shop)
        photo = find(opened, picture("anniu8.png"))
        if photo:
            tap(photo)
            lines += ["wait 1.5", "shot photo-" + shop]
            shown = run([], "photo-" + shop)
            close = find(shown, picture("print_close.png"))
            if close:
                tap(close)
                lines.append("wait 1")
            else:
                notes.append("%s: the photo screen has no close button" % shop)
        else:
            notes.append("%s: the menu has no photo button" % shop)
    room = run([], "back-" + shop)
    back = find(room, picture("map.png"))
    if back:
        tap(back)
        lines += ["wait 2"]
    else:
        menu = find(room, picture("anniu3.png")) or find(room, picture("anniu4.png"))
        if not menu:
            notes.append("%s: no way back to the street found" % shop)
            break
        tap(menu)
        lines.append("wait 1")
        opened = run([], "home-" + shop)
        home = find(opened, picture("anniu10.png"))
        if not home:
            notes.append("%s: no home button in the menu" % shop)
            break
        tap(home)
        lines.append("wait 2")
        title = run([], "title-again-" + shop)
        start = find(title, picture("button_start.png"))
        if not start:
            notes.append("%s: no start button after going home" % shop)
            break
        lines += ["tap %.0f %.0f" % centre(start), "wait 2"]

lines.append("shot end")
with open(os.path.join(work, "play.script"), "w") as f:
    f.write("\n".join(lines) + "\n")
for n in notes:
    print("note:", n)
print("play-through: %d lines, %s of game time" % (
    len(lines), sum(float(l.split()[1]) for l in lines if l.startswith("wait "))))
PY

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
# shellcheck disable=SC2086
/usr/bin/time -v "$salon" --headless --size "$size" --seed 1 --script "$work/play.script" \
  --out "$work/out" ${SALON_ARGS:-} 2>"$work/time.txt" >/dev/null
grep -E "Maximum resident set size|Elapsed \(wall clock\)" "$work/time.txt"
if command -v strace >/dev/null; then
  # shellcheck disable=SC2086
  strace -f -e trace=openat -o "$work/strace.txt" "$salon" --headless --size "$size" --seed 1 \
    --script "$work/play.script" --out "$work/out" ${SALON_ARGS:-} >/dev/null 2>&1
  grep -v ENOENT "$work/strace.txt" | grep -o '"[^"]*\.png"' | grep -v '/out/' |
    sed 's|.*/||; s|"||g' | sort | uniq -c | sort -rn >"$work/opens.txt"
  echo "picture files opened: $(wc -l <"$work/opens.txt"), reads: $(awk '{s+=$1} END {print s}' "$work/opens.txt")"
  echo "read more than once:"
  awk '$1 > 1' "$work/opens.txt" | head -20
fi
if command -v ltrace >/dev/null; then
  # shellcheck disable=SC2086
  ltrace -c -e png_read_info -o "$work/ltrace.txt" "$salon" --headless --size "$size" --seed 1 \
    --script "$work/play.script" --out "$work/out" ${SALON_ARGS:-} >/dev/null 2>&1 || true
  echo "PNG decodes (png_read_info calls): $(awk '/png_read_info/ {print $4}' "$work/ltrace.txt")"
fi
if [ -n "${KEEP_SCRIPT:-}" ]; then cp "$work/play.script" "$KEEP_SCRIPT"; fi
