#!/usr/bin/env bash
# Runs every benchmark program in BUILD_DIR/bin (named bench_*), then every benchmark script in bench/
# (bench/*/bench_*.sh), one after the other.
set -euo pipefail
build=${1:-build}
shopt -s nullglob
for b in "$build"/bin/bench_*; do
  echo "== $(basename "$b")"
  "$b"
done
root=$(cd "$(dirname "$0")/.." && pwd)
for s in "$root"/bench/*/bench_*.sh; do
  echo "== $(basename "$s")"
  bash "$s" "$build"
done
