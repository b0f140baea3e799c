#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the wrappers of the first ad network need of its SDK. A real binding implements these
// classes; src/adsim holds the simulated network used by the headless and desktop builds.
// Every event must be raised on the engine's main thread.
namespace digitfit::ads {

// An event of an ad object: handlers receive the ad that raised it and the event's arguments.
template <class Args>
class AdEvent {
 public:
  using Handler = std::function<void(const void* sender, const Args& args)>;
  void Subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
  size_t handlerCount() const { return handlers_.size(); }
  void Raise(const void* sender, const Args& args) const {
    const auto handlers = handlers_;
    for (const auto& handler : handlers) handler(sender, args);
  }

 private:
  std::vector<Handler> handlers_;
};

struct EventArgs {};
struct AdErrorEventArgs {
  std::string message;
};
struct Reward {
  std::string type;
  double amount = 0.0;
};
struct InitializationStatus {};
// A request without targeting, keywords or test devices.
struct AdRequest {};

enum class AdSize { SmartBanner };
enum class AdPosition { Bottom };

class BannerView {
 public:
  virtual ~BannerView() = default;
  AdEvent<EventArgs> OnAdLoaded;
  AdEvent<AdErrorEventArgs> OnAdFailedToLoad;
  AdEvent<EventArgs> OnAdOpening;
  AdEvent<EventArgs> OnAdClosed;
  AdEvent<EventArgs> OnAdLeavingApplication;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  // Whether the banner is on the screen now: loaded, not hidden and not destroyed.
  virtual bool IsShowing() const = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  AdEvent<EventArgs> OnAdLoaded;
  AdEvent<AdErrorEventArgs> OnAdFailedToLoad;
  AdEvent<EventArgs> OnAdOpening;
  AdEvent<EventArgs> OnAdClosed;
  AdEvent<EventArgs> OnAdLeavingApplication;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  AdEvent<EventArgs> OnAdLoaded;
  AdEvent<AdErrorEventArgs> OnAdFailedToLoad;
  AdEvent<EventArgs> OnAdOpening;
  AdEvent<AdErrorEventArgs> OnAdFailedToShow;
  AdEvent<Reward> OnUserEarnedReward;
  AdEvent<EventArgs> OnAdClosed;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

class FirstNetworkSdk {
 public:
  virtual ~FirstNetworkSdk() = default;
  // The callback may come from any thread; work on the game goes through RunOnMainThread.
  virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
  // Runs the action on the engine's main thread at its next update.
  virtual void RunOnMainThread(std::function<void()> action) = 0;
  // The SDK keeps no strong hold on the ads it makes: an ad that its owner drops raises nothing more.
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace digitfit::ads
