#!/usr/bin/env bash
# Inside a session: starts COMMAND, lets it settle, then samples it once a second for SECONDS.
#   idle-measure.sh SECONDS COMMAND [ARGS...]
set -euo pipefail
seconds=$1; shift
"$@" > /dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true' EXIT
sleep "${IDLE_SETTLE:-15}"
kill -0 $pid || { echo "idle-measure: the program ended during start-up"; exit 1; }
conf="${XDG_CONFIG_HOME:-$HOME/.config}/Velmora/Velmora.conf"

cpu_ticks() { awk '{ print $14 + $15 + $16 + $17 }' "/proc/$pid/stat"; }
io() { awk -v k="$1" '$1 == k ":" { print $2 }' "/proc/$pid/io"; }
declare -A first last
switches() {  # context switches of every live thread, remembered per thread; one reader for all of them
  local t n
  while read -r t n; do
    [ -n "${first[$t]:-}" ] || first[$t]=$([ "${1:-}" = start ] && echo "$n" || echo 0)
    last[$t]=$n
  done < <(awk '/ctxt_switches/ { split(FILENAME, p, "/"); s[p[5]] += $2 } END { for (t in s) print t, s[t] }' \
             /proc/$pid/task/*/status 2>/dev/null)
}
inode() { stat -c %i "$conf" 2>/dev/null || echo 0; }

switches start
threads_before=${#first[@]}
c0=$(cpu_ticks); w0=$(io wchar); b0=$(io write_bytes); i0=$(inode); rewrites=0; t0=$EPOCHREALTIME
end=$((${t0%.*} + seconds))
while [ "${EPOCHREALTIME%.*}" -lt "$end" ]; do
  sleep 1
  switches
  i=$(inode); [ "$i" = "$i0" ] || { rewrites=$((rewrites + 1)); i0=$i; }
done
c1=$(cpu_ticks); w1=$(io wchar); b1=$(io write_bytes); t1=$EPOCHREALTIME
total=0
for t in "${!last[@]}"; do total=$((total + last[$t] - first[$t])); done
tck=$(getconf CLK_TCK)
awk -v c=$((c1 - c0)) -v tck="$tck" -v s="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" -v sw=$total -v w=$((w1 - w0)) -v b=$((b1 - b0)) \
    -v th=$((${#first[@]} - threads_before)) -v rw=$rewrites 'BEGIN {
  printf "idle over %.0f s, window closed: cpu %.2f ms/s, wake-ups %.2f /s, threads started %d,\n", s, c * 1000 / tck / s, sw / s, th
  printf "  bytes written %.1f KB/min (storage %.1f KB/min), settings file rewritten %d times (%.2f /min)\n",
    w / 1024 * 60 / s, b / 1024 * 60 / s, rw, rw * 60 / s
}'
