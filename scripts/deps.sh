#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed. As root it installs what is
# missing; otherwise it prints the exact command to run and fails.
set -euo pipefail

PACKAGES=(cmake g++ make pkg-config clang-format
          libsdl2-dev libsdl2-mixer-dev libpixman-1-dev libpng-dev zlib1g-dev nlohmann-json3-dev
          libpugixml-dev libcairo2-dev libmp3lame-dev libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth)
if [ "${1:-}" = "--with-jdk" ]; then PACKAGES+=(default-jdk-headless); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || true
  apt-get install -y -qq "${missing[@]}"
else
  echo "Missing Debian packages. Run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
