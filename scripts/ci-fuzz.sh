#!/usr/bin/env bash
# The fuzz targets with clang: the "fuzz" preset built into build-fuzz, then every target (and
# its allocation-failure twin) over its seed corpus and mutations by `ctest --preset fuzz`.
# Each gets SECONDS instead of the preset's quick 2000 inputs; new inputs go to
# build-fuzz/fuzz/found/. A table of inputs run and edges covered per target ends the stage.
#
#   bash scripts/ci-fuzz.sh [SECONDS]     (default 120; .ci/run scales it to the cores)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
seconds=${1:-120}

cmake --preset fuzz -DSALON_FUZZ_RUNS=-1 -DSALON_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build --preset fuzz -j"$jobs"
status=0
ctest --preset fuzz -j"$jobs" || status=$?

# From libFuzzer's final lines in CTest's log: "#N DONE cov: C ..." and the executed units.
printf '%-20s %12s %8s\n' target inputs edges
awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
     /DONE +cov:/ { for (i = 1; i < NF; ++i) if ($i == "cov:") cov[name] = $(i + 1) }
     /^stat::number_of_executed_units:/ { runs[name] = $2 }
     END { for (n in runs) printf "%-20s %12d %8s\n", n, runs[n], cov[n] }' \
  build-fuzz/Testing/Temporary/LastTest.log | sort
exit "$status"
