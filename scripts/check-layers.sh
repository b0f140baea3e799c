#!/usr/bin/env bash
# Fails when a source includes a header of a layer above its own. The layers, bottom up:
#   engine  <  data  <  platform, ads  <  adsim  <  game (board, ui, scenes)  <  front ends
# with adsim and platform used by the front ends only, and the front ends apart from each other
# (the web front end reuses the desktop one's drawing; the command line, frontend/cli, is shared
# by the executables and includes nothing of the game; frontend/session, the game as a front end
# starts it with the simulated ad networks, is shared by all of them and includes no front end;
# frontend/inspect, the protocol's names for the
# live game and its read-only answers, is shared by the headless game and the browser build).
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
allowed() { # FOLDER -> the folders its sources may include from
  case $1 in
    engine) echo "engine" ;;
    data) echo "data engine" ;;
    platform) echo "platform data engine" ;;
    ads) echo "ads data engine" ;;
    adsim) echo "adsim ads engine" ;;
    board | ui | scenes) echo "board ui scenes ads data engine" ;;
    frontend/cli) echo "frontend/cli" ;;
    frontend/session) echo "frontend/session board ui scenes ads adsim data engine" ;;
    frontend/inspect) echo "frontend/inspect board ui scenes ads adsim data engine" ;;
    frontend/sim) echo "frontend/sim frontend/cli frontend/session frontend/inspect board ui scenes ads adsim platform data engine" ;;
    frontend/sdl) echo "frontend/sdl frontend/cli frontend/session board ui scenes ads adsim platform data engine" ;;
    frontend/web) echo "frontend/web frontend/sdl frontend/session frontend/inspect board ui scenes ads adsim platform data engine" ;;
    *) echo "?" ;;
  esac
}
bad=0
checked=0
while IFS= read -r file; do
  rel=${file#"$src"/}
  folder=${rel%/*}
  case $folder in frontend/*) folder=$(echo "$folder" | cut -d/ -f1-2) ;; *) folder=${folder%%/*} ;; esac
  ok=$(allowed "$folder")
  if [ "$ok" = "?" ]; then
    echo "$rel: the folder $folder belongs to no layer (add it to scripts/check-layers.sh)"
    bad=1
    continue
  fi
  while IFS= read -r inc; do
    target=${inc%/*}
    case $target in frontend/*) target=$(echo "$target" | cut -d/ -f1-2) ;; *) target=${target%%/*} ;; esac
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
