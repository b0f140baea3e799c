#!/usr/bin/env bash
# Makes the desktop game's Debian package (scripts/package.sh) and checks it as a player's system
# would take it (tests/package/package_test.sh): unpacked into a throwaway root, its desktop entry
# validated, the installed game run headless to a screenshot, installed and removed by dpkg.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh desktop-file-utils imagemagick
bash scripts/package.sh
bash tests/package/package_test.sh "$(ls "${PACKAGE_BUILD_DIR:-build-package}"/digitfit_*.deb)"
