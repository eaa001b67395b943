#!/usr/bin/env bash
# Builds the game for an ARM processor and runs every test on it through qemu:
#   bash scripts/cross-test.sh arm64|armhf [build|test|bench|unit|all]   (default: all)
#
# 1. installs what it lacks (as root): the cross compilers, the target's -dev libraries and
#    qemu-user-static. A multi-arch install that would remove any package is refused.
# 2. builds the build machine's own asset generator and game into build-ARCH/native (the
#    generator makes the ARM build's assets; the game is the x86-64 run that ArchTourTest holds
#    the ARM run to);
# 3. builds everything for ARCH into build-ARCH with cmake/toolchains/TRIPLE.cmake;
# 4. runs every test with ctest: CMAKE_CROSSCOMPILING_EMULATOR starts each test program under
#    qemu, and the scenario tests start the game under it too.
# "all" is build then test; "bench" runs the paint and frame benchmarks under qemu, for
# information only; "unit" builds the generator natively and only the engine and game unit
# tests for ARCH, and runs them (scripts/ci-arm64.sh).
#
# SALON_JOBS (default 6) builds and tests in parallel.
set -euo pipefail
cd "$(dirname "$0")/.."

arch=${1:-}
what=${2:-all}
case "$arch" in
  arm64) triple=aarch64-linux-gnu ;;
  armhf) triple=arm-linux-gnueabihf ;;
  *)
    echo "usage: $0 arm64|armhf [build|test|bench|unit|all]" >&2
    exit 2
    ;;
esac
jobs=${SALON_JOBS:-6}
build=build-$arch
native=$build/native

# ---------------------------------------------------------------- packages
# The target's libraries: the build's own list (scripts/deps.sh) for the target. libjack-dev is
# named so that apt picks the target's JACK for fluidsynth (pulled in by SDL2_mixer) instead of
# clashing with the build machine's libjack-dev.
target_dev=(libsdl2-dev libsdl2-mixer-dev libjack-dev libpixman-1-dev libpng-dev zlib1g-dev
            libpugixml-dev libcairo2-dev libgtest-dev libgmock-dev libbenchmark-dev)
needed=(crossbuild-essential-$arch qemu-user-static nlohmann-json3-dev)
for p in "${target_dev[@]}"; do needed+=("$p:$arch"); done

install_missing() {
  local p missing=()
  for p in "${needed[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages for $arch. As root run:" >&2
    echo "  dpkg --add-architecture $arch && apt-get update" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    dpkg --add-architecture "$arch"
  fi
  apt-get update -qq || true
  # The build machine's packages are shared with its other builds: nothing may go.
  local plan
  plan=$(apt-get install -s -y "${missing[@]}")
  if grep -q '^Remv ' <<<"$plan"; then
    echo "Refusing to install: apt would remove packages:" >&2
    grep '^Remv ' <<<"$plan" >&2
    return 1
  fi
  # An apt already running (an automatic update) is waited for, not failed on.
  apt-get -o DPkg::Lock::Timeout=300 install -y -qq "${missing[@]}"
}

# ---------------------------------------------------------------- builds
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# The build machine's generator: its own build's, or one already built (SALON_HOST_ASSETGEN, as
# CI passes the release build's).
host_assetgen=${SALON_HOST_ASSETGEN:-$PWD/$native/assetgen}

# build_native [TARGET...]: the build machine's generator and game (or just the targets named).
build_native() {
  local targets=("$@")
  [ ${#targets[@]} -eq 0 ] && targets=(assetgen salon assets)
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSALON_BUILD_TESTS=OFF \
    -DSALON_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
  cmake --build "$native" -j"$jobs" --target "${targets[@]}"
}

# build_target [TARGET...]: everything for ARCH (or just the targets named).
build_target() {
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/$triple.cmake" \
    -DSALON_HOST_ASSETGEN="$host_assetgen" "${launcher[@]}" >/dev/null
  cmake --build "$build" -j"$jobs" "${targets[@]}"
}

# run_tests [ctest options...]
run_tests() {
  # ArchTourTest plays its tour on the build machine's game as well and compares.
  export SALON_REFERENCE_PROGRAM=$PWD/$native/salon
  ctest --test-dir "$build" -j"$jobs" --output-on-failure --timeout 1500 "$@"
}

run_bench() {
  local emulator
  emulator=$(sed -n 's/^SALON_CROSS_EMULATOR:FILEPATH=//p' "$build/CMakeCache.txt")
  "$emulator" "$build/bench/paint_bench" --benchmark_min_time=0.05
  # The frozen frames (ours and plain pixman's) of every screen, at the tablet's size and the
  # phone's.
  SALON_ASSETS=$PWD/$build/assets "$emulator" "$build/bench/frame_bench" \
    --benchmark_min_time=0.05 --benchmark_filter='^Frame/.*/(768x1024|1080x2400)/(compositor|floor)$'
}

start=$SECONDS
case "$what" in
  build) install_missing && build_native && build_target ;;
  test) run_tests ;;
  bench) run_bench ;;
  unit)
    # SALON_UNITS chooses the unit test programs (default both).
    read -r -a units <<<"${SALON_UNITS:-engine_tests game_tests}"
    install_missing &&
      { [ -n "${SALON_HOST_ASSETGEN:-}" ] || build_native assetgen; } &&
      build_target "${units[@]}" &&
      run_tests -L "^($(IFS='|'; echo "${units[*]}"))\$"
    ;;
  all) install_missing && build_native && build_target && run_tests ;;
  *)
    echo "usage: $0 arm64|armhf [build|test|bench|unit|all]" >&2
    exit 2
    ;;
esac
echo "cross-test $arch $what: done in $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s"
