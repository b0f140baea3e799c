#include "ui/ConfirmDialog.h"

#include "board/GameScene.h"
#include "ui/AudioPlay.h"
#include "ui/GameFace.h"
#include "ui/SceneNames.h"

namespace digitfit {

void Confirm::Start() {
  btnOk->AddListener([this] { OkOnClick(); });
  btnClose->AddListener([this] { CloseOnClick(); });
}

void Confirm::AskReset() {
  txtContent->SetText(kResetQuestion);
  object()->SetActive(true);
}

void Confirm::OkOnClick() {
  Common::ClickSound();
  GameScene::DropSavedBoard();
  engine().LoadScene(kGameScene);
}

void Confirm::CloseOnClick() {
  Common::ClickSound();
  object()->SetActive(false);
  // Taps stay refused: the Settings dialog that asked is on screen again.
  if (GameFace* face = GameFace::Inst.Get(); face && face->canvasSettings) face->canvasSettings->SetActive(true);
}

}  // namespace digitfit
