#include <set>

#include "GameHarness.h"

using nlohmann::json;

namespace {

const json kGreen = Rgba(0, 255, 0);
const json kWhite = Rgba(255, 255, 255);

TEST(StartUp, BuildsBoardAndPanelWithTheGivenNumberStruckThrough) {
  GameHarness g;
  json s = g.State();
  EXPECT_EQ(s["level_title"], "LEVEL 1");
  EXPECT_EQ(s["selected_idx"], -1);
  EXPECT_TRUE(s["touch_allowed"]);
  EXPECT_EQ(s["board"]["rows"], 12);
  // Blank positions are black with no label, the given digits show in their colour, hidden cells nothing.
  EXPECT_EQ(g.Cell(5, 5)["bg"], Rgba(0, 0, 0));
  EXPECT_EQ(g.Cell(0, 3)["label"], "4");
  EXPECT_EQ(g.Cell(0, 3)["fg"], Rgba(136, 24, 183));
  EXPECT_EQ(g.Cell(1, 1)["label"], "");

  // 3-digit rows first (seven numbers: a full row and a row of three), then the 4-digit rows.
  json panel = s["panel"];
  ASSERT_EQ(panel.size(), 4u);
  auto activeIn = [&](int row) {
    int n = 0;
    for (auto& w : panel[row]) n += w["active"].get<bool>();
    return n;
  };
  EXPECT_EQ(activeIn(0), 4);
  EXPECT_EQ(activeIn(1), 3);
  EXPECT_EQ(activeIn(2), 4);
  EXPECT_EQ(activeIn(3), 1);
  for (int r = 0; r < 2; ++r)
    for (auto& w : panel[r])
      if (w["active"]) {
        EXPECT_EQ(w["text"].get<std::string>().size(), 3u);
      }

  const auto& given = g.Entry("1234");
  EXPECT_TRUE(given.isFilled);
  EXPECT_EQ(given.filledStr, "1234");
  int marked = 0;
  for (auto& row : panel)
    for (auto& w : row)
      if (w["mark"]) {
        ++marked;
        EXPECT_EQ(w["text"], "1234");
        EXPECT_TRUE(w["chosen"]);
        EXPECT_EQ(w["bg"], Rgba(195, 195, 195, 70));
      }
  EXPECT_EQ(marked, 1);
}

TEST(Selection, RepeatedTapsOnACrossingAlternateHorizontalFirst) {
  GameHarness g;
  g.Run("tap cell 1 1");  // case 1
  EXPECT_EQ(g.State()["selected_idx"], g.Idx("407"));
  g.Run("tap cell 1 1");  // case 5
  EXPECT_EQ(g.State()["selected_idx"], g.Idx("203"));
  EXPECT_EQ(g.Cell(1, 1)["bg"], kGreen) << "the shared cell ends green";
  EXPECT_EQ(g.Cell(1, 0)["bg"], kWhite) << "the released slot turns white";
  EXPECT_EQ(g.Cell(0, 1)["bg"], kGreen);
  g.Run("tap cell 1 1");  // case 4
  EXPECT_EQ(g.State()["selected_idx"], g.Idx("407"));
  EXPECT_EQ(g.TakeLog(), (std::vector<std::string>{"407", "203", "407"}));
}

TEST(Selection, TheTableOfCases) {
  struct Case {
    const char* name;
    const char* before;  // taps that set up the selection
    const char* tap;
    const char* expect;  // digits of the selected slot afterwards, "" for none
    bool logs;
  } cases[] = {
      {"2: given horizontal, free vertical", "", "tap cell 0 0", "1456", true},
      {"3: only the given slot", "", "tap cell 0 3", "", false},
      {"5: switch to the vertical itself", "tap cell 0 0", "tap cell 0 0", "1456", true},
      {"6: only the given slot, selection stays", "tap cell 1 1", "tap cell 0 3", "407", true},
      {"6: the selected horizontal, no vertical", "tap cell 3 1", "tap cell 3 1", "6092", true},
      {"7: no horizontal, free vertical", "tap cell 1 1", "tap cell 4 3", "2468", true},
      {"8: no horizontal, the selected vertical", "tap cell 4 3", "tap cell 5 3", "2468", true},
      {"4: another free horizontal", "tap cell 4 3", "tap cell 2 2", "538", true},
  };
  for (const auto& c : cases) {
    GameHarness g;
    g.Run(c.before);
    g.TakeLog();
    g.Run(c.tap);
    json s = g.State();
    const int expected = *c.expect ? g.Idx(c.expect) : -1;
    EXPECT_EQ(s["selected_idx"], expected) << c.name;
    EXPECT_EQ(!g.TakeLog().empty(), c.logs) << c.name;
  }
}

TEST(Selection, HighlightsTheRowsOfTheLengthAndScrollsToThem) {
  GameHarness g;
  g.Run("tap cell 0 0");  // 4 digits: rows 2 and 3
  json s = g.State();
  for (auto& w : s["panel"][2]) {
    if (w["chosen"]) {
      EXPECT_EQ(w["bg"], Rgba(195, 195, 195, 70)) << "a placed number keeps its look";
      EXPECT_EQ(w["fg"], Rgba(255, 255, 255));
    } else {
      EXPECT_EQ(w["bg"], Rgba(255, 255, 255));
      EXPECT_EQ(w["fg"], Rgba(0, 0, 0));
    }
  }
  EXPECT_EQ(s["panel"][0][0]["bg"], Rgba(195, 195, 195, 70));
  EXPECT_GT(s["scroll"].get<double>(), 0.0);

  g.Run("tap cell 2 1");  // a 3-digit slot: its rows start at row 0, so the scrollbar goes to 0
  s = g.State();
  EXPECT_EQ(s["scroll"].get<double>(), 0.0);
  EXPECT_EQ(s["panel"][0][0]["bg"], Rgba(255, 255, 255));
  EXPECT_EQ(s["panel"][2][1]["bg"], Rgba(195, 195, 195, 70)) << "the previous length is normal again";
}

TEST(Selection, CellTapsAreRefusedWhileTheGateIsClosed) {
  GameHarness g;
  g.Scene().touchAllowed = false;
  g.Run("tap cell 1 1");
  EXPECT_EQ(g.State()["selected_idx"], -1);
  EXPECT_EQ(g.Scene().touchedCoord, digitfit::Coord(-1, -1));
  EXPECT_TRUE(g.TakeLog().empty());
}

// Rects as `where` prints them: [x, y, w, h] from the canvas' top left.
bool WhollyInside(const json& r, const json& view) {
  const double e = 0.01;
  return r[0].get<double>() >= view[0].get<double>() - e && r[1].get<double>() >= view[1].get<double>() - e &&
         r[0].get<double>() + r[2].get<double>() <= view[0].get<double>() + view[2].get<double>() + e &&
         r[1].get<double>() + r[3].get<double>() <= view[1].get<double>() + view[3].get<double>() + e;
}

// On wide panels (36 numbers) too, selecting a slot of any length shows the first column of its
// length whole, and no column is ever drawn or tapped cut: a cut "47776" would read "7776".
TEST(Selection, TheSelectedLengthsFirstNumberShowsWhole) {
  for (int level : {0, 149, 299}) {
    GameHarness g(1, "title", "", DIGITFIT_TEST_ASSETS);
    g.Run("pref CURRENT_LEVEL " + std::to_string(level) + "\ntap title.play");
    const json numbers = g.State()["numbers"];
    const json view = g.Where("panel");
    std::set<size_t> lengths;
    for (size_t i = 0; i < numbers.size(); ++i) {
      const std::string digits = numbers[i]["digits"];
      if (numbers[i]["given"] == true || !lengths.insert(digits.size()).second) continue;
      // A cell of the slot selects it, or its crossing first and the slot on a second tap.
      const json& cell = numbers[i]["cells"][0];
      const std::string tap = "tap cell " + std::to_string(int(cell[0])) + " " + std::to_string(int(cell[1]));
      g.Run(tap);
      if (g.State()["selected_idx"] != static_cast<int>(i)) g.Run(tap);
      ASSERT_EQ(g.State()["selected_idx"], static_cast<int>(i)) << "level " << level + 1 << ", " << digits;
      const json panel = g.Panel();
      size_t row = 0;
      while (row < panel.size() && panel[row][0]["text"].get<std::string>().size() != digits.size()) ++row;
      ASSERT_LT(row, panel.size());
      const json r = g.Where("numberat " + std::to_string(row) + " 0");
      EXPECT_TRUE(WhollyInside(r, view)) << "level " << level + 1 << ", length " << digits.size() << ": " << r
                                         << " outside " << view;
    }
    for (const char* value : {"0.13", "0.5", "0.77"}) {
      g.Run(std::string("scroll ") + value);
      const json panel = g.Panel();
      for (size_t row = 0; row < panel.size(); ++row) {
        const std::string widget = "numberat " + std::to_string(row) + " 0";
        std::string error;
        engine::Object* o = g.session->ResolveWidget({"numberat", std::to_string(row), "0"}, 0, error);
        ASSERT_NE(o, nullptr) << error;
        EXPECT_EQ(g.session->engine().IsShown(o), WhollyInside(g.Where(widget), view))
            << "level " << level + 1 << ", scroll " << value << ", row " << row;
      }
    }
  }
}

}  // namespace
