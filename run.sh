#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window when a display exists, otherwise a
# short headless autoplay that prints one line per level and a summary. Extra arguments go to the game;
# given any, they replace the default mode (./run.sh --headless --demo works with a display too).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target kestrune
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-pulse,null}"
if [ $# -gt 0 ]; then
  exec ./build/release/app/kestrune "$@"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/app/kestrune --window
else
  exec ./build/release/app/kestrune --headless --autoplay --levels 3
fi
