#!/usr/bin/env bash
# Builds the web target and plays it in headless Chromium from a plain local web server: from the lobby into
# level 1, won with its recorded solution; the progress kept over a reload and a browser restart; the back
# key and the browser's back gesture; a screenshot that is not blank. Prints the download size and the time
# to the first frame.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
require_packages chromium
command -v node >/dev/null || require_packages nodejs
command -v npm >/dev/null || require_packages npm

scripts/build-web.sh
build=${SLUICE_WEB_BUILD_DIR:-build-web}
# The browser driver, without the browser it would download: Debian's chromium drives it.
puppeteer=puppeteer-core@24.43.1
if [[ ! -f $build/node_modules/.sluice-$puppeteer ]]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$build" --no-save --no-audit --no-fund --loglevel=error "$puppeteer" >/dev/null
  touch "$build/node_modules/.sluice-$puppeteer"
fi
SLUICE_WEB_BUILD_DIR=$build node web/test/play-in-browser.js
