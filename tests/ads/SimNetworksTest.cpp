// The simulated networks: their timing, their steering and what they put on screen.
#include <gtest/gtest.h>

#include "adsim/SimAdNetworks.h"
#include "AdsEnv.h"

using digitfit::adsim::SimAdNetworks;
using digitfit::ads::ShowResult;

namespace {

using Events = std::vector<std::string>;

// The handlers keep a reference to out, so the list must live as long as the ad can raise events.
void Record(digitfit::ads::RewardedAd& ad, Events& out) {
  ad.OnAdLoaded.Subscribe([&out](const void*, const auto&) { out.push_back("loaded"); });
  ad.OnAdFailedToLoad.Subscribe([&out](const void*, const auto& a) { out.push_back("failed to load: " + a.message); });
  ad.OnAdOpening.Subscribe([&out](const void*, const auto&) { out.push_back("opening"); });
  ad.OnAdFailedToShow.Subscribe([&out](const void*, const auto&) { out.push_back("failed to show"); });
  ad.OnUserEarnedReward.Subscribe([&out](const void*, const digitfit::ads::Reward& r) {
    // The amount is cut to a whole number, so the text reads "reward coins 10" without decimals.
    out.push_back("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
  });
  ad.OnAdClosed.Subscribe([&out](const void*, const auto&) { out.push_back("closed"); });
}

struct Listener : digitfit::ads::SecondNetworkListener {
  void OnRewardAdsReady(const std::string& p) override { events.push_back("ready " + p); }
  void OnRewardAdsDidError(const std::string&) override { events.push_back("error"); }
  void OnRewardAdsDidStart(const std::string& p) override { events.push_back("start " + p); }
  void OnRewardAdsDidFinish(const std::string& p, ShowResult r) override {
    // The result is written as its number; the tests below expect 0 for a failed video, 1 for a
    // skipped one and 2 for one watched to the end.
    events.push_back("finish " + p + " " + std::to_string(static_cast<int>(r)));
  }
  Events events;
};

class SimNetworks : public ::testing::Test {
 protected:
  SimNetworks() {
    // The networks are created inside an engine event. The fixture keeps a plain pointer and does
    // not delete it.
    env.engine.RunEvent([&] { sim = SimAdNetworks::Create(env.engine, "rewardedVideo"); });
  }
  // A rewarded ad of the first network, loaded.
  std::shared_ptr<digitfit::ads::RewardedAd> LoadedRewarded(Events& events) {
    auto ad = sim->first().CreateRewardedAd("unit");
    Record(*ad, events);
    ad->LoadAd({});
    // Moves the clock for everything in the engine, so other pending loads and videos advance by
    // the same second.
    env.engine.Advance(digitfit::adsim::kLoadSeconds);
    return ad;
  }
  void TapCentre() { env.engine.Tap({375, 667}); }

  adstest::AdsEnv env;
  SimAdNetworks* sim = nullptr;
};

TEST_F(SimNetworks, FirstNetworkLoadsCompleteAfterOneSecondAsTheFillIsThen) {
  for (bool fill : {true, false}) {
    Events events;
    auto ad = sim->first().CreateRewardedAd("unit");
    Record(*ad, events);
    // Starts from true in both rounds, so in the second one the setting changes while the load is
    // under way, and the load must still fail.
    sim->first().fill = true;
    ad->LoadAd({});
    sim->first().fill = fill;  // what counts is the setting when the load completes
    // Just short of the one-second load; the remaining 0.001 must bring exactly one event.
    env.engine.Advance(0.999);
    EXPECT_TRUE(events.empty());
    env.engine.Advance(0.001);
    EXPECT_EQ(events, Events{fill ? "loaded" : "failed to load: No fill."});
    EXPECT_EQ(ad->IsLoaded(), fill);
  }
}

TEST_F(SimNetworks, FirstNetworkVideoPlaysFiveSecondsOnTopThenRewardsAndCloses) {
  Events events;
  auto ad = LoadedRewarded(events);
  // Drops the "loaded" entry left by the helper, so the lists below start with the show.
  events.clear();
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());  // one show per ad
  ASSERT_TRUE(sim->VideoPlaying());
  EXPECT_EQ(sim->VideoNetwork(), SimAdNetworks::Network::First);
  EXPECT_TRUE(events.empty());  // events come through the scheduler, never inside the call

  engine::Object* overlay = sim->VideoCloseButton()->object()->parent();
  EXPECT_GT(overlay->sortOrder, 10);  // above the game's dialogs
  // Looks the text up on each call, because the number changes as the clock runs: "5" at the
  // start, "3" after 2 seconds.
  auto countdown = [&] { return overlay->Find("Countdown")->GetComponent<engine::Text>()->text(); };
  EXPECT_EQ(countdown(), "5");
  // Advancing by zero delivers what is already due without moving the video's clock.
  env.engine.Advance(0.0);
  EXPECT_EQ(events, Events{"opening"});
  env.engine.Advance(2.0);
  EXPECT_EQ(countdown(), "3");
  // The overlay takes every tap.
  engine::Object* hit = env.engine.TopmostTargetAt({375, 667});
  while (hit && hit->parent()) hit = hit->parent();
  // The loop climbed from the child that was hit to its root. A null hit fails here as well.
  EXPECT_EQ(hit, overlay);

  // 2.0 and 2.999 make 4.999 seconds, still playing; the next 0.001 reaches 5.
  env.engine.Advance(2.999);
  EXPECT_TRUE(sim->VideoPlaying());
  env.engine.Advance(0.001);
  EXPECT_FALSE(sim->VideoPlaying());
  // The reward comes before the close, an order that listeners can build on.
  EXPECT_EQ(events, (Events{"opening", "reward coins 10", "closed"}));
  EXPECT_EQ(env.engine.FindRoot("RewardedVideo"), nullptr);
}

TEST_F(SimNetworks, ClosingAVideoEarly) {
  // The first network grants nothing; the second finishes the video as skipped.
  Events events;
  auto ad = LoadedRewarded(events);
  Listener listener;
  sim->second().AddListener(&listener);
  sim->second().Initialize("game", false);
  env.engine.Advance(1.0);

  ad->Show();
  env.engine.Advance(1.0);
  sim->VideoCloseButton()->Click();
  // The video is gone at the click itself, while its events arrive with the next advance.
  EXPECT_FALSE(sim->VideoPlaying());
  // Passes the 5-second mark, where a timer left running would still have granted the reward.
  env.engine.Advance(10.0);
  EXPECT_EQ(events, (Events{"loaded", "opening", "closed"}));

  sim->second().Show("rewardedVideo");
  EXPECT_EQ(sim->VideoNetwork(), SimAdNetworks::Network::Second);
  // Closed at 4 of 5 seconds, so the video counts as skipped.
  env.engine.Advance(4.0);
  sim->VideoCloseButton()->Click();
  env.engine.Advance(10.0);
  EXPECT_EQ(listener.events, (Events{"ready rewardedVideo", "start rewardedVideo", "finish rewardedVideo 1"}));
}

TEST_F(SimNetworks, AFailingVideoIsOnlyTheNextOne) {
  Events events;
  auto failing = LoadedRewarded(events);
  // Both ads are loaded before the failure is set, so the two shows differ only in that setting.
  auto next = LoadedRewarded(events);
  events.clear();
  sim->SetNextVideoFails(true);
  failing->Show();
  EXPECT_FALSE(sim->VideoPlaying());
  env.engine.Advance(0.0);
  EXPECT_EQ(events, Events{"failed to show"});
  // A failed show uses up the ad just as a played one does.
  EXPECT_FALSE(failing->IsLoaded());

  next->Show();
  // The setting is not cleared by the test; the failed show has consumed it, so this video runs
  // its full length.
  env.engine.Advance(digitfit::adsim::kVideoSeconds);
  EXPECT_EQ(events, (Events{"failed to show", "opening", "reward coins 10", "closed"}));

  // The second network's failing video finishes failed, after an error.
  Listener listener;
  sim->second().AddListener(&listener);
  sim->second().Initialize("game", false);
  env.engine.Advance(1.0);
  sim->SetNextVideoFails(true);
  sim->second().Show("rewardedVideo");
  EXPECT_FALSE(sim->VideoPlaying());
  env.engine.Advance(0.0);
  // The error is raised before the finish, and no start is reported for a video that never came
  // up.
  EXPECT_EQ(listener.events, (Events{"ready rewardedVideo", "error", "finish rewardedVideo 0"}));
}

TEST_F(SimNetworks, SecondNetworkIsReadyOneSecondAfterAnInitialisationWhenItFills) {
  struct Case {
    bool fill, supported;
  };
  for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
    // Each case gets an engine and networks of its own, so a placement made ready in one case
    // cannot leak into the next.
    adstest::AdsEnv e;
    SimAdNetworks* s = nullptr;
    e.engine.RunEvent([&] { s = SimAdNetworks::Create(e.engine, "rewardedVideo"); });
    auto& second = s->second();
    Listener listener;
    second.AddListener(&listener);
    // Set before Initialize, as the outcome one second later depends on both settings.
    second.fill = c.fill;
    second.supported = c.supported;
    EXPECT_EQ(second.IsSupported(), c.supported);
    second.Initialize("game", false);
    e.engine.Advance(0.999);
    EXPECT_FALSE(second.IsReady("rewardedVideo"));
    e.engine.Advance(0.001);
    // Only the first case has both and becomes ready; the other two stay silent instead of
    // reporting an error.
    const bool ready = c.fill && c.supported;
    EXPECT_EQ(second.IsReady("rewardedVideo"), ready) << c.fill << c.supported;
    EXPECT_FALSE(second.IsReady("other"));
    EXPECT_EQ(listener.events, ready ? Events{"ready rewardedVideo"} : Events{});
    if (!ready) continue;

    // A ready placement serves one video; it is ready again after the next initialisation.
    second.Show("rewardedVideo");
    // Readiness ends as soon as the show begins, not when the video is over.
    EXPECT_FALSE(second.IsReady("rewardedVideo"));
    e.engine.Advance(digitfit::adsim::kVideoSeconds);
    EXPECT_EQ(listener.events.back(), "finish rewardedVideo 2");
    second.Initialize("game", false);
    e.engine.Advance(1.0);
    EXPECT_TRUE(second.IsReady("rewardedVideo"));
  }
}

TEST_F(SimNetworks, BannerIsATestStripInTheRoomLeftAtTheBottom) {
  auto banner = sim->first().CreateBanner("unit", digitfit::ads::AdSize::SmartBanner, digitfit::ads::AdPosition::Bottom);
  banner->LoadAd({});
  // Hidden while the load is still pending, so its completion must not put the strip on screen.
  banner->Hide();
  env.engine.Advance(1.0);
  EXPECT_FALSE(sim->BannerVisible());
  banner->Show();
  ASSERT_TRUE(sim->BannerVisible());

  engine::Object* strip = env.engine.FindRoot("AdBanner");
  ASSERT_NE(strip, nullptr);
  const engine::Rect r = env.engine.WorldRect(strip);  // origin bottom left
  EXPECT_FLOAT_EQ(r.x, 0.0f);
  EXPECT_FLOAT_EQ(r.y, 0.0f);
  EXPECT_FLOAT_EQ(r.w, 750.0f);
  // The strip spans the full width of 750 and is 100 high, starting at the bottom left corner.
  EXPECT_FLOAT_EQ(r.h, 100.0f);
  EXPECT_GT(strip->sortOrder, 10);
  EXPECT_EQ(strip->Find("Badge")->GetComponentInChildren<engine::Text>()->text(), "AD");

  banner->Hide();
  EXPECT_FALSE(sim->BannerVisible());
  banner->Show();
  banner->Destroy();
  // The strip's root is looked up only after the event has ended, when the destroyed object has
  // been removed.
  env.engine.EndEvent();
  EXPECT_FALSE(sim->BannerVisible());
  EXPECT_EQ(env.engine.FindRoot("AdBanner"), nullptr);
}

TEST_F(SimNetworks, ABannerThatFailedToLoadShowsNothing) {
  sim->first().fill = false;
  auto banner = sim->first().CreateBanner("unit", digitfit::ads::AdSize::SmartBanner, digitfit::ads::AdPosition::Bottom);
  banner->LoadAd({});
  // Asked for before the load completes, so the failed load has to win over a standing request to
  // show.
  banner->Show();
  env.engine.Advance(1.0);
  EXPECT_FALSE(sim->BannerVisible());
}

TEST_F(SimNetworks, AnAdItsOwnerDroppedRaisesNothing) {
  Events events;
  auto ad = sim->first().CreateRewardedAd("unit");
  Record(*ad, events);
  ad->LoadAd({});
  // Gives up the test's reference while the load is pending. The list outlives the ad, so an event
  // raised at the due time would be seen.
  ad.reset();
  env.engine.Advance(1.0);
  EXPECT_TRUE(events.empty());
}

}  // namespace
