#!/usr/bin/env bash
# Installs the npm peers the tests start (tests/peers/package-lock.json), only when they changed.
set -euo pipefail
cd "$(dirname "$0")/../tests/peers"
stamp=node_modules/.velmora-installed
if [ -f "$stamp" ] && [ "$stamp" -nt package-lock.json ] && [ "$stamp" -nt package.json ]; then
  exit 0
fi
command -v npm >/dev/null || { echo "install-peers: npm is missing" >&2; exit 1; }
timeout 300 npm ci --no-audit --no-fund --loglevel=error
touch "$stamp"
