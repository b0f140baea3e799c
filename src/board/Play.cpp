/*
 * Turns a play into the level it stands for and the key prefix of its saved board, and holds the
 * last requested play with the engine; reading it does not clear it.
 */
#include "board/Play.h"

#include "data/Progress.h"

namespace digitfit {

namespace {

struct PlayRequest {
  Play play;
};

}  // namespace

LevelId Play::Level() const {
  switch (kind) {
    case Kind::Levels:
      return LevelId::Numbered(Progress::PlayableLevel());
    case Kind::Replay:
      return LevelId::Numbered(level);
    case Kind::Daily:
      return LevelId::Daily(day);
  }
  return {};
}

std::string Play::BoardPrefix() const {
  switch (kind) {
    case Kind::Levels:
      // Separate prefixes keep a replay or a daily puzzle from overwriting the board in progress.
      return "BOARD_";
    case Kind::Replay:
      return "REPLAY_BOARD_";
    case Kind::Daily:
      return "DAILY_BOARD_";
  }
  return "BOARD_";
}

void RequestPlay(engine::Engine& e, const Play& play) { e.Local<PlayRequest>().play = play; }

Play RequestedPlay(engine::Engine& e) { return e.Local<PlayRequest>().play; }

int Today(engine::Engine& e) { return engine::DaysSinceEpoch(e.calendar().Today()); }

}  // namespace digitfit
