#!/usr/bin/env bash
# Plays the desktop game in a real window (run under xvfb-run): the title, a tap on PLAY, the first
# level's guide, a tap on a cell, a tap on a number, the zoom control that zooms the board, the coin
# counter, the settings dialog, the reset's question and the back key, each checked by the window's
# pixels; then timed effects after a quiet spell, the counter's cue, and a quit just after the level's
# last number. Usage: play_test.sh DIGITFIT PLAN_TOOL ASSETS_DIR SIM FIXTURES
set -euo pipefail
game=$1
plan_tool=$2
assets=$3
sim=$4
fixtures=$5
work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/shot.png" ] && cp "$work/shot.png" "${TMPDIR:-/tmp}/digitfit-play-fail.png" &&
    echo "last screenshot: ${TMPDIR:-/tmp}/digitfit-play-fail.png" >&2
  exit 1
}

# The window is 375 x 667: half the canvas, so a canvas point (from the top left) halves. The plans
# are made on a screen of the window's size, which lays out as the window does.
seed=1
"$plan_tool" "$assets" "$seed" >"$work/plan" || fail "could not plan the taps"
rect() { grep "^$1 " "$work/plan" | head -1 | cut -d' ' -f2-; }
# Plans a widget on a level folder: the sim plays the lines, the last one a `where`.
plan_in() { # ASSETS NAME LINE...
  local assets_dir=$1 name=$2
  shift 2
  echo "$name $(printf '%s\n' "$@" | "$sim" --assets "$assets_dir" --seed "$seed" --screen 375x667 |
    sed -n 's/.*"rect":\[\([^]]*\)\].*/\1/p' | tail -1 | tr ',' ' ')" >>"$work/plan"
}
plan_in "$assets" coins "tap title.play" "where hud.coins"
plan_in "$assets" settings.reset "tap title.play" "tap hud.settings" "where settings.reset"
plan_in "$assets" confirm.ok "tap title.play" "tap hud.settings" "tap settings.reset" "where confirm.ok"
plan_in "$assets" confirm.close "tap title.play" "tap hud.settings" "tap settings.reset" "where confirm.close"
plan_in "$assets" confirm "tap title.play" "tap hud.settings" "tap settings.reset" "where confirm"
# Window pixel of a point at fractions (fx, fy) across a planned widget.
point() {
  rect "$1" | awk -v fx="$2" -v fy="$3" '{ printf "%d %d\n", ($1 + $3 * fx) / 2, ($2 + $4 * fy) / 2 }'
}
# "X Y W H" of a planned widget in window pixels.
box() { rect "$1" | awk '{ printf "%d %d %d %d\n", $1 / 2, $2 / 2, $3 / 2, $4 / 2 }'; }

pixel() { # FILE X Y -> "R G B"
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}
near() { # "R G B" "R G B"
  local a=($1) b=($2)
  for i in 0 1 2; do
    local d=$((a[i] - b[i]))
    [ "${d#-}" -le 3 ] || return 1
  done
}
share() { # FILE "X Y W H" "R,G,B" -> percentage of the box's pixels in that colour
  local r=($2)
  convert "$1" -crop "${r[2]}x${r[3]}+${r[0]}+${r[1]}" +repage -alpha off -fuzz 2% \
    -fill black +opaque "rgb($3)" -fill white -opaque "rgb($3)" -format '%[fx:int(100*mean+0.5)]' info:
}
count() { # FILE "X Y W H" "R,G,B" -> how many of the box's pixels are in that colour
  local r=($2)
  convert "$1" -crop "${r[2]}x${r[3]}+${r[0]}+${r[1]}" +repage -alpha off -fuzz 2% \
    -fill black +opaque "rgb($3)" -fill white -opaque "rgb($3)" -format '%[fx:int(w*h*mean+0.5)]' info:
}

shoot() { import -window "$wid" "$work/shot.png" 2>/dev/null; }
# Waits (up to 5 s) until the pixel at a planned widget's point is (or, with "not", is no longer) a colour.
wait_colour() { # [not] WIDGET FX FY "R G B" WHAT
  local negate=0
  if [ "$1" = not ]; then negate=1; shift; fi
  local p
  p=$(point "$1" "$2" "$3")
  for _ in $(seq 50); do
    shoot
    local got
    got=$(pixel "$work/shot.png" $p)
    if near "$got" "$4"; then [ $negate -eq 0 ] && return 0; else [ $negate -eq 1 ] && return 0; fi
    sleep 0.1
  done
  fail "$5 (pixel $p of $1 is $got)"
}
is_colour() { # WIDGET FX FY "R G B": on the last screenshot
  near "$(pixel "$work/shot.png" $(point "$1" "$2" "$3"))" "$4"
}
tap() { # WIDGET: a click at its centre
  local p
  p=$(point "$1" 0.5 0.5)
  xdotool mousemove --window "$wid" $p click 1
}
start_game() {
  "$game" --prefs "$work/prefs.txt" --window 375x667 --seed "$seed" --assets "$assets" 2>"$work/game.log" &
  pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Digit Fit$' | head -1) || fail "no window appeared"
}

background="24 32 58"
primary="67 170 90"
selected="0 255 0"
close_red="196 70 70"

# 1. The title, from the game's own screenshot; no sound played, so no sound device was opened
# (SDL's disk driver would have made its file).
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/silent.raw" "$game" --prefs "$work/prefs.txt" --window 375x667 \
  --seed "$seed" --assets "$assets" --screenshot "$work/title.png" --after 0.3 2>"$work/game.log" ||
  fail "the screenshot run failed: $(cat "$work/game.log")"
[ ! -e "$work/silent.raw" ] || fail "the screenshot run opened the sound device"
[ "$(head -c 8 "$work/title.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the screenshot is no PNG"
near "$(pixel "$work/title.png" 4 4)" "$background" || fail "title background is $(pixel "$work/title.png" 4 4)"
near "$(pixel "$work/title.png" $(point play 0.05 0.1))" "$primary" || fail "no PLAY button on the title"
white=$(share "$work/title.png" "$(box title)" 255,255,255)
[ "$white" -ge 8 ] || fail "the title's letters cover $white% of its box"

# 2. Play: PLAY, the guide (closed by its button), a cell (its slot turns green), a number (struck
# through in the panel).
start_game
wait_colour play 0.05 0.1 "$primary" "the title did not show"
tap play
wait_colour howto 0.05 0.1 "$primary" "PLAY did not show the first level's guide"
sleep 0.2
tap howto
wait_colour not howto 0.05 0.1 "$primary" "the guide did not close"
tap cell
wait_colour cell 0.1 0.1 "$selected" "the tapped cell did not turn green"
near "$(pixel "$work/shot.png" $(point slotcell 0.1 0.1))" "$selected" || fail "the rest of the slot is not green"
tap number
for _ in $(seq 50); do
  shoot
  [ "$(share "$work/shot.png" "$(box number)" 255,86,86)" -ge 2 ] && break
  sleep 0.1
done
[ "$(share "$work/shot.png" "$(box number)" 255,86,86)" -ge 2 ] || fail "the placed number is not struck through"
# The slot's cells now show digits: ink on the green.
[ "$(share "$work/shot.png" "$(box cell)" 0,255,0)" -le 92 ] || fail "no digit in the filled cell"

# The zoom control, in the title's band above a board too fine for a finger, zooms the board about
# the selected slot until a cell is 44 px: the slot's green covers four times its area at least
# ((44 / 23)^2); a second click zooms back out.
board_box=$(box Board)
before=$(count "$work/shot.png" "$board_box" 0,255,0)
tap zoom
zoomed=""
for _ in $(seq 50); do
  shoot
  zoomed=$(count "$work/shot.png" "$board_box" 0,255,0)
  [ "$zoomed" -ge $((before * 3)) ] && break
  sleep 0.1
done
[ "$zoomed" -ge $((before * 3)) ] || fail "the zoom control did not zoom the board: $zoomed green pixels, $before before"
echo "the zoom control zoomed the board: $zoomed green pixels, $before before"
tap zoom
for _ in $(seq 50); do
  shoot
  [ "$(count "$work/shot.png" "$board_box" 0,255,0)" -le $((before + before / 50)) ] && break
  sleep 0.1
done
[ "$(count "$work/shot.png" "$board_box" 0,255,0)" -le $((before + before / 50)) ] || fail "a second click did not zoom out"

# The coin counter, left in the heads-up display: its own colour, the total in gold.
coins_blue="44 62 112"
near "$(pixel "$work/shot.png" $(point coins 0.04 0.5))" "$coins_blue" || fail "no coin counter in the HUD"
[ "$(share "$work/shot.png" "$(box coins)" 255,210,80)" -ge 2 ] || fail "the coin counter shows no total"

# 3. The settings dialog closes with the back key; its reset asks first, and back from the question
# returns to it.
tap settings
wait_colour settings.close 0.05 0.2 "$close_red" "the settings dialog did not open"
tap settings.reset
wait_colour confirm.ok 0.05 0.2 "$primary" "RESET LEVEL did not ask first"
is_colour confirm.close 0.05 0.2 "$close_red" || fail "the question has no close button"
[ "$(share "$work/shot.png" "$(box confirm)" 28,32,52)" -ge 1 ] || fail "the question shows no text"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key Escape
wait_colour settings.close 0.05 0.2 "$close_red" "Escape on the question did not return to the settings dialog"
xdotool key Escape
wait_colour not settings.close 0.05 0.2 "$close_red" "Escape did not close the settings dialog"
# The board was not reset: the placed number is still struck through.
[ "$(share "$work/shot.png" "$(box number)" 255,86,86)" -ge 2 ] || fail "closing the question reset the level"

# 4. SIGTERM quits cleanly and writes the store; a second run opens on the title, where PLAY clicks
# (SDL's disk driver keeps what the sound device played) and Escape goes back, then quits.
kill -TERM "$pid"
wait "$pid" || fail "the game exited with $? on SIGTERM"
pid=""
[ -s "$work/prefs.txt" ] || fail "the store was not written on quitting"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
start_game
wait_colour play 0.05 0.1 "$primary" "the second run shows no title"
tap play
wait_colour not play 0.05 0.1 "$primary" "PLAY did not start the game"
sleep 0.3
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key Escape
wait_colour play 0.05 0.1 "$primary" "Escape on the board did not go back to the title"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Escape on the title did not quit"
wait "$pid" || fail "the game exited with $? after Escape"
pid=""
# The click of PLAY and of nothing else of the board's: not silence.
[ "$(tr -d '\000' <"$work/sound.raw" | wc -c)" -gt 0 ] || fail "PLAY's click was not played"
export SDL_AUDIODRIVER=dummy
unset SDL_DISKAUDIOFILE
# 5. A long level's panel scrolls by dragging (the handle leaves the bar's left end) and back by the wheel.
printf '# digitfit preferences\nCURRENT_LEVEL=299\n' >"$work/prefs.txt"
"$game" --prefs "$work/prefs.txt" --window 375x667 --seed "$seed" --assets "$assets" --start game 2>"$work/game.log" &
pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Digit Fit$' | head -1) || fail "no window appeared"
handle="170 184 220"
wait_colour Scrollbar 0.01 0.5 "$handle" "the scrollbar's handle is not at its start"
from=$(point Panel 0.8 0.5)
to=$(point Panel 0.2 0.5)
xdotool mousemove --window "$wid" $from mousedown 1 mousemove --window "$wid" $to mouseup 1
wait_colour not Scrollbar 0.01 0.5 "$handle" "dragging the panel did not scroll it"
xdotool mousemove --window "$wid" $from click --repeat 12 4
wait_colour Scrollbar 0.01 0.5 "$handle" "the mouse wheel did not scroll the panel back"
kill -TERM "$pid"
wait "$pid" || fail "the game exited with $? on SIGTERM"
pid=""

# 6. Timed effects after a quiet spell: an event is handled at the time it arrived, not at the time
# the engine's clock last moved, so idle seconds do not cut a 2 s or 2.5 s effect short. The clock
# moves whenever the loop wakes (for a routine, such as the board's banner check 4 s in); an event
# handled at its last move would start its effect as old as the spell since, and a spell longer than
# the longest effect (2.5 s) would have it over before the first picture.
small="$fixtures/two_numbers"
# Plans a widget on the small level: the sim plays the lines, the last one a `where`.
plan() { # NAME LINE...
  local name=$1
  shift
  echo "$name $(printf '%s\n' "$@" | "$sim" --assets "$small" --start game --screen 375x667 |
    sed -n 's/.*"rect":\[\([^]]*\)\].*/\1/p' | tail -1 | tr ',' ' ')" >>"$work/plan"
}
plan q.cell "where cell 1 0"
plan q.other "where cell 2 0"
plan q.number "tap cell 1 0" "where number 145"
plan q.success "where success"
plan q.hint "where hud.hint"
plan q.ok "tap cell 1 0" "pref TOTAL_COIN 100" "tap hud.hint" "where suggestion.ok"
plan q.coins "where hud.coins"
window="246 247 252"
orange="255 157 0"
start_small() {
  "$game" --prefs "$work/prefs.txt" --window 375x667 --seed "$seed" --assets "$small" --start game 2>"$work/game.log" &
  pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Digit Fit$' | head -1) || fail "no window appeared"
}
# Seconds since the given $EPOCHREALTIME.
since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }'; }
stop_game() {
  kill -TERM "$pid"
  wait "$pid" || fail "the game exited with $? on SIGTERM"
  pid=""
}

# The small level with its open slot selected, from a store holding the given lines.
open_small() { # STORE_LINES
  printf '# digitfit preferences\n%b' "$1" >"$work/prefs.txt"
  start_small
  sleep 0.5
  tap q.cell
  wait_colour q.cell 0.1 0.1 "$selected" "the small level's cell did not turn green"
}
# How often the game's main thread has slept and woken: its count of voluntary context switches.
wakes() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/task/$pid/status"; }
# Three seconds in which the game's loop does not wake, then one move-and-click on the widget; 0.6 s
# later the checks begin.
click_after_quiet_spell() { # WIDGET
  local began=$EPOCHREALTIME seen quiet_since now
  seen=$(wakes)
  quiet_since=$began
  while before "$(since "$quiet_since")" 3; do
    sleep 0.1
    now=$(wakes)
    if [ "$now" != "$seen" ]; then
      seen=$now
      quiet_since=$EPOCHREALTIME
    fi
    before "$(since "$began")" 20 || fail "the game's loop did not stay asleep for 3 s"
  done
  xdotool mousemove --window "$wid" $(point "$1" 0.5 0.5) click 1
  clicked=$EPOCHREALTIME
  sleep 0.6
}
# A screenshot, with the seconds since the click at its start and at its end: a loaded machine
# can take a while over one, and only the span tells when its picture was taken.
timed_shoot() {
  shot_start=$(since "$clicked")
  shoot
  shot_end=$(since "$clicked")
}
before() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

open_small ""
click_after_quiet_spell q.number
# The dialog is due 2 s after the last number: a picture taken by 1.8 s must not show it.
shown=""
while before "$(since "$clicked")" 3; do
  timed_shoot
  if is_colour q.success 0.03 0.03 "$window"; then
    before "$shot_end" 1.8 && fail "the level's dialog showed by $shot_end s after the last number, not after 2 s"
    shown=$shot_end
    break
  fi
  sleep 0.1
done
[ -n "$shown" ] || fail "the level's dialog did not show within 3 s of the last number"
echo "after a quiet spell, the level's dialog showed by $shown s after the last number"
stop_game

open_small 'TOTAL_COIN=100\n'
tap q.hint
wait_colour q.ok 0.1 0.1 "$primary" "the hint offer did not open"
click_after_quiet_spell q.ok
# The flash lasts 2.5 s: it is seen in a picture begun 0.6 s after OK or later, and it ends. The
# counter's cue of the price covers its caption for 1.5 s: seen at first, gone in a picture begun later.
loss="255,120,110"
cue_box=$(rect q.coins | awk '{ printf "%d %d %d %d\n", $1 / 2, $2 / 2, $3 / 2, 40 / 2 }')
seen=""
gone=""
cue_seen=""
cue_gone=""
while before "$(since "$clicked")" 5; do
  timed_shoot
  if [ "$(share "$work/shot.png" "$cue_box" "$loss")" -ge 3 ]; then
    before "$shot_start" 1.6 || fail "the coin counter's cue still shows $shot_start s after OK"
    cue_seen=$shot_end
  elif ! before "$shot_start" 1.5; then
    cue_gone=$shot_start
  fi
  if is_colour q.cell 0.1 0.1 "$orange" || is_colour q.other 0.1 0.1 "$orange"; then
    [ -n "$seen" ] || seen=$shot_start
  elif [ -n "$seen" ]; then
    gone=$shot_end
    break
  elif ! before "$shot_start" 2.5; then
    break
  fi
  sleep 0.1
done
[ -n "$seen" ] || fail "no hint flash in any picture from 0.6 s to 2.5 s after OK"
[ -n "$gone" ] || fail "the hint flash did not end within 5 s"
[ -n "$cue_seen" ] || fail "no cue of the hint's price on the coin counter"
[ -n "$cue_gone" ] || fail "the coin counter's cue did not go"
echo "after a quiet spell, the hint flash showed from $seen s and had ended by $gone s after OK"
stop_game

# 7. A quit half a second after the level's last number, long before its dialog: the completion is
# stored already, so the next run goes on at the next level with the level's coins.
open_small ""
p=$(point q.number 0.5 0.5)
xdotool mousemove --window "$wid" $p click 1
sleep 0.5
stop_game
grep -qx 'CURRENT_LEVEL=1' "$work/prefs.txt" || fail "SIGTERM 0.5 s after the last number lost the level: $(cat "$work/prefs.txt")"
grep -qx 'TOTAL_COIN=5' "$work/prefs.txt" || fail "SIGTERM 0.5 s after the last number lost its coins"

echo "desktop play test: 1 passed, 0 failed"
