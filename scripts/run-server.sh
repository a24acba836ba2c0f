#!/usr/bin/env bash
# Builds and starts the games server on 127.0.0.1:3000 with the development game registered, the way
# the game in development mode expects it. Extra arguments go to the server (--help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release > /dev/null
cmake --build --preset release --target kestrune-server -j 8

data="${XDG_DATA_HOME:-$HOME/.local/share}/kestrune-server"
mkdir -p "$data"
if [ -z "${KESTRUNE_SERVER_TOKEN:-}" ]; then
  # A token of this machine's own, kept readable by its owner only and never printed.
  if [ ! -s "$data/operator-token" ]; then
    (umask 077 && head -c 24 /dev/urandom | base64 | tr -d '/+=' > "$data/operator-token")
  fi
  KESTRUNE_SERVER_TOKEN="$(cat "$data/operator-token")"
  echo "run-server: the operator token is in $data/operator-token (open the dashboard, then paste it)"
fi
export KESTRUNE_SERVER_TOKEN
exec build/release/server/kestrune-server --db "$data/sessions.sqlite" --game kestrune-arena-dev "$@"
