#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it; its arguments go to the game.
#   JOBS   the build's parallelism (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# A build of its own, so that playing and testing do not rebuild each other's.
build=build-play
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DDIGITFIT_BUILD_TESTS=OFF -DDIGITFIT_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target digitfit
exec "$build/src/apps/desktop/digitfit" "$@"
