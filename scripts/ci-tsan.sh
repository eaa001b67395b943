#!/usr/bin/env bash
# The host bridge under ThreadSanitizer: the "tsan" preset (clang, -fsanitize=thread) built into
# build-tsan, only the programs its tests need (bridge_tests, and jni_tests when a JDK is
# present), then `ctest --preset tsan`. bridge_tests calls back from several threads while the
# game starts, plays and resets its director; jni_tests runs the library inside a Java VM and
# reports from a Java thread. Any ThreadSanitizer report stops the test program and fails it.
# About 4 minutes on 2 cores from an empty build-tsan, nearly all of it the build.
#
#   bash scripts/ci-tsan.sh build     configure and build
#   bash scripts/ci-tsan.sh test      run the tests of the build
#   bash scripts/ci-tsan.sh           both
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

build() {
  cmake --preset tsan >/dev/null
  local targets=(bridge_tests)
  # cmake/Jni.cmake defines the JVM test only when it finds a JDK.
  # (grep reads the whole list: an early exit would break the pipe under pipefail.)
  if cmake --build build-tsan --target help | grep -w jni_tests >/dev/null; then
    targets+=(jni_tests)
  else
    echo "ci-tsan: no JDK, so jni_tests is not built"
  fi
  cmake --build --preset tsan -j"$jobs" --target "${targets[@]}"
}

run_tests() {
  ctest --preset tsan -j"$jobs"
}

case "${1:-all}" in
  build) build ;;
  test) run_tests ;;
  all)
    build
    run_tests
    ;;
  *)
    echo "usage: bash scripts/ci-tsan.sh [build|test]" >&2
    exit 2
    ;;
esac
