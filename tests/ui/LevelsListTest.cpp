// The list of finished levels on the title: a tile for each, scrolling sideways when there are many.
#include "GameHarness.h"

using nlohmann::json;

namespace {

TEST(LevelsList, ListsTheFinishedLevelsAndScrollsWhenLong) {
  GameHarness g(1, "title", "", DIGITFIT_TEST_ASSETS);
  g.Run("tap title.levels");
  EXPECT_TRUE(g.State()["dialogs"]["levels"]["visible"]);
  EXPECT_EQ(g.State()["dialogs"]["levels"]["text"], "NO LEVEL FINISHED YET");
  g.Run("back");
  EXPECT_FALSE(g.State()["dialogs"]["levels"]["visible"]) << "the back key closes it";

  // CURRENT_LEVEL 40 means that levels 1 to 40 are finished, so 40 is the last tile.
  g.Run("pref CURRENT_LEVEL 40\npref LEVEL_TIME_2 83000\ntap title.levels");
  EXPECT_EQ(g.State()["dialogs"]["levels"]["text"], "FINISHED LEVELS");
  EXPECT_NE(g.Refused("where levels.item 41").find("no widget"), std::string::npos) << "level 41 is not finished";
  // A tile scrolled out of view still has a place to report, though a tap on it is refused.
  g.Run("where levels.item 40");
  EXPECT_NE(g.Refused("tap levels.item 40").find("not shown"), std::string::npos) << "further along the list";
  const json first = g.Where("levels.item 1");
  const json body = g.Where("levels");
  // Each drag goes 520 units to the left, from 560 to 40 past the list's left edge, to bring the
  // last tile into view.
  for (int i = 0; i < 3; ++i)
    g.Run("drag " + std::to_string(body[0].get<float>() + 560) + " 700 " + std::to_string(body[0].get<float>() + 40) + " 700");
  g.Run("tap levels.item 40");
  EXPECT_EQ(g.State()["level_title"], "LEVEL 40");
  // Replaying a finished level leaves the progress as it was.
  EXPECT_EQ(g.State()["prefs"]["CURRENT_LEVEL"], 40);
  g.Run("back\ntap title.levels");
  EXPECT_EQ(g.Where("levels.item 1"), first) << "the list opens at its start";
}

// The time is kept in milliseconds under the level's number as titled: 83000 is 83 s, shown as
// 1:23 on tile 2.
TEST(LevelsList, ATileShowsItsLevelsBestTime) {
  GameHarness g(1, "title");
  g.Run("pref CURRENT_LEVEL 3\npref LEVEL_TIME_2 83000\ntap title.levels");
  std::string error;
  engine::Object* tile = g.session->ResolveWidget({"levels.item", "2"}, 0, error);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->Find("Best")->GetComponent<engine::Text>()->text(), "1:23");
  // Level 1 counts as finished but has no stored time, so its tile shows a dash.
  engine::Object* none = g.session->ResolveWidget({"levels.item", "1"}, 0, error);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Find("Best")->GetComponent<engine::Text>()->text(), "-") << "finished before records were kept";
}

}  // namespace
