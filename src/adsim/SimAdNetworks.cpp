/*
 * Simulates both ad networks inside the engine, with delayed loads, a drawn banner strip and a
 * full-screen video with a countdown. The ad objects and the second network hand their timing to
 * the shared SimAdNetworks component through After, and their videos through PlayVideo. That
 * component plays one video at a time and reports its end through one of two callbacks, watched or
 * closed early. The ads and the second network turn these into the events of their SDK interfaces.
 * Callers check VideoPlaying before PlayVideo, which does not check it itself.
 */
#include "adsim/SimAdNetworks.h"

#include <algorithm>
#include <cmath>

#include "engine/WidgetBuilders.h"

namespace digitfit::adsim {

namespace {

// Of finds the component by this root name, so Create must use the same one.
constexpr const char* kObjectName = "SimulatedAdNetworks";
constexpr const char* kBannerName = "AdBanner";
constexpr const char* kNoFill = "No fill.";

// The game leaves this strip free below its heads-up display.
constexpr float kBannerTop = 1234.0f;
constexpr float kBannerHeight = 100.0f;
constexpr float kVideoCloseSide = 90.0f;

// The rectangle stretched across its parent's width less an inset at each side, at the height it had.
engine::RectTransform Across(engine::RectTransform rt, float inset = 0.0f) {
  rt.anchorMin.x = 0.0f;
  rt.anchorMax.x = 1.0f;
  rt.anchoredPosition.x = 0.0f;
  // With the anchors on both edges the size is relative to the parent: an inset of 120 gives -240,
  // so a parent 1000 wide leaves 760.
  rt.sizeDelta.x = -2.0f * inset;
  rt.pivot.x = 0.5f;
  return rt;
}

constexpr engine::Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f};
}
constexpr engine::Color kAdWhite = Rgb(250, 250, 250);
constexpr engine::Color kAdInk = Rgb(60, 64, 67);
constexpr engine::Color kAdBadge = Rgb(251, 188, 4);
constexpr engine::Color kVideoBackdrop = Rgb(12, 12, 16);
constexpr engine::Color kVideoSubtle = Rgb(190, 190, 200);
constexpr engine::Color kVideoClose = Rgb(90, 90, 100);

// Events of a destroyed or dropped ad are not raised: the owner has let go of it.
template <class Ad>
std::function<void()> WhileAlive(const std::shared_ptr<Ad>& ad, std::function<void(Ad&)> body) {
  // The weak pointer lets a waiting callback outlive the ad without keeping it alive. Once locked,
  // the ad is held until the body returns, so a handler may drop the owner's last reference during
  // the event.
  return [weak = std::weak_ptr<Ad>(ad), body = std::move(body)] {
    if (auto self = weak.lock(); self && !self->destroyed) body(*self);
  };
}

// ---------------------------------------------------------------- first network: ads

class SimBanner : public ads::BannerView, public std::enable_shared_from_this<SimBanner> {
 public:
  explicit SimBanner(SimFirstNetwork& network) : network_(network) {}

  void LoadAd(const ads::AdRequest&) override {
    if (destroyed) return;
    network_.host().After(kLoadSeconds, WhileAlive<SimBanner>(shared_from_this(), [](SimBanner& b) {
      // The fill switch is read when the load ends, not when it is requested, so changing it
      // during the wait still decides the outcome.
      if (b.network_.fill) {
        b.loaded_ = true;
        b.Refresh();
        b.OnAdLoaded.Raise(&b, {});
      } else {
        b.OnAdFailedToLoad.Raise(&b, {kNoFill});
      }
    }));
  }
  // A banner view is on screen from its creation until hidden; it shows something once loaded.
  void Show() override {
    hidden_ = false;
    Refresh();
  }
  void Hide() override {
    hidden_ = true;
    Refresh();
  }
  void Destroy() override {
    if (destroyed) return;
    destroyed = true;
    // The strip may never have been made, or may be gone already; the reference is then empty and
    // there is nothing to destroy.
    if (engine::Object* strip = strip_.Get()) strip->engine().Destroy(strip);
  }
  bool IsShowing() const override { return loaded_ && !hidden_ && !destroyed; }

  bool destroyed = false;

 private:
  // Brings the strip in line with the loaded and hidden flags. The strip is made the first time
  // the banner has to be visible, so one hidden before its load ends creates no object until Show
  // is called.
  void Refresh() {
    if (destroyed) return;
    const bool visible = loaded_ && !hidden_;
    engine::Object* strip = strip_.Get();
    if (!strip && !visible) return;
    if (!strip) strip = MakeStrip();
    strip->SetActive(visible);
  }
  engine::Object* MakeStrip() {
    engine::Engine& e = network_.host().engine();
    engine::Object* strip = engine::Box(nullptr, kBannerName, Across(engine::PinBottom(0, kBannerTop, engine::kCanvasWidth, kBannerHeight)));
    strip->sortOrder = kBannerSortOrder;
    // The strip belongs to the banner and not to a scene, so it must survive scene loads.
    e.DontDestroyOnLoad(strip);
    engine::AddImage(strip, kAdWhite);
    engine::Object* badge = engine::Box(strip, "Badge", engine::TopLeft(12, 12, 64, 40));
    engine::AddImage(badge, kAdBadge, false);
    engine::AddLabel(badge, "Label", engine::Stretch(), "AD", 28, kAdInk, true);
    engine::AddLabel(strip, "Text", engine::TopLeft(90, 10, 640, 80), "Test Ad: this is a test banner.", 30, kAdInk);
    strip_ = strip;
    return strip;
  }

  SimFirstNetwork& network_;
  bool loaded_ = false;
  bool hidden_ = false;
  engine::Ref<engine::Object> strip_;
};

class SimInterstitial : public ads::InterstitialAd, public std::enable_shared_from_this<SimInterstitial> {
 public:
  explicit SimInterstitial(SimFirstNetwork& network) : network_(network) {}

  void LoadAd(const ads::AdRequest&) override {
    if (destroyed) return;
    network_.host().After(kLoadSeconds, WhileAlive<SimInterstitial>(shared_from_this(), [](SimInterstitial& ad) {
      if (ad.network_.fill) {
        ad.loaded_ = true;
        ad.OnAdLoaded.Raise(&ad, {});
      } else {
        ad.OnAdFailedToLoad.Raise(&ad, {kNoFill});
      }
    }));
  }
  // Turns false as soon as Show is called, before the opening event, so one ad cannot be shown
  // twice.
  bool IsLoaded() const override { return loaded_ && !shown_ && !destroyed; }
  // A test interstitial opens and is closed at once; one destroyed before then raises nothing.
  void Show() override {
    if (!IsLoaded()) return;
    shown_ = true;
    network_.host().After(0.0, WhileAlive<SimInterstitial>(shared_from_this(), [](SimInterstitial& ad) {
      ad.OnAdOpening.Raise(&ad, {});
      ad.OnAdClosed.Raise(&ad, {});
    }));
  }
  void Destroy() override { destroyed = true; }

  bool destroyed = false;

 private:
  SimFirstNetwork& network_;
  bool loaded_ = false;
  bool shown_ = false;
};

class SimRewarded : public ads::RewardedAd, public std::enable_shared_from_this<SimRewarded> {
 public:
  explicit SimRewarded(SimFirstNetwork& network) : network_(network) {}

  void LoadAd(const ads::AdRequest&) override {
    network_.host().After(kLoadSeconds, WhileAlive<SimRewarded>(shared_from_this(), [](SimRewarded& ad) {
      if (ad.network_.fill) {
        ad.loaded_ = true;
        ad.OnAdLoaded.Raise(&ad, {});
      } else {
        ad.OnAdFailedToLoad.Raise(&ad, {kNoFill});
      }
    }));
  }
  bool IsLoaded() const override { return loaded_ && !used_; }
  // An ad is shown once; after that, or after it failed to show, a new one must be loaded.
  void Show() override {
    // The order of the checks matters: TakeNextVideoFails clears its flag when asked, so it is
    // reached only if the ad is ready and no other video is playing. An attempt refused earlier
    // leaves the planned failure for the next one.
    SimAdNetworks& host = network_.host();
    auto self = shared_from_this();
    std::string error;
    if (!IsLoaded())
      error = "The ad is not ready.";
    else if (host.VideoPlaying())
      error = "Another ad is showing.";
    else if (host.TakeNextVideoFails())
      error = "The video could not be played.";
    // Only a loaded ad is spent by the attempt. Calling Show while the load is still running
    // fails, yet the ad becomes usable once loaded.
    if (loaded_) used_ = true;
    if (!error.empty()) {
      // The failure is raised later rather than inside Show, so the caller has returned before its
      // handler runs.
      host.After(0.0, WhileAlive<SimRewarded>(self, [error](SimRewarded& ad) { ad.OnAdFailedToShow.Raise(&ad, {error}); }));
      return;
    }
    host.After(0.0, WhileAlive<SimRewarded>(self, [](SimRewarded& ad) { ad.OnAdOpening.Raise(&ad, {}); }));
    host.PlayVideo(
        SimAdNetworks::Network::First,
        WhileAlive<SimRewarded>(self,
                                [](SimRewarded& ad) {
                                  // What the network's test ad unit pays; the game grants its own amount.
                                  ad.OnUserEarnedReward.Raise(&ad, {"coins", 10.0});
                                  // The reward comes before the close, so a handler that replaces
                                  // the ad on closing has already been paid. If the reward handler
                                  // drops the ad, the lock in WhileAlive keeps it valid for this
                                  // line.
                                  ad.OnAdClosed.Raise(&ad, {});
                                }),
        WhileAlive<SimRewarded>(self, [](SimRewarded& ad) { ad.OnAdClosed.Raise(&ad, {}); }));
  }

  bool destroyed = false;

 private:
  SimFirstNetwork& network_;
  bool loaded_ = false;
  bool used_ = false;
};

}  // namespace

// ---------------------------------------------------------------- first network

void SimFirstNetwork::Initialize(std::function<void(const ads::InitializationStatus&)> onComplete) {
  host_.After(0.0, [this, onComplete = std::move(onComplete)] {
    initialized_ = true;
    if (onComplete) onComplete(ads::InitializationStatus{});
  });
}

void SimFirstNetwork::RunOnMainThread(std::function<void()> action) { host_.After(0.0, std::move(action)); }

std::shared_ptr<ads::BannerView> SimFirstNetwork::CreateBanner(const std::string&, ads::AdSize, ads::AdPosition) {
  // The ads call shared_from_this, which requires that a shared pointer already owns them;
  // make_shared provides that.
  return std::make_shared<SimBanner>(*this);
}

std::shared_ptr<ads::InterstitialAd> SimFirstNetwork::CreateInterstitial(const std::string&) {
  return std::make_shared<SimInterstitial>(*this);
}

std::shared_ptr<ads::RewardedAd> SimFirstNetwork::CreateRewardedAd(const std::string&) {
  return std::make_shared<SimRewarded>(*this);
}

// ---------------------------------------------------------------- second network

void SimSecondNetwork::Initialize(const std::string& gameId, bool) {
  // Counted before any check, so calls on an unsupported platform or with an empty identifier
  // count too.
  ++initializeCalls_;
  if (!supported) return;
  if (gameId.empty()) {
    host_.After(0.0, [this] { Notify([](auto& l) { l.OnRewardAdsDidError("Invalid game identifier."); }); });
    return;
  }
  initialized_ = true;
  // A placement already ready, or about to be, stays as it is.
  if (ready_ || readyPending_) return;
  // Marks the load as running, so further calls during the wait start no second timer and
  // listeners hear of one ready video, not several.
  readyPending_ = true;
  host_.After(kLoadSeconds, [this] {
    // Cleared before the fill check, so after a load without fill a later Initialize can try
    // again.
    readyPending_ = false;
    if (!fill || !supported) return;
    ready_ = true;
    Notify([p = placement_](auto& l) { l.OnRewardAdsReady(p); });
  });
}

void SimSecondNetwork::AddListener(ads::SecondNetworkListener* listener) {
  // A listener is kept once however often it is added; otherwise one finished video would be
  // reported to it twice and could pay twice.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void SimSecondNetwork::RemoveListener(ads::SecondNetworkListener* listener) { std::erase(listeners_, listener); }

bool SimSecondNetwork::IsReady(const std::string& placementId) const {
  return supported && ready_ && placementId == placement_;
}

// Walks a copy, because a listener may add or remove others during the call. Each is looked up
// again in the live list first: if the first of two listeners removes the second, the second is
// not called although the copy still has it. One added during the call waits for the next event.
void SimSecondNetwork::Notify(const std::function<void(ads::SecondNetworkListener&)>& call) {
  const auto listeners = listeners_;
  for (auto* l : listeners)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) call(*l);
}

void SimSecondNetwork::FinishLater(const std::string& placementId, ads::ShowResult result, const std::string& error) {
  // The strings are captured by value, since the caller's are gone when this runs. The error is
  // reported before the failed finish, both in the same step.
  host_.After(0.0, [this, placementId, result, error] {
    if (!error.empty()) Notify([&](auto& l) { l.OnRewardAdsDidError(error); });
    Notify([&](auto& l) { l.OnRewardAdsDidFinish(placementId, result); });
  });
}

void SimSecondNetwork::Show(const std::string& placementId) {
  // An unready placement still ends in a Failed finish, so a listener gets a result for every
  // request.
  if (!IsReady(placementId)) {
    FinishLater(placementId, ads::ShowResult::Failed, "Placement " + placementId + " is not ready.");
    return;
  }
  // A ready placement serves one video; the next is ready after the next initialisation.
  ready_ = false;
  if (host_.VideoPlaying()) {
    FinishLater(placementId, ads::ShowResult::Failed, "Another video is showing.");
    return;
  }
  // Asked last, so a planned failure is not used up by a request that is refused anyway.
  if (host_.TakeNextVideoFails()) {
    FinishLater(placementId, ads::ShowResult::Failed, "The video could not be played.");
    return;
  }
  host_.After(0.0, [this, placementId] { Notify([&](auto& l) { l.OnRewardAdsDidStart(placementId); }); });
  host_.PlayVideo(
      SimAdNetworks::Network::Second,
      [this, placementId] { Notify([&](auto& l) { l.OnRewardAdsDidFinish(placementId, ads::ShowResult::Finished); }); },
      [this, placementId] { Notify([&](auto& l) { l.OnRewardAdsDidFinish(placementId, ads::ShowResult::Skipped); }); });
}

// ---------------------------------------------------------------- both networks

SimAdNetworks::SimAdNetworks(std::string rewardedPlacement) : first_(*this), second_(*this, std::move(rewardedPlacement)) {}

SimAdNetworks* SimAdNetworks::Create(engine::Engine& e, const std::string& rewardedPlacement) {
  engine::Object* object = e.CreateObject(kObjectName);
  e.DontDestroyOnLoad(object);
  return object->AddComponent<SimAdNetworks>(rewardedPlacement);
}

// Gives null when Create has not been called in this engine.
SimAdNetworks* SimAdNetworks::Of(engine::Engine& e) {
  engine::Object* object = e.FindRoot(kObjectName);
  return object ? object->GetComponent<SimAdNetworks>() : nullptr;
}

// Reads and clears the flag in one step, so it spoils a single video.
bool SimAdNetworks::TakeNextVideoFails() {
  const bool fails = nextVideoFails_;
  nextVideoFails_ = false;
  return fails;
}

bool SimAdNetworks::BannerVisible() const {
  for (const auto& root : engine().roots())
    if (root->name() == kBannerName && root->activeSelf() && !root->destroyed()) return true;
  // Hiding deactivates the strip rather than removing it, which is why the search above also asks
  // for the active state.
  return false;
}

// Tied to the overlay reference, so no button is handed out once the overlay is gone.
engine::Button* SimAdNetworks::VideoCloseButton() const { return overlay_ ? close_ : nullptr; }

void SimAdNetworks::After(double seconds, std::function<void()> body) { StartRoutine(seconds, std::move(body)); }

void SimAdNetworks::PlayVideo(Network network, std::function<void()> finished, std::function<void()> closedEarly) {
  using namespace engine;
  engine::Engine& e = engine();
  playing_ = network;
  // Routines started for a video compare this number with the current one. If a video has number 5
  // and is closed, EndVideo moves on to 6 and the next video takes 7, so the steps still waiting
  // with 5 do nothing.
  const uint64_t id = ++videoId_;
  finished_ = std::move(finished);
  closedEarly_ = std::move(closedEarly);

  engine::Object* overlay = Box(nullptr, "RewardedVideo", Stretch());
  overlay->sortOrder = kVideoSortOrder;
  e.DontDestroyOnLoad(overlay);
  AddImage(overlay, kVideoBackdrop);
  engine::Object* badge = Box(overlay, "Badge", TopLeft(30, 40, 150, 56));
  AddImage(badge, kAdBadge, false);
  AddLabel(badge, "Label", Stretch(), "TEST AD", 28, kAdInk, true);
  // In the top right corner, a finger's size at least; the texts keep clear of it.
  const float side = std::max(kVideoCloseSide, std::ceil(e.TouchTarget()));
  // The button's width plus its 30 margin: with the minimum side of 90 the texts keep 120 free at
  // both edges, which also leaves them centred.
  const float clear = side + 30.0f;
  AddLabel(overlay, "Title", Across(PinMiddle(0, 420, engine::kCanvasWidth, 80), clear), "Rewarded video", 48, kAdWhite, true);
  AddLabel(overlay, "Network", Across(PinMiddle(0, 500, engine::kCanvasWidth, 60), clear),
           network == Network::First ? "first network test ad" : "second network test ad", 30, kVideoSubtle);
  const int seconds = static_cast<int>(std::lround(kVideoSeconds));
  countdown_ = AddLabel(overlay, "Countdown", Across(PinMiddle(0, 600, engine::kCanvasWidth, 160), clear),
                        std::to_string(seconds), 120, kAdWhite, true);
  // Placed as from the left, then anchored to the right edge: for a side of 90 the offset is -120,
  // which leaves 30 between the button and the edge.
  engine::RectTransform corner = TopLeft(-30 - side, 30, side, side);
  corner.anchorMin.x = corner.anchorMax.x = 1.0f;
  close_ = AddButton(overlay, "Close", corner, "X", kVideoClose, kAdWhite, 44);
  close_->AddListener([this] { CloseVideo(); });
  overlay_ = overlay;

  // Every step is timed from the start, so one long wait plays the whole video.
  for (int left = seconds - 1; left >= 1; --left) {
    After(static_cast<double>(seconds - left), [this, id, left] {
      if (videoId_ == id && playing_ != Network::None && countdown_) countdown_->SetText(std::to_string(left));
    });
  }
  After(kVideoSeconds, [this, id] {
    if (videoId_ != id || playing_ == Network::None) return;
    // The callback is moved out first because EndVideo clears it. It runs after EndVideo, when no
    // video counts as playing, so it may start another one straight away.
    auto reachedEnd = std::move(finished_);
    EndVideo();
    if (reachedEnd) reachedEnd();
  });
}

void SimAdNetworks::CloseVideo() {
  // A second press after the video has ended finds nothing playing and reports nothing.
  if (playing_ == Network::None) return;
  auto closedEarly = std::move(closedEarly_);
  EndVideo();
  // Deferred, unlike the callback of a watched video, because this runs inside the click of a
  // button whose overlay has just been destroyed.
  if (closedEarly) After(0.0, std::move(closedEarly));
}

// Shared by both ways a video can end, and drops both callbacks so that only the one its caller
// moved out can still run. Raising the number retires the countdown and end routines that are
// still waiting.
void SimAdNetworks::EndVideo() {
  playing_ = Network::None;
  ++videoId_;
  finished_ = nullptr;
  closedEarly_ = nullptr;
  countdown_ = nullptr;
  close_ = nullptr;
  if (engine::Object* overlay = overlay_.Get()) engine().Destroy(overlay);
  overlay_ = engine::Ref<engine::Object>();
}

}  // namespace digitfit::adsim
