#!/usr/bin/env bash
# Builds the web target and plays its site folder (build-web/site) in headless Chromium, served on this machine
# as tools/serve_web.py serves it: from the lobby into level 1, won with its recorded solution; an installable
# page within its download budget; the progress kept over a reload and a browser restart; the back key and
# the browser's back gesture, again and again on a phone; level 1 played with the server gone; the game's own
# screen after quitting; a screenshot that is not blank; the site folder holding nothing else. Prints the
# download size and the time to the first frame.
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
