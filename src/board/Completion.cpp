// A level is finished when every slot holds a number: its coins, the next level, the success dialog.

#include "board/GameScene.h"

#include "ui/Dialogs.h"
#include "ui/GameFace.h"

namespace digitfit {

void GameScene::CheckCompletion() {
  if (!BoardRules::LevelComplete(numberLst)) return;
  for (const auto& e : numberLst)
    if (!SameDigits(e.digits, e.filledStr)) engine().Log("Wrong at matching !!");
  engine().Log("finished level.");
  touchAllowed = false;
  StartBoardRoutine(kCompletionSeconds, [this] { LevelCompleteRoutine(); });
}

void GameScene::LevelCompleteRoutine() {
  HideBanner();
  Common::AddCoins(Common::COIN_PER_LEVEL_SUCCESS);
  const int b = GetCurrentLevel();
  if (b < Common::MAX_LEVEL - 1) Common::SetInt(Common::KEY_CURR_LEVEL, b + 1);
  const std::string line =
      "YOU'VE COMPLETED THE LEVEL " + std::to_string(b + 1) + "/" + std::to_string(Common::MAX_LEVEL) + ".";
  GameFace* face = GameFace::Inst.Get();
  if (!face || !face->canvasSS) return;
  face->canvasSS->GetComponent<Success>()->SetTxtContent(line);
  face->canvasSS->SetActive(true);
}

}  // namespace digitfit
