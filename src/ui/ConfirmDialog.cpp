#include "ui/ConfirmDialog.h"

#include "board/GameScene.h"
#include "ui/AudioPlay.h"
#include "ui/GameFace.h"
#include "board/SceneNames.h"

namespace digitfit {

void Confirm::Start() {
  btnOk->AddListener([this] { OkOnClick(); });
  btnClose->AddListener([this] { CloseOnClick(); });
}

void Confirm::Ask(const std::string& question, std::function<void()> ok, std::function<void()> closed) {
  ok_ = std::move(ok);
  closed_ = std::move(closed);
  // A question that names what it replaces is longer than the reset's: it is set smaller to fit.
  if (questionSize_ == 0.0f) questionSize_ = txtContent->fontSize;
  txtContent->fontSize = question.size() > kShortQuestion ? questionSize_ * 0.75f : questionSize_;
  txtContent->SetText(question);
  object()->SetActive(true);
}

void Confirm::AskReset() {
  Ask(
      kResetQuestion,
      [this] {
        if (GameScene* scene = GameScene::Inst.Get())
          scene->ResetLevel();
        else
          engine().LoadScene(kGameScene);
      },
      [] {
        // Taps stay refused: the Settings dialog that asked is on screen again.
        if (GameFace* face = GameFace::Inst.Get(); face && face->canvasSettings) face->canvasSettings->SetActive(true);
      });
}

void Confirm::OkOnClick() {
  Common::ClickSound();
  object()->SetActive(false);
  if (auto ok = ok_) ok();
}

void Confirm::CloseOnClick() {
  Common::ClickSound();
  object()->SetActive(false);
  if (auto closed = closed_) closed();
}

}  // namespace digitfit
