#!/usr/bin/env bash
# Builds the game for the browser (scripts/build-web.sh) and runs its browser tests in Debian's
# chromium through playwright-core, on a phone's screen. Safe to run again; the first run builds the
# web toolchain's libraries (a few minutes).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh
# nginx serves the folder as a host would, with the sample configuration (src/apps/web/host).
bash scripts/web-test-deps.sh nginx libnginx-mod-http-brotli-static

cd tests/web
WEB_DIST="$PWD/../../build-web/dist" node --test game.test.js
