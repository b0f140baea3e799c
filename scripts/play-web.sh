#!/usr/bin/env bash
# Builds the game for the browser and serves it on this machine: open the address it prints in a
# browser (a phone on the same network reaches it with HOST=0.0.0.0 and this machine's address; a
# browser keeps the offline copy and the installed game only from localhost or https).
#   PORT   the port (default 8080)     HOST   the address to listen on (default 127.0.0.1)
set -euo pipefail
cd "$(dirname "$0")/.."
# node comes with emscripten, which the build installs.
bash scripts/build-web.sh
exec node tests/web/server.js build-web/dist "${PORT:-8080}" "${HOST:-127.0.0.1}"
