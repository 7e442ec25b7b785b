#!/usr/bin/env bash
# Builds the tests that run code on more than one thread (ctest label "threads") with ThreadSanitizer in its
# own folder and runs them: any data race, lock-order inversion or unsafe use of a mutex fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
require_packages "${build_packages[@]}"

build=${SLUICE_TSAN_BUILD_DIR:-build-tsan}
# Line tables name every frame of a report; -O1 with them builds a quarter faster than -O2 -g and runs as fast.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
  -DSLUICE_SANITIZE=thread >/dev/null
# Every labelled test runs one of these programs; the rest of the tree would only add build time.
cmake --build "$build" --parallel "$(nproc)" --target sluice sluice_render_audio test_audio test_game
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp second_deadlock_stack=1"

# g++ 12's ThreadSanitizer cannot place its shadow memory among the mappings of a kernel that randomises
# more address bits (vm.mmap_rnd_bits above 28): it stops at start with "unexpected memory mapping". Without
# address randomisation (setarch -R, inherited by everything ctest starts) it runs.
run=()
probe() { "${run[@]}" "$build/tests/test_audio" --gtest_list_tests >/dev/null 2>"$build/tsan-probe.log"; }
if ! probe; then
  run=(setarch "$(uname -m)" -R)
  if ! probe; then
    echo "test-tsan: ThreadSanitizer cannot start here, even without address randomisation:" >&2
    cat "$build/tsan-probe.log" >&2
    echo "test-tsan: as root, 'sysctl vm.mmap_rnd_bits=28' makes room for it" >&2
    exit 1
  fi
  echo "test-tsan: running without address randomisation (setarch -R)"
fi
"${run[@]}" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -L threads
