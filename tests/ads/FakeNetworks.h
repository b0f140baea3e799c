/*
 * Stands in for two ad networks, recording what is asked of them and holding back their callbacks
 * until a test releases them. The first network writes its create calls and the calls on its ads
 * to one journal, keeps the initialisation callback and queues main-thread actions; CompleteInit
 * fires the callback and then runs the queue. It also keeps a shared pointer to each ad, so a test
 * can set flags or raise events on ads the caller has let go. The second network uses separate
 * lists instead of the journal. Ads refer to the network's journal, so the network must outlive
 * them.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/FirstNetworkSdk.h"
#include "ads/SecondNetworkSdk.h"

// Networks that do only what a test tells them: nothing loads or shows by itself, every call is
// written to one journal so that tests can check what the wrappers asked for, and in which order.
namespace fakes {

using Journal = std::vector<std::string>;

struct FakeBanner : digitfit::ads::BannerView {
  explicit FakeBanner(Journal& j, int n) : journal(j), id(n) {}
  void LoadAd(const digitfit::ads::AdRequest&) override { journal.push_back("banner" + std::to_string(id) + ".load"); }
  void Show() override {
    // Takes effect at the call whether or not a load was asked for before.
    showing = true;
    journal.push_back("banner" + std::to_string(id) + ".show");
  }
  void Hide() override {
    showing = false;
    journal.push_back("banner" + std::to_string(id) + ".hide");
  }
  // A destroy is visible in the journal alone; showing keeps its last value.
  void Destroy() override { journal.push_back("banner" + std::to_string(id) + ".destroy"); }
  bool IsShowing() const override { return showing; }
  Journal& journal;
  int id;
  bool showing = false;
};

struct FakeInterstitial : digitfit::ads::InterstitialAd {
  FakeInterstitial(Journal& j, std::string unit, int n) : journal(j), adUnitId(std::move(unit)), id(n) {}
  // Notes the request and nothing more; the ad counts as loaded once a test sets the flag.
  void LoadAd(const digitfit::ads::AdRequest&) override { journal.push_back(Name() + ".load"); }
  // A destroyed ad reports false even if its loaded flag is still set.
  bool IsLoaded() const override { return loaded && !destroyed; }
  // Leaves loaded as it is, so a test that wants a used-up ad must clear the flag itself.
  void Show() override { journal.push_back(Name() + ".show"); }
  void Destroy() override {
    destroyed = true;
    journal.push_back(Name() + ".destroy");
  }
  std::string Name() const { return "inter" + std::to_string(id); }
  Journal& journal;
  std::string adUnitId;
  int id;
  bool loaded = false;
  bool destroyed = false;
};

struct FakeRewarded : digitfit::ads::RewardedAd {
  FakeRewarded(Journal& j, int n) : journal(j), id(n) {}
  void LoadAd(const digitfit::ads::AdRequest&) override { journal.push_back("rewarded" + std::to_string(id) + ".load"); }
  bool IsLoaded() const override { return loaded; }
  void Show() override { journal.push_back("rewarded" + std::to_string(id) + ".show"); }
  Journal& journal;
  int id;
  bool loaded = false;
};

class FakeFirstNetwork : public digitfit::ads::FirstNetworkSdk {
 public:
  void Initialize(std::function<void(const digitfit::ads::InitializationStatus&)> onComplete) override {
    journal.push_back("initialize");
    // A further Initialize before completion replaces the waiting callback.
    pendingInit = std::move(onComplete);
  }
  void RunOnMainThread(std::function<void()> action) override { mainThread.push_back(std::move(action)); }
  std::shared_ptr<digitfit::ads::BannerView> CreateBanner(const std::string& unit, digitfit::ads::AdSize,
                                                          digitfit::ads::AdPosition) override {
    journal.push_back("banner.create " + unit);
    // The number is the size before the push, so it equals the ad's index: the first banner is
    // banners[0] and logs "banner0.load".
    auto b = std::make_shared<FakeBanner>(journal, static_cast<int>(banners.size()));
    banners.push_back(b);
    return b;
  }
  std::shared_ptr<digitfit::ads::InterstitialAd> CreateInterstitial(const std::string& unit) override {
    auto ad = std::make_shared<FakeInterstitial>(journal, unit, static_cast<int>(interstitials.size()));
    // This line carries the number and not the unit; the unit is kept in adUnitId.
    journal.push_back(ad->Name() + ".create");
    interstitials.push_back(ad);
    return ad;
  }
  std::shared_ptr<digitfit::ads::RewardedAd> CreateRewardedAd(const std::string& unit) override {
    journal.push_back("rewarded.create " + unit);
    auto ad = std::make_shared<FakeRewarded>(journal, static_cast<int>(rewarded.size()));
    rewarded.push_back(ad);
    return ad;
  }

  // Completes the initialisation, then runs what was handed to the main thread.
  void CompleteInit() {
    // The callback is moved to a local first, so one that calls Initialize again does not
    // overwrite the function being run. With nothing pending only the queue runs.
    if (auto done = std::move(pendingInit)) done({});
    RunMainThread();
  }
  void RunMainThread() {
    // The queue is taken out before it runs: an action that queues another would otherwise grow
    // the vector under the loop. The new action waits for the next call.
    auto actions = std::move(mainThread);
    mainThread.clear();
    for (auto& a : actions) a();
  }
  size_t Count(const std::string& prefix) const {
    // Matches at position 0 only. Short prefixes gather more than one ad: "inter1" also counts
    // "inter10.load", while "inter1." does not.
    return static_cast<size_t>(std::count_if(journal.begin(), journal.end(),
                                             [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
  }

  Journal journal;
  std::function<void(const digitfit::ads::InitializationStatus&)> pendingInit;
  std::vector<std::function<void()>> mainThread;
  std::vector<std::shared_ptr<FakeBanner>> banners;
  std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
  std::vector<std::shared_ptr<FakeRewarded>> rewarded;
};

class FakeSecondNetwork : public digitfit::ads::SecondNetworkSdk {
 public:
  bool IsSupported() const override { return supported; }
  bool IsInitialized() const override { return initialized; }
  void Initialize(const std::string& gameId, bool testMode) override {
    initializations.push_back(gameId + (testMode ? " test" : " live"));
  }
  void AddListener(digitfit::ads::SecondNetworkListener* l) override { listeners.push_back(l); }
  // Removes every entry equal to l, so a listener added twice is gone after one call.
  void RemoveListener(digitfit::ads::SecondNetworkListener* l) override { std::erase(listeners, l); }
  bool IsReady(const std::string& placementId) const override {
    // Counted before the answer is worked out, so refused queries count too; mutable because the
    // method is const.
    ++readyQueries;
    return ready && placementId == readyPlacement;
  }
  void Show(const std::string& placementId) override { shown.push_back(placementId); }

  bool supported = true;
  // Initialize does not change this; a test sets it, as it does ready.
  bool initialized = false;
  bool ready = false;
  std::string readyPlacement = "rewardedVideo";
  mutable int readyQueries = 0;
  std::vector<std::string> initializations;
  std::vector<digitfit::ads::SecondNetworkListener*> listeners;
  std::vector<std::string> shown;
};

}  // namespace fakes
