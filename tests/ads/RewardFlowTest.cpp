// Rewards and banners through the whole game, driven as digitfit-sim drives it.
#include <gtest/gtest.h>

#include <sstream>

#include "ads/InterAdsDouble.h"
#include "adsim/SimAdNetworks.h"
#include "GameHarness.h"
#include "scenes/Scenes.h"

namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

// The macro must expand to a string literal, as the two parts are joined at compile time.
const std::string kFixtureLevels = DIGITFIT_TEST_FIXTURES "/levels";
// One 6 x 6 level: too small for the banner, so its banner check never passes.
const std::string kSmallLevel = ADS_TEST_FIXTURES "/small";

// Drives one game by text commands and reads the outcome from the JSON state, which State()
// fetches anew on each call, so values from before a Run must not be reused after it.
class Game : public GameHarness {
 public:
  explicit Game(uint64_t seed = 1, const std::string& assets = kFixtureLevels, const std::string& start = "game")
      : GameHarness(seed, start, "", assets) {}
  // The networks initialise, hand the banner to the main thread and load: a few clock steps.
  void Settle() { Run("wait 0\nwait 0\nwait 1"); }
  // Hands over the lines since the last call, so a bare g.Log() before a step discards what came
  // earlier.
  Lines Log() { return session->log().TakeNew(); }
  int Coins() { return State()["prefs"]["TOTAL_COIN"].get<int>(); }
  bool Banner() { return State()["banner_visible"].get<bool>(); }
  std::string Video() { return State()["video"]["network"].get<std::string>(); }
  bool HelpOpen() { return State()["dialogs"]["suggestion"]["visible"].get<bool>(); }
  bool Contains(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // Places every number of the level in its own slot.
  void Solve() {
    // Each round fills one number, and a round that finds none empty returns. The bound stops a
    // level that never fills; since the check needs a round of its own, a level may have at most
    // 99 numbers.
    for (int guard = 0; guard < 100; ++guard) {
      json numbers = State()["numbers"];
      int idx = -1;
      for (size_t i = 0; i < numbers.size() && idx < 0; ++i)
        if (numbers[i]["filled"] == "") idx = static_cast<int>(i);
      if (idx < 0) return;
      json slot = numbers[static_cast<size_t>(idx)];
      for (const auto& cell : slot["cells"]) {
        const std::string tap = "tap cell " + std::to_string(cell[0].get<int>()) + " " + std::to_string(cell[1].get<int>());
        // One tap may leave another slot selected, so a cell gets a second tap before the next
        // cell of the slot is tried. The state is read before each tap so that a selected slot is
        // not tapped again.
        for (int t = 0; t < 2 && State()["selected_idx"] != idx; ++t) Run(tap);
        if (State()["selected_idx"] == idx) break;
      }
      // Leaves Solve only; the calling test goes on with the failure recorded.
      ASSERT_EQ(State()["selected_idx"], idx) << slot.dump();
      Run("tap number " + slot["digits"].get<std::string>());
    }
    FAIL() << "the level did not fill";
  }
};

// ---------------------------------------------------------------- which network plays

TEST(RewardFlow, BothReady_EachNetworkPlaysAboutHalfTheTime) {
  int first = 0;
  int second = 0;
  const int runs = 200;
  // Seeds 1 to 200 give a different game each time but the same set on every run, so the result
  // does not vary between runs.
  for (int seed = 1; seed <= runs; ++seed) {
    Game g(static_cast<uint64_t>(seed));
    g.Settle();
    g.Run("tap hud.hint\ntap suggestion.ok");
    const std::string network = g.Video();
    first += network == "first";
    second += network == "second";
  }
  // A run in which no video started would leave the sum below 200.
  EXPECT_EQ(first + second, runs);
  // 200 fair draws land in [70, 130] with a probability above 0.9999.
  EXPECT_GE(first, 70);
  // With the sum fixed at 200, the two lower bounds also cap each side: second at least 70 means
  // first at most 130.
  EXPECT_GE(second, 70);
}

// A fair draw that ignored readiness would pick the right network in all 12 seeds with a chance of
// only 1 in 4096.
TEST(RewardFlow, OnlyOneReady_ThatOnePlaysEveryTime) {
  struct Case {
    const char* setting;
    const char* plays;
  };
  for (const Case c : {Case{"ads first nofill", "second"}, Case{"ads second nofill", "first"}}) {
    for (int seed = 1; seed <= 12; ++seed) {
      Game g(static_cast<uint64_t>(seed));
      // Comes before Settle because a load is decided by the fill setting at the moment it
      // completes.
      g.Run(c.setting);
      g.Settle();
      g.Run("tap hud.hint\ntap suggestion.ok\nwait 1");
      EXPECT_EQ(g.Video(), c.plays) << c.setting << ", seed " << seed;
      EXPECT_TRUE(g.State()["video"]["playing"].get<bool>());
    }
  }
}

TEST(RewardFlow, NoneReady_OnlyLogsAndTheOfferStaysOpen) {
  // The second network can be out in two ways, without fill or unsupported, and both must end
  // alike.
  for (const char* second : {"ads second nofill", "ads second unsupported"}) {
    Game g;
    g.Run(std::string("ads first nofill\n") + second);
    g.Settle();
    g.Run("tap hud.scan");
    // Drops the start-up lines, so the comparison below covers the tap alone: exactly one line and
    // no other.
    g.Log();
    g.Run("tap suggestion.ok\nwait 2");
    EXPECT_EQ(g.Log(), Lines{"No RewardAds available."}) << second;
    EXPECT_TRUE(g.HelpOpen());
    EXPECT_FALSE(g.State()["touch_allowed"].get<bool>());
    EXPECT_EQ(g.Video(), "");
    EXPECT_EQ(g.Coins(), 0);
  }
}

// ---------------------------------------------------------------- outcomes

TEST(RewardFlow, WatchedToTheEnd_Adds150ClosesTheOfferAndReopensTaps) {
  // The first network's banner must load while its rewarded video must not: the video is asked
  // for again by the scene's next start, after the fill is gone.
  const std::string secondOnly = "ads first nofill\nload GameScene";
  // atStart runs before the first loads complete, afterLoads once they have.
  struct Case {
    const char* network;
    std::string atStart, afterLoads;
    int stored;  // -1: nothing stored yet
    int expected;
  };
  const Case cases[] = {
      {"first", "ads second nofill", "", -1, 150},
      {"second", "", secondOnly, -1, 150},
      {"first", "ads second nofill", "", 40, 190},
      {"second", "", secondOnly, 40, 190},
  };
  for (const Case& c : cases) {
    Game g;
    g.Run(c.atStart);
    // Skipped for -1, so those rows pay into a preference that was never written.
    if (c.stored >= 0) g.Run("pref TOTAL_COIN " + std::to_string(c.stored));
    g.Settle();
    // For the second network's rows this starts the scene again without fill, and the next Settle
    // lets the new rewarded load fail while the loaded banner stays.
    g.Run(c.afterLoads);
    g.Settle();
    g.Run("wait 3");  // the banner check has passed
    ASSERT_TRUE(g.Banner());
    g.Run("tap hud.hint");
    EXPECT_FALSE(g.Banner());
    g.Run("tap suggestion.ok\nwait 1");
    EXPECT_EQ(g.Video(), c.network);
    EXPECT_TRUE(g.HelpOpen());  // behind the video until it pays
    // One second has passed since the tap, so this stops at 4.9 of the video's 5 seconds; the 0.1
    // below completes it.
    g.Run("wait 3.9");
    // A stored value of -1 reads as 0 coins here.
    EXPECT_EQ(g.Coins(), std::max(c.stored, 0));
    g.Run("wait 0.1");

    SCOPED_TRACE(std::string(c.network) + " from " + std::to_string(c.stored));
    EXPECT_EQ(g.Coins(), c.expected);
    EXPECT_EQ(g.Video(), "");
    EXPECT_FALSE(g.HelpOpen());
    EXPECT_TRUE(g.State()["touch_allowed"].get<bool>());
    EXPECT_TRUE(g.Banner());
    // The log was not read before, so this covers the whole game from its start.
    EXPECT_FALSE(g.Contains(g.Log(), "Reward Failed"));
    // Long enough for a second payout to show up if the video paid again.
    g.Run("wait 20");
    EXPECT_EQ(g.Coins(), c.expected);  // one reward per video
  }
}

// The reward path brings the banner back only if the scene's check has passed. On the small level
// it never does, so paying must not reveal the banner.
TEST(RewardFlow, RewardBeforeTheBannerCheckPassed_LeavesTheBannerHidden) {
  Game g(1, kSmallLevel);
  g.Settle();
  g.Run("tap hud.settings\ntap settings.morecoin\ntap suggestion.ok\nwait 5");
  EXPECT_EQ(g.Coins(), 150);
  EXPECT_TRUE(g.State()["touch_allowed"].get<bool>());
  EXPECT_FALSE(g.State()["banner_ready"].get<bool>());
  EXPECT_FALSE(g.Banner());
}

// Two videos fail by themselves and two are closed by the player; in all four the offer stays
// open, taps stay blocked and the coins stay at 0.
TEST(RewardFlow, FailedSkippedOrClosedVideos_GrantNothing) {
  struct Case {
    const char* name;
    const char* script;
    bool rewardFailed;
    const char* networkLine;  // the wrapper's own line, or ""
  };
  const Case cases[] = {
      {"first fails to show", "ads second nofill\nads video fail", true,
       "HandleRewardedAdFailedToShow event received with message: The video could not be played."},
      {"second finishes failed", "ads first nofill\nads video fail", true, ""},
      {"second skipped", "ads first nofill", true, ""},
      {"first closed early", "ads second nofill", false, "HandleRewardedAdClosed event received"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    g.Run(c.script);
    g.Settle();
    g.Run("tap hud.hint");
    g.Log();
    g.Run("tap suggestion.ok\nwait 1");
    // A failed video is already gone by now. The others are closed 3 seconds into their 5, and the
    // zero wait delivers the events that the close has scheduled.
    if (g.State()["video"]["playing"].get<bool>()) g.Run("wait 2\ntap video.close\nwait 0");
    const Lines log = g.Log();
    EXPECT_EQ(g.Contains(log, "Reward Failed"), c.rewardFailed);
    if (*c.networkLine) {
      EXPECT_TRUE(g.Contains(log, c.networkLine));
    }
    // Runs past the time at which the closed video would have paid.
    g.Run("wait 10");
    EXPECT_EQ(g.Coins(), 0);
    EXPECT_TRUE(g.HelpOpen());
    EXPECT_FALSE(g.State()["touch_allowed"].get<bool>());
    EXPECT_FALSE(g.State()["video"]["playing"].get<bool>());
  }
  // A failed "video fail" is used up: the next video plays and pays.
  Game g;
  g.Run("ads second nofill\nads video fail");
  g.Settle();
  // The failed show has used up its ad, so the scene is reset to request a new one before the
  // second attempt.
  g.Run("tap hud.hint\ntap suggestion.ok\nwait 1\ntap suggestion.close\ntap hud.settings\ntap settings.reset\ntap confirm.ok");
  g.Settle();
  g.Run("tap hud.hint\ntap suggestion.ok\nwait 5");
  EXPECT_EQ(g.Coins(), 150);
}

TEST(RewardFlow, AfterAFirstNetworkReward_NoNewFirstVideoUntilTheSceneStartsAgain) {
  Game g;
  g.Run("ads second nofill");
  g.Settle();
  g.Run("tap hud.hint\ntap suggestion.ok\nwait 5");
  ASSERT_EQ(g.Coins(), 150);
  // Ten seconds are far more than a load takes, so a video requested after the reward would be
  // ready by now.
  g.Run("wait 10\ntap hud.settings\ntap settings.morecoin");
  g.Log();
  g.Run("tap suggestion.ok\nwait 2");
  EXPECT_EQ(g.Log(), Lines{"No RewardAds available."});

  // Resetting starts the scene again, and Settle gives the new request time to load.
  g.Run("tap suggestion.close\ntap hud.settings\ntap settings.reset\ntap confirm.ok");
  g.Settle();
  g.Run("tap hud.settings\ntap settings.morecoin\ntap suggestion.ok");
  EXPECT_EQ(g.Video(), "first");
}

// ---------------------------------------------------------------- banner

TEST(RewardFlow, Banner_HiddenByTheHudAndAtCompletion_BackWithTheClosingPaths) {
  Game g;
  g.Settle();
  EXPECT_FALSE(g.Banner());  // loaded, hidden until the scene's check
  g.Run("wait 3");
  ASSERT_TRUE(g.State()["banner_ready"].get<bool>());
  ASSERT_TRUE(g.Banner());

  // Each pair holds the step that hides the banner and the step that brings it back. In the last
  // pair the offer is opened from the settings, and closing it alone must restore the banner.
  const char* flows[][2] = {
      {"tap hud.hint", "tap suggestion.close"},
      {"tap hud.scan", "tap suggestion.close"},
      {"tap hud.settings", "tap settings.close"},
      {"tap hud.settings\ntap settings.morecoin", "tap suggestion.close"},
  };
  for (const auto& flow : flows) {
    g.Run(flow[0]);
    EXPECT_FALSE(g.Banner()) << flow[0];
    g.Run(flow[1]);
    EXPECT_TRUE(g.Banner()) << flow[1];
  }

  g.Solve();
  // Filling the level does not hide the banner; the success dialog, up within the next 2 seconds,
  // does.
  EXPECT_TRUE(g.Banner());
  g.Run("wait 2");
  ASSERT_TRUE(g.State()["dialogs"]["success"]["visible"].get<bool>());
  EXPECT_FALSE(g.Banner());

  // The next level's scene shows it once its own check passes.
  g.Run("tap success.next\nwait 3.9");
  // At 3.9 seconds the new scene's check is still open, and 0.1 later it has passed, which pins it
  // to about 4 seconds after the tap.
  EXPECT_FALSE(g.Banner());
  g.Run("wait 0.1");
  EXPECT_TRUE(g.Banner());
}

TEST(RewardFlow, Banner_StaysAwayWhenItsLoadFailed) {
  Game g;
  g.Run("ads first nofill");
  g.Settle();
  g.Run("wait 3\ntap hud.hint\ntap suggestion.close");
  // The flag tells of the scene's check and not of the ad, so it is true even though no banner was
  // loaded.
  EXPECT_TRUE(g.State()["banner_ready"].get<bool>());
  EXPECT_FALSE(g.Banner());
  EXPECT_TRUE(g.Contains(g.Log(), "HandleFailedToReceiveAd event received with message: No fill."));
}

// ---------------------------------------------------------------- interstitials and wrappers

TEST(RewardFlow, SceneStart_RequestsOnlyTheInterstitialSlotsWithoutALoadedAd) {
  for (bool fill : {true, false}) {
    Game g;
    if (!fill) g.Run("ads first nofill");
    g.Settle();
    auto* inter = digitfit::InterAdsDouble::Inst.Get();
    ASSERT_NE(inter, nullptr);
    // Declared without a reference, so it keeps the slots as they were before the scene starts
    // again.
    const auto before = inter->interAds;
    EXPECT_EQ(inter->IsThisInterAvailable(0), fill);
    // The same wrapper is read afterwards, so the test relies on it outliving the scene change.
    g.Run("load GameScene");
    // With fill both slots must keep their ad. Without fill the test asks only that at least one
    // slot holds a new one.
    EXPECT_EQ(inter->interAds[0] == before[0] && inter->interAds[1] == before[1], fill);
  }
}

TEST(RewardFlow, FromTheTitle_TheWrappersServeTheFirstGameScene) {
  Game g(1, kFixtureLevels, "title");
  EXPECT_EQ(g.State()["scene"], "Title");
  g.Run("pref HOWTO_SEEN 1\ntap title.play");
  g.Settle();
  g.Run("tap hud.hint\ntap suggestion.ok\nwait 5");
  EXPECT_EQ(g.Coins(), 150);
}

// ---------------------------------------------------------------- the protocol

TEST(RewardFlow, VideoClose_IsTheBackKeyWhileAVideoPlays) {
  Game g;
  g.Run("ads first nofill");
  g.Settle();
  EXPECT_NE(g.Refused("tap video.close").find("no video is playing"), std::string::npos);
  g.Run("tap hud.hint\ntap suggestion.ok");
  // Compares the whole object, so an additional field would fail as well.
  EXPECT_EQ(g.State()["video"], (json{{"playing", true}, {"network", "second"}}));

  // Taps on what lies below reach nothing; the back key closes the video, not the dialog.
  g.Run("tap suggestion.close");
  EXPECT_TRUE(g.HelpOpen());
  engine::Button* back = g.session->BackButton();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back, digitfit::adsim::SimAdNetworks::Of(g.session->engine())->VideoCloseButton());
  // The click does not come through a session command, so it is wrapped in an engine event here.
  g.session->engine().RunEvent([&] { back->Click(); });
  EXPECT_EQ(g.State()["video"], (json{{"playing", false}, {"network", ""}}));
  EXPECT_TRUE(g.HelpOpen());
  // With the video gone the back key must no longer lead to its close button.
  EXPECT_NE(g.session->BackButton(), back);
}

TEST(RewardFlow, AdsCommand_RejectsWhatItDoesNotKnow) {
  Game g;
  // Covers missing words, a surplus word, an unknown network, a video word given to a network, and
  // an unknown video word.
  for (const char* line : {"ads", "ads first", "ads first fill now", "ads third fill", "ads second complete", "ads video maybe"})
    EXPECT_NE(g.Refused(line).find("\"error\""), std::string::npos) << line;
  g.Run("ads first fill\nads second fill\nads video complete");
}

}  // namespace
