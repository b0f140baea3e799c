#!/usr/bin/env bash
# Installs what is missing, then builds the desktop game's Debian package from a Release build:
# build-package/digitfit_VERSION_amd64.deb (the version is the CMake project's). It installs the game
# under /usr with its levels, its desktop entry and icon, and links to the system's DejaVu fonts.
#   PACKAGE_BUILD_DIR   the build folder (default build-package); JOBS the build's parallelism
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${PACKAGE_BUILD_DIR:-build-package}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DDIGITFIT_LINK_SYSTEM_FONTS=ON \
  -DDIGITFIT_BUILD_TESTS=OFF -DDIGITFIT_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
rm -f "$build"/digitfit_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/digitfit_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends
