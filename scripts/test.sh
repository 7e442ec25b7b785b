#!/usr/bin/env bash
# Builds everything and runs the whole test suite: unit suites, QA scripts and every level's recorded plays.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
ctest --test-dir "${SLUICE_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"
