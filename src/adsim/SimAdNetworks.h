#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/FirstNetworkSdk.h"
#include "ads/SecondNetworkSdk.h"
#include "engine/Engine.h"

// Our stand-ins for the two ad networks' SDKs, behaving as the real ones do in test mode: ads
// load after a second of virtual time, a rewarded video plays for five seconds on a full-screen
// overlay, the banner is a test strip at the bottom of the screen. Every event reaches the game
// through the engine's scheduler, so on the main thread and never inside the call that caused it.
namespace digitfit::adsim {

inline constexpr double kLoadSeconds = 1.0;
inline constexpr double kVideoSeconds = 5.0;
// Banners above the game and its dialogs, as a native view would be; videos above everything.
inline constexpr int kBannerSortOrder = 50;
inline constexpr int kVideoSortOrder = 1000;

class SimAdNetworks;

class SimFirstNetwork : public ads::FirstNetworkSdk {
 public:
  explicit SimFirstNetwork(SimAdNetworks& host) : host_(host) {}
  void Initialize(std::function<void(const ads::InitializationStatus&)> onComplete) override;
  void RunOnMainThread(std::function<void()> action) override;
  std::shared_ptr<ads::BannerView> CreateBanner(const std::string& adUnitId, ads::AdSize size,
                                                ads::AdPosition position) override;
  std::shared_ptr<ads::InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<ads::RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

  // Loads that complete from now on succeed (fill) or fail.
  bool fill = true;
  bool initialized() const { return initialized_; }
  SimAdNetworks& host() { return host_; }

 private:
  SimAdNetworks& host_;
  bool initialized_ = false;
};

class SimSecondNetwork : public ads::SecondNetworkSdk {
 public:
  SimSecondNetwork(SimAdNetworks& host, std::string rewardedPlacement)
      : host_(host), placement_(std::move(rewardedPlacement)) {}
  bool IsSupported() const override { return supported; }
  bool IsInitialized() const override { return initialized_; }
  void Initialize(const std::string& gameId, bool testMode) override;
  void AddListener(ads::SecondNetworkListener* listener) override;
  void RemoveListener(ads::SecondNetworkListener* listener) override;
  bool IsReady(const std::string& placementId) const override;
  void Show(const std::string& placementId) override;

  // Whether an initialisation makes the rewarded placement ready a second later.
  bool fill = true;
  bool supported = true;
  int initializeCalls() const { return initializeCalls_; }
  size_t listenerCount() const { return listeners_.size(); }

 private:
  // Calls every listener that is still registered when its turn comes.
  void Notify(const std::function<void(ads::SecondNetworkListener&)>& call);
  void FinishLater(const std::string& placementId, ads::ShowResult result, const std::string& error);

  SimAdNetworks& host_;
  std::string placement_;
  std::vector<ads::SecondNetworkListener*> listeners_;
  bool initialized_ = false;
  bool ready_ = false;
  bool readyPending_ = false;
  int initializeCalls_ = 0;
};

// Both simulated networks and what they draw, on one object that lives for the whole run. State
// is kept here, per engine, so that engines made one after another share nothing.
class SimAdNetworks : public engine::Component {
 public:
  enum class Network { None, First, Second };

  explicit SimAdNetworks(std::string rewardedPlacement);

  // Makes the networks' object, kept across scene loads.
  static SimAdNetworks* Create(engine::Engine& engine, const std::string& rewardedPlacement);
  // The engine's simulated networks, or nothing when there are none.
  static SimAdNetworks* Of(engine::Engine& engine);

  SimFirstNetwork& first() { return first_; }
  SimSecondNetwork& second() { return second_; }

  // The next video (of either network) fails: it does not show (first) or finishes failed (second).
  void SetNextVideoFails(bool fails) { nextVideoFails_ = fails; }
  bool TakeNextVideoFails();

  bool BannerVisible() const;
  bool VideoPlaying() const { return playing_ != Network::None; }
  Network VideoNetwork() const { return playing_; }
  // The close button of the video that plays, or nothing.
  engine::Button* VideoCloseButton() const;

  // ---- for the simulated ads
  // Runs body on the main thread after the given virtual time.
  void After(double seconds, std::function<void()> body);
  // Plays a video on the overlay: finished when it reaches its end, closedEarly when the player
  // closes it before. Either comes through the scheduler.
  void PlayVideo(Network network, std::function<void()> finished, std::function<void()> closedEarly);
  void CloseVideo();

 private:
  void EndVideo();

  SimFirstNetwork first_;
  SimSecondNetwork second_;
  bool nextVideoFails_ = false;
  Network playing_ = Network::None;
  uint64_t videoId_ = 0;
  engine::Ref<engine::Object> overlay_;
  engine::Text* countdown_ = nullptr;
  engine::Button* close_ = nullptr;
  std::function<void()> finished_;
  std::function<void()> closedEarly_;
};

}  // namespace digitfit::adsim
