#!/usr/bin/env bash
# What the browser tests and benchmarks run on: Debian's chromium, npm, and the pinned playwright-core
# of tests/web (it brings no browser), installed again only when the lock file changed. Safe to run
# again. Arguments name further Debian packages to install with them.
set -euo pipefail
cd "$(dirname "$0")/.."
# The page's labels are in DejaVu Sans where a system has it, as on the desktop.
packages=(chromium fonts-dejavu-core "$@")
command -v npm >/dev/null || packages+=(npm)
bash scripts/install-deps.sh "${packages[@]}"
cd tests/web
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
