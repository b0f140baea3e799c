#pragma once

#include "engine/Engine.h"

namespace digitfit {

inline constexpr const char* kTitleScene = "Title";
inline constexpr const char* kGameScene = "GameScene";

// Registers the title scene and "GameScene" and creates the objects that live across scene loads
// (the sound player, the ad wrappers). Load a scene afterwards to start.
void InstallGame(engine::Engine& engine);

// The close button of the topmost dialog on screen, which a back key presses; nothing when no
// dialog with one is shown.
engine::Button* BackButton(engine::Engine& engine);

}  // namespace digitfit
