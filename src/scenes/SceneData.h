#pragma once

#include "engine/Engine.h"

namespace digitfit {

void BuildTitleScene(engine::Engine& e);
void BuildGameScene(engine::Engine& e);
void CreateSoundPlayer(engine::Engine& e);

}  // namespace digitfit
