#!/usr/bin/env bash
# The layer check fails on an include that points up: each case plants one line in a copy of the
# sources and expects the check to refuse it, naming the file.
set -euo pipefail
check=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
while IFS='|' read -r file include; do
  rm -rf "$work/src"
  cp -r "$src" "$work/src"
  printf '#include "%s"\n' "$include" >>"$work/src/$file"
  if out=$(bash "$check" "$work/src" 2>&1); then
    echo "not caught: $file including $include"
    failed=1
  elif ! grep -qF "$file includes \"$include\"" <<<"$out"; then
    echo "caught, but the report does not name $file including $include:"
    echo "$out"
    failed=1
  fi
done <<'CASES'
board/Selection.cpp|ui/GameFace.h
board/GameScene.h|scenes/Scenes.h
ui/Keyboard.cpp|scenes/SceneData.h
engine/Engine.cpp|data/Common.h
engine/Keys.cpp|backends/sdl/SdlView.h
backends/sdl/SdlView.cpp|board/GameScene.h
backends/sdl/FrameStep.h|apps/shared/session/GameSession.h
ui/GameFace.cpp|apps/shared/inspect/Inspect.h
apps/shared/inspect/Inspect.cpp|apps/sim/SimSession.h
apps/web/WebApp.cpp|apps/desktop/App.h
levelgen/generator.cpp|board/GameScene.h
levelgen/level.cpp|engine/Engine.h
CASES
# The engine makes no POSIX call: a system header of the platform's in it is refused too.
rm -rf "$work/src"
cp -r "$src" "$work/src"
printf '#include <unistd.h>\n' >>"$work/src/engine/Engine.cpp"
if bash "$check" "$work/src" >/dev/null 2>&1; then
  echo "not caught: engine/Engine.cpp including <unistd.h>"
  failed=1
fi
[ $failed -eq 0 ] && echo "every planted include was caught"
exit $failed
