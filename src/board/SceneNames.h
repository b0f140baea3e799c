#pragma once

namespace digitfit {

// The game's two scenes, by the names the engine loads them by.
inline constexpr const char* kTitleScene = "Title";
inline constexpr const char* kGameScene = "GameScene";

}  // namespace digitfit
