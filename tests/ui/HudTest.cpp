/*
 * Drives the HUD and its dialogs with scripted taps and checks the texts, stored values and click
 * counts that result. Each case builds its own GameHarness, so coins and clicks start at zero and
 * no case depends on another. Run changes the game and State returns a JSON snapshot, which must
 * be taken again after a further Run. Where the snapshot lacks something, such as the version
 * label's place, the test reads the engine's objects directly.
 */
#include "GameHarness.h"
#include "data/Version.h"
#include "scenes/DialogTable.h"
#include "ui/GameFace.h"

using nlohmann::json;

namespace {

const std::string kVideo = "BUT YOU CAN WATCH A QUICK VIDEO TO HAVE +150 COINS IN REWARD.";

// The rows sit on both sides of each price: 49 coins bring the video offer and 50 the hint, 99 the
// video offer and 100 the scan.
TEST(Hud, OffersThePaidHelpOnlyWhenTheCoinsCoverIt) {
  struct Case {
    const char* button;
    int coins;
    // The value expected in SUGGESTIONS, which also picks the checks after OK: 0 is a hint to buy,
    // 1 a video offer, 2 a scan to buy.
    int kind;
    const char* title;
    std::string content;
  } cases[] = {
      {"hud.hint", 49, 1, "NOT ENOUGH COIN!", kVideo},
      {"hud.hint", 50, 0, "NEED HELP ?", "COST 50 COINS TO MAKE A NUMBER EXPOSED (IN BLUE)."},
      {"hud.scan", 99, 1, "NOT ENOUGH 100 COINS!", kVideo},
      {"hud.scan", 100, 2, "SCAN FOR WRONG ?!", "COST 100 COINS TO SPOT ANY WRONG FILL-INS. MARK THEM IN RED."},
      {"hud.hint", 0, 1, "NOT ENOUGH COIN!", kVideo},
  };
  for (const auto& c : cases) {
    GameHarness g;
    g.Run("pref TOTAL_COIN " + std::to_string(c.coins) + "\ntap " + c.button);
    json s = g.State();
    EXPECT_TRUE(s["dialogs"]["suggestion"]["visible"]) << c.button << c.coins;
    EXPECT_EQ(s["dialogs"]["suggestion"]["title"], c.title) << c.button << c.coins;
    EXPECT_EQ(s["dialogs"]["suggestion"]["content"], c.content) << c.button << c.coins;
    EXPECT_EQ(s["prefs"]["SUGGESTIONS"], c.kind) << c.button << c.coins;
    EXPECT_FALSE(s["touch_allowed"]);
    EXPECT_EQ(s["clicks"], 1);
    g.Run("tap suggestion.ok");
    // The row that gets here holds 50 coins and the hint costs 50, so 0 must remain; the scan row
    // below does the same with 100.
    if (c.kind == 0) {
      EXPECT_EQ(g.State()["prefs"]["TOTAL_COIN"], 0) << "exactly the price leaves nothing";
    }
    if (c.kind == 2) {
      EXPECT_EQ(g.State()["prefs"]["TOTAL_COIN"], 0);
    }
    if (c.kind == 1) {
      EXPECT_TRUE(g.State()["dialogs"]["suggestion"]["visible"]) << "a video offer stays open";
    }
    // The one click is that of the HUD button, counted before OK was tapped.
    EXPECT_EQ(g.State()["clicks"], 1) << "OK plays no click";
  }
}

TEST(Hud, SettingsShowsTheCoinsAndResetKeepsCoinsAndLevel) {
  GameHarness g;
  g.Run("tap hud.settings");
  EXPECT_EQ(g.State()["dialogs"]["settings"]["coins"], "0") << "a fresh store";
  // CURRENT_LEVEL counts from 0, so 1 is the level titled LEVEL 2 after the reset. The number is
  // placed first so that the reset has something to clear.
  g.Run("tap settings.close\npref TOTAL_COIN 75\npref CURRENT_LEVEL 1\ntap cell 0 0\ntap number 1456\ntap hud.settings");
  json s = g.State();
  EXPECT_EQ(s["dialogs"]["settings"]["coins"], "75");
  g.Run("tap settings.rate");
  EXPECT_TRUE(g.State()["dialogs"]["settings"]["visible"]) << "rate leaves the dialog open";
  EXPECT_EQ(g.State()["opened_urls"], json::array({digitfit::Common::aUrl}));
  g.Run("tap settings.reset\ntap confirm.ok");
  s = g.State();
  EXPECT_EQ(s["level_title"], "LEVEL 2");
  EXPECT_EQ(s["prefs"]["TOTAL_COIN"], 75);
  EXPECT_EQ(s["prefs"]["CURRENT_LEVEL"], 1);
  EXPECT_TRUE(s["touch_allowed"]);
  EXPECT_FALSE(s["dialogs"]["settings"]["visible"]);
  EXPECT_EQ(g.Entry("1456").filledStr, "") << "the level starts again";
}

TEST(Hud, SettingsNamesTheVersionInsideItsWindowClearOfItsOtherLines) {
  GameHarness g;
  g.Run("tap hud.settings");
  engine::Object* dialog = digitfit::GameFace::Inst.Get()->canvasSettings;
  engine::Object* window = dialog->Find(digitfit::kDialogWindow);
  engine::Object* version = dialog->Find("Version");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->GetComponent<engine::Text>()->text(), std::string("VERSION ") + digitfit::GameVersion());
  engine::Engine& e = g.session->engine();
  const engine::Rect v = e.WorldRect(version);
  const engine::Rect inside = engine::Intersect(v, e.WorldRect(window));
  // An intersection as large as the label itself means that the window cuts nothing off.
  EXPECT_TRUE(inside.w == v.w && inside.h == v.h) << "the version stays inside the window";
  // Only the window's direct children are compared, and the label is skipped because it would
  // overlap itself.
  for (size_t i = 0; i < window->childCount(); ++i) {
    const engine::Object* other = window->child(i);
    if (other == version) continue;
    const engine::Rect shared = engine::Intersect(v, e.WorldRect(other));
    // One zero side is enough, so lines that merely touch count as clear.
    EXPECT_TRUE(shared.w == 0 || shared.h == 0) << "the version overlaps " << other->name();
  }
}

TEST(Hud, ATapDuringAHintsFlashDoesNothingAndPlaysNoClick) {
  GameHarness g;
  // The hint takes 50 of the 200 coins, and the wait of 1 s ends while its flash still runs.
  g.Run("pref TOTAL_COIN 200\ntap hud.hint\ntap suggestion.ok\nwait 1");
  const int clicks = g.Clicks();
  g.Run("tap hud.hint\ntap hud.scan\ntap hud.settings");
  json s = g.State();
  EXPECT_EQ(s["clicks"], clicks);
  EXPECT_FALSE(s["dialogs"]["suggestion"]["visible"]);
  EXPECT_FALSE(s["dialogs"]["settings"]["visible"]);
  // By now 2.5 s have passed since OK; the same button must work again, which shows that the taps
  // were held back only for a time.
  g.Run("wait 1.5\ntap hud.hint");
  EXPECT_TRUE(g.State()["dialogs"]["suggestion"]["visible"]);
}

TEST(Hud, EveryButtonOfTheClickTablePlaysOneClick) {
  struct Case {
    const char* setup;
    const char* tap;
  } cases[] = {
      {"", "tap hud.hint"},
      {"", "tap hud.scan"},
      {"", "tap hud.settings"},
      {"tap hud.hint", "tap suggestion.close"},
      {"tap number 407", "tap alert.close"},
      {"tap hud.settings", "tap settings.close"},
      {"tap hud.settings", "tap settings.reset"},
      {"tap hud.settings\ntap settings.reset", "tap confirm.ok"},
      {"tap hud.settings\ntap settings.reset", "tap confirm.close"},
      {"", "tap hud.coins"},
      {"tap hud.settings", "tap settings.morecoin"},
      {"tap hud.settings", "tap settings.rate"},
  };
  for (const auto& c : cases) {
    GameHarness g;
    g.Run(c.setup);
    // Counted after the setup, whose own taps may click too, so the difference belongs to the
    // tested tap alone.
    const int before = g.Clicks();
    g.Run(c.tap);
    EXPECT_EQ(g.Clicks(), before + 1) << c.tap;
  }
  GameHarness title(1, "title");
  // With the guide marked as seen, PLAY leaves the board uncovered and the taps below reach the
  // cells and numbers.
  title.Run("pref HOWTO_SEEN 1\ntap title.play");
  EXPECT_EQ(title.Clicks(), 1);
  // The board plays none: cells and numbers.
  title.Run("tap cell 0 0\ntap number 1456\ntap cell 1 1\ntap number 407");
  EXPECT_EQ(title.Clicks(), 1);
}

// The offer replaces Settings and closing it does not bring Settings back, so the close itself
// must allow touches again; otherwise the board would stay locked with no dialog on screen.
TEST(Hud, ClosingAMoreCoinOfferMadeFromSettingsAcceptsTapsWithSettingsHidden) {
  GameHarness g;
  g.Run("tap hud.settings\ntap settings.morecoin");
  json s = g.State();
  EXPECT_FALSE(s["dialogs"]["settings"]["visible"]);
  EXPECT_EQ(s["dialogs"]["suggestion"]["title"], "WANT MORE COIN ?");
  EXPECT_EQ(s["dialogs"]["suggestion"]["content"], "WATCH A QUICK VIDEO TO HAVE +150 COINS IN REWARD.");
  EXPECT_EQ(s["prefs"]["SUGGESTIONS"], 1);
  g.Run("tap suggestion.close");
  s = g.State();
  EXPECT_TRUE(s["touch_allowed"]);
  EXPECT_FALSE(s["dialogs"]["settings"]["visible"]);
  EXPECT_FALSE(s["dialogs"]["suggestion"]["visible"]);
}

TEST(Hud, AShownDialogCoversTheBoardAndTheHud) {
  GameHarness g;
  // None of these taps is refused, as the widgets are still shown beneath the dialog, but none may
  // act: with no slot selected, a number that got through would raise the alert.
  g.Run("tap hud.settings\ntap cell 1 1\ntap number 407\ntap hud.hint");
  json s = g.State();
  EXPECT_EQ(s["selected_idx"], -1);
  EXPECT_FALSE(s["dialogs"]["alert"]["visible"]);
  EXPECT_FALSE(s["dialogs"]["suggestion"]["visible"]);
}

// A refusal tells two cases apart: "not shown" for a widget that exists but is not on screen, "no
// widget" for a cell or number the level does not have.
TEST(Hud, WidgetsThatAreNotShownCannotBeTapped) {
  GameHarness g;
  EXPECT_NE(g.Refused("tap alert.close").find("not shown"), std::string::npos);
  EXPECT_NE(g.Refused("tap numberat 1 3").find("not shown"), std::string::npos) << "an inactive widget";
  EXPECT_NE(g.Refused("tap title.play").find("not shown"), std::string::npos);
  EXPECT_NE(g.Refused("tap cell 12 0").find("no widget"), std::string::npos);
  EXPECT_NE(g.Refused("tap number 999").find("no widget"), std::string::npos);
  g.Refused("wait -1");
  g.Refused("scroll 2");
  g.Refused("frobnicate");
  // The store keeps its values as KEY=value lines, so a key cannot contain the equals sign.
  g.Refused("pref BAD=KEY 3");
}

}  // namespace
