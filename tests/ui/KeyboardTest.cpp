// The keyboard plays as taps do: the arrow keys move a cursor over the open cells, Space taps it,
// digits pick a number of the selected length, Enter taps it; H and S the hint and scan buttons,
// Tab and Enter the other buttons; what a dialog covers, no key reaches.
#include <deque>
#include <map>

#include "GameHarness.h"
#include "ui/Keyboard.h"

using nlohmann::json;

namespace {

digitfit::Keyboard& Keys(GameHarness& g) {
  return *g.session->engine().FindRoot("Keyboard")->GetComponent<digitfit::Keyboard>();
}

// The arrow keys that take the cursor from one cell to another, found over the moves the keyboard
// makes (read back from the game: the cursor is moved and put back).
std::vector<std::string> Path(GameHarness& g, digitfit::Coord from, digitfit::Coord to) {
  const char* names[] = {"left", "right", "up", "down"};
  std::map<std::pair<int, int>, std::pair<digitfit::Coord, std::string>> came;
  std::deque<digitfit::Coord> queue{from};
  came[{from.row, from.col}] = {from, ""};
  digitfit::Keyboard& keys = Keys(g);
  while (!queue.empty() && !came.count({to.row, to.col})) {
    const digitfit::Coord at = queue.front();
    queue.pop_front();
    for (const char* name : names) {
      keys.MoveCursorTo(at);
      g.Run(std::string("key ") + name);
      const digitfit::Coord next = keys.cursor();
      if (came.count({next.row, next.col})) continue;
      came[{next.row, next.col}] = {at, name};
      queue.push_back(next);
    }
  }
  keys.MoveCursorTo(from);
  std::vector<std::string> path;
  if (!came.count({to.row, to.col})) return path;
  for (digitfit::Coord at = to; !(at == from); at = came[{at.row, at.col}].first)
    path.insert(path.begin(), came[{at.row, at.col}].second);
  return path;
}

TEST(Keyboard, AWholeLevelIsSolvedByKeysAlone) {
  GameHarness g;
  json s = g.State();
  const json numbers = s["numbers"];
  std::pair<int, int> cursor;
  for (const auto& n : numbers)
    if (n["given"] == true) cursor = {n["cells"][0][0], n["cells"][0][1]};
  g.Run("key right");
  ASSERT_TRUE(Keys(g).cursorShown()) << "the first key shows the cursor";
  EXPECT_EQ(Keys(g).cursor(), (digitfit::Coord{cursor.first, cursor.second})) << "on the given number";

  for (size_t i = 0; i < numbers.size(); ++i) {
    s = g.State();
    if (s["numbers"][i]["filled"] == numbers[i]["digits"]) continue;  // given, or filled as a crossing
    const std::pair<int, int> target{numbers[i]["cells"][0][0], numbers[i]["cells"][0][1]};
    for (const std::string& key : Path(g, {cursor.first, cursor.second}, {target.first, target.second}))
      g.Run("key " + key);
    cursor = target;
    ASSERT_EQ(Keys(g).cursor(), (digitfit::Coord{target.first, target.second}));
    g.Run("key space");
    if (g.State()["selected_idx"] != static_cast<int>(i)) g.Run("key space");
    ASSERT_EQ(g.State()["selected_idx"], static_cast<int>(i)) << numbers[i]["digits"];
    for (char d : numbers[i]["digits"].get<std::string>()) g.Run(std::string("key ") + d);
    EXPECT_EQ(g.State()["typed"], numbers[i]["digits"]);
    g.Run("key enter\nwait 3.1");
    EXPECT_EQ(g.State()["numbers"][i]["filled"], numbers[i]["digits"]);
  }
  s = g.State();
  EXPECT_TRUE(s["dialogs"]["success"]["visible"]);
  EXPECT_EQ(s["prefs"]["CURRENT_LEVEL"], 1);
  // The dialog's NEXT LEVEL by Tab and Enter.
  for (int i = 0; i < 3 && Keys(g).focused() != g.session->ResolveArea({"success"}, 0)->Find("Next"); ++i)
    g.Run("key tab");
  g.Run("key enter");
  EXPECT_EQ(g.State()["level_title"], "LEVEL 2");
}

TEST(Keyboard, DigitsFocusTheFirstUnplacedNumberOfTheSelectedLengthThatStartsWithThem) {
  GameHarness g;
  g.Run("key 4");
  EXPECT_EQ(g.State()["typed"], "") << "no slot selected, nothing to type for";
  g.Run("tap cell 1 0");  // M 407, row 1
  ASSERT_EQ(g.State()["selected_idx"], g.Idx("407"));
  const json panel = g.State()["panel"];
  g.Run("key 5");
  EXPECT_EQ(g.State()["typed"], "5");
  EXPECT_EQ(Keys(g).focused()->GetComponent<digitfit::TxtInput>()->originalStr.substr(0, 1), "5");
  g.Run("key 9");
  EXPECT_EQ(g.State()["typed"], "5") << "no three-digit number starts with 59";
  g.Run("key 3\nkey 8");
  EXPECT_EQ(g.State()["typed"], "538");
  EXPECT_EQ(Keys(g).focused()->GetComponent<digitfit::TxtInput>()->originalStr, "538");
  EXPECT_EQ(g.State()["panel"], panel) << "focus rearranges nothing";
  g.Run("key backspace\nkey backspace\nkey 1");
  EXPECT_EQ(g.State()["typed"], "51");
  g.Run("key backspace\nkey backspace\nkey 4\nkey 0\nkey 7\nkey enter");
  json s = g.State();
  EXPECT_EQ(s["numbers"][g.Idx("407")]["filled"], "407") << "Enter places it as a tap would";
  EXPECT_EQ(s["typed"], "");
  EXPECT_EQ(Keys(g).focused(), nullptr);
  // A placed number is not offered again.
  g.Run("tap cell 2 0\nkey 4");
  EXPECT_EQ(g.State()["typed"], "") << "407 is placed";
}

TEST(Keyboard, HintScanTabAndEnterActAsTapsAndNoKeyReachesWhatADialogCovers) {
  GameHarness g;
  g.Run("pref TOTAL_COIN 500\nkey h");
  EXPECT_EQ(g.State()["dialogs"]["suggestion"]["title"], "NEED HELP ?");
  const int clicks = g.Clicks();
  g.Run("key s\nkey right\nkey space");
  json s = g.State();
  EXPECT_EQ(s["dialogs"]["suggestion"]["title"], "NEED HELP ?") << "S does not reach the covered HUD";
  EXPECT_EQ(s["selected_idx"], -1) << "nor Space the covered board";
  EXPECT_EQ(g.Clicks(), clicks);
  // Tab goes through the dialog's buttons only; Enter on CLOSE closes it, with its click.
  g.Run("key tab");
  ASSERT_NE(Keys(g).focused(), nullptr);
  EXPECT_EQ(Keys(g).focused()->name(), "Ok");
  g.Run("key tab");
  EXPECT_EQ(Keys(g).focused()->name(), "Close");
  g.Run("key enter");
  s = g.State();
  EXPECT_FALSE(s["dialogs"]["suggestion"]["visible"]);
  EXPECT_EQ(g.Clicks(), clicks + 1);
  EXPECT_TRUE(s["touch_allowed"]);
  // Back on the board, Tab goes through the HUD from its left, round again.
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    g.Run("key tab");
    seen.push_back(Keys(g).focused()->name());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Coins", "Hint", "Scan", "Settings", "Coins"}));
  g.Run("key s");
  EXPECT_EQ(g.State()["dialogs"]["suggestion"]["title"], "SCAN FOR WRONG ?!");
}

TEST(Keyboard, TheCursorSkipsBlankCellsFollowsATapAndIsKeptInViewWhileZoomed) {
  GameHarness g;
  g.Run("key down");
  EXPECT_EQ(Keys(g).cursor(), (digitfit::Coord{0, 0}));
  g.Run("key down\nkey down\nkey down\nkey right\nkey right\nkey right");
  EXPECT_EQ(Keys(g).cursor(), (digitfit::Coord{3, 3}));
  g.Run("key down\nkey down\nkey down\nkey right");
  EXPECT_EQ(Keys(g).cursor(), (digitfit::Coord{6, 4}));
  g.Run("key down");
  EXPECT_EQ(Keys(g).cursor(), (digitfit::Coord{9, 5})) << "none in line below: the nearest lower down";
  g.Run("key up");
  EXPECT_EQ(Keys(g).cursor(), (digitfit::Coord{6, 5}));
  g.Run("tap cell 1 1\nkey right");
  EXPECT_EQ(Keys(g).cursor(), (digitfit::Coord{1, 1})) << "a tap moved the cursor, the key shows it there";
  g.Run("key right");
  EXPECT_EQ(Keys(g).cursor(), (digitfit::Coord{1, 2}));

  // Zoomed in on the top left, the cursor taken to the bottom right brings the board along.
  g.Run("pinch 100 300 4");
  engine::Object* far = g.Scene().mapInfo(11, 11).cellBtn;
  ASSERT_FALSE(g.session->engine().IsShown(far));
  Keys(g).MoveCursorTo({11, 10});
  g.Run("key right");
  EXPECT_EQ(Keys(g).cursor(), (digitfit::Coord{11, 11}));
  EXPECT_TRUE(g.session->engine().IsShown(far));
}

}  // namespace
