#pragma once

#include "engine/Engine.h"

namespace digitfit {

void BuildTitleScene(engine::Engine& e);
void BuildGameScene(engine::Engine& e);
void CreateSoundPlayer(engine::Engine& e);

// A view that scrolls sideways over its items, whole ones only, with a scrollbar: a viewport (at
// viewportRect in the view) over a row of items laid out from the left, and the bar at barRect. The
// items go under the scroll view's content.
engine::ScrollRect* MakeSideScroller(engine::Object* view, const engine::RectTransform& viewportRect,
                                     const engine::RectTransform& barRect, float spacing, float padding);

}  // namespace digitfit
