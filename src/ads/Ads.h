#pragma once

#include <functional>

#include "ads/FirstNetworkSdk.h"
#include "ads/SecondNetworkSdk.h"
#include "engine/Engine.h"

namespace digitfit {

// The rewards and ads operations of the game's shared namespace.
namespace Common {
void CallReward();
void CheckRewards();
// A video watched to its end: the coins and the way back to the board, through the game's handler.
void RewardSuccess();
void RewardFail();
void ShowBanner();
void HideBanner();
void CreateAds();
void ShowAds();
}  // namespace Common

// What a granted reward does in the game. The game installs it in each engine; the ad layer knows no
// scene.
struct RewardHandler {
  std::function<void()> granted;
};

// Whether the first network's banner is on screen, as its SDK reports it.
bool IsBannerVisible();

// Makes the objects of the four ad wrappers on the networks given; the wrappers keep them
// across scene loads. The networks must outlive the engine's objects.
void CreateAdWrappers(engine::Engine& engine, ads::FirstNetworkSdk& first, ads::SecondNetworkSdk& second);

}  // namespace digitfit
