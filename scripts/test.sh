#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
#   BUILD_DIR   the build folder (default build); JOBS the build's and the tests' parallelism (default: every core)
# Further arguments go to cmake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -DDIGITFIT_WERROR=ON "$@"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
