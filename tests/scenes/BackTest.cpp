// The back key on each screen, and the title that names the level Play goes on with.
#include "GameHarness.h"

using nlohmann::json;

namespace {

const json kQuit = json{{"back", "quit"}};

std::string TitleLevel(GameHarness& g) {
  engine::Object* canvas = g.session->engine().FindRoot("Canvas");
  engine::Object* level = canvas ? canvas->Find("Level") : nullptr;
  return level ? level->GetComponent<engine::Text>()->text() : "";
}

TEST(Back, OnTheTitleQuitsWhereQuittingExists) {
  GameHarness g(1, "title");
  auto out = g.Run("back");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(json::parse(out[0]), kQuit);
  EXPECT_EQ(g.State()["scene"], "Title") << "the sim goes on";
}

TEST(Back, OnTheBoardGoesToTheTitleAndPlayBringsTheBoardBack) {
  GameHarness g;
  g.Run("wait 0\nwait 0\nwait 1\nwait 4\ntap cell 0 0\ntap number 1456\ntap cell 0 2");
  ASSERT_TRUE(g.State()["banner_visible"]);
  const json board = g.State()["board"];
  EXPECT_TRUE(g.Run("back").empty());
  EXPECT_EQ(g.State()["scene"], "Title");
  EXPECT_FALSE(g.State()["banner_visible"]) << "the banner stays with the board";
  EXPECT_EQ(TitleLevel(g), "LEVEL 1");
  g.Run("tap title.play");
  EXPECT_EQ(g.State()["board"], board);
}

TEST(Back, WithADialogShownPressesItsCloseButton) {
  struct Case {
    const char* setup;
    const char* dialog;
    const char* after;  // the dialog shown afterwards, if any
  } cases[] = {
      {"tap number 407", "alert", nullptr},
      {"tap hud.hint", "suggestion", nullptr},
      {"tap hud.settings", "settings", nullptr},
      {"tap hud.coins", "suggestion", nullptr},
      {"tap hud.settings\ntap settings.reset", "confirm", "settings"},
  };
  for (const auto& c : cases) {
    GameHarness g;
    g.Run(c.setup);
    ASSERT_TRUE(g.State()["dialogs"][c.dialog]["visible"]) << c.setup;
    const int clicks = g.Clicks();
    g.Run("back");
    json s = g.State();
    EXPECT_EQ(s["scene"], "GameScene") << c.setup;
    EXPECT_FALSE(s["dialogs"][c.dialog]["visible"]) << c.setup;
    EXPECT_EQ(s["clicks"], clicks + 1) << c.setup << ": the close button's click";
    if (c.after) {
      EXPECT_TRUE(s["dialogs"][c.after]["visible"]) << c.setup;
    } else {
      EXPECT_TRUE(s["touch_allowed"]) << c.setup;
    }
  }
}

TEST(Back, OnTheCompletedLevelGoesToTheTitleWithTheNextLevel) {
  GameHarness g;
  g.Run(kSolveFixture + "\nwait 2");
  ASSERT_TRUE(g.State()["dialogs"]["success"]["visible"]);
  g.Run("back");
  EXPECT_EQ(g.State()["scene"], "Title");
  EXPECT_EQ(TitleLevel(g), "LEVEL 2");
  g.Run("tap title.play");
  EXPECT_EQ(g.State()["level_title"], "LEVEL 2");
}

TEST(Back, APlayingVideoClosesFirst) {
  GameHarness g;
  g.Run("ads first nofill\nwait 0\nwait 0\nwait 1\ntap hud.coins\ntap suggestion.ok");
  ASSERT_TRUE(g.State()["video"]["playing"]);
  g.Run("back");
  EXPECT_FALSE(g.State()["video"]["playing"]);
  EXPECT_TRUE(g.State()["dialogs"]["suggestion"]["visible"]) << "the offer stays under the closed video";
}

TEST(Title, ShowsTheLevelThatPlayGoesOnWith) {
  for (auto [stored, shown] : {std::pair{0, "LEVEL 1"}, {11, "LEVEL 12"}, {299, "LEVEL 300"}, {5000, "LEVEL 300"}}) {
    GameHarness g(1, "title");
    g.Run("pref CURRENT_LEVEL " + std::to_string(stored) + "\nload Title");
    EXPECT_EQ(TitleLevel(g), shown);
    g.Run("where title.level");
  }
}

}  // namespace
