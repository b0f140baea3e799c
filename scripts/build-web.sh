#!/usr/bin/env bash
# Installs what is missing, then builds the game for the browser into build-web/dist/: index.html,
# the program (digitfit.HASH.js, .wasm), the levels (digitfit.HASH.levels), the manifest, icons and
# the service worker, each file also precompressed (.gz, .br): a static folder that any web server
# can serve (README, "Hosting the browser build"). Every name but index.html's and sw.js's carries a
# hash of its bytes. The first run builds SDL2 for emscripten (a few minutes, see
# scripts/web-toolchain.sh); later runs rebuild only what changed.
#   WEB_BUILD_DIR   the build folder (default build-web/game, or build-web/profile)
#   WEB_PROFILING   1: the same program with its functions' names kept, for a CPU profile in the
#                   browser, built into build-web/dist-profile (the release folder is left alone)
set -euo pipefail
cd "$(dirname "$0")/.."
# The toolchain's script installs emscripten, cmake, make and python3; the icons are drawn by
# librsvg, the program's JavaScript minified by terser, the files compressed by zopfli and brotli.
bash scripts/install-deps.sh librsvg2-bin terser zopfli brotli nlohmann-json3-dev
profiling="${WEB_PROFILING:-0}"
if [ "$profiling" = 1 ]; then
  build="${WEB_BUILD_DIR:-build-web/profile}"
  dist="$PWD/build-web/dist-profile"
  profiling_flag=ON
else
  build="${WEB_BUILD_DIR:-build-web/game}"
  dist="$PWD/build-web/dist"
  profiling_flag=OFF
fi
# The toolchain's settings for this build alone: other checkouts may share its folder (WEB_DEPS_DIR).
env_file="${build%/}.env"
bash scripts/web-toolchain.sh "$env_file"
# shellcheck source=/dev/null
source "$env_file"

# A build configured for another key of the libraries starts again.
if [ -f "$build/CMakeCache.txt" ] &&
  [ "$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")" != "$DIGITFIT_WEB_TOOLCHAIN" ]; then
  rm -rf "$build"
fi
# shellcheck disable=SC2086
emcmake cmake -S . -B "$build" $DIGITFIT_WEB_CMAKE_ARGS -DCMAKE_BUILD_TYPE=MinSizeRel -DDIGITFIT_BUILD_WEB=ON \
  -DDIGITFIT_BUILD_TESTS=OFF -DDIGITFIT_BUILD_BENCHMARKS=OFF "-DDIGITFIT_WEB_DIST=$dist" \
  "-DDIGITFIT_WEB_PROFILING=$profiling_flag" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
for path in "$dist"/digitfit.*.wasm "$dist"/digitfit.*.js "$dist"/digitfit.*.levels "$dist/index.html"; do
  printf 'build-web: %-28s %8d bytes, %7d gzip, %7d brotli\n' "${path##*/}" "$(stat -c %s "$path")" \
    "$(stat -c %s "$path.gz")" "$(stat -c %s "$path.br")"
done
echo "build-web: ${dist#"$PWD/"} (build $(cat "$dist/version.txt"))"
