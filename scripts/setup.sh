#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing, then configures and builds the build tree.
#   scripts/setup.sh [CMAKE_OPTION ...]   (options after the defaults, e.g. -DCMAKE_BUILD_TYPE=Release)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
require_packages "${build_packages[@]}"

build=${SLUICE_BUILD_DIR:-build}
# A build folder keeps the generator it was made with (a plain `cmake -B build` picks Makefiles); reuse it.
generator=Ninja
if [[ -f "$build/CMakeCache.txt" ]]; then
  recorded=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$build/CMakeCache.txt")
  [[ -n $recorded ]] && generator=$recorded
fi
cmake -S . -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
