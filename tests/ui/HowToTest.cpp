// The first level's guide: shown the first time the title's PLAY starts level 1, closed by any tap,
// never again once closed (the store keeps it); a game scene loaded any other way shows none.
#include "GameHarness.h"
#include "scenes/Scenes.h"
#include "ui/GameFace.h"

using nlohmann::json;

namespace {

bool GuideShown(GameHarness& g) { return g.State()["dialogs"]["howto"]["visible"].get<bool>(); }

TEST(HowTo, TheFirstPlayOfLevelOneShowsItOnceAndAnyTapClosesIt) {
  const StoreFile store;
  {
    GameHarness g(1, "title", store.path);
    g.Run("tap title.play");
    ASSERT_TRUE(GuideShown(g));
    const json window = g.Where("howto");
    EXPECT_GT(window[3].get<float>(), 600.0f) << "one screen, over the board";
    EXPECT_EQ(digitfit::BackButton(g.session->engine()), g.session->ResolveArea({"howto"}, 0)->Find("Close")
                                                             ->GetComponent<engine::Button>())
        << "the back key closes it too";
    const int clicks = g.Clicks();
    g.Run("tap cell 0 0");  // on the guide, which covers the board
    EXPECT_FALSE(GuideShown(g));
    EXPECT_EQ(g.State()["selected_idx"], -1) << "the tap closed the guide and went no further";
    EXPECT_EQ(g.Clicks(), clicks + 1);
    g.Run("load Title\ntap title.play");
    EXPECT_FALSE(GuideShown(g)) << "never again";
  }
  GameHarness g(1, "title", store.path);
  g.Run("tap title.play");
  EXPECT_FALSE(GuideShown(g)) << "the store keeps it seen";
}

TEST(HowTo, NoneUnlessTheTitlesPlayStartsLevelOne) {
  struct Case {
    const char* start;
    const char* lines;
    const char* what;
  } cases[] = {
      {"game", "", "--start game"},
      {"title", "load GameScene", "load GameScene"},
      {"title", "pref CURRENT_LEVEL 1\ntap title.play", "PLAY on level 2"},
  };
  for (const auto& c : cases) {
    GameHarness g(1, c.start);
    g.Run(c.lines);
    EXPECT_EQ(g.State()["scene"], "GameScene") << c.what;
    EXPECT_FALSE(GuideShown(g)) << c.what;
    EXPECT_NE(g.Refused("tap howto.close").find("not shown"), std::string::npos) << c.what;
  }
  // Unseen, it still waits for the first play of level 1.
  GameHarness g(1, "title");
  g.Run("pref CURRENT_LEVEL 1\ntap title.play\nload Title\npref CURRENT_LEVEL 0\ntap title.play");
  EXPECT_TRUE(GuideShown(g));
  g.Run("tap howto.close");
  EXPECT_FALSE(GuideShown(g));
}

}  // namespace
