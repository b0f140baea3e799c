// Any integers as the saved board of the fixture level (lines KEY=VALUE; "KEY=" leaves a key out, and
// the level, its fingerprint and its count of numbers are those of the fixture unless a line gives
// them). The decode must say the same twice; a board it finds fitting must go back on the real game
// scene without a word in the log, leave a board that the rules of play accept, and read back the
// same once the scene saves it again.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "apps/sim/SimSession.h"
#include "board/GameScene.h"
#include "engine/MemoryServices.h"
#include "fuzz/FuzzCheck.h"
#include "reliability/PlayChecks.h"

namespace {

using digitfit::DecodedBoard;
using digitfit::GameScene;
using Store = std::map<std::string, std::optional<int>>;

std::unique_ptr<digitfit::sim::SimSession> Session() {
  digitfit::sim::Options options;
  options.assetsDir = DIGITFIT_FUZZ_FIXTURES "/levels";
  options.start = "title";
  return std::make_unique<digitfit::sim::SimSession>(options);
}

// The fixture level as the game scene loaded it, from a game of its own.
struct Level {
  digitfit::Grid grid;
  std::vector<digitfit::LevelLine> lines;
  int index = 0;
  int32_t fingerprint = 0;
};

const Level& Fixture() {
  static const Level level = [] {
    auto sim = Session();
    sim->Execute("load GameScene", 1);
    engine::Engine::Scope scope(sim->engine());
    const GameScene& scene = *GameScene::Inst.Get();
    return Level{scene.mapInfo, scene.levelLines, scene.levelIndex, scene.levelFingerprint};
  }();
  return level;
}

Store Read(const std::string& text) {
  const Level& level = Fixture();
  Store store = {{"BOARD_LEVEL", level.index},
                 {"BOARD_CHECK", level.fingerprint},
                 {"BOARD_SLOTS", static_cast<int>(level.lines.size())}};
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t eq = line.find('=');
    if (eq == std::string::npos || !engine::IsValidPrefKey(line.substr(0, eq))) continue;
    const std::string key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    int v = 0;
    auto [stop, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (value.empty())
      store[key] = std::nullopt;
    else if (ec == std::errc() && stop == value.data() + value.size())
      store[key] = v;
  }
  return store;
}

DecodedBoard Decode(const digitfit::StoredInt& stored, const Level& level) {
  return digitfit::DecodeSavedBoard(stored, level.index, level.fingerprint, level.grid, level.lines);
}

// Hints compare as a set: the scene writes them in the order of the board's cells.
digitfit::SavedProgress Sorted(digitfit::SavedProgress p) {
  std::sort(p.hints.begin(), p.hints.end(),
            [](const auto& a, const auto& b) { return std::tie(a.row, a.col, a.digit) < std::tie(b.row, b.col, b.digit); });
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Store store = Read(std::string(reinterpret_cast<const char*>(data), size));
  const digitfit::StoredInt stored = [&store](const std::string& key) {
    auto it = store.find(key);
    return it == store.end() ? std::nullopt : it->second;
  };
  const Level& level = Fixture();
  const DecodedBoard decoded = Decode(stored, level);
  const DecodedBoard again = Decode(stored, level);
  FUZZ_REQUIRE(decoded.saved == again.saved && decoded.unfit == again.unfit && decoded.progress == again.progress,
               "the same store decodes two ways");
  FUZZ_REQUIRE(decoded.saved || decoded.unfit.empty(), "no board saved, yet a reason it does not fit");
  if (!decoded.Fits()) return 0;

  auto sim = Session();
  engine::Engine& e = sim->engine();
  engine::Engine::Scope scope(e);
  e.RunEvent([&] {
    for (const auto& [key, value] : store)
      if (value) e.prefs().SetInt(key, *value);
    e.prefs().SetInt("HOWTO_SEEN", 1);
  });
  sim->log().TakeNew();
  sim->Execute("tap title.play", 1);
  for (const std::string& line : sim->log().TakeNew())
    FUZZ_REQUIRE(line.find("saved board") == std::string::npos, "a board that fits was not used: " + line);
  reliability::PlayChecker checker(e);
  const std::string broken = checker.CheckBoard();
  FUZZ_REQUIRE(broken.empty(), "the board put back breaks a rule: " + broken);

  GameScene& scene = *GameScene::Inst.Get();
  e.RunEvent([&] { scene.SaveBoard(); });
  const engine::IPrefs& prefs = e.prefs();
  const DecodedBoard saved = Decode(
      [&prefs](const std::string& key) { return prefs.HasKey(key) ? std::optional<int>(prefs.GetInt(key, 0)) : std::nullopt; },
      level);
  FUZZ_REQUIRE(saved.Fits(), "the board put back and saved again does not fit: " + saved.unfit);
  FUZZ_REQUIRE(Sorted(saved.progress) == Sorted(decoded.progress), "the board put back and saved again reads otherwise");
  return 0;
}
