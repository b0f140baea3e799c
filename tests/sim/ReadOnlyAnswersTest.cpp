// The read-only answers that digitfit-sim and the browser's query share: which lines they take, and
// what they answer.
#include <optional>

#include "GameHarness.h"
#include "apps/shared/inspect/Inspect.h"

using digitfit::inspect::ReadLine;
using nlohmann::json;

namespace {

// Each case goes through ReadLine and then AnswerReadOnly, and the optional reply tells three
// outcomes apart: no reply, an understood one and a refused one.
TEST(ReadOnlyAnswers, TakeStateWhereAndLogAndLeaveEveryOtherLineToTheFrontEnd) {
  GameHarness g;
  g.session->engine().Log("a line for log");
  struct Case {
    const char* line;
    std::optional<bool> understood;  // nothing: not a read-only command
    const char* answer;              // a JSON pointer the answer holds, or the error it gives
  } cases[] = {
      {"state", true, "/scene"},
      {"state\r", true, "/scene"},
      {"  where   hud.hint ", true, "/rect"},
      {"where panel", true, "/rect"},
      {"where", false, "where needs a widget"},
      {"where nothing", false, "no widget 'nothing'"},
      {"log", true, "/log"},
      {"state now", std::nullopt, ""},
      {"log all", std::nullopt, ""},
      {"tap hud.hint", std::nullopt, ""},
      {"wait 1", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    // Every case passes the line number 7, which a refused line must carry back in its "line"
    // field.
    auto reply = g.session->inspector().AnswerReadOnly(ReadLine(c.line, 7), g.session->outside());
    // A mismatch has to end the test here, because the lines below dereference both optionals.
    ASSERT_EQ(reply.has_value(), c.understood.has_value()) << c.line;
    if (!reply) continue;
    EXPECT_EQ(reply->understood, *c.understood) << c.line;
    const json answer = json::parse(reply->line);
    if (reply->understood) {
      EXPECT_TRUE(answer.contains(json::json_pointer(c.answer))) << c.line << " -> " << reply->line;
    } else {
      // The whole object is compared, so an extra field in an error fails as well.
      EXPECT_EQ(answer, (json{{"error", c.answer}, {"line", 7}})) << c.line;
    }
  }
}

TEST(ReadOnlyAnswers, LogGivesEachLineOnceAndBlankLinesAndCommentsAreSkipped) {
  GameHarness g;
  // Calling this is itself a step of the test: each "log" answer uses up the lines it returns, so
  // the second call below gets an empty array.
  auto log = [&] {
    return json::parse(g.session->inspector().AnswerReadOnly(ReadLine("log", 1), g.session->outside())->line)["log"];
  };
  g.session->engine().Log("first");
  EXPECT_EQ(log(), json::array({"first"}));
  EXPECT_EQ(log(), json::array());
  for (const char* skipped : {"", "   ", "\r", "# state", "#where panel"}) EXPECT_TRUE(ReadLine(skipped, 1).skipped()) << skipped;
  // A # marks a comment only at the start of a line; after a command it belongs to the line.
  EXPECT_FALSE(ReadLine("state # not a comment", 1).skipped());
}

}  // namespace
