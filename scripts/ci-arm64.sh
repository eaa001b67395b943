#!/usr/bin/env bash
# CI's arm64 stage: the engine and game unit tests built for arm64 and run under qemu (the long
# scenario tests and armhf are left to scripts/cross-test.sh). Installs what it lacks, builds the
# asset generator natively into build-arm64/native and the two test programs into build-arm64,
# on every core (SALON_JOBS to choose). SALON_UNITS names the test programs (default
# "engine_tests game_tests").
set -euo pipefail
cd "$(dirname "$0")/.."
SALON_JOBS=${SALON_JOBS:-$(nproc 2>/dev/null || echo 2)} exec bash scripts/cross-test.sh arm64 unit
