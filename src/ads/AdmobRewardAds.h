#pragma once

#include <memory>

#include "ads/FirstNetworkSdk.h"
#include "engine/Engine.h"
#include "engine/Singleton.h"

namespace digitfit {

// The first network's rewarded video: loaded at start and at each start of the game scene,
// shown on request; the reward and a failure to show go to reward dispatch.
class AdmobRewardAds : public engine::Component {
 public:
  static constexpr engine::Instance<AdmobRewardAds> Inst{};

  std::shared_ptr<ads::RewardedAd> rewardedAd;
  // The network, set where the object is made.
  ads::FirstNetworkSdk* sdk = nullptr;

  void Awake() override;
  void Start() override;

  bool IsRewardAdAvailable() const;
  void WatchRewardAd();
  void CreateAndLoad();

  void HandleRewardedAdLoaded(const void* sender, const ads::EventArgs& args);
  void HandleRewardedAdFailedToLoad(const void* sender, const ads::AdErrorEventArgs& args);
  void HandleRewardedAdOpening(const void* sender, const ads::EventArgs& args);
  void HandleRewardedAdFailedToShow(const void* sender, const ads::AdErrorEventArgs& args);
  void HandleUserEarnedReward(const void* sender, const ads::Reward& args);
  void HandleRewardedAdClosed(const void* sender, const ads::EventArgs& args);
};

}  // namespace digitfit
