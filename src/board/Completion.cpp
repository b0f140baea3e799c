// A level is finished when every slot holds a number: its coins, the next level, the success dialog.

#include "board/GameScene.h"

namespace digitfit {

void GameScene::CheckCompletion() {
  if (!BoardRules::LevelComplete(numberLst)) return;
  for (const auto& e : numberLst)
    if (!SameDigits(e.digits, e.filledStr)) engine().Log("Wrong at matching !!");
  engine().Log("finished level.");
  touchAllowed = false;
  // The completion is stored the moment the board is full, in one save: a game closed while the
  // finished board is still in view keeps its coins and goes on at the next level.
  const int b = GetCurrentLevel();
  {
    StoreBatch batch;
    Common::AddCoins(Common::COIN_PER_LEVEL_SUCCESS);
    if (b < Common::MAX_LEVEL - 1) Common::SetInt(Common::KEY_CURR_LEVEL, b + 1);
    DropSavedBoard();
  }
  levelCompleted = true;
  if (BoardFace* f = face.Get()) f->LevelFinished();
  StartBoardRoutine(kCompletionSeconds, [this, b] { LevelCompleteRoutine(b); });
}

void GameScene::LevelCompleteRoutine(int completedLevel) {
  HideBanner();
  const std::string line = "YOU'VE COMPLETED THE LEVEL " + std::to_string(completedLevel + 1) + "/" +
                           std::to_string(Common::MAX_LEVEL) + ".";
  if (BoardFace* f = face.Get()) f->ShowCompleted(line);
}

}  // namespace digitfit
