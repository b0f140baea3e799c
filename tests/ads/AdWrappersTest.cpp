// The wrappers of the two ad networks and reward dispatch, on networks that only do as told.
#include <gtest/gtest.h>

#include "ads/AdSettings.h"
#include "ads/Ads.h"
#include "ads/AdmobBanner.h"
#include "ads/AdmobRewardAds.h"
#include "ads/InterAdsDouble.h"
#include "ads/RewardAds.h"
#include "board/GameScene.h"
#include "data/Common.h"
#include "scenes/Scenes.h"
#include "AdsEnv.h"
#include "FakeNetworks.h"

using digitfit::AdmobBanner;
using digitfit::AdmobRewardAds;
namespace Common = digitfit::Common;
using digitfit::InterAdsDouble;
using digitfit::RewardAds;
using digitfit::ads::ShowResult;
using engine::LogLevel;

namespace {

// The networks are declared before env, so the engine is destroyed before the networks its
// wrappers were given. Tests that need a clean start for each table row build their own f, s and e
// instead of using these members.
class Wrappers : public ::testing::Test {
 protected:
  // The wrappers are made and started as the game's installation does.
  void Install() {
    // The components have started by the time RunEvent returns, so the tests can count the first
    // rewarded request and the second network's initialisation directly after Install.
    digitfit::InstallRewardHandler(env.engine);
    env.engine.RunEvent([&] { digitfit::CreateAdWrappers(env.engine, first, second); });
  }
  // The newest rewarded ad the network made, so after a reload this is the replacement. Call it
  // only once Install has run: back() on an empty list is undefined.
  fakes::FakeRewarded& Rewarded() { return *first.rewarded.back(); }

  fakes::FakeFirstNetwork first;
  fakes::FakeSecondNetwork second;
  adstest::AdsEnv env;
};

// ---------------------------------------------------------------- reward dispatch

TEST_F(Wrappers, CallReward_ChoosesByReadinessAndDrawsOnlyWhenBothAreReady) {
  struct Case {
    bool firstReady, secondReady;
    int draw;  // what the random draw gives, when one is made
    const char* shown;
    int draws;
  };
  // A draw of 1 picks the first network and 0 the second. In the rows with one network ready, the
  // scripted draw names the other one, so a draw that was wrongly used would show the wrong ad.
  const Case cases[] = {
      {true, true, 1, "first", 1},    {true, true, 0, "second", 1}, {true, false, 0, "first", 0},
      {false, true, 1, "second", 0},  {false, false, 0, "none", 0},
  };
  for (const Case& c : cases) {
    // Fresh networks and a fresh engine for each row, so that ad numbers restart at rewarded0 and
    // no shown ad or draw is carried over. CallReward takes no engine, and the expectations need
    // it to act on e.
    fakes::FakeFirstNetwork f;
    fakes::FakeSecondNetwork s;
    adstest::AdsEnv e;
    e.engine.RunEvent([&] { digitfit::CreateAdWrappers(e.engine, f, s); });
    f.rewarded.back()->loaded = c.firstReady;
    s.ready = c.secondReady;
    e.random.script = {c.draw};
    // Starting the wrappers writes log lines of its own; they are dropped so that the whole log
    // can be compared below.
    e.log.lines.clear();

    Common::CallReward();

    const std::string which = f.Count("rewarded0.show") ? "first" : !s.shown.empty() ? "second" : "none";
    SCOPED_TRACE(std::string("first ") + (c.firstReady ? "ready" : "not") + ", second " +
                 (c.secondReady ? "ready" : "not") + ", draw " + std::to_string(c.draw));
    EXPECT_EQ(which, c.shown);
    // If both networks showed an ad, the name above would still read "first"; the sum would be 2
    // and fail here.
    EXPECT_EQ(f.Count("rewarded0.show") + s.shown.size(), c.shown == std::string("none") ? 0u : 1u);
    EXPECT_EQ(e.random.draws, c.draws);
    if (c.shown == std::string("none")) {
      EXPECT_EQ(e.log.Lines(), std::vector<std::string>{"No RewardAds available."});
    } else {
      EXPECT_EQ(e.log.Count("No RewardAds available."), 0u);
    }
    EXPECT_EQ(s.shown, c.shown == std::string("second") ? std::vector<std::string>{"rewardedVideo"}
                                                         : std::vector<std::string>{});
  }
}

TEST_F(Wrappers, CheckRewards_ReloadsTheFirstAndReinitialisesTheSecondOnlyWhenNotReady) {
  Install();
  ASSERT_EQ(first.rewarded.size(), 1u);  // the wrapper's own start

  // Loading still: replaced by a fresh request; second not ready: initialised again.
  Common::CheckRewards();
  // The list counts every request ever made, not the ads still held: one from the start and one
  // from this check give 2. The same holds for the initialisations.
  EXPECT_EQ(first.rewarded.size(), 2u);
  EXPECT_EQ(second.initializations.size(), 2u);

  // Both ready: nothing.
  Rewarded().loaded = true;
  // With both sides ready the counts must stay at 2, so a check made before each reward offer does
  // not throw away a loaded video.
  second.ready = true;
  Common::CheckRewards();
  EXPECT_EQ(first.rewarded.size(), 2u);
  EXPECT_EQ(second.initializations.size(), 2u);

  // No rewarded ad at all yet: one is made.
  AdmobRewardAds::Inst->rewardedAd.reset();
  Common::CheckRewards();
  // The reset emptied the wrapper's pointer but not the network's list, so the new ad is the third
  // made and its journal name is rewarded2.
  EXPECT_EQ(first.rewarded.size(), 3u);
  EXPECT_EQ(first.journal.back(), "rewarded2.load");
}

TEST_F(Wrappers, WithoutWrappersEveryOperationIsHarmless) {
  // Scene data without ad objects: the game must go on without them.
  Common::CallReward();
  Common::CheckRewards();
  Common::CreateAds();
  Common::ShowAds();
  Common::ShowBanner();
  Common::HideBanner();
  Common::RewardSuccess();
  Common::RewardFail();
  // Of the eight calls only CallReward and RewardFail leave a line. The full comparison also
  // proves that the other six stay silent.
  EXPECT_EQ(env.log.Lines(), (std::vector<std::string>{"No RewardAds available.", "Reward Failed"}));
}

TEST_F(Wrappers, WrappersWithoutANetworkDoNothing) {
  // The components are added by hand instead of through CreateAdWrappers, which is what leaves
  // them without a network while their instances are still registered.
  env.engine.RunEvent([&] {
    env.engine.CreateObject("AdmobBanner")->AddComponent<AdmobBanner>();
    env.engine.CreateObject("InterAdsDouble")->AddComponent<InterAdsDouble>();
    env.engine.CreateObject("AdmobRewardAds")->AddComponent<AdmobRewardAds>();
    env.engine.CreateObject("RewardAds")->AddComponent<RewardAds>();
  });
  Common::CheckRewards();
  Common::CreateAds();
  Common::ShowBanner();
  Common::CallReward();
  RewardAds::Inst->WatchReward();
  // CallReward alone accounts for this line: calling WatchReward directly must not add a second
  // one.
  EXPECT_EQ(env.log.Count("No RewardAds available."), 1u);
  EXPECT_EQ(env.log.lines.front().first, LogLevel::Error);
}

TEST_F(Wrappers, RewardSuccess_GrantsTheGameAmountAndShowsTheBannerOnlyWhenReady) {
  Install();
  first.CompleteInit();
  digitfit::GameScene* scene = nullptr;
  env.engine.RunEvent([&] { scene = env.engine.CreateObject("GameScene")->AddComponent<digitfit::GameScene>(); });
  // Set to false first, so that finding it true afterwards can only come from the reward.
  scene->touchAllowed = false;
  const size_t before = first.Count("banner0.show");

  Common::RewardSuccess();
  // The balance starts at 0, so this is the grant itself. Below, 40 becoming 190 shows that the
  // 150 is added to what the player has and does not replace it.
  EXPECT_EQ(Common::GetInt(Common::KEY_TOTAL_COIN), 150);
  EXPECT_TRUE(scene->touchAllowed);
  EXPECT_EQ(first.Count("banner0.show"), before);  // the banner check has not passed

  scene->bannerReady = true;
  Common::SetInt(Common::KEY_TOTAL_COIN, 40);
  Common::RewardSuccess();
  EXPECT_EQ(Common::GetInt(Common::KEY_TOTAL_COIN), 190);
  // Compared with the count taken before the first reward, so exactly one show came from the two
  // rewards: the second, made with bannerReady set.
  EXPECT_EQ(first.Count("banner0.show"), before + 1);

  // Hiding is not gated.
  scene->bannerReady = false;
  scene->HideBanner();
  EXPECT_EQ(first.journal.back(), "banner0.hide");
}

// ---------------------------------------------------------------- singletons

TEST_F(Wrappers, ASecondObjectOfAWrapperRemovesItselfAndTheFirstKeepsServing) {
  env.engine.RegisterScene("Empty", [](engine::Engine&) {});
  Install();
  first.CompleteInit();
  // Plain addresses are kept from before the second creation. Equal addresses afterwards prove
  // that the same objects still serve, which equal contents would not.
  const auto* rewarded = AdmobRewardAds::Inst->rewardedAd.get();
  const auto* banner = AdmobBanner::Inst->bannerView.get();
  const auto* firstInter = InterAdsDouble::Inst.Get();
  const auto* firstReward = RewardAds::Inst.Get();

  // The same two networks are passed again, so a second set of wrappers that got as far as
  // starting would raise the counts checked below.
  env.engine.RunEvent([&] { digitfit::CreateAdWrappers(env.engine, first, second); });

  for (const char* name : {"AdmobBanner", "InterAdsDouble", "AdmobRewardAds", "RewardAds"}) {
    size_t n = 0;
    // The comparison adds 1 for a root with this name and 0 for another, so n is the number of
    // objects left under it.
    for (const auto& root : env.engine.roots()) n += root->name() == name;
    EXPECT_EQ(n, 1u) << name;
  }
  EXPECT_EQ(AdmobRewardAds::Inst->rewardedAd.get(), rewarded);
  EXPECT_EQ(AdmobBanner::Inst->bannerView.get(), banner);
  EXPECT_EQ(InterAdsDouble::Inst.Get(), firstInter);
  EXPECT_EQ(RewardAds::Inst.Get(), firstReward);
  EXPECT_EQ(first.rewarded.size(), 1u);        // the second one never started
  EXPECT_EQ(first.Count("initialize"), 1u);
  EXPECT_EQ(second.listeners.size(), 1u);

  // They live on across scene loads.
  env.engine.LoadScene("Empty");
  EXPECT_TRUE(AdmobBanner::Inst && InterAdsDouble::Inst && AdmobRewardAds::Inst && RewardAds::Inst);
}

// ---------------------------------------------------------------- banner

TEST_F(Wrappers, Banner_IsRequestedOnTheMainThreadAfterInitialisationAndHidden) {
  Install();
  ASSERT_EQ(first.Count("initialize"), 1u);
  // Drops what the start wrote, so that the lists below begin with the banner's own calls.
  first.journal.clear();
  Common::ShowBanner();
  Common::HideBanner();
  EXPECT_TRUE(first.journal.empty());  // no banner yet: nothing to show or hide

  // Calls the stored completion directly, as a network would from its own thread. It may only
  // queue the banner work; the journal stays empty until RunMainThread carries that work out.
  first.pendingInit({});  // the completion itself touches no banner
  EXPECT_TRUE(first.journal.empty());
  first.RunMainThread();
  // The banner is hidden as soon as its load is requested, so it stays out of sight until
  // ShowBanner is called.
  EXPECT_EQ(first.journal, (std::vector<std::string>{"banner.create " + digitfit::AdSettings::bannerAdUnitId,
                                                     "banner0.load", "banner0.hide"}));

  Common::ShowBanner();
  EXPECT_EQ(first.journal.back(), "banner0.show");

  // A new request replaces the banner: the old one goes first.
  AdmobBanner::Inst->RequestBanner();
  // The last three entries end with the load: RequestBanner itself does not hide. The hide seen
  // earlier belongs to the step that runs after initialisation, so a caller who requests a new
  // banner has to hide it if it must not be seen.
  EXPECT_EQ(std::vector<std::string>(first.journal.end() - 3, first.journal.end()),
            (std::vector<std::string>{"banner0.destroy", "banner.create " + digitfit::AdSettings::bannerAdUnitId,
                                      "banner1.load"}));
}

TEST_F(Wrappers, Banner_EventsAreOnlyLogged) {
  Install();
  first.CompleteInit();
  auto& b = *first.banners.at(0);
  env.log.lines.clear();
  b.OnAdLoaded.Raise(&b, {});
  b.OnAdFailedToLoad.Raise(&b, {"No fill."});
  b.OnAdOpening.Raise(&b, {});
  b.OnAdClosed.Raise(&b, {});
  b.OnAdLeavingApplication.Raise(&b, {});
  // The order and the number of lines are compared too, so each event writes exactly one line and
  // the failure's message is passed through unchanged.
  EXPECT_EQ(env.log.Lines(), (std::vector<std::string>{"HandleAdLoaded event received",
                                                      "HandleFailedToReceiveAd event received with message: No fill.",
                                                      "HandleAdOpened event received", "HandleAdClosed event received",
                                                      "HandleAdLeavingApplication event received"}));
  EXPECT_EQ(first.banners.size(), 1u);  // a failed banner is not requested again
}

// ---------------------------------------------------------------- interstitials

TEST_F(Wrappers, CreateAds_RequestsOnlyTheSlotsWithoutALoadedAd) {
  // Shown means loaded and then shown: the slot still holds an ad, but one already destroyed.
  enum Slot { Empty, Loading, Loaded, Shown };
  struct Case {
    Slot s0, s1;
    std::vector<int> requested;
  };
  // Only a loaded ad saves its slot from a new request. A request still loading is replaced, and
  // so is a shown ad, which gives {0} in both of the last rows.
  const Case cases[] = {
      {Empty, Empty, {0, 1}}, {Loaded, Loaded, {}}, {Loaded, Empty, {1}},
      {Loading, Loaded, {0}}, {Shown, Loaded, {0}},
  };
  for (const Case& c : cases) {
    fakes::FakeFirstNetwork f;
    fakes::FakeSecondNetwork s;
    adstest::AdsEnv e;
    e.engine.RunEvent([&] { digitfit::CreateAdWrappers(e.engine, f, s); });
    InterAdsDouble& inter = *InterAdsDouble::Inst.Get();
    const Slot states[] = {c.s0, c.s1};
    for (int slot = 0; slot < 2; ++slot) {
      if (states[slot] == Empty) continue;
      inter.ReRequest(slot);
      auto& ad = *f.interstitials.back();
      // A Shown slot must be loaded first as well, because ShowInterstitialAd does nothing but log
      // for an ad that is not.
      ad.loaded = states[slot] != Loading;
      if (states[slot] == Shown) inter.ShowInterstitialAd(slot);
    }
    // Ads from this index on were made by CreateAds; the earlier ones come from the setup above.
    const size_t made = f.interstitials.size();

    Common::CreateAds();

    std::vector<int> requested;
    for (size_t i = made; i < f.interstitials.size(); ++i) {
      for (int slot = 0; slot < 2; ++slot) {
        // The new ad is matched to its slot by address, since its number follows the order of
        // creation. After {Loaded, Empty}, ad 1 is the new one and sits in slot 1.
        if (inter.interAds[static_cast<size_t>(slot)].get() != f.interstitials[i].get()) continue;
        requested.push_back(slot);
        EXPECT_EQ(f.interstitials[i]->adUnitId, inter.interAdUnitIds[static_cast<size_t>(slot)]);
      }
    }
    EXPECT_EQ(requested, c.requested) << "slots " << c.s0 << ", " << c.s1;
  }
}

TEST_F(Wrappers, ShowAds_ShowsTheFirstLoadedSlotElseRequestsBoth) {
  struct Case {
    bool loaded0, loaded1;
    std::vector<std::string> tail;
  };
  // With both loaded only slot 0 is used and slot 1 is left for the next time. With none loaded
  // nothing is shown: ads 0 and 1 are destroyed and replaced one slot after the other, by ads 2
  // and 3.
  const Case cases[] = {
      {true, true, {"inter0.show", "inter0.destroy"}},
      {false, true, {"inter1.show", "inter1.destroy"}},
      {false, false, {"inter0.destroy", "inter2.create", "inter2.load", "inter1.destroy", "inter3.create", "inter3.load"}},
  };
  for (const Case& c : cases) {
    fakes::FakeFirstNetwork f;
    fakes::FakeSecondNetwork s;
    adstest::AdsEnv e;
    e.engine.RunEvent([&] { digitfit::CreateAdWrappers(e.engine, f, s); });
    Common::CreateAds();
    f.interstitials[0]->loaded = c.loaded0;
    f.interstitials[1]->loaded = c.loaded1;
    // Marks the end of the setup's entries, so that the tail compared below holds only what
    // ShowAds caused.
    const size_t before = f.journal.size();

    Common::ShowAds();

    EXPECT_EQ(std::vector<std::string>(f.journal.begin() + static_cast<std::ptrdiff_t>(before), f.journal.end()), c.tail);
    // A shown slot keeps its destroyed ad until it is requested again.
    if (c.loaded0 || c.loaded1) {
      const int slot = c.loaded0 ? 0 : 1;
      EXPECT_EQ(InterAdsDouble::Inst->interAds[static_cast<size_t>(slot)].get(), f.interstitials[static_cast<size_t>(slot)].get());
      // The pointer is still set after the show, so availability has to be asked of the ad and
      // cannot be read from the slot being filled.
      EXPECT_FALSE(InterAdsDouble::Inst->IsThisInterAvailable(slot));
    }
  }
}

TEST_F(Wrappers, ShowInterstitialAd_WithoutALoadedAdOnlyLogs) {
  Install();
  InterAdsDouble& inter = *InterAdsDouble::Inst.Get();
  inter.ShowInterstitialAd(0);  // an empty slot
  inter.ReRequest(1);
  inter.ShowInterstitialAd(1);  // still loading
  inter.ShowInterstitialAd(2);  // no such slot
  // An empty slot, an unfinished load and a slot number past the end all take the same way out,
  // one line each. The last also shows that the range is checked before the slot is read.
  EXPECT_EQ(env.log.Count("Interstitial ad is not ready yet"), 3u);
  EXPECT_EQ(first.Count("inter0.show") + first.Count("inter0.destroy"), 0u);  // inter0 is slot 1's ad
}

TEST_F(Wrappers, Interstitial_EventsArePassedOnWithoutArguments) {
  Install();
  InterAdsDouble& inter = *InterAdsDouble::Inst.Get();
  EXPECT_EQ(inter.GetTotalInterAds(), 2);
  EXPECT_EQ(inter.interAdUnitIds[0], digitfit::AdSettings::interstitialAdUnitId0);
  EXPECT_EQ(inter.interAdUnitIds[1], digitfit::AdSettings::interstitialAdUnitId1);
  // The order of this array fixes the meaning of the counts compared at the end, so a list added
  // or moved here needs the same change there.
  digitfit::EventList* lists[] = {&inter.OnAdLoadedEvent,       &inter.OnAdFailedToLoadEvent, &inter.OnAdOpeningEvent,
                                  &inter.OnAdFailedToShowEvent, &inter.OnUserEarnedRewardEvent, &inter.OnAdClosedEvent,
                                  &inter.OnAdLeavingApplicationEvent};
  int counts[7] = {};
  // The index is captured by value, as each listener must keep its own; the counts are captured by
  // reference and outlive the raises below.
  for (int i = 0; i < 7; ++i) lists[i]->AddListener([&counts, i] { ++counts[i]; });

  inter.ReRequest(0);
  auto& ad = *first.interstitials.back();
  ad.OnAdLoaded.Raise(&ad, {});
  ad.OnAdFailedToLoad.Raise(&ad, {"No fill."});
  ad.OnAdOpening.Raise(&ad, {});
  ad.OnAdClosed.Raise(&ad, {});
  ad.OnAdLeavingApplication.Raise(&ad, {});

  // The two zeros are the failed-to-show and earned-reward lists, whose events are not raised
  // here. They also show that no other event is passed on to them by mistake.
  EXPECT_EQ(std::vector<int>(counts, counts + 7), (std::vector<int>{1, 1, 1, 0, 0, 1, 1}));
}

TEST_F(Wrappers, DestroyInterstitialAd_DestroysEveryHeldAdAndKeepsTheSlots) {
  Install();
  InterAdsDouble& inter = *InterAdsDouble::Inst.Get();
  // Only slot 1 is filled, so the call also has to get past an empty slot 0.
  inter.ReRequest(1);
  inter.DestroyInterstitialAd();
  EXPECT_EQ(first.journal.back(), "inter0.destroy");
  EXPECT_FALSE(inter.interAds[0]);
  // Destroying does not clear the pointer: the slot goes on holding the destroyed ad, as it does
  // after a show.
  EXPECT_TRUE(inter.interAds[1]);
}

// ---------------------------------------------------------------- first network's rewarded video

TEST_F(Wrappers, RewardedAd_HandlersLogAndReportToRewardDispatch) {
  Install();
  ASSERT_EQ(first.journal.at(1), "rewarded.create " + digitfit::AdSettings::rewardedAdUnitId);
  auto& ad = Rewarded();
  env.log.lines.clear();
  ad.OnAdLoaded.Raise(&ad, {});
  ad.OnAdFailedToLoad.Raise(&ad, {"No fill."});
  ad.OnAdOpening.Raise(&ad, {});
  ad.OnAdFailedToShow.Raise(&ad, {"Video failed."});
  ad.OnUserEarnedReward.Raise(&ad, {"coins", 10.0});
  ad.OnUserEarnedReward.Raise(&ad, {"gems", 2.5});
  ad.OnAdClosed.Raise(&ad, {});
  // The failure to show is the one event here that reports a failed reward, directly after its own
  // line. A failed load does not. Amounts are written without needless decimals: 10.0 becomes 10,
  // and 2.5 stays as it is.
  EXPECT_EQ(env.log.Lines(), (std::vector<std::string>{
                                 "HandleRewardedAdLoaded event received",
                                 "HandleRewardedAdFailedToLoad event received with message: No fill.",
                                 "HandleRewardedAdOpening event received",
                                 "HandleRewardedAdFailedToShow event received with message: Video failed.",
                                 "Reward Failed",
                                 "HandleRewardedAdRewarded event received for 10 coins",
                                 "HandleRewardedAdRewarded event received for 2.5 gems",
                                 "HandleRewardedAdClosed event received",
                             }));
  EXPECT_EQ(first.rewarded.size(), 1u);  // neither a failure nor a close asks for a new video
}

TEST_F(Wrappers, RewardedAd_OnlyALoadedVideoIsShown) {
  Install();
  AdmobRewardAds::Inst->WatchRewardAd();
  // The video is still loading here, so the request to watch it is dropped and not remembered: the
  // single show counted below comes from the second call.
  EXPECT_EQ(first.Count("rewarded0.show"), 0u);
  Rewarded().loaded = true;
  AdmobRewardAds::Inst->WatchRewardAd();
  EXPECT_EQ(first.Count("rewarded0.show"), 1u);
  AdmobRewardAds::Inst->rewardedAd.reset();
  AdmobRewardAds::Inst->WatchRewardAd();  // none at all: nothing, no crash
}

// ---------------------------------------------------------------- second network

TEST_F(Wrappers, RewardAds_InitialisesOnceWhenItsPreconditionsHold) {
  struct Case {
    std::string gameId;
    bool supported, initialized;
    LogLevel level;
    std::string line;
    bool listens;
  };
  // The first three rows each break one condition and get their own level and line; the last meets
  // them all and is the only one that registers a listener and initialises.
  const Case cases[] = {
      {"", true, false, LogLevel::Error, "Rewarded video initialisation failed: the game identifier is empty.", false},
      {"1234", false, false, LogLevel::Warning, "Rewarded videos cannot be initialised on this platform.", false},
      {"1234", true, true, LogLevel::Info, "Rewarded video network is already initialised.", false},
      {"1234", true, false, LogLevel::Info, "Initialising the rewarded video network for game 1234, test mode disabled.", true},
  };
  for (const Case& c : cases) {
    fakes::FakeSecondNetwork s;
    s.supported = c.supported;
    s.initialized = c.initialized;
    adstest::AdsEnv e;
    RewardAds* ads = nullptr;
    e.engine.RunEvent([&] {
      ads = e.engine.CreateObject("RewardAds")->AddComponent<RewardAds>();
      // The network and the identifier are set in the same event that adds the component, because
      // its start reads them and runs before RunEvent returns.
      ads->sdk = &s;
      ads->storeGameId = c.gameId;
    });
    SCOPED_TRACE(c.line);
    // Has to be an ASSERT: the next lines read entry 0, which an empty log does not have.
    ASSERT_EQ(e.log.lines.size(), 1u);
    EXPECT_EQ(e.log.lines[0].first, c.level);
    EXPECT_EQ(e.log.lines[0].second, c.line);
    EXPECT_EQ(s.listeners.size(), c.listens ? 1u : 0u);
    EXPECT_EQ(s.initializations, c.listens ? std::vector<std::string>{"1234 live"} : std::vector<std::string>{});
    // The identifier becomes the active one even in the rows where initialisation is refused, and
    // ReInit below relies on that.
    EXPECT_EQ(ads->activeGameId, c.gameId);

    // A later re-initialisation skips the checks and registers nobody.
    ads->ReInit();
    // ReInit goes to the network in every row, even the unsupported and the already initialised
    // one. The listener count stays as it was, so repeated calls do not make one result arrive
    // twice.
    EXPECT_EQ(s.initializations.back(), c.gameId + " live");
    EXPECT_EQ(s.listeners.size(), c.listens ? 1u : 0u);
  }
}

TEST_F(Wrappers, RewardAds_DefaultsComeFromTheSettings) {
  Install();
  RewardAds& ads = *RewardAds::Inst.Get();
  EXPECT_EQ(ads.storeGameId, digitfit::AdSettings::secondNetworkGameId);
  EXPECT_EQ(ads.activeGameId, ads.storeGameId);
  EXPECT_EQ(ads.altGameId, "");
  EXPECT_EQ(ads.placementId, "rewardedVideo");
  EXPECT_EQ(ads.testMode, digitfit::AdSettings::secondNetworkTestMode);
}

TEST_F(Wrappers, RewardAds_FinishPaysOrFailsByResultAloneWhateverThePlacement) {
  Install();
  RewardAds& ads = *RewardAds::Inst.Get();
  struct Case {
    int result;
    const char* placement;
    bool fails, reinit;
  };
  // Results 0 and 1 fail the reward and initialise the network again; 2 and 7 do neither. The
  // placement changes nothing: 1 behaves the same for "rewardedVideo" and "other".
  const Case cases[] = {
      {0, "rewardedVideo", true, true}, {1, "rewardedVideo", true, true}, {1, "other", true, true},
      {2, "other", false, false},       {7, "rewardedVideo", false, false},
  };
  for (const Case& c : cases) {
    env.log.lines.clear();
    // Counted anew for each row, because every failing row before it has added an initialisation
    // to the same network.
    const size_t inits = second.initializations.size();
    ads.OnRewardAdsDidFinish(c.placement, static_cast<ShowResult>(c.result));
    EXPECT_EQ(env.log.Count("Reward Failed"), c.fails ? 1u : 0u) << c.result;
    EXPECT_EQ(second.initializations.size(), inits + (c.reinit ? 1 : 0)) << c.result;
  }
  // Errors and starts change nothing.
  env.log.lines.clear();
  ads.OnRewardAdsDidError("oops");
  ads.OnRewardAdsDidStart("rewardedVideo");
  EXPECT_TRUE(env.log.lines.empty());
}

TEST_F(Wrappers, RewardAds_WatchReward_ShowsWhenReadyElseOnlyReinitialises) {
  Install();
  RewardAds& ads = *RewardAds::Inst.Get();
  env.log.lines.clear();
  ads.WatchReward();
  EXPECT_TRUE(second.shown.empty());
  // One initialisation from the start and one from this call. Nothing is shown later on its own:
  // the player has to ask again once the network is ready.
  EXPECT_EQ(second.initializations.size(), 2u);
  EXPECT_EQ(env.log.Lines(), std::vector<std::string>{"Rewarded video network is not ready."});

  second.ready = true;
  ads.WatchReward();
  EXPECT_EQ(second.shown, std::vector<std::string>{"rewardedVideo"});
  // Still 2: showing a ready video does not initialise the network again.
  EXPECT_EQ(second.initializations.size(), 2u);
}

TEST_F(Wrappers, RewardAds_ReadyIsLoggedForItsOwnPlacementOnly) {
  Install();
  env.log.lines.clear();
  RewardAds::Inst->OnRewardAdsReady("rewardedVideo");
  RewardAds::Inst->OnRewardAdsReady("RewardedVideo");  // compared exactly
  // Any other placement, even one differing only in its first letter's case, is logged as not
  // ready and not ignored.
  EXPECT_EQ(env.log.Lines(), (std::vector<std::string>{"Rewarded video is ready.", "Rewarded video is not ready."}));
}

TEST_F(Wrappers, RewardAds_StopsListeningWhenItsObjectGoes) {
  Install();
  // Makes sure that a listener was registered at all; without it the empty list below would prove
  // nothing.
  ASSERT_EQ(second.listeners.size(), 1u);
  // The listener must be gone as soon as Destroy returns, or the network would go on calling into
  // a component that no longer exists.
  env.engine.Destroy(RewardAds::Inst->object());
  EXPECT_TRUE(second.listeners.empty());
}

}  // namespace
