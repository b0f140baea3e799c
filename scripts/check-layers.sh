#!/usr/bin/env bash
# Fails when a source includes a header of a layer above its own. The layers, bottom up:
#   engine  <  data  <  platform, ads  <  adsim  <  game (board < ui < scenes)  <  apps
#   engine  <  backends/sdl  <  apps
#   data (the level text's syntax)  <  levelgen  <  game
# The level generator (levelgen) is standard library only: it reads the level text's syntax of data
# and nothing else of the game, so that the level tools (tools/levelgen) build on it too.
# The SDL view (backends/sdl), shared by the desktop and the browser, includes only the engine; the
# apps (desktop, web, sim) include anything below them and nothing of each other but what they share
# in apps/shared: the command line (cli, nothing of the game), the game started with the simulated
# ad networks (session) and the protocol's names for the live game and its read-only answers
# (inspect). Nothing below the apps includes an app or a backend.
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
allowed() { # FOLDER -> the folders its sources may include from
  case $1 in
    engine) echo "engine" ;;
    data) echo "data engine" ;;
    platform) echo "platform data engine" ;;
    levelgen) echo "levelgen data" ;;
    ads) echo "ads data engine" ;;
    adsim) echo "adsim ads engine" ;;
    board) echo "board levelgen ads data engine" ;;
    ui) echo "ui board levelgen ads data engine" ;;
    scenes) echo "scenes ui board levelgen ads data engine" ;;
    backends/sdl) echo "backends/sdl engine" ;;
    apps/shared/cli) echo "apps/shared/cli" ;;
    apps/shared/session) echo "apps/shared/session board ui scenes ads adsim data engine" ;;
    apps/shared/inspect) echo "apps/shared/inspect board ui scenes ads adsim data engine" ;;
    apps/sim) echo "apps/sim apps/shared/cli apps/shared/session apps/shared/inspect board ui scenes ads adsim data engine platform" ;;
    apps/desktop) echo "apps/desktop backends/sdl apps/shared/cli apps/shared/session board ui scenes ads adsim data engine platform" ;;
    apps/web) echo "apps/web backends/sdl apps/shared/session apps/shared/inspect board ui scenes ads adsim data engine platform" ;;
    *) echo "?" ;;
  esac
}
# A source's or an include's layer: its folder under src, two deep under backends and apps, three
# under apps/shared.
layer() {
  case $1 in
    apps/shared/*) echo "$1" | cut -d/ -f1-3 ;;
    apps/* | backends/*) echo "$1" | cut -d/ -f1-2 ;;
    *) echo "${1%%/*}" ;;
  esac
}
bad=0
checked=0
while IFS= read -r file; do
  rel=${file#"$src"/}
  folder=$(layer "${rel%/*}")
  ok=$(allowed "$folder")
  if [ "$ok" = "?" ]; then
    echo "$rel: the folder $folder belongs to no layer (add it to scripts/check-layers.sh)"
    bad=1
    continue
  fi
  while IFS= read -r inc; do
    target=$(layer "${inc%/*}")
    case " $ok " in
      *" $target "*) ;;
      *)
        echo "$rel includes \"$inc\": $folder may include only from: $ok"
        bad=1
        ;;
    esac
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\/[^"]*\)".*/\1/p' "$file")
  checked=$((checked + 1))
done < <(find "$src" -name '*.h' -o -name '*.cpp' | sort)
[ "$checked" -gt 0 ] || { echo "no sources found under $src"; exit 1; }
# The shared constants' header declares only what the data layer defines.
if grep -nE '\b(ClickSound|CellTouchSound|Rate|CallReward|CheckRewards|RewardSuccess|RewardFail|ShowBanner|HideBanner|CreateAds|ShowAds)\(' \
  "$src/data/Common.h"; then
  echo "data/Common.h declares operations that other layers define"
  bad=1
fi
# The engine is headless and portable: the platform's own calls live in src/platform.
if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd|fcntl|dirent|poll|pthread|termios|dlfcn|sys/[a-z_]+)\.h>' \
  -r "$src/engine"; then
  echo "src/engine includes a POSIX header: the platform's calls belong in src/platform"
  bad=1
fi
[ $bad -eq 0 ] && echo "layers: $checked sources, every include points down"
exit $bad
