#!/usr/bin/env bash
# Velmora idle with its window closed, tracking, in a private headless session: after it settles, over
# IDLE_SECONDS (180), its CPU (ms/s), wake-ups (context switches of all its threads, per second), threads
# started, bytes written (per minute) and rewrites of its settings file.
#   bench_idle.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
exec bash "$root/scripts/headless-session.sh" bash "$here/idle-measure.sh" "${IDLE_SECONDS:-180}" \
  bash "$here/velmora-tracking.sh" "$build/bin/velmora"
