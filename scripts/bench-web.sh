#!/usr/bin/env bash
# Benchmarks of the browser build in Debian's chromium, on a 390 x 844 phone at a pixel ratio of 3
# (tests/web/bench.js), beside the desktop game's start measured by scripts/bench-sdl.sh in the same run:
#   the bytes on the wire of a first visit (gzip, brotli) by file; with the CPU slowed 4x on DevTools'
#   "Fast 4G" link the first frame of a first visit and of a repeat visit (the offline copy); on its
#   "Slow 4G" link the first paint beside a bare page's; the longest task of the page's main thread
#   while the game starts; the first frame on localhost; the idle CPU of the whole browser on the
#   game screen beside a static page; a tap's main-thread work and its latency to the screen beside a
#   bare full-screen canvas page, at CPU 1x and 6x. Usage: scripts/bench-web.sh [RUNS [REFERENCE_DIST]]:
#   with a second build's folder (an older build, say), each start row measures both, taking turns.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
bash scripts/build-web.sh >/dev/null
bash scripts/web-test-deps.sh xvfb time

echo "== the desktop game (scripts/bench-sdl.sh), a 375 x 667 window"
desktop=$(BENCH_START_ONLY=1 bash scripts/bench-sdl.sh "$runs")
echo "$desktop"
echo "== the browser build (tests/web/bench.js), a 390 x 844 phone at 3x: 1170 x 2532 pixels"
web=$(RUNS=$runs node tests/web/bench.js build-web/dist ${2:+"$2"})
echo "$web" | grep -v '^first-frame-ms='

desktop_s=$(echo "$desktop" | awk '/start to first frame/ { sub(/s$/, "", $(NF-4)); print $(NF-4) }')
web_ms=$(echo "$web" | sed -n 's/^first-frame-ms=//p')
echo "== first frame: browser $web_ms ms (first visit), desktop $(awk -v s="$desktop_s" 'BEGIN { printf "%.0f", s * 1000 }') ms" \
  "(launch to first frame): ratio $(awk -v w="$web_ms" -v s="$desktop_s" 'BEGIN { printf "%.2f", w / (s * 1000) }')"
