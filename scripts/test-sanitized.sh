#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer in its own folder and runs it:
# any memory fault, leak or undefined behaviour fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
require_packages "${build_packages[@]}"

build=${SLUICE_ASAN_BUILD_DIR:-build-asan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLUICE_SANITIZE=ON >/dev/null
cmake --build "$build"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
# SDL's offscreen window driver loads the system's GL libraries, which leak and are unloaded before the
# leak check can name them; only the window tests run without it.
window_tests='WindowVideoTest|^qa\.window$'
# The solver's search of every shipped level, and the level generator that runs such searches on candidates,
# replay the same game code as the level plays hundreds of times over: under the sanitizers they would take most
# of the run (or pass their time limit), so only the solver's fixtures run here.
searches='^solve\.Level[0-9]+$|^tools\.generate_levels$'
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -E "$window_tests|$searches"
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -R "$window_tests"
