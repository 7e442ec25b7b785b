#!/usr/bin/env bash
# Makes the Debian package a player installs: a release build without tests or benchmarks in a build folder
# of its own, then CPack. Prints the package's path.
#   scripts/package.sh   (the folder is ${SLUICE_PACKAGE_BUILD_DIR:-build-package})
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SLUICE_PACKAGE_BUILD_DIR:-build-package}
SLUICE_BUILD_DIR="$build" scripts/setup.sh -DCMAKE_BUILD_TYPE=Release -DSLUICE_RELEASE=ON -DSLUICE_TESTS=OFF
rm -f "$build"/sluice_*.deb
cmake --build "$build" --target package >/dev/null
ls "$build"/sluice_*.deb
