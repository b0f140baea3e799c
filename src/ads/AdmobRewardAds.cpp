#include "ads/AdmobRewardAds.h"

#include <charconv>

#include "ads/AdSettings.h"
#include "ads/Ads.h"
#include "data/Common.h"
#include "engine/Singleton.h"

namespace digitfit {

namespace {

// The shortest text that reads back as the same number: 10 gives "10", 2.5 gives "2.5".
std::string DecimalText(double value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

void AdmobRewardAds::Awake() {
  engine::RegisterSingleton(Inst, this, true);
}

void AdmobRewardAds::Start() {
  if (Inst.Get() != this) return;
  if (sdk == nullptr) {
    engine().Log("AdmobRewardAds has no ad network.", engine::LogLevel::Error);
    return;
  }
  CreateAndLoad();
}

bool AdmobRewardAds::IsRewardAdAvailable() const { return rewardedAd && rewardedAd->IsLoaded(); }

void AdmobRewardAds::WatchRewardAd() {
  if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

void AdmobRewardAds::CreateAndLoad() {
  if (sdk == nullptr) return;
  rewardedAd = sdk->CreateRewardedAd(AdSettings::rewardedAdUnitId);
  engine::Ref<AdmobRewardAds> self(this);
  rewardedAd->OnAdLoaded.Subscribe([self](const void* s, const ads::EventArgs& a) {
    if (self) self->HandleRewardedAdLoaded(s, a);
  });
  rewardedAd->OnAdFailedToLoad.Subscribe([self](const void* s, const ads::AdErrorEventArgs& a) {
    if (self) self->HandleRewardedAdFailedToLoad(s, a);
  });
  rewardedAd->OnAdOpening.Subscribe([self](const void* s, const ads::EventArgs& a) {
    if (self) self->HandleRewardedAdOpening(s, a);
  });
  rewardedAd->OnAdFailedToShow.Subscribe([self](const void* s, const ads::AdErrorEventArgs& a) {
    if (self) self->HandleRewardedAdFailedToShow(s, a);
  });
  rewardedAd->OnUserEarnedReward.Subscribe([self](const void* s, const ads::Reward& a) {
    if (self) self->HandleUserEarnedReward(s, a);
  });
  rewardedAd->OnAdClosed.Subscribe([self](const void* s, const ads::EventArgs& a) {
    if (self) self->HandleRewardedAdClosed(s, a);
  });
  rewardedAd->LoadAd(ads::AdRequest{});
}

void AdmobRewardAds::HandleRewardedAdLoaded(const void*, const ads::EventArgs&) {
  engine().Log("HandleRewardedAdLoaded event received");
}

void AdmobRewardAds::HandleRewardedAdFailedToLoad(const void*, const ads::AdErrorEventArgs& args) {
  engine().Log("HandleRewardedAdFailedToLoad event received with message: " + args.message);
}

void AdmobRewardAds::HandleRewardedAdOpening(const void*, const ads::EventArgs&) {
  engine().Log("HandleRewardedAdOpening event received");
}

void AdmobRewardAds::HandleRewardedAdFailedToShow(const void*, const ads::AdErrorEventArgs& args) {
  engine().Log("HandleRewardedAdFailedToShow event received with message: " + args.message);
  Common::RewardFail();
}

void AdmobRewardAds::HandleUserEarnedReward(const void*, const ads::Reward& args) {
  // The network's amount is only reported; the coins granted are the game's own.
  engine().Log("HandleRewardedAdRewarded event received for " + DecimalText(args.amount) + " " + args.type);
  Common::RewardSuccess();
}

void AdmobRewardAds::HandleRewardedAdClosed(const void*, const ads::EventArgs&) {
  engine().Log("HandleRewardedAdClosed event received");
}

}  // namespace digitfit
