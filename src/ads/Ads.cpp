/*
 * Chooses which ad wrapper serves a reward request and passes banner and interstitial calls on to
 * the wrappers. A reward request goes to a network that reports a ready video, with a random draw
 * when both do. The wrapper singletons are looked up on every call, so no pointer to them is kept
 * here between calls. A granted reward leaves through the handler the game installs in the engine.
 */
#include "ads/Ads.h"

#include "ads/AdmobBanner.h"
#include "ads/AdmobRewardAds.h"
#include "ads/InterAdsDouble.h"
#include "ads/RewardAds.h"
#include "data/Common.h"

// Reward dispatch and the game's calls into the first network. A wrapper that is missing (scene
// data without it) counts as a network with nothing to offer instead of being dereferenced.
namespace digitfit {

namespace {

bool FirstReady() {
  AdmobRewardAds* first = AdmobRewardAds::Inst.Get();
  return first && first->IsRewardAdAvailable();
}

bool SecondReady() {
  RewardAds* second = RewardAds::Inst.Get();
  return second && second->IsRewardAvailable();
}

}  // namespace

bool IsBannerVisible() {
  AdmobBanner* banner = AdmobBanner::Inst.Get();
  return banner && banner->bannerView && banner->bannerView->IsShowing();
}

void CreateAdWrappers(engine::Engine& e, ads::FirstNetworkSdk& first, ads::SecondNetworkSdk& second) {
  // The network is assigned after AddComponent returns, so a wrapper's constructor cannot use it.
  e.CreateObject("AdmobBanner")->AddComponent<AdmobBanner>()->sdk = &first;
  e.CreateObject("InterAdsDouble")->AddComponent<InterAdsDouble>()->sdk = &first;
  e.CreateObject("AdmobRewardAds")->AddComponent<AdmobRewardAds>()->sdk = &first;
  e.CreateObject("RewardAds")->AddComponent<RewardAds>()->sdk = &second;
}

// ---------------------------------------------------------------- reward dispatch

void Common::CallReward() {
  // Each readiness is asked afresh: a network's answer may change between the questions.
  if (SecondReady() && FirstReady()) {
    if (RndInt(0, 2) == 1)
      AdmobRewardAds::Inst->WatchRewardAd();
    else
      RewardAds::Inst->WatchReward();
    return;
  }
  if (SecondReady()) {
    RewardAds::Inst->WatchReward();
    return;
  }
  if (FirstReady()) {
    AdmobRewardAds::Inst->WatchRewardAd();
    return;
  }
  engine::Engine::Get().Log("No RewardAds available.");
}

// Only a wrapper without a ready video is asked to load, so a video that is already waiting is not
// replaced.
void Common::CheckRewards() {
  if (AdmobRewardAds* first = AdmobRewardAds::Inst.Get(); first && !first->IsRewardAdAvailable()) first->CreateAndLoad();
  if (RewardAds* second = RewardAds::Inst.Get(); second && !second->IsRewardAvailable()) second->ReInit();
}

void Common::RewardSuccess() {
  // An engine without an installed handler holds an empty function, and calling that would throw;
  // the reward is then dropped silently.
  if (const auto& granted = engine::Engine::Get().Local<RewardHandler>().granted) granted();
}

void Common::RewardFail() { engine::Engine::Get().Log("Reward Failed"); }

// ---------------------------------------------------------------- banner and interstitials

void Common::ShowBanner() {
  if (AdmobBanner* banner = AdmobBanner::Inst.Get()) banner->ShowBanner();
}

void Common::HideBanner() {
  if (AdmobBanner* banner = AdmobBanner::Inst.Get()) banner->HideBanner();
}

void Common::CreateAds() {
  InterAdsDouble* inter = InterAdsDouble::Inst.Get();
  if (!inter) return;
  const int n = inter->GetTotalInterAds();
  for (int slot = 0; slot < n; ++slot)
    if (!inter->IsThisInterAvailable(slot)) inter->ReRequest(slot);
}

// The lowest loaded slot wins: with slot 0 empty and slot 1 loaded, slot 1 is shown and the call
// returns without refilling slot 0. With neither loaded, nothing is shown now and CreateAds
// requests both for a later call.
void Common::ShowAds() {
  InterAdsDouble* inter = InterAdsDouble::Inst.Get();
  if (!inter) return;
  const int n = inter->GetTotalInterAds();
  for (int slot = 0; slot < n; ++slot) {
    if (inter->IsThisInterAvailable(slot)) {
      inter->ShowInterstitialAd(slot);
      return;
    }
  }
  CreateAds();
}

}  // namespace digitfit
