#pragma once

#include <compare>
#include <string>

#include "data/Common.h"
#include "engine/Engine.h"

namespace digitfit {

// A level by what names it: the n-th level of the curve (shipped up to MAX_LEVEL, made on the
// device past it), or the daily puzzle of a day.
struct LevelId {
  enum class Kind { Numbered, Daily };
  Kind kind = Kind::Numbered;
  int n = 0;  // the 0-based index of the level, or the day (days since 1970-01-01)

  static LevelId Numbered(int index) { return {Kind::Numbered, index}; }
  static LevelId Daily(int day) { return {Kind::Daily, day}; }
  bool Shipped() const { return kind == Kind::Numbered && n >= 0 && n < Common::MAX_LEVEL; }
  friend auto operator<=>(const LevelId&, const LevelId&) = default;
};

// What the game scene plays: the levels in order (the stored CURRENT_LEVEL), a finished level again
// for its best time (no coins, and the stored level stays), or the daily puzzle of a day.
struct Play {
  enum class Kind { Levels, Replay, Daily };
  Kind kind = Kind::Levels;
  int level = 0;  // Replay: the 0-based index of the level played again
  int day = 0;    // Daily: days since 1970-01-01

  static Play Levels() { return {}; }
  static Play Replay(int index) { return {Kind::Replay, index, 0}; }
  static Play Daily(int day) { return {Kind::Daily, 0, day}; }
  // The level it plays now.
  LevelId Level() const;
  // The prefix of its saved board's keys in the store (SavedBoard.h).
  std::string BoardPrefix() const;
  friend bool operator==(const Play&, const Play&) = default;
};

// The play that the next game scene starts: the title's buttons and the list of finished levels
// choose it; a scene loaded otherwise (Next, a reset, a direct load) plays the one chosen last.
void RequestPlay(engine::Engine& e, const Play& play);
Play RequestedPlay(engine::Engine& e);

// Today, as the device's calendar has it, in days since 1970-01-01.
int Today(engine::Engine& e);

}  // namespace digitfit
