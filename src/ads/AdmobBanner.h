#pragma once

#include <memory>

#include "ads/FirstNetworkSdk.h"
#include "engine/Engine.h"
#include "engine/Singleton.h"

namespace digitfit {

// The first network's banner at the bottom of the screen: the SDK is initialised here, the
// banner requested once and kept hidden until the game scene asks for it.
class AdmobBanner : public engine::Component {
 public:
  static constexpr engine::Instance<AdmobBanner> Inst{};

  std::shared_ptr<ads::BannerView> bannerView;
  // The network, set where the object is made.
  ads::FirstNetworkSdk* sdk = nullptr;

  void Awake() override;
  void Start() override;

  void ShowBanner();
  void HideBanner();
  void RequestBanner();
  void OnAdsInitialized(const ads::InitializationStatus& status);

  void HandleOnAdLoaded(const void* sender, const ads::EventArgs& args);
  void HandleOnAdFailedToLoad(const void* sender, const ads::AdErrorEventArgs& args);
  void HandleOnAdOpened(const void* sender, const ads::EventArgs& args);
  void HandleOnAdClosed(const void* sender, const ads::EventArgs& args);
  void HandleOnAdLeavingApplication(const void* sender, const ads::EventArgs& args);
};

}  // namespace digitfit
