#!/usr/bin/env bash
# The whole program's CPU per input event, side by side in one run of the input-cost tool (fresh private
# session per repeat, repeats interleaved): the bare XInput2 counter the tool names, a bare Qt tray program
# and velmora tracking with its window closed. Prints velmora / counter and velmora / (tray + counter),
# each the median of the per-repeat ratios.
#   bench_input_cost.sh [BUILD_DIR]
#   INPUT_COST_TOOL (default shared/tools/input-cost/input-cost.sh in the folder that holds the repository,
#   or the one above it for a worktree),
#   INPUT_COST_REPEAT (5), INPUT_COST_EVENTS (6000)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
tool=${INPUT_COST_TOOL:-}
for candidate in "$root/../shared" "$root/../../shared"; do
  [ -n "$tool" ] || [ ! -f "$candidate/tools/input-cost/input-cost.sh" ] || tool=$candidate/tools/input-cost/input-cost.sh
done
if [ -z "$tool" ] || [ ! -f "$tool" ]; then
  echo "bench_input_cost: skipped, no input-cost tool found (set INPUT_COST_TOOL)"
  exit 0
fi
work=$(mktemp -d /tmp/velmora-input-cost.XXXXXX)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/xi2count" "$(dirname "$tool")/input-cost-xi2count.c" -lXi -lX11

bash "$tool" --repeat "${INPUT_COST_REPEAT:-5}" --events "${INPUT_COST_EVENTS:-6000}" \
  --label counter --label qt-tray --label velmora \
  -- "$work/xi2count" --- "$build/bin/velmora_bare_tray" --- bash "$here/velmora-tracking.sh" "$build/bin/velmora" \
  | tee "$work/report"

# "run K-C/R [label]: cpu_ms_per_1000_events=X ...": the ratios of each repeat, then their medians.
awk '
  match($0, /^run [0-9]+-[0-9]+\/[0-9]+ \[[^]]+\]: cpu_ms_per_1000_events=[-0-9.]+/) {
    split($2, kc, "-"); k = kc[1]; label = $3; gsub(/[\[\]:]/, "", label)
    v = $4; sub(/cpu_ms_per_1000_events=/, "", v); cost[label, k] = v; if (k > n) n = k
  }
  function median(a, m,   i, j, t) {
    for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
  }
  END {
    for (k = 1; k <= n; k++) {
      c = cost["counter", k]; t = cost["qt-tray", k]; v = cost["velmora", k]
      r1[k] = c > 0 ? v / c : 0; r2[k] = (t + c) > 0 ? v / (t + c) : 0
      printf "repeat %d: velmora %.2f, counter %.2f, qt-tray %.2f ms per 1000 events -> %.3f, %.3f\n", k, v, c, t, r1[k], r2[k]
    }
    printf "velmora / counter: %.3f (median of %d; target <= 1.15)\n", median(r1, n), n
    printf "velmora / (qt-tray + counter): %.3f (median of %d)\n", median(r2, n), n
  }' "$work/report"
