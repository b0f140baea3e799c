#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDIGITFIT_BUILD_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/src/frontend/sdl/digitfit ]; then
  exec build/src/frontend/sdl/digitfit "$@"
fi
exec build/src/frontend/sim/digitfit-sim --start game "$@"
