#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need.
# Idempotent: when everything is already present it only checks and exits.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache git
  libsdl2-dev libepoxy-dev libgl1-mesa-dri xvfb xauth
  libstb-dev libglm-dev libbullet-dev librecast-dev libopenal-dev libvorbis-dev
  nlohmann-json3-dev libsqlite3-dev sqlite3 libcurl4-openssl-dev libcpp-httplib-dev
  libspdlog-dev libfmt-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-wqy-microhei python3
  # the fuzzing harnesses (scripts/fuzz.sh): clang, its libFuzzer and sanitizer runtimes, the symbolizer
  clang-14 libclang-rt-14-dev llvm-14
  # the games server: PostgreSQL client library, a throw-away PostgreSQL server for its tests, and a
  # headless browser for the dashboard test
  libpq-dev postgresql chromium
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
# Another install (unattended upgrades, a second terminal) holds the package manager's lock: wait for it
# rather than fail. apt-get's own lock timeout covers the dpkg lock too.
LOCK_WAIT="-o DPkg::Lock::Timeout=600"
$SUDO apt-get $LOCK_WAIT update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get $LOCK_WAIT install -y --no-install-recommends "${missing[@]}"
