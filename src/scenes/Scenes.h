#pragma once

#include "ads/FirstNetworkSdk.h"
#include "ads/SecondNetworkSdk.h"
#include "engine/Engine.h"

namespace digitfit {

inline constexpr const char* kTitleScene = "Title";
inline constexpr const char* kGameScene = "GameScene";

// Registers the title scene and "GameScene" and creates the objects that live across scene loads
// (the sound player, the wrappers of the ad networks that the front end chose and keeps alive).
// Load a scene afterwards to start.
void InstallGame(engine::Engine& engine, ads::FirstNetworkSdk& first, ads::SecondNetworkSdk& second);

// A granted reward goes to the game scene's RewardSuccess (InstallGame does this).
void InstallRewardHandler(engine::Engine& engine);

// The close button of the topmost dialog on screen, which a back key presses; nothing when no
// dialog with one is shown. A front end asks its ad networks first: a video covers everything.
engine::Button* BackButton(engine::Engine& engine);

// The back key (Escape, a phone's back button, a browser's back gesture), for every front end, once
// it has asked its ad networks about a playing video. With a dialog shown it presses the dialog's
// close button; on the board it goes to the title scene (the board is kept in the store); on the
// title it answers Quit, which a front end that can quit does. Runs inside an event of the engine.
enum class BackResult { Done, Quit };
BackResult Back(engine::Engine& engine);

// The coin counter follows every change of the stored total (InstallGame does this).
void InstallCoinWatch(engine::Engine& engine);

}  // namespace digitfit
