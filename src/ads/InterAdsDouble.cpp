/*
 * Keeps one interstitial per slot and relays its SDK events to the component's event lists.
 * ReRequest fills a slot with a new ad, IsThisInterAvailable tells when it has loaded, and
 * ShowInterstitialAd uses it up. A shown ad is destroyed but stays in its slot until the next
 * ReRequest replaces it.
 */
#include "ads/InterAdsDouble.h"

#include "ads/AdSettings.h"
#include "engine/Singleton.h"

namespace digitfit {

InterAdsDouble::InterAdsDouble() : interAdUnitIds{AdSettings::interstitialAdUnitId0, AdSettings::interstitialAdUnitId1} {}

void InterAdsDouble::Awake() {
  engine::RegisterSingleton(Inst, this, true);
}

bool InterAdsDouble::IsThisInterAvailable(int slot) const {
  if (!ValidSlot(slot)) return false;
  const auto& ad = interAds[static_cast<size_t>(slot)];
  return ad && ad->IsLoaded();
}

void InterAdsDouble::ReRequest(int slot) {
  if (!ValidSlot(slot) || sdk == nullptr) return;
  auto& ad = interAds[static_cast<size_t>(slot)];
  if (ad) ad->Destroy();
  ad = sdk->CreateInterstitial(interAdUnitIds[static_cast<size_t>(slot)]);
  // The handlers live inside the ad and may run after this component is gone, so they hold a
  // checked reference instead of a bare pointer.
  engine::Ref<InterAdsDouble> self(this);
  auto pass = [self](EventList InterAdsDouble::*list) {
    return [self, list](const void*, const auto&) {
      if (self) (self.Get()->*list).Invoke();
    };
  };
  ad->OnAdLoaded.Subscribe(pass(&InterAdsDouble::OnAdLoadedEvent));
  ad->OnAdFailedToLoad.Subscribe(pass(&InterAdsDouble::OnAdFailedToLoadEvent));
  ad->OnAdOpening.Subscribe(pass(&InterAdsDouble::OnAdOpeningEvent));
  ad->OnAdClosed.Subscribe(pass(&InterAdsDouble::OnAdClosedEvent));
  ad->OnAdLeavingApplication.Subscribe(pass(&InterAdsDouble::OnAdLeavingApplicationEvent));
  // Loading starts after all subscriptions, so even an event raised during the call finds its
  // handler.
  ad->LoadAd(ads::AdRequest{});
}

void InterAdsDouble::ShowInterstitialAd(int slot) {
  // An empty slot is not ready either; callers ought to have asked IsThisInterAvailable first.
  auto* ad = ValidSlot(slot) ? interAds[static_cast<size_t>(slot)].get() : nullptr;
  if (ad != nullptr && ad->IsLoaded()) {
    ad->Show();
    ad->Destroy();
  } else {
    engine().Log("Interstitial ad is not ready yet");
  }
}

void InterAdsDouble::DestroyInterstitialAd() {
  for (auto& ad : interAds)
    if (ad) ad->Destroy();
}

}  // namespace digitfit
