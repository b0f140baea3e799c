#!/usr/bin/env bash
# Sets up the web toolchain, builds tools/websmoke with it and runs the browser test on it in
# Debian's chromium. Safe to run again; only the first run builds the libraries (a few minutes).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-toolchain.sh
# shellcheck source=/dev/null
source build-web/deps/env.sh

packages=(chromium)
command -v npm >/dev/null || packages+=(npm)
bash scripts/install-deps.sh "${packages[@]}"

build="$PWD/build-web/websmoke"
echo "test-web-smoke: building tools/websmoke into ${build#"$PWD/"}"
# A build configured for another key of the libraries starts again.
if [ -f "$build/CMakeCache.txt" ] &&
  [ "$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")" != "$DIGITFIT_WEB_TOOLCHAIN" ]; then
  rm -rf "$build"
fi
emcmake cmake -S tools/websmoke -B "$build" $DIGITFIT_WEB_CMAKE_ARGS >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
for file in websmoke.wasm websmoke.js websmoke.data; do
  printf 'test-web-smoke: %-14s %8d bytes, %7d gzipped\n' "$file" "$(stat -c %s "$build/$file")" \
    "$(gzip -9c "$build/$file" | wc -c)"
done

cd tests/web
# The pinned playwright-core, again only when the lock file changed; it brings no browser.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
SMOKE_DIR="$build" node --test smoke.test.js
