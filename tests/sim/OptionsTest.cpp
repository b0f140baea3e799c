// digitfit-sim's command line: each option in both spellings, the screen's size handed to the
// engine, and every mistake named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/sim/Options.h"
#include "apps/sim/SimSession.h"

using digitfit::sim::ParseOptions;

namespace {

// Feeds argument lists to ParseOptions and checks what comes back: the options, the help and
// version flags, and an error that is empty when the line was accepted. Where a value has to take
// effect further on, the parsed options open a SimSession, and the test reads its engine or runs a
// command in it. The expected messages are written out here, so rewording one in the parser means
// changing it here too.
TEST(SimOptions, ValuesAreReadInBothSpellingsAndTheScreenReachesTheEngine) {
  EXPECT_EQ(ParseOptions({"--prefs=a b.txt"}).options.prefsPath, "a b.txt");
  auto p = ParseOptions({"--assets", DIGITFIT_TEST_FIXTURES "/levels", "--seed=7", "--start", "game", "--screen",
                         "390x844"});
  // An assertion rather than an expectation: the session below must not be built from a refused
  // command line.
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.assetsDir, DIGITFIT_TEST_FIXTURES "/levels");
  EXPECT_EQ(p.options.seed, 7u);
  EXPECT_EQ(p.options.start, "game");
  digitfit::sim::SimSession session(p.options);
  EXPECT_EQ(session.engine().screen().Width(), 390);
  EXPECT_EQ(session.engine().screen().Height(), 844);

  auto none = ParseOptions({});
  ASSERT_EQ(none.error, "");
  EXPECT_EQ(none.options.seed, 1u);
  EXPECT_EQ(none.options.start, "title");
  EXPECT_EQ(none.options.screenWidth, 750);
  EXPECT_EQ(none.options.screenHeight, 1334);
  EXPECT_FALSE(none.options.assetsDir.empty()) << "the game's own assets by default";
  // A capital X separates the two sizes as well as a small one.
  EXPECT_EQ(ParseOptions({"--screen=1080X2400"}).options.screenHeight, 2400);
}

// 390 x 844 lays out a canvas 750 x 1623: `where` reports the heads-up display, which keeps to the
// bottom, 289 units lower than on the default screen.
TEST(SimOptions, WhereUsesTheCanvasOfTheScreen) {
  // Opens a fresh session for the given screen and returns the second number of the widget's
  // rectangle, its top edge.
  auto hintTop = [](const std::string& screen) {
    auto p = ParseOptions({"--assets", DIGITFIT_TEST_FIXTURES "/levels", "--start", "game", "--screen", screen});
    EXPECT_EQ(p.error, "");
    digitfit::sim::SimSession session(p.options);
    auto result = session.Execute("where hud.hint", 1);
    EXPECT_TRUE(result.understood);
    return nlohmann::json::parse(result.output.at(0))["rect"][1].get<double>();
  };
  // Taking the difference cancels the button's own offset from the bottom. 844 * 750 / 390 is
  // about 1623.08, and the comparison holds only for the whole 289 units.
  EXPECT_DOUBLE_EQ(hintTop("390x844") - hintTop("750x1334"), 1623.0 - 1334.0);
}

TEST(SimOptions, EveryMistakeIsNamed) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--frobnicate"}, "unknown argument '--frobnicate'"},
      {{"game"}, "unknown argument 'game'"},
      {{"--seed", "x"}, "--seed wants a whole number, not 'x'"},
      {{"--seed=-1"}, "--seed wants a whole number, not '-1'"},
      {{"--start", "menu"}, "--start wants title or game, not 'menu'"},
      {{"--screen", "390"}, "--screen wants WIDTHxHEIGHT, each from 64 to 16384, not '390'"},
      {{"--screen", "390x844x2"}, "--screen wants WIDTHxHEIGHT"},
      {{"--screen", "0x844"}, "--screen wants WIDTHxHEIGHT"},
      {{"--screen", "390x99999"}, "--screen wants WIDTHxHEIGHT"},
      {{"--screen"}, "--screen: 1 required WxH missing"},  // CLI11's own words
      {{"--help=1"}, "--help takes no value"},
  };
  for (const auto& c : cases) {
    auto p = ParseOptions(c.args);
    // rfind from position 0 finds the text only at the very start, so a case may give just the
    // beginning of a message. An empty error fails too.
    EXPECT_EQ(p.error.rfind(c.says, 0), 0u) << c.args[0] << " gave: " << p.error;
  }
}

// --date fixes the calendar for the daily puzzle; anything but a real date written YYYY-MM-DD is
// refused, named.
TEST(SimOptions, TheDateFixesTheCalendarAndOnlyARealDateIsTaken) {
  // 2028 is a leap year, so this day exists; the same day in 2027 heads the refused list below.
  auto p = ParseOptions({"--assets", DIGITFIT_TEST_FIXTURES "/levels", "--date", "2028-02-29"});
  ASSERT_EQ(p.error, "");
  digitfit::sim::SimSession session(p.options);
  EXPECT_EQ(session.engine().calendar().Today(), (engine::CalendarDate{2028, 2, 29}));
  // The others lack leading zeros, have a month of 13 or 0, are no date, or carry a letter after a
  // valid one.
  for (const char* bad : {"2027-02-29", "2027-1-4", "2027-13-01", "2027-00-10", "today", "2027-01-04x"}) {
    const auto refused = ParseOptions({std::string("--date=") + bad});
    EXPECT_EQ(refused.error, std::string("--date: ") + bad + " is no date YYYY-MM-DD") << bad;
  }
}

TEST(SimOptions, HelpNamesEveryOption) {
  EXPECT_TRUE(ParseOptions({"--help"}).help);
  EXPECT_TRUE(ParseOptions({"--version"}).version);
  const std::string help = digitfit::sim::HelpText();
  // The list is kept by hand: a new option is checked only once it is added here.
  for (const char* name : {"--help", "--version", "--assets", "--prefs", "--seed", "--start", "--screen", "--date"}) {
    const std::string n = name;
    // A name counts at the start of an indented line or after a short form's comma. The space
    // behind it keeps a longer option with the same beginning from matching.
    EXPECT_TRUE(help.find("\n  " + n + " ") != std::string::npos || help.find("," + n + " ") != std::string::npos)
        << name << " has no line in:\n" << help;
    EXPECT_NE(digitfit::sim::UsageLine().find(std::string("[") + name), std::string::npos) << name;
  }
}

}  // namespace
