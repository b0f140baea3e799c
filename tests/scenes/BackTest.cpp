// The title names the level that Play goes on with.
#include "GameHarness.h"

using nlohmann::json;

namespace {

std::string TitleLevel(GameHarness& g) {
  engine::Object* canvas = g.session->engine().FindRoot("Canvas");
  engine::Object* level = canvas ? canvas->Find("Level") : nullptr;
  return level ? level->GetComponent<engine::Text>()->text() : "";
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
