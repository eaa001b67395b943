#!/usr/bin/env bash
# The package stage of CI: packs an existing build folder as a .deb (cpack), installs it with
# apt-get, plays a headless script with the installed program from a folder of its own, checks
# what it wrote and printed, and removes the package again. Needs root.
#
#   bash scripts/ci-package.sh [BUILD_DIR]     (default build; made by scripts/build.sh)
#
# The run must end with status 0, write its shot and its dump, load the room from the installed
# assets (the dump's log shows the room's progress lines) and print nothing but its start line.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath "${1:-build}")
package=beauty-salon
program=/usr/bin/$package
fail() { echo "ci-package: $*" >&2; exit 1; }
# quietly LOG COMMAND...: runs the command with its output in LOG, shown only if it fails.
quietly() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "failed: $*"; }
}
[ -x "$build/salon" ] || fail "$build/salon is missing (bash scripts/build.sh)"
[ "$(id -u)" -eq 0 ] || fail "installing the package needs root"
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
  fail "$package is installed already; remove it first (apt-get remove -y $package)"
fi

# dpkg-shlibdeps (dpkg-dev) finds the package's dependencies; the validators check its files.
missing=()
for p in dpkg-dev appstream desktop-file-utils; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
export DEBIAN_FRONTEND=noninteractive
apt_get() { apt-get -o DPkg::Lock::Timeout=300 "$@"; }
if [ ${#missing[@]} -gt 0 ]; then
  apt_get update -qq || true
  quietly "$build/ci-package-deps.log" apt_get install -y -qq "${missing[@]}"
fi

rm -f "$build"/${package}_*.deb
quietly "$build/ci-package-cpack.log" cpack -G DEB -B "$build" --config "$build/CPackConfig.cmake"
deb=$(ls "$build"/${package}_*.deb)
echo "ci-package: $(basename "$deb"), $(du -h "$deb" | cut -f1)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "ci-package: Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libpixman-1-0 libpng16-16; do
  [[ ", $depends," =~ ", $lib"[\ ,] ]] || fail "the package does not depend on $lib"
done

work=$(mktemp -d /tmp/ci-package-XXXXXX)
trap 'apt_get remove -y -qq "$package" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
quietly "$work/install.log" apt_get install -y -qq "$deb"
[ -x "$program" ] || fail "the package installed no $program"

desktop=/usr/share/applications/org.beautysalon.BeautySalon.desktop
desktop-file-validate "$desktop" || fail "$desktop does not validate"
appstreamcli validate --no-net /usr/share/metainfo/org.beautysalon.BeautySalon.metainfo.xml \
  >/dev/null || fail "the metainfo does not validate"
for size in 48 64 128 256 512; do
  [ -s "/usr/share/icons/hicolor/${size}x${size}/apps/org.beautysalon.BeautySalon.png" ] ||
    fail "no ${size}x${size} icon"
done

# From a folder that has nothing of the game in it: title, street, the facial spa.
cd "$work"
cat >play.script <<'SCRIPT'
wait 4
tap 384 700
wait 1.5
tap 269 769
wait 4
shot spa
dump spa
SCRIPT
status=0
"$package" --headless --script play.script --out out 2>stderr.txt || status=$?
[ "$status" -eq 0 ] || fail "the installed game ended with status $status: $(cat stderr.txt)"
[ -s out/spa.png ] || fail "the installed game wrote no shot"
grep -q '"replaceLayer 252"' out/spa.json || fail "the dump does not show the spa loaded"
expected="salon $(dpkg-deb -f "$deb" Version): assets in /usr/share/$package/assets"
[ "$(cat stderr.txt)" = "$expected" ] ||
  fail "the installed game printed more than its start line: $(cat stderr.txt)"

cd /
quietly "$work/remove.log" apt_get remove -y -qq "$package"
[ ! -e "$program" ] || fail "$program is still there after removing the package"
echo "ci-package: installed, played from $work, removed"
