#!/usr/bin/env bash
# Builds the fuzz targets with clang under ASan and UBSan and runs each for SECONDS (default 60) on a copy
# of its corpus in tests/fuzz/corpus/, all at once. A crash, a hang or a leak fails the script; the input
# that caused it is kept in the build folder and named in the output.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
require_packages "${build_packages[@]}" clang libclang-rt-14-dev

seconds=${1:-60}
[[ $seconds =~ ^[0-9]+$ ]] || { echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2; }
build=${SLUICE_FUZZ_BUILD_DIR:-build-fuzz}
targets=(qa_script content prefs_store)

CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSLUICE_FUZZ=ON -DSLUICE_SANITIZE=ON >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for t in "${targets[@]}"; do
  work=$build/fuzz/$t
  rm -rf "$work/findings"
  mkdir -p "$work/corpus" "$work/findings"
  cp -r tests/fuzz/corpus/"$t"/. "$work/corpus/"
  # One input may take a few seconds under the sanitizers (a whole level's liquid); longer is a hang.
  # A fixed seed (SLUICE_FUZZ_SEED moves it) makes a CI run repeatable as far as the machine's speed allows.
  "$build/tests/fuzz/fuzz_$t" -seed="${SLUICE_FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$work/findings/" "$work/corpus" >"$work/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  work=$build/fuzz/$t
  if wait "${pids[$i]}"; then
    echo "fuzz: $t: clean, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$') runs in ${seconds}s"
  else
    failed=1
    echo "fuzz: $t: FAILED (log: $work/log)"
    grep -E -A40 '^==[0-9]+==|runtime error|ERROR: libFuzzer' "$work/log" | head -60
    for f in "$work"/findings/*; do
      [[ -e $f ]] && echo "fuzz: $t: reproducer $f (re-run: $build/tests/fuzz/fuzz_$t $f)"
    done
  fi
done
exit "$failed"
