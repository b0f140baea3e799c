#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "adsim/SimAdNetworks.h"
#include "engine/Engine.h"

// The live game as digitfit-sim's protocol names it: its widgets and areas by name, the state object,
// and the answers of the read-only commands (state, where WIDGET, log). The headless game and the
// browser build answer them with this same code, so with the same JSON text.
namespace digitfit {
class GameFace;
class GameScene;
}  // namespace digitfit

namespace digitfit::inspect {

using Words = std::vector<std::string>;

// A line's words, split at white space.
Words SplitWords(const std::string& line);

// One line of the protocol as read: without its line end, split into words; its number names it in
// an error.
struct ProtocolLine {
  std::string text;
  Words words;
  int number = 0;
  // Blank lines and comments (a first word that begins with '#') are passed by.
  bool skipped() const { return words.empty() || words[0][0] == '#'; }
};
ProtocolLine ReadLine(const std::string& raw, int number);
// The answer to a line that was not understood: why, and which line.
std::string ErrorLine(const std::string& why, int number);
std::optional<int> ToInt(const std::string& s);
// The words from first on, joined by single spaces.
std::string Join(const Words& words, size_t first);
// One answer line. Text from the input (a widget name, a pref key) is echoed in errors and need not
// be UTF-8: bytes that are not become U+FFFD rather than ending the run.
std::string Line(const nlohmann::json& j);

// What the answers report beside the game itself, which each front end keeps in its own services.
struct Outside {
  const std::vector<std::string>& openedUrls;
  int clicks = 0;  // the click sounds played since the start
  // The log lines written since the last time it was asked, which it then no longer keeps.
  std::function<std::vector<std::string>()> takeLog;
  // The browser's storage (whether it may keep it for good), which only the browser build reports.
  std::optional<nlohmann::json> storage = std::nullopt;
};

// A read-only command's answer: one JSON line, the command's or the protocol's error.
struct Reply {
  bool understood = true;
  std::string line;
};

// The game of one engine and the ad networks its front end chose.
class Inspector {
 public:
  Inspector(engine::Engine& engine, adsim::SimAdNetworks& networks) : engine_(engine), networks_(networks) {}

  // The widget a protocol name refers to, or nothing with the reason.
  engine::Object* ResolveWidget(const Words& words, size_t first, std::string& error);
  // An area that `where` reports beside the widgets: the panel's viewport, a dialog's body.
  engine::Object* ResolveArea(const Words& words, size_t first);
  nlohmann::json State(const Outside& outside);
  // `where WIDGET...`: the answer, or nothing with the reason.
  std::optional<nlohmann::json> Where(const Words& words, std::string& error);
  // The read-only commands, state, where WIDGET... and log, answered on the live game for every front
  // end alike; nothing for a line that is another command, which the front end answers itself.
  std::optional<Reply> AnswerReadOnly(const ProtocolLine& line, const Outside& outside);

 private:
  // The game scene's part of the state: the board, the numbers, the panel, the dialogs.
  void AddGameScene(nlohmann::json& state, const GameScene& scene, const GameFace& face);
  void AddPlay(nlohmann::json& state, const GameScene& scene);

  engine::Engine& engine_;
  adsim::SimAdNetworks& networks_;
};

}  // namespace digitfit::inspect
