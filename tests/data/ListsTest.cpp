/*
 * Checks the helpers that shuffle, group and filter the numbers, draw random integers, keep the
 * stored values and convert colours. These helpers take no services as arguments, so a test first
 * sets up an environment whose random source and preferences they reach. The list tests build
 * their entries with Entry, and the store tests write a value and read it back through the same
 * helpers.
 */
#include <gtest/gtest.h>

#include "TestEnv.h"
#include "data/Common.h"

namespace Common = digitfit::Common;
using digitfit::NumberEntry;

namespace {

// Lays the digits along row 0 from column 0, one cell each, so the length of the text decides the
// length of the entry.
NumberEntry Entry(const std::string& digits) {
  std::vector<digitfit::Coord> cells;
  for (size_t i = 0; i < digits.size(); ++i) cells.emplace_back(0, static_cast<int>(i));
  return NumberEntry(cells, digitfit::HOR, digits);
}

// Counts the draws, so the number of swaps shows.
struct CountingRandom : engine::IRandom {
  // Returning the lower bound keeps the result within range and repeatable; the test looks at the
  // number of calls, not at the order they produce.
  int Range(int min, int) override {
    ++draws;
    return min;
  }
  int draws = 0;
};

TEST(Lists, MessLstSwapsHalfTheCountRoundedDown) {
  TestEnv env;
  CountingRandom counting;
  auto services = env.services();
  // Replaces the random source in the services and opens a scope on an engine built from them,
  // since MessLst has no parameter for it. The counter is declared first and so outlives the
  // engine that points to it.
  services.random = &counting;
  engine::Engine eng(services);
  engine::Engine::Scope scope(eng);
  for (auto [count, swaps] : {std::pair{0, 0}, {1, 0}, {2, 1}, {3, 1}, {13, 6}}) {
    std::vector<NumberEntry> list;
    for (int i = 0; i < count; ++i) list.push_back(Entry(std::to_string(100 + i)));
    counting.draws = 0;
    Common::MessLst(list, 0.5f);
    // Each swap draws two positions. For 13 entries, 13 * 0.5 = 6.5 is cut to 6 swaps, hence 12
    // draws; a list of 0 or 1 draws nothing.
    EXPECT_EQ(counting.draws, 2 * swaps) << count;
    EXPECT_EQ(list.size(), static_cast<size_t>(count));
  }
}

TEST(Lists, MessLstKeepsTheSameEntries) {
  TestEnv env(99);
  std::vector<NumberEntry> list;
  for (int i = 0; i < 13; ++i) list.push_back(Entry(std::to_string(100 + i)));
  Common::MessLst(list, 0.5f);
  std::vector<std::string> digits;
  for (auto& e : list) digits.push_back(e.digits);
  // The numbers 100 to 112 have three digits each, so sorting them as text gives their numeric
  // order and a lost or doubled entry shows.
  std::sort(digits.begin(), digits.end());
  for (int i = 0; i < 13; ++i) EXPECT_EQ(digits[static_cast<size_t>(i)], std::to_string(100 + i));
}

TEST(Lists, GetLstInOrderGroupsByLengthAndDropsOthers) {
  std::vector<NumberEntry> list{Entry("12345"), Entry("111"), Entry("12"), Entry("7777777"), Entry("222"),
                                Entry("12345678"), Entry("3333")};
  // Marks one source entry as filled, to show below that the ordered list has new entries with the
  // same cells but none of the progress.
  list[1].filledStr = "111";
  list[1].isFilled = true;
  auto ordered = Common::GetLstInOrder(list);
  std::vector<std::string> digits;
  for (auto& e : ordered) digits.push_back(e.digits);
  // Shorter numbers come first, and 111 stays ahead of 222 as in the source. The lengths 2 and 8
  // are dropped.
  EXPECT_EQ(digits, (std::vector<std::string>{"111", "222", "3333", "12345", "7777777"}));
  EXPECT_EQ(ordered[0].filledStr, "") << "new entries start empty";
  EXPECT_FALSE(ordered[0].isFilled);
  EXPECT_EQ(ordered[0].cells, list[1].cells);

  EXPECT_EQ(Common::GetStrsByLength(ordered, 3), (std::vector<std::string>{"111", "222"}));
  EXPECT_TRUE(Common::GetStrsByLength(ordered, 6).empty());
}

TEST(Lists, RndIntExcludesItsUpperBound) {
  TestEnv env(5);
  for (int i = 0; i < 500; ++i) {
    EXPECT_EQ(Common::RndInt(0, 1), 0);
    int v = Common::RndInt(0, 3);
    EXPECT_TRUE(v >= 0 && v < 3);
  }
}

TEST(Store, GetIntReadsZeroWhenAbsentAndSetIntSavesEveryWrite) {
  TestEnv env;
  for (const char* key : {Common::KEY_CURR_LEVEL, Common::KEY_TOTAL_COIN, Common::KEY_ALERT_TYPE, Common::KEY_SUGGESTION})
    EXPECT_EQ(Common::GetInt(key), 0);
  Common::SetInt(Common::KEY_TOTAL_COIN, 40);
  Common::SetInt(Common::KEY_TOTAL_COIN, 190);
  EXPECT_EQ(Common::GetInt(Common::KEY_TOTAL_COIN), 190);
  // Two writes make two saves, and the reads before and between them add none.
  EXPECT_EQ(env.prefs.saves(), 2);
}

// Coins never wrap round and are never below 0, whatever the store held.
TEST(Store, TheCoinTotalStaysBetweenZeroAndTheTopOfTheIntRange) {
  TestEnv env;
  Common::AddCoins(150);
  EXPECT_EQ(Common::GetInt(Common::KEY_TOTAL_COIN), 150);
  // The reward is 5, so the plain sum would pass the top of the range by one; the total stops at
  // the top instead.
  Common::SetInt(Common::KEY_TOTAL_COIN, INT32_MAX - 4);
  Common::AddCoins(Common::COIN_PER_LEVEL_SUCCESS);
  EXPECT_EQ(Common::GetInt(Common::KEY_TOTAL_COIN), INT32_MAX);
  Common::SetInt(Common::KEY_TOTAL_COIN, 30);
  Common::AddCoins(-Common::COIN_PER_SCAN);
  EXPECT_EQ(Common::GetInt(Common::KEY_TOTAL_COIN), 0);
  Common::SetInt(Common::KEY_TOTAL_COIN, INT32_MIN);
  EXPECT_EQ(Common::GetInt(Common::KEY_TOTAL_COIN), 0) << "a stored total below 0 reads as none";
  // The addition starts from the total as read, which is 0, not from the stored negative value, so
  // the result is exactly the reward of 5.
  Common::AddCoins(Common::COIN_PER_LEVEL_SUCCESS);
  EXPECT_EQ(Common::GetInt(Common::KEY_TOTAL_COIN), 5);
}

TEST(Colors, TranslucentPanelBackgroundAndExactRoundTrip) {
  EXPECT_EQ(Common::strBgNormalColor.a, 70);
  EXPECT_EQ(Common::strHintColor, Common::hintColor);
  EXPECT_EQ(Common::strBgHLColor, Common::oriCellColor);
  EXPECT_EQ(Common::strHLColor, Common::blackColor);
  for (int b = 0; b < 256; ++b) {
    // Red runs up through the 256 byte values while alpha runs down, so a conversion that rounds
    // wrongly at one value is caught in either channel.
    digitfit::Color32 c{static_cast<uint8_t>(b), 0, 255, static_cast<uint8_t>(255 - b)};
    EXPECT_EQ(digitfit::ToColor32(digitfit::ToColor(c)), c);
  }
}

}  // namespace
