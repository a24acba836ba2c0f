#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the debug build, then the sanitizer build.
# Set ASH_TEST_PRESETS="dev" to run one preset only.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs=$(nproc)
for preset in ${ASH_TEST_PRESETS:-dev asan}; do
  echo "=== tests: $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
