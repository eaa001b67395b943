#!/usr/bin/env bash
# Builds the game and starts it in a window. Without a display it says so and plays a headless
# tour of the screens instead, writing screenshots to out/tour/.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/salon "$@"
fi
echo "No display found: playing a headless tour of the screens instead."
build/salon --headless --script scripts/tour.script --out out/tour "$@"
echo "Screenshots of the tour are in $(pwd)/out/tour/"
