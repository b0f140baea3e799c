#pragma once

#include <string>

#include "ads/FirstNetworkSdk.h"
#include "ads/SecondNetworkSdk.h"
#include "engine/Engine.h"
#include "board/SceneNames.h"

namespace digitfit {

// Registers the title scene and "GameScene" and creates the objects that live across scene loads
// (the sound player, the wrappers of the ad networks that the front end chose and keeps alive).
// Load a scene afterwards to start.
void InstallGame(engine::Engine& engine, ads::FirstNetworkSdk& first, ads::SecondNetworkSdk& second);

// A granted reward goes to the game scene's RewardSuccess (InstallGame does this).
void InstallRewardHandler(engine::Engine& engine);

// A notice for the player in the game scene's message dialog (Alert::PostNotice); while no game
// scene is up, it waits for the next one.
void PostNotice(engine::Engine& engine, const std::string& text);
// Takes back a notice that is no longer true, wherever it waits or shows (posted only; a message of
// the board's stays).
void WithdrawNotice(engine::Engine& engine, const std::string& text);

// The first failed save of a spell posts "PROGRESS COULD NOT BE SAVED.", and a store that will not
// save says so once (InstallGame does this).
void InstallStoreNotices(engine::Engine& engine);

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
