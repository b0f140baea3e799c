#pragma once

#include <string>

#include "ads/SecondNetworkSdk.h"
#include "engine/Engine.h"
#include "engine/Singleton.h"

namespace digitfit {

// The second network's rewarded video. It listens to the network's callbacks itself and turns
// each finished video into a reward or a failure.
class RewardAds : public engine::Component, public ads::SecondNetworkListener {
 public:
  static constexpr engine::Instance<RewardAds> Inst{};

  RewardAds();

  std::string storeGameId;
  std::string altGameId;
  bool testMode = false;
  std::string placementId;
  std::string activeGameId;
  // The network, set where the object is made.
  ads::SecondNetworkSdk* sdk = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool IsRewardAvailable() const;
  void WatchReward();
  void ReInit();

  void OnRewardAdsReady(const std::string& placement) override;
  void OnRewardAdsDidError(const std::string& message) override;
  void OnRewardAdsDidStart(const std::string& placement) override;
  void OnRewardAdsDidFinish(const std::string& placement, ads::ShowResult result) override;

 private:
  void InitAds();
  bool listening_ = false;
};

}  // namespace digitfit
