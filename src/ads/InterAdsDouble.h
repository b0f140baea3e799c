#pragma once

#include <array>
#include <memory>
#include <string>

#include "ads/EventList.h"
#include "ads/FirstNetworkSdk.h"
#include "engine/Engine.h"
#include "engine/Singleton.h"

namespace digitfit {

// Two interstitial slots of the first network, each with its own ad unit. The SDK's events are
// passed on, without their arguments, to event lists that scene data may listen to.
class InterAdsDouble : public engine::Component {
 public:
  static constexpr engine::Instance<InterAdsDouble> Inst{};

  InterAdsDouble();

  std::array<std::shared_ptr<ads::InterstitialAd>, 2> interAds;
  std::array<std::string, 2> interAdUnitIds;
  // The network, set where the object is made.
  ads::FirstNetworkSdk* sdk = nullptr;

  EventList OnAdLoadedEvent;
  EventList OnAdFailedToLoadEvent;
  EventList OnAdOpeningEvent;
  EventList OnAdFailedToShowEvent;
  EventList OnUserEarnedRewardEvent;
  EventList OnAdClosedEvent;
  EventList OnAdLeavingApplicationEvent;

  void Awake() override;

  int GetTotalInterAds() const { return static_cast<int>(interAds.size()); }
  bool IsThisInterAvailable(int slot) const;
  void ReRequest(int slot);
  void ShowInterstitialAd(int slot);
  void DestroyInterstitialAd();

 private:
  bool ValidSlot(int slot) const { return slot >= 0 && slot < GetTotalInterAds(); }
};

}  // namespace digitfit
