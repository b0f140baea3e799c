#!/usr/bin/env bash
# Builds the game for the browser (scripts/build-web.sh) and runs its browser tests in Debian's
# chromium through playwright-core, on a phone's screen. Safe to run again; the first run builds the
# web toolchain's libraries (a few minutes).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh
packages=(chromium)
command -v npm >/dev/null || packages+=(npm)
bash scripts/install-deps.sh "${packages[@]}"

cd tests/web
# The pinned playwright-core, again only when the lock file changed; it brings no browser.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
WEB_DIST="$PWD/../../build-web/dist" node --test game.test.js
