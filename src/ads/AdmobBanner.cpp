/*
 * Takes one banner from SDK start-up to a requested, hidden view. Start passes the SDK a
 * completion that queues the request on the main thread, where RequestBanner creates the view,
 * connects its events to handlers that only log, and starts the load. Callbacks hold a Ref to the
 * component and test it before use, since they may outlive it.
 */
#include "ads/AdmobBanner.h"

#include "ads/AdSettings.h"
#include "engine/Singleton.h"

namespace digitfit {

void AdmobBanner::Awake() {
  engine::RegisterSingleton(Inst, this, true);
}

void AdmobBanner::Start() {
  // An object that is not the registered instance stops here, so it neither initialises the SDK
  // nor requests a second banner.
  if (Inst.Get() != this) return;
  if (sdk == nullptr) {
    engine().Log("AdmobBanner has no ad network.", engine::LogLevel::Error);
    return;
  }
  engine::Ref<AdmobBanner> self(this);
  sdk->Initialize([self](const ads::InitializationStatus& status) {
    if (self) self->OnAdsInitialized(status);
  });
}

void AdmobBanner::OnAdsInitialized(const ads::InitializationStatus&) {
  // The completion may come from the SDK's own thread: the banner is touched on the main thread only.
  engine::Ref<AdmobBanner> self(this);
  sdk->RunOnMainThread([self] {
    if (!self) return;
    self->RequestBanner();
    // Must follow the request: HideBanner does nothing while there is no view.
    self->HideBanner();
  });
}

void AdmobBanner::RequestBanner() {
  // A repeated request destroys the former view before its pointer is replaced. sdk must be set by
  // now; Start checks it, this method does not.
  if (bannerView) bannerView->Destroy();
  bannerView = sdk->CreateBanner(AdSettings::bannerAdUnitId, ads::AdSize::SmartBanner, ads::AdPosition::Bottom);
  engine::Ref<AdmobBanner> self(this);
  bannerView->OnAdLoaded.Subscribe([self](const void* s, const ads::EventArgs& a) {
    if (self) self->HandleOnAdLoaded(s, a);
  });
  bannerView->OnAdFailedToLoad.Subscribe([self](const void* s, const ads::AdErrorEventArgs& a) {
    if (self) self->HandleOnAdFailedToLoad(s, a);
  });
  bannerView->OnAdOpening.Subscribe([self](const void* s, const ads::EventArgs& a) {
    if (self) self->HandleOnAdOpened(s, a);
  });
  bannerView->OnAdClosed.Subscribe([self](const void* s, const ads::EventArgs& a) {
    if (self) self->HandleOnAdClosed(s, a);
  });
  bannerView->OnAdLeavingApplication.Subscribe([self](const void* s, const ads::EventArgs& a) {
    if (self) self->HandleOnAdLeavingApplication(s, a);
  });
  // Loading comes last, so each handler is already subscribed when the first event arrives.
  bannerView->LoadAd(ads::AdRequest{});
}

void AdmobBanner::ShowBanner() {
  // A call before the view exists is dropped, not remembered for later.
  if (bannerView) bannerView->Show();
}

void AdmobBanner::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void AdmobBanner::HandleOnAdLoaded(const void*, const ads::EventArgs&) { engine().Log("HandleAdLoaded event received"); }

void AdmobBanner::HandleOnAdFailedToLoad(const void*, const ads::AdErrorEventArgs& args) {
  // A failed load is only logged; nothing here requests again.
  engine().Log("HandleFailedToReceiveAd event received with message: " + args.message);
}

void AdmobBanner::HandleOnAdOpened(const void*, const ads::EventArgs&) { engine().Log("HandleAdOpened event received"); }

void AdmobBanner::HandleOnAdClosed(const void*, const ads::EventArgs&) { engine().Log("HandleAdClosed event received"); }

void AdmobBanner::HandleOnAdLeavingApplication(const void*, const ads::EventArgs&) {
  engine().Log("HandleAdLeavingApplication event received");
}

}  // namespace digitfit
