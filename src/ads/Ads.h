#pragma once

#include "ads/FirstNetworkSdk.h"
#include "ads/SecondNetworkSdk.h"
#include "engine/Engine.h"

namespace digitfit {

// Whether the banner is on screen (the simulated network's banner, for the headless driver).
bool IsBannerVisible();

// Makes the objects of the four ad wrappers on the networks given; the wrappers keep them
// across scene loads. The networks must outlive the engine's objects.
void CreateAdWrappers(engine::Engine& engine, ads::FirstNetworkSdk& first, ads::SecondNetworkSdk& second);

}  // namespace digitfit
