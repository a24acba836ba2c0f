#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window when a display exists,
# otherwise a short headless demo that prints what happened. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target kestrune
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-pulse,null}"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/app/kestrune --window "$@"
else
  exec ./build/release/app/kestrune --headless --demo "$@"
fi
