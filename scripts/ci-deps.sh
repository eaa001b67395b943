#!/usr/bin/env bash
# The Debian packages the sanitizer and fuzz stages of CI need on top of scripts/deps.sh: clang
# and its runtimes (libFuzzer, clang's AddressSanitizer) for the "fuzz" preset, and
# llvm-symbolizer so that sanitizer reports name functions and lines. The "asan" preset uses
# g++, whose sanitizer runtimes come with it. As root it installs what is missing; otherwise it
# prints the command to run and fails.
set -euo pipefail

REQUIRED=(clang libclang-rt-dev llvm)

missing=()
for p in "${REQUIRED[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || true
  # An apt already running (an automatic update) is waited for, not failed on.
  apt-get -o DPkg::Lock::Timeout=300 install -y -qq "${missing[@]}"
  exit 0
fi
echo "Missing Debian packages for the sanitizer and fuzz stages. Run:" >&2
echo "  sudo apt-get install -y ${missing[*]}" >&2
exit 1
