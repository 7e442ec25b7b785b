#!/usr/bin/env bash
# Cold start and memory of the real executable, medians over RUNS runs (default 7):
#   cold_start_ms  launch to the lobby's first drawn frame (headless, a fresh profile, --frames 1 --screenshot)
#   rss_mb         peak resident memory of a headless run of the shipped level with the most liquid particles
#                  (as bench_frame_budget --heaviest finds it; its number is printed as rss_level)
#   bench/startup.sh [RUNS]   (needs a build in ${SLUICE_BUILD_DIR:-build}, and /usr/bin/time)
set -euo pipefail
cd "$(dirname "$0")/.."
sluice="${SLUICE_BUILD_DIR:-build}/app/sluice"
heaviest=$("${SLUICE_BUILD_DIR:-build}/bench/bench_frame_budget" --heaviest)
runs=${1:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for i in $(seq "$runs"); do
  start=$(date +%s%N)
  "$sluice" --headless --data-dir "$work/start-$i" --frames 1 --screenshot "$work/lobby.png" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
done | median | sed 's/^/cold_start_ms /'

for i in $(seq "$runs"); do
  /usr/bin/time -f %M -o "$work/rss" "$sluice" --headless --data-dir "$work/level-$i" --level "$heaviest" --frames 300 \
    >/dev/null 2>&1
  awk '{ printf "%.1f\n", $1 / 1024 }' "$work/rss"
done | median | sed 's/^/rss_mb /'
echo "rss_level $heaviest"
