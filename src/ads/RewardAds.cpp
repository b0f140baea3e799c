/*
 * Drives the second network's rewarded video from initialisation to payout. Start picks the game
 * identifier and InitAds registers this component as listener, then starts the network.
 * WatchReward shows the placement, and the result returns through OnRewardAdsDidFinish, which
 * calls reward dispatch. ReInit is how a further video is requested after the first.
 */
#include "ads/RewardAds.h"

#include "ads/AdSettings.h"
#include "ads/Ads.h"
#include "data/Common.h"
#include "engine/Singleton.h"

namespace digitfit {

RewardAds::RewardAds()
    : storeGameId(AdSettings::secondNetworkGameId),
      testMode(AdSettings::secondNetworkTestMode),
      placementId(AdSettings::rewardedPlacementId) {}

void RewardAds::Awake() {
  engine::RegisterSingleton(Inst, this, true);
}

void RewardAds::Start() {
  // A second copy of the component is not the registered instance, so it neither initialises the
  // network nor listens to it.
  if (Inst.Get() != this) return;
  activeGameId = storeGameId;
  InitAds();
}

void RewardAds::OnDestroy() {
  // The network must not call back into a wrapper that is gone.
  if (listening_ && sdk != nullptr) sdk->RemoveListener(this);
  listening_ = false;
}

void RewardAds::InitAds() {
  auto& e = engine();
  if (sdk == nullptr) {
    e.Log("RewardAds has no ad network.", engine::LogLevel::Error);
    return;
  }
  if (activeGameId.empty()) {
    e.Log("Rewarded video initialisation failed: the game identifier is empty.", engine::LogLevel::Error);
    return;
  }
  if (!sdk->IsSupported()) {
    e.Log("Rewarded videos cannot be initialised on this platform.", engine::LogLevel::Warning);
    return;
  }
  if (sdk->IsInitialized()) {
    e.Log("Rewarded video network is already initialised.");
    return;
  }
  e.Log("Initialising the rewarded video network for game " + activeGameId + ", test mode " +
        (testMode ? "enabled" : "disabled") + ".");
  // Listening begins before initialisation, so a ready or error callback raised by Initialize
  // itself is not missed.
  sdk->AddListener(this);
  listening_ = true;
  sdk->Initialize(activeGameId, testMode);
}

bool RewardAds::IsRewardAvailable() const { return sdk != nullptr && sdk->IsReady(placementId); }

void RewardAds::WatchReward() {
  if (sdk == nullptr) return;
  if (sdk->IsReady(placementId)) {
    sdk->Show(placementId);
  } else {
    engine().Log("Rewarded video network is not ready.");
    ReInit();
  }
}

// Skips the checks and the listener registration of InitAds: the listener stays registered, and
// the network accepts repeated initialisation.
void RewardAds::ReInit() {
  if (sdk != nullptr) sdk->Initialize(activeGameId, testMode);
}

void RewardAds::OnRewardAdsReady(const std::string& placement) {
  engine().Log(placement == placementId ? "Rewarded video is ready." : "Rewarded video is not ready.");
}

void RewardAds::OnRewardAdsDidError(const std::string&) {}

void RewardAds::OnRewardAdsDidStart(const std::string&) {}

void RewardAds::OnRewardAdsDidFinish(const std::string&, ads::ShowResult result) {
  // The placement is not looked at: any video of the network pays out by its result alone.
  switch (result) {
    // A failed and a skipped video are treated alike: no payout, and a new video is requested at
    // once. A finished one only pays; CheckRewards can ask for the next.
    case ads::ShowResult::Failed:
    case ads::ShowResult::Skipped:
      Common::RewardFail();
      ReInit();
      break;
    case ads::ShowResult::Finished:
      Common::RewardSuccess();
      break;
    default:
      break;
  }
}

}  // namespace digitfit
