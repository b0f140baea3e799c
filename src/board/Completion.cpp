// A level is finished when every slot holds a number: its coins, the next level, its record, the
// success dialog.

#include <algorithm>

#include "board/GameScene.h"
#include "data/Progress.h"

namespace digitfit {

std::string GameScene::CompletedLine(int levelIndex) {
  // Within the shipped levels the line counts them; past them there is no last level to count to.
  const std::string of = levelIndex < Common::MAX_LEVEL ? "/" + std::to_string(Common::MAX_LEVEL) : "";
  return "YOU'VE COMPLETED THE LEVEL " + std::to_string(levelIndex + 1) + of + ".";
}

void GameScene::CheckCompletion() {
  if (!BoardRules::LevelComplete(numberLst)) return;
  for (const auto& e : numberLst)
    if (!SameDigits(e.digits, e.filledStr)) engine().Log("Wrong at matching !!");
  engine().Log("finished level.");
  touchAllowed = false;
  FollowPlayTime();
  const int ms = PlayedMs();
  const int b = levelId.n;
  std::string time = "TIME " + Progress::ClockText(ms / 1000);
  int coins = 0;
  // The completion is stored the moment the board is full, in one save: a game closed while the
  // finished board is still in view keeps its coins, its record and goes on at the next level.
  {
    StoreBatch batch;
    switch (play.kind) {
      case Play::Kind::Levels:
        coins = Common::COIN_PER_LEVEL_SUCCESS;
        // Past the shipped levels the record written beside it is what lets the new level stand
        // (Progress::PlayableLevel).
        if (b < Progress::kLastLevelIndex) Common::SetInt(Common::KEY_CURR_LEVEL, b + 1);
        Progress::RecordFinish(b + 1, ms, hintsUsed, scansUsed);
        break;
      case Play::Kind::Replay: {
        // Played again for its time: no coins, and the stored level stays where it is.
        const int best = Progress::RecordFinish(b + 1, ms, hintsUsed, scansUsed);
        time += "   BEST " + Progress::ClockText(best / 1000);
        break;
      }
      case Play::Kind::Daily: {
        // A day's puzzle pays once, the first time it is finished.
        const std::optional<int> before = Progress::DailyBest(b);
        if (Progress::FinishDaily(b, ms)) coins = Common::COIN_PER_LEVEL_SUCCESS;
        if (before) time += "   BEST " + Progress::ClockText(std::min(*before, ms) / 1000);
        break;
      }
    }
    if (coins > 0) Common::AddCoins(coins);
    Progress::AddTimePlayed(UnaccountedSeconds());
    accountedMs = ms;
    DropSavedBoard();
  }
  levelCompleted = true;
  const std::string line = play.kind == Play::Kind::Daily ? "YOU'VE COMPLETED THE DAILY PUZZLE OF " +
                                                                engine::IsoDate(engine::DateOfDay(b)) + "."
                                                          : CompletedLine(b);
  if (BoardFace* f = face.Get()) f->LevelFinished();
  StartBoardRoutine(kCompletionSeconds, [this, line, time, coins] { LevelCompleteRoutine(line, time, coins); });
}

void GameScene::LevelCompleteRoutine(const std::string& line, const std::string& time, int coins) {
  HideBanner();
  if (BoardFace* f = face.Get()) f->ShowCompleted(line, time, coins);
}

}  // namespace digitfit
