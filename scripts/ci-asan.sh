#!/usr/bin/env bash
# Every library, program and test under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer: the "asan" preset built into build-asan, then every test with `ctest --preset
# asan`. Nothing is left out: the Xvfb window test turns leak checks off for its own child (the
# system's GL and SDL libraries keep memory until exit), and jni_tests for the JVM it starts (a VM
# is never destroyed), both in the tests' own definitions; everything else is checked for leaks
# too.
#
#   bash scripts/ci-asan.sh build [ASSETS]   configure and build; ASSETS is an asset folder that
#                                            another build generated from the same sources (CI
#                                            passes build/assets), copied instead of generated
#   bash scripts/ci-asan.sh test             run the tests of the build
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

case "${1:-}" in
  build)
    shared=
    if [ -n "${2:-}" ]; then shared=$(realpath "$2"); fi
    cmake --preset asan -DSALON_SHARED_ASSETS="$shared" >/dev/null
    cmake --build --preset asan -j"$jobs"
    ;;
  test)
    ctest --preset asan -j"$jobs"
    ;;
  *)
    echo "usage: bash scripts/ci-asan.sh build [ASSETS] | test" >&2
    exit 2
    ;;
esac
