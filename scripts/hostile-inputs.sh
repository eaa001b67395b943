#!/usr/bin/env bash
# Plays build/salon against hostile inputs (odd output paths, special files, oversized pictures,
# scripts and numbers) and prints one Markdown table row per input: the exit status, what the
# program wrote to stderr, the wall time and the peak resident memory from /usr/bin/time -v.
# Usage: bash scripts/hostile-inputs.sh [build-dir]   (needs python3 and /usr/bin/time)
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
salon="$build/salon"
limit=${HOSTILE_TIMEOUT:-20}
work=$(mktemp -d /tmp/salon-hostile-XXXXXX)
cleanup() {
  umount "$work/full" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A copy of the generated assets made of hard links, with FILE replaced by what COMMAND makes:
# the command is given the file's path as its last argument. Prints the new folder.
assets_with() {  # FILE COMMAND...
  local file=$1 dir="$work/assets-$RANDOM$RANDOM"
  shift
  cp -al "$build/assets" "$dir" 2>/dev/null || cp -a "$build/assets" "$dir"
  rm "$dir/$file"
  "$@" "$dir/$file"
  echo "$dir"
}
zeros() { head -c $(($1 << 20)) /dev/zero >"$2"; }  # MB FILE
spaces() { head -c $(($1 << 20)) /dev/zero | tr '\0' ' ' >"$2"; }  # MB FILE

echo 'wait 1
dump end' >"$work/end.txt"
# Reaches the title, which reads its scene files and loads its sounds ahead.
echo 'wait 3.8
dump end' >"$work/title.txt"

row() {  # LABEL then the salon arguments
  local label=$1
  shift
  local err="$work/stderr" tv="$work/time"
  # A 4 GB address-space cap keeps a runaway read from taking the machine down.
  (ulimit -v $((4 << 20)); timeout -s KILL "$limit" /usr/bin/time -v -o "$tv" "$salon" --headless "$@" \
    >/dev/null 2>"$err" </dev/null)
  local status=$?
  local peak secs text
  peak=$(awk -F': ' '/Maximum resident/ {printf "%.0f MB", $2/1024}' "$tv" 2>/dev/null)
  secs=$(awk -F': ' '/Elapsed \(wall/ {n=split($2,p,":"); s=p[n]+(n>1?p[n-1]*60:0); printf "%.2f s", s}' "$tv" 2>/dev/null)
  [ $status -eq 137 ] && { peak="(killed after ${limit} s)"; secs="> ${limit} s"; }
  text=$(grep -av '^usage:\|^  *\[' "$err" | cut -c1-200 | head -3 | sed 's/|/\\|/g; s/`/'"'"'/g' | paste -sd'/' -)
  local bytes
  bytes=$(stat -c %s "$err")
  [ "$bytes" -gt 600 ] && text="$text (stderr: $bytes bytes)"
  echo "| $label | $status | \`${text:-(nothing)}\` | $secs | $peak |"
}

mkpng() {  # FILE WIDTH HEIGHT MODE (valid | junk | cut)
  python3 - "$@" <<'PY'
import struct, sys, zlib
path, w, h, mode = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
def chunk(kind, data):
    c = kind + data
    return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xffffffff)
with open(path, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
    if mode == "junk":
        import random
        random.seed(1)
        f.write(chunk(b"IDAT", b"\x78\x01" + bytes(random.getrandbits(8) for _ in range(1100000))))
    else:
        z = zlib.compressobj(9)
        row = b"\0" + b"\x40\x80\xc0\xff" * w
        data = []
        rows = h if mode == "valid" else h // 2
        for y in range(rows):
            data.append(z.compress(row))
        data.append(z.flush() if mode == "valid" else z.flush(zlib.Z_SYNC_FLUSH))
        if mode == "cut":
            # Junk after the good rows, enough to pass any check of the file's length.
            import random
            random.seed(2)
            data.append(bytes(random.getrandbits(8) for _ in range(300000)))
        f.write(chunk(b"IDAT", b"".join(data)))
    if mode == "valid":
        f.write(chunk(b"IEND", b""))
PY
}

echo "| input | status | stderr | time | peak |"
echo "|---|---|---|---|---|"

# ---- output
touch "$work/F"
row '`--out F/x`, F a regular file, `dump end`' --script "$work/end.txt" --out "$work/F/x"
echo 'wait 1
shot end' >"$work/shot.txt"
row '`--out F/x`, F a regular file, `shot end`' --script "$work/shot.txt" --out "$work/F/x"
mkdir -p "$work/O/end.json"
row 'dump target a folder (`O/end.json/`)' --script "$work/end.txt" --out "$work/O"
echo "|   (left in the folder) | | \`$(ls "$work/O" | paste -sd' ' -)\` | | |"
mkdir -p "$work/S/end.png"
row 'shot target a folder (`O/end.png/`)' --script "$work/shot.txt" --out "$work/S"
mkdir -p "$work/full"
if mount -t tmpfs -o size=64k tmpfs "$work/full" 2>/dev/null; then
  cat /dev/zero >"$work/full/filler" 2>/dev/null
  row 'dump on a full disk (64 KB tmpfs)' --script "$work/end.txt" --out "$work/full"
  echo "|   (left in the folder) | | \`$(ls "$work/full" | paste -sd' ' -)\` | | |"
  row 'shot on a full disk (64 KB tmpfs)' --script "$work/shot.txt" --out "$work/full"
  echo "|   (left in the folder) | | \`$(ls "$work/full" | paste -sd' ' -)\` | | |"
  mount -o remount,ro "$work/full"
  row 'dump into a read-only folder' --script "$work/end.txt" --out "$work/full"
  umount "$work/full"
fi

# ---- files the game reads
row '`pictures.json` a folder' --script "$work/title.txt" --assets "$(assets_with pictures.json mkdir)"
row '`pictures.json` a FIFO' --script "$work/title.txt" --assets "$(assets_with pictures.json mkfifo)"
row '`Default.png` a FIFO' --script "$work/title.txt" --assets "$(assets_with Default.png mkfifo)"
row '`Default.png` a link to /dev/zero' --script "$work/title.txt" --assets "$(assets_with Default.png ln -s /dev/zero)"
row '`Default.png` a folder' --script "$work/title.txt" --assets "$(assets_with Default.png mkdir)"
row '`Default.png` 40 MB of zeros' --script "$work/title.txt" --assets "$(assets_with Default.png zeros 40)"
row '`bg2_star.csb` (title scene) a FIFO' --script "$work/title.txt" --assets "$(assets_with bg2_star.csb mkfifo)"
row '`bg2_star.csb` a link to /dev/zero' --script "$work/title.txt" --assets "$(assets_with bg2_star.csb ln -s /dev/zero)"
row '`bg2_star.csb` 17 MB of spaces' --script "$work/title.txt" --assets "$(assets_with bg2_star.csb spaces 17)"
row '`fenpu.wav` (preloaded by the title) a FIFO' --script "$work/title.txt" --assets "$(assets_with fenpu.wav mkfifo)"
row '`fenpu.wav` 40 MB' --script "$work/title.txt" --assets "$(assets_with fenpu.wav zeros 40)"

# ---- pictures: each one made here and played as the splash picture
picture_row() {  # WIDTH HEIGHT MODE LABEL (the file's size is added to it)
  local png="$work/picture-$1x$2-$3.png"
  mkpng "$png" "$1" "$2" "$3"
  row "$4 ($(du -k "$png" | cut -f1) KB)" --script "$work/end.txt" --assets "$(assets_with Default.png cp "$png")"
}
picture_row 16384 16384 valid 'valid 16384 x 16384 PNG'
picture_row 16384 16384 junk 'PNG claiming 16384 x 16384, junk data'
picture_row 8192 4096 junk 'PNG claiming 8192 x 4096 (32 Mpx), junk data'
picture_row 8192 4096 cut '8192 x 4096 PNG, junk after half its rows'
picture_row 8192 4096 valid 'valid 8192 x 4096 PNG, the largest allowed'
picture_row 8193 16 valid 'valid 8193 x 16 PNG'
picture_row 8192 4097 valid 'valid 8192 x 4097 PNG (over 32 Mpx)'

# ---- scripts
row '`--script /dev/zero`' --script /dev/zero
mkfifo "$work/fifo.txt"
row '`--script` a FIFO' --script "$work/fifo.txt"
mkdir "$work/folder.txt"
row '`--script` a folder' --script "$work/folder.txt"
row '`--script` a missing file' --script "$work/missing.txt"
head -c $((17 << 20)) /dev/zero | tr '\0' '#' >"$work/huge.txt"
row '`--script` 17 MB of comment' --script "$work/huge.txt"
{ head -c $((10 << 20)) /dev/zero | tr '\0' 'w'; echo; } >"$work/word.txt"
row 'a 10 MB word in a script' --script "$work/word.txt"
printf 'wait 1\ntap 10 \x01\x9b\xff\x1b[31m\n' >"$work/binary.txt"
row 'raw binary bytes in a script' --script "$work/binary.txt"
yes 'wait 3600' | head -n 1000000 >"$work/long.txt"
row '1,000,000 lines of `wait 3600`' --script "$work/long.txt"
{ yes 'wait 3600' | head -n 24; echo 'wait 0.1'; } >"$work/day.txt"
row '24 lines of `wait 3600`, then `wait 0.1`' --script "$work/day.txt"
for bad in 'wait 0x10' 'wait 1e400' 'wait nan' 'wait -1' 'tap 1e39 5' 'tap +5 5' 'tap 5. 5' 'wait ١' 'host reward-cached true 0x10' 'host reward-cached true 99999999999999999999'; do
  echo "$bad" >"$work/bad.txt"
  row "script line \`$bad\`" --script "$work/bad.txt"
done
printf '\xef\xbb\xbfwait 0.5\ndump end\n' >"$work/bom.txt"
row 'script starting with a UTF-8 BOM' --script "$work/bom.txt" --out "$work/bom-out"
printf 'wait 0.5\r\ndump end\r\n' >"$work/crlf.txt"
row 'script with CRLF line ends' --script "$work/crlf.txt" --out "$work/crlf-out"

# ---- command line numbers
for args in '--size 4294968064x1024' '--size 0x0' '--size 8193x1024' '--size 16x16' '--size 0x300x0x400' '--size 768x1024x' '--size 768X1024' \
            '--seed 99999999999999999999999' '--seed 4294967296' '--seed 4294967295' '--seed -1' '--seed 0x10' '--seed +5' \
            '--monkey 0' '--monkey 1e3' '--monkey 99999999999999999999' '--round-trips -5' '--picture-budget 4097'; do
  read -r -a words <<<"$args"
  row "\`$args\`" "${words[@]}" --script "$work/end.txt" --out "$work/nums"
done
row '`--size " 768x1024"`' --size ' 768x1024' --script "$work/end.txt" --out "$work/nums"
row '`--seed " 5"`' --seed ' 5' --script "$work/end.txt" --out "$work/nums"
row '`--seed ""`' --seed '' --script "$work/end.txt" --out "$work/nums"
row '`--size ""`' --size '' --script "$work/end.txt" --out "$work/nums"
row "\`--size\` with an 80+ character value" --size "$(printf 'x%.0s' {1..200})" --script "$work/end.txt" --out "$work/nums"
