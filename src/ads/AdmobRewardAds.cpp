#include "ads/AdmobRewardAds.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ads/AdSettings.h"
#include "ads/Ads.h"
#include "data/Common.h"
#include "engine/Singleton.h"

namespace digitfit {

namespace {

// The shortest text that reads back as the same number, as std::to_chars writes it: 10 gives "10",
// 2.5 gives "2.5", 1e21 gives "1e+21". By printf, since the browser build's standard library has
// std::to_chars for integers only: the fewest digits that read back, in plain or in exponent form,
// whichever is shorter (plain on a tie).
std::string DecimalText(double value) {
  char buffer[64];
  // The text with the fewest digits that reads back, or nothing.
  auto shortest = [&](const char* format, int fewest) -> std::string {
    for (int digits = fewest; digits <= 17; ++digits) {
      std::snprintf(buffer, sizeof buffer, format, digits, value);
      if (std::strtod(buffer, nullptr) == value) return buffer;
    }
    return {};
  };
  std::string exponent = shortest("%.*g", 1);
  if (exponent.empty()) return buffer;  // not a number
  std::string plain = std::fabs(value) < 1e17 ? shortest("%.*f", 0) : std::string();
  return !plain.empty() && plain.size() <= exponent.size() ? plain : exponent;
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
