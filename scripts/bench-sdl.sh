#!/usr/bin/env bash
# Benchmarks of the desktop game, each beside a bare SDL2 + SDL2_ttf program of ours that opens the
# same window, draws one line of text and quits (digitfit_ref_window, and digitfit_ref_screenshot
# that also writes the window to a PNG file), in the same run:
#   start    wall time from launch to the first frame on screen (the title), then exit
#   shot     wall time from launch to a screenshot of the title written (--screenshot F --after 0) and
#            the exit
#   memory   peak resident memory of the start runs
#   idle     CPU time of the game scene left alone for 10 s
#   redraw   one full redraw of the game scene at 1080 x 1920 with SDL's software renderer
# The reference draws as SDL chooses for a window (OpenGL where there is one); the game draws with
# SDL's software renderer into the window's own pixels, and the rows marked "same drawing" time the
# reference drawing that way too, so that they show what the game itself adds.
# Runs in a virtual X server. Usage: scripts/bench-sdl.sh [RUNS]   (BUILD_DIR picks the build folder;
# BENCH_START_ONLY=1 measures start and memory only, as scripts/bench-web.sh does beside the browser build;
# JOBS the build's parallelism, default every core)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
build=${BUILD_DIR:-build-bench}

if [ -z "${DIGITFIT_BENCH_INSIDE_X:-}" ]; then
  for tool in xvfb-run /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "bench-sdl: $tool is missing (Debian: xvfb, time)" >&2; exit 1; }
  done
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DDIGITFIT_BUILD_TESTS=OFF -DDIGITFIT_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" -j "${JOBS:-$(nproc)}" --target digitfit digitfit_ref_window digitfit_ref_screenshot >/dev/null
  DIGITFIT_BENCH_INSIDE_X=1 exec xvfb-run -a -s "-screen 0 1200x2000x24" bash "$0" "$@"
fi

game=$build/src/apps/desktop/digitfit
ref=$build/src/apps/desktop/digitfit_ref_window
ref_shot=$build/src/apps/desktop/digitfit_ref_screenshot
software=(env SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
window=375x667

# One run: "seconds kilobytes", the seconds to the microsecond (time's own are hundredths).
measure() {
  local t0=$EPOCHREALTIME
  /usr/bin/time -f "%M" -o "$work/t" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
  local t1=$EPOCHREALTIME
  echo "$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }') $(cat "$work/t")"
}
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

for f in game ref ref-sw game-shot ref-shot ref-shot-sw; do : >"$work/$f"; done
# In turns, so that none gets the warmer caches.
for i in $(seq "$runs"); do
  measure "$game" --prefs "$work/prefs.txt" --window $window --bench-first-frame >>"$work/game"
  measure "$ref" --window $window >>"$work/ref"
  measure "${software[@]}" "$ref" --window $window >>"$work/ref-sw"
  measure "$game" --prefs "$work/prefs.txt" --window $window --screenshot "$work/game.png" --after 0 >>"$work/game-shot"
  measure "$ref_shot" --window $window --screenshot "$work/ref.png" >>"$work/ref-shot"
  measure "${software[@]}" "$ref_shot" --window $window --screenshot "$work/ref.png" >>"$work/ref-shot-sw"
done
seconds() { cut -d' ' -f1 "$work/$1" | median; }
g_rss=$(cut -d' ' -f2 "$work/game" | median)
r_rss=$(cut -d' ' -f2 "$work/ref" | median)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
row() { # WHAT GAME REFERENCE GOAL
  printf '%-40s %11.3fs %11.3fs %8s %s\n' "$1" "$(seconds "$2")" "$(seconds "$3")" "$(ratio "$(seconds "$2")" "$(seconds "$3")")" "$4"
}

printf '%-40s %12s %12s %8s %s\n' "" digitfit reference ratio goal
row "start to first frame (median of $runs)" game ref "<= 1.05"
row "  the same, same drawing" game ref-sw ""
row "start, screenshot, exit (median)" game-shot ref-shot "<= 1.15"
row "  the same, same drawing" game-shot ref-shot-sw ""
printf '%-40s %10d kB %9d kB %8s %s\n' "peak resident memory (median)" "$g_rss" "$r_rss" "$(ratio "$g_rss" "$r_rss")" \
  "<= 1.5"
[ -z "${BENCH_START_ONLY:-}" ] || exit 0

# Idle: the game scene shown and its start-up routines run out, then 10 s of nothing, counted from
# /proc: CPU time of every thread, and how often the main thread woke.
"$game" --prefs "$work/prefs.txt" --window $window --start game 2>/dev/null &
pid=$!
sleep 5
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
wakeups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/task/$pid/status"; }
t0=$(ticks)
w0=$(wakeups)
sleep 10
t1=$(ticks)
w1=$(wakeups)
kill "$pid"
wait "$pid" || true
hz=$(getconf CLK_TCK)
idle=$(awk -v d=$((t1 - t0)) -v hz="$hz" 'BEGIN { printf "%.2f", 100 * d / hz / 10 }')

# SDL's software renderer, with its window surface shown through X11 shared memory rather than
# through OpenGL, so that no GPU (nor Mesa's software GL) takes part.
redraw=$(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$game" --prefs "$work/prefs.txt" \
  --window 1080x1920 --start game --bench-redraw 200 2>/dev/null)

printf '%-34s %11s%% %12s %8s %s\n' "idle CPU, game scene, 10 s" "$idle" "-" "-" "< 1% of a core"
echo "main thread wake-ups while idle: $((w1 - w0)) in 10 s (audio driver: $SDL_AUDIODRIVER)"
echo "full redraw of the game scene: $redraw"
