// The saved game's text: a store's header is matched whole and names its version, a key is given
// once, and progress moved as a code or as the file comes back exactly, while anything damaged, of
// another kind or of a newer version is refused whole.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <map>
#include <string>

#include "data/StoreText.h"

namespace {

namespace StoreText = digitfit::StoreText;
using Verdict = StoreText::Move::Verdict;

TEST(StoreText, TheHeaderIsMatchedWholeAndNamesItsVersion) {
  struct Case {
    std::string text;
    bool header;
    int version;
  } cases[] = {
      {"# digitfit preferences\nA=1\n", true, 1},
      {"\xEF\xBB\xBF# digitfit preferences\r\nA=1\r\n", true, 1},
      {"# digitfit preferences version 1\n", true, 1},
      {"# digitfit preferences version 2\nA=1\n", true, 2},
      {"# digitfit preferencesXYZ\nA=1\n", false, 0},
      {"# digitfit preferences \n", false, 0},
      {"# digitfit preferences version\n", false, 0},
      {"# digitfit preferences version 0\n", false, 0},
      {"# digitfit preferences version +2\n", false, 0},
      {"# digitfit preferences version 2x\n", false, 0},
      {"A=1\n# digitfit preferences\n", false, 0},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    const StoreText::Reading reading = StoreText::Parse(c.text);
    EXPECT_EQ(reading.header, c.header) << c.text;
    EXPECT_EQ(reading.version, c.version) << c.text;
  }
}

TEST(StoreText, AKeyGivenTwiceKeepsTheFirstAndNamesTheOther) {
  const StoreText::Reading reading =
      StoreText::Parse("# digitfit preferences\nCURRENT_LEVEL=41\nTOTAL_COIN=900\nCURRENT_LEVEL=0\n");
  EXPECT_EQ(reading.values, (std::map<std::string, int>{{"CURRENT_LEVEL", 41}, {"TOTAL_COIN", 900}}));
  EXPECT_EQ(reading.dropped, std::vector<std::string>{"line 4 gives CURRENT_LEVEL again"});
}

const std::map<std::string, int> kStores[] = {
    {},
    {{"CURRENT_LEVEL", 41}, {"TOTAL_COIN", 900}, {"HOWTO_SEEN", 1}, {"SOUND_OFF", 0}, {"ALERT_TYPE", 0},
     {"SUGGESTIONS", 1}},
    {{"CURRENT_LEVEL", 299}, {"BOARD_LEVEL", 299}, {"BOARD_CHECK", -1234567890}, {"BOARD_SLOTS", 36},
     {"BOARD_SLOT_0", 3}, {"BOARD_SLOT_35", 12}, {"BOARD_HINTS", 1}, {"BOARD_HINT_0", 15047}, {"BOARD_SELECTED", 7}},
    {{"TOTAL_COIN", INT_MAX}, {"LOWEST", INT_MIN}, {"STREAK_BEST", 12}, {"BOARD_SLOT_007", 1}, {"a.b-c_D", -1}},
};

TEST(StoreText, ProgressMovedAsACodeOrAFileComesBackExactly) {
  for (const auto& values : kStores) {
    const std::string code = StoreText::MoveCode(values);
    EXPECT_EQ(code.rfind("DF1-", 0), 0u) << code;
    for (const std::string& moved : {code, StoreText::Format(values), "  \r\n" + code + "\n", [&] {
           std::string lower;
           for (char c : code) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
           return lower;
         }()}) {
      const StoreText::Move back = StoreText::ReadMove(moved);
      EXPECT_EQ(back.verdict, Verdict::Ok) << moved;
      EXPECT_EQ(back.values, values) << moved;
    }
  }
  // A player's usual store fits in a short code.
  EXPECT_LE(StoreText::MoveCode(kStores[1]).size(), 48u) << StoreText::MoveCode(kStores[1]);
}

// The record of play, the daily puzzle and the boards of a replay and of the day's puzzle travel
// with the rest, each key in a byte or two: a player past 300 levels with a streak still carries a
// code of a few lines.
TEST(StoreText, TheRecordOfPlayTravelsInTheCodeAtAByteOrTwoAKey) {
  std::map<std::string, int> values = {{"CURRENT_LEVEL", 300},     {"TOTAL_COIN", 1500},      {"TIME_PLAYED", 86400},
                                       {"DAILY_STREAK", 12},       {"DAILY_BEST_STREAK", 40}, {"DAILY_LAST", 20822},
                                       {"DAILY_COUNT", 90},        {"DAILY_DONE_20270104", 123456},
                                       {"DAILY_BOARD_LEVEL", 20822}, {"DAILY_BOARD_TIME", 9000}, {"REPLAY_BOARD_SLOT_3", 5},
                                       {"BOARD_TIME", 61000},      {"BOARD_USED_HINTS", 2},   {"BOARD_USED_SCANS", 1}};
  for (int level = 1; level <= 300; ++level) {
    values["LEVEL_TIME_" + std::to_string(level)] = 60000 + level * 997;
    values["LEVEL_HINTS_" + std::to_string(level)] = level % 3;
    values["LEVEL_SCANS_" + std::to_string(level)] = level % 2;
  }
  const std::string code = StoreText::MoveCode(values);
  const StoreText::Move back = StoreText::ReadMove(code);
  EXPECT_EQ(back.verdict, Verdict::Ok);
  EXPECT_EQ(back.values, values);
  // At most six bytes a key and its value (a spelled key alone takes more), five bits a digit of the
  // code, and a mark after every five digits.
  const size_t bytes = values.size() * 6;
  EXPECT_LE(code.size(), bytes * 8 / 5 * 6 / 5 + 16) << "every key named in a byte or two, none spelled out";
}

TEST(StoreText, AMoveThatIsDamagedOfAnotherKindOrNewerIsRefusedWhole) {
  const std::string code = StoreText::MoveCode(kStores[1]);
  std::string changed = code;
  changed[6] = changed[6] == 'A' ? 'B' : 'A';
  std::string swapped = code;
  std::swap(swapped[5], swapped[7]);
  struct Case {
    const char* what;
    std::string text;
    Verdict verdict;
  } cases[] = {
      {"a changed character", changed, Verdict::Damaged},
      {"two characters swapped", swapped, Verdict::Damaged},
      {"cut short", code.substr(0, code.size() - 3), Verdict::Damaged},
      {"a character that no code holds", code.substr(0, 8) + "U" + code.substr(9), Verdict::Damaged},
      {"only its prefix", "DF1-", Verdict::Damaged},
      {"a code of a newer version", "DF2-" + code.substr(4), Verdict::Newer},
      {"a store of a newer version", "# digitfit preferences version 2\nCURRENT_LEVEL=3\n", Verdict::Newer},
      {"a store with a bad line", "# digitfit preferences\nCURRENT_LEVEL=3\nTOTAL_COIN=lots\n", Verdict::Damaged},
      {"a store that names a key twice", "# digitfit preferences\nTOTAL_COIN=3\nTOTAL_COIN=4\n", Verdict::Damaged},
      {"a header with more after it", "# digitfit preferencesXYZ\nCURRENT_LEVEL=3\n", Verdict::NotAStore},
      {"a letter", "Dear player, see you soon.", Verdict::NotAStore},
      {"nothing", "", Verdict::NotAStore},
      {"larger than any store", "# digitfit preferences\n" + std::string(StoreText::kMaxBytes, '#'), Verdict::NotAStore},
  };
  for (const auto& c : cases) {
    const StoreText::Move move = StoreText::ReadMove(c.text);
    EXPECT_EQ(move.verdict, c.verdict) << c.what;
    EXPECT_TRUE(move.values.empty()) << c.what;
  }
}

}  // namespace
