#include "ui/Dialogs.h"

#include <algorithm>

#include "ads/Ads.h"
#include "board/GameScene.h"
#include "board/LevelMaker.h"
#include "board/SceneNames.h"
#include "data/Common.h"
#include "ui/AudioPlay.h"
#include "ui/ConfirmDialog.h"
#include "ui/GameFace.h"
#include "ui/MoveDialog.h"
#include "ui/StatsDialog.h"

namespace digitfit {

namespace {

GameScene* Scene() { return GameScene::Inst.Get(); }

// The close buttons of the help and Settings dialogs: the banner returns and taps are accepted again.
void CloseHelpDialog(engine::Component& dialog) {
  Common::ClickSound();
  if (GameScene* scene = Scene()) {
    scene->ShowBanner();
    scene->touchAllowed = true;
  }
  dialog.object()->SetActive(false);
}

}  // namespace

// ---------------------------------------------------------------- message dialog

void Alert::Start() {
  btnClose->AddListener([this] { CloseOnClick(); });
}

void Alert::SetMessage(const std::string& text) {
  // The game's messages fit the window at their size; a longer notice (one that names a file) is
  // set smaller, so that it fits a phone's narrow window too.
  if (messageSize_ == 0.0f) messageSize_ = txtAlert->fontSize;
  txtAlert->fontSize = text.size() > kLongMessage ? messageSize_ * 0.75f : messageSize_;
  txtAlert->SetText(text);
}

void Alert::ShowAlert(const std::string& text) {
  if (posted_) waiting_.push_front(txtAlert->text());
  posted_ = false;
  notice_ = false;
  SetMessage(text);
  object()->SetActive(true);
}

void Alert::ShowNotice(const std::string& text) {
  ShowAlert(text);
  notice_ = true;
}

void Alert::PostNotice(const std::string& text) {
  waiting_.push_back(text);
  if (!object()->activeSelf()) ShowNextPosted();
}

void Alert::Withdraw(const std::string& text) {
  waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), text), waiting_.end());
  if (posted_ && object()->activeSelf() && txtAlert->text() == text) ShowNextPosted();
}

void Alert::ShowNextPosted() {
  posted_ = !waiting_.empty();
  if (!posted_) {
    object()->SetActive(false);
    return;
  }
  notice_ = false;
  SetMessage(waiting_.front());
  waiting_.pop_front();
  object()->SetActive(true);
}

void Alert::OnDestroy() {
  std::vector<std::string> unseen;
  if (posted_ && object()->activeSelf()) unseen.push_back(txtAlert->text());
  unseen.insert(unseen.end(), waiting_.begin(), waiting_.end());
  waiting_.clear();
  posted_ = false;
  auto& later = engine().Local<WaitingNotices>().texts;
  later.insert(later.begin(), unseen.begin(), unseen.end());
}

void Alert::CloseOnClick() {
  Common::ClickSound();
  if (posted_) {
    ShowNextPosted();
    return;
  }
  GameScene* scene = Scene();
  const int type = notice_ ? static_cast<int>(AlertType::PureAlert) : Common::GetInt(Common::KEY_ALERT_TYPE);
  notice_ = false;
  switch (type) {
    case static_cast<int>(AlertType::WrongCombAlert):
      if (scene) scene->StopLastFill();
      break;
    case static_cast<int>(AlertType::ClearWrongFillIns):
      if (scene) scene->ClearThemAll();
      break;
    default:
      // A plain message; so is a stored type the game does not know, which must not leave the
      // board refusing every tap for good.
      if (scene) {
        scene->touchAllowed = true;
        scene->ShowBanner();
      }
      break;
  }
  ShowNextPosted();
}

// ---------------------------------------------------------------- level completed

void Success::Start() {
  btnNext->AddListener([this] { NextOnClick(); });
  btnRate->AddListener([this] { RateOnClick(); });
}

void Success::SetTxtContent(const std::string& text) { txtContent->SetText(text); }

void Success::SetTime(const std::string& text) {
  if (txtTime) txtTime->SetText(text);
}

void Success::SetCoins(int coins) {
  if (!txtCoins) return;
  txtCoins->SetText(coins > 0 ? "+" + std::to_string(coins) + " COINS" : "");
  txtCoins->object()->SetActive(coins > 0);
}

void Success::SetGoesOn(bool goesOn) {
  goesOn_ = goesOn;
  if (auto* caption = btnNext->object()->GetComponentInChildren<engine::Text>()) caption->SetText(goesOn ? "NEXT LEVEL" : "DONE");
}

void Success::NextOnClick() {
  Common::ClickSound();
  if (!goesOn_) {
    engine().LoadScene(kTitleScene);
    return;
  }
  // A level made on the device that is not made yet is waited for, with a word to the player.
  StartPlay(engine(), Play::Levels());
}

void Success::RateOnClick() {
  Common::ClickSound();
  Common::Rate();
}

// ---------------------------------------------------------------- help

void Suggestion::Start() {
  btnClose->AddListener([this] { CloseOnClick(); });
  btnOk->AddListener([this] { OkOnClick(); });
}

void Suggestion::SetInfo(const std::string& title, const std::string& content) {
  txtTitle->SetText(title);
  txtContent->SetText(content);
}

void Suggestion::CloseOnClick() { CloseHelpDialog(*this); }

void Suggestion::OkOnClick() {
  GameScene* scene = Scene();
  switch (Common::GetInt(Common::KEY_SUGGESTION)) {
    case static_cast<int>(SuggestionKind::Hint):
      if (scene) scene->Hint();
      break;
    case static_cast<int>(SuggestionKind::MoreCoin):
      Common::CallReward();
      break;
    case static_cast<int>(SuggestionKind::ScanForWrongFill):
      if (scene) scene->ScanForWrongFillIns();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- settings

void Settings::Start() {
  btnClose->AddListener([this] { CloseOnClick(); });
  btnResetGame->AddListener([this] { ResetGameOnClick(); });
  btnMoreCoin->AddListener([this] { MoreCoinOnClick(); });
  btnRate->AddListener([this] { RateOnClick(); });
  if (btnSound) btnSound->AddListener([this] { SoundOnClick(); });
  if (btnMove) btnMove->AddListener([this] { MoveOnClick(); });
  if (btnStats) btnStats->AddListener([this] { StatsOnClick(); });
  ShowSound();
}

void Settings::CloseOnClick() { CloseHelpDialog(*this); }

void Settings::ResetGameOnClick() {
  Common::ClickSound();
  // A reset wipes the board for good, so it is asked first.
  GameFace* face = GameFace::Inst.Get();
  if (!face || !face->canvasConfirm) return;
  object()->SetActive(false);
  face->canvasConfirm->GetComponent<Confirm>()->AskReset();
}

void Settings::MoveOnClick() {
  Common::ClickSound();
  GameFace* face = GameFace::Inst.Get();
  if (!face || !face->canvasMove) return;
  object()->SetActive(false);
  face->canvasMove->GetComponent<MoveProgress>()->Open();
}

void Settings::MoreCoinOnClick() {
  Common::ClickSound();
  if (GameFace* face = GameFace::Inst.Get()) face->MoreCoinRequest();
}

void Settings::RateOnClick() {
  Common::ClickSound();
  Common::Rate();
}

void Settings::StatsOnClick() {
  Common::ClickSound();
  GameFace* face = GameFace::Inst.Get();
  if (!face || !face->canvasStats) return;
  object()->SetActive(false);
  face->canvasStats->GetComponent<StatsDialog>()->Show(true);
}

void Settings::SoundOnClick() {
  Common::ClickSound();
  Common::SetSoundOn(!Common::SoundOn());
  ShowSound();
}

void Settings::ShowSound() {
  if (!btnSound) return;
  if (auto* caption = btnSound->object()->GetComponentInChildren<engine::Text>())
    caption->SetText(Common::SoundOn() ? "SOUND: ON" : "SOUND: OFF");
}

}  // namespace digitfit
