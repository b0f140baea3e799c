#!/usr/bin/env bash
# Installs what is missing, then builds the game for the browser into build-web/dist/: index.html,
# the program (digitfit.js, .wasm), the levels (.levels), manifest.webmanifest, icons and the service worker, a
# static folder that any web server can serve. The first run builds SDL2, FreeType and SDL2_ttf for
# emscripten (a few minutes, see scripts/web-toolchain.sh); later runs rebuild only what changed.
#   WEB_BUILD_DIR   the build folder (default build-web/game); the folder is always build-web/dist
set -euo pipefail
cd "$(dirname "$0")/.."
# The toolchain's script installs emscripten, cmake, make, python3 and the fonts with fonttools.
bash scripts/install-deps.sh librsvg2-bin terser zopfli brotli nlohmann-json3-dev
bash scripts/web-toolchain.sh
# shellcheck source=/dev/null
source "${WEB_DEPS_DIR:-build-web/deps}/env.sh"

build="${WEB_BUILD_DIR:-build-web/game}"
dist="$PWD/build-web/dist"
# A build configured for another key of the libraries starts again.
if [ -f "$build/CMakeCache.txt" ] &&
  [ "$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")" != "$DIGITFIT_WEB_TOOLCHAIN" ]; then
  rm -rf "$build"
fi
# shellcheck disable=SC2086
emcmake cmake -S . -B "$build" $DIGITFIT_WEB_CMAKE_ARGS -DCMAKE_BUILD_TYPE=MinSizeRel -DDIGITFIT_BUILD_WEB=ON \
  -DDIGITFIT_BUILD_TESTS=OFF -DDIGITFIT_BUILD_BENCHMARKS=OFF "-DDIGITFIT_WEB_DIST=$dist" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
for file in digitfit.wasm digitfit.js digitfit.levels index.html; do
  printf 'build-web: %-16s %8d bytes, %7d gzip, %7d brotli\n' "$file" "$(stat -c %s "$dist/$file")" \
    "$(stat -c %s "$dist/$file.gz")" "$(stat -c %s "$dist/$file.br")"
done
echo "build-web: ${dist#"$PWD/"} (build $(cat "$dist/version.txt"))"
