#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed. As root it installs what is
# missing; otherwise it prints the exact command to run and fails. The JDK is optional: it
# only adds the JNI bridge's tests, so without root it is mentioned and skipped.
set -euo pipefail

REQUIRED=(cmake g++ make pkg-config
          libsdl2-dev libsdl2-mixer-dev libpixman-1-dev libpng-dev zlib1g-dev nlohmann-json3-dev
          libpugixml-dev libcairo2-dev libmp3lame-dev libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth)
OPTIONAL=(default-jdk-headless)

missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing < <(missing_of "${REQUIRED[@]}")
mapfile -t optional < <(missing_of "${OPTIONAL[@]}")
# A JDK from another package (javac on the path) is as good as the default one.
if command -v javac >/dev/null 2>&1; then optional=(); fi

if [ "$(id -u)" -eq 0 ]; then
  all=("${missing[@]}" "${optional[@]}")
  [ ${#all[@]} -eq 0 ] && exit 0
  echo "Installing: ${all[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || true
  # An apt already running (an automatic update) is waited for, not failed on.
  apt-get -o DPkg::Lock::Timeout=300 install -y -qq "${all[@]}"
  exit 0
fi
if [ ${#optional[@]} -gt 0 ]; then
  echo "Note: without a JDK the JNI bridge's tests are skipped (sudo apt-get install -y ${optional[*]})." >&2
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Missing Debian packages. Run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
