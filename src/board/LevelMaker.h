#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/Play.h"
#include "engine/Engine.h"
#include "engine/Singleton.h"

namespace levelgen {
class Generation;
}

namespace digitfit {

// The levels that the device makes itself: those past the shipped ones, and the daily puzzles. Each
// comes from its number or its day alone (level 512 is the same on every device), graded by the
// same grader as the shipped levels and held to the same checks; one that fails any check never
// reaches the player: the generator tries again with the next seeds of a fixed sequence, and only
// when every try fails does the shipped level of that place on the curve, its digits renamed, stand
// in for it. Work is done in slices on the engine's scheduler, a few milliseconds each, so that no
// frame waits for it: the levels ahead are made while the level before is played.
class LevelMaker : public engine::Component {
 public:
  static constexpr engine::Instance<LevelMaker> Inst{};
  // The generator's work in one slice (levelgen::Generation::Step): under a millisecond here, a few
  // in a phone's browser.
  static constexpr long kSliceWork = 12;
  // Made levels kept at hand: the one in play, the two ahead of it, a daily puzzle and a replay.
  static constexpr size_t kKept = 6;

  LevelMaker();
  ~LevelMaker() override;
  void Awake() override;

  // Whether the level can be played at once: shipped levels always are, made ones once made.
  bool Ready(const LevelId& id) const;
  // A made level's text: at hand, or made now with all its remaining work at once.
  std::string Text(const LevelId& id);
  // Makes the level in the background, after what was asked for before.
  void Prepare(const LevelId& id);
  // Starts the play in the game scene: at once when its level is ready, else as soon as the
  // background work has made it, while a notice says that it is being made.
  void StartPlay(const Play& play);
  // A play waits for its level.
  bool waiting() const { return waiting_.has_value(); }
  // The back key while a play waits: it no longer starts. False when none waited.
  bool CancelWaiting();
  // Slices run so far, for the benchmarks.
  long slices() const { return slices_; }

 private:
  struct Job;
  void Schedule();
  void Slice();
  void Keep(const LevelId& id, std::string text);
  // The made levels, kept beside the store so that a restart finds them made.
  void Restore();
  void Remember();
  Job& JobFor(const LevelId& id);
  void ShowWaiting(bool shown);

  std::map<LevelId, std::string> made_;
  std::deque<LevelId> madeOrder_;
  std::map<LevelId, std::unique_ptr<Job>> jobs_;
  std::deque<LevelId> queue_;
  std::optional<Play> waiting_;
  engine::Object* notice_ = nullptr;
  bool scheduled_ = false;
  long slices_ = 0;
};

// The generator's tries at a made level before its stand-in is taken.
inline constexpr int kMadeLevelTries = 4;

// Starts the play in the game scene: through the engine's level maker, which waits for a level not
// made yet; straight away where there is none (its level, if made on the device, is then made as
// the scene starts).
void StartPlay(engine::Engine& e, const Play& play);

// A made level's text from its id alone, with every check and the stand-in: what the maker makes,
// made at once (the tests and the benchmarks compare the two). Shipped levels come from resources.
std::string MakeLevelText(const LevelId& id, engine::IResources& resources);
// The same, with how it came out: the generator's tries used, and whether the stand-in was taken.
struct MadeLevel {
  std::string text;
  int tries = 0;
  bool standIn = false;
};
MadeLevel MakeLevel(const LevelId& id, engine::IResources& resources);

// The made levels as the maker keeps them beside the store, oldest first, and read back: only the
// entries that are their own level's (its id and what it is made from) and pass a made level's
// checks; whatever else the text holds is dropped, and those levels are made again.
std::string KeptLevelsText(const std::vector<std::pair<LevelId, std::string>>& levels);
std::vector<std::pair<LevelId, std::string>> ReadKeptLevels(const std::string& text, engine::IResources& resources);

// What stands in for a made level that fails a check (the shipped level of its place on the curve,
// its digits renamed); empty when that shipped level is missing.
std::string StandInLevelText(const LevelId& id, engine::IResources& resources);

// Where on the curve the daily puzzle of a day lies: easiest on Mondays, hardest on Sundays.
int DailyCurveIndex(int day);
// Monday 0 to Sunday 6.
int Weekday(int day);

}  // namespace digitfit
