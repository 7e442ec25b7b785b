#!/usr/bin/env bash
# Builds the game and starts it in a window; extra arguments go to the game (e.g. --level 3).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec "${SLUICE_BUILD_DIR:-build}/app/sluice" "$@"
