#include "ads/Ads.h"

#include "data/Common.h"
#include "engine/Engine.h"

// The ad networks are not wired in yet: the banner is a flag and no video can be had.
namespace digitfit {

namespace {
bool g_bannerVisible = false;
}

bool IsBannerVisible() { return g_bannerVisible; }

void Common::ShowBanner() { g_bannerVisible = true; }
void Common::HideBanner() { g_bannerVisible = false; }
void Common::CheckRewards() {}
void Common::CreateAds() {}
void Common::ShowAds() { CreateAds(); }
void Common::CallReward() { engine::Engine::Get().Log("No RewardAds available."); }
void Common::RewardSuccess() {}
void Common::RewardFail() { engine::Engine::Get().Log("Reward Failed"); }

}  // namespace digitfit
