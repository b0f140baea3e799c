/*
 * Fills the totals from the stored record at the moment the dialog is shown; nothing refreshes
 * them while it stays open. Show remembers which dialog it was opened from, and CloseOnClick reads
 * that to decide whether Settings comes back.
 */
#include "ui/StatsDialog.h"

#include "board/GameScene.h"
#include "board/Play.h"
#include "data/Progress.h"
#include "ui/AudioPlay.h"
#include "ui/GameFace.h"

namespace digitfit {

void StatsDialog::Start() {
  btnClose->AddListener([this] { CloseOnClick(); });
}

void StatsDialog::Show(bool fromSettings) {
  fromSettings_ = fromSettings;
  // One reading supplies both the current and the best streak, so the two figures are for the same
  // day.
  const Progress::Streak streak = Progress::StreakOn(Today(engine()));
  txtLevels->SetText(std::to_string(GameScene::GetCurrentLevel()));
  txtDailies->SetText(std::to_string(Progress::DailiesFinished()));
  txtTime->SetText(Progress::ClockText(Progress::TimePlayedSeconds()));
  txtStreak->SetText(std::to_string(streak.current));
  txtBest->SetText(std::to_string(streak.best));
  object()->SetActive(true);
}

void StatsDialog::CloseOnClick() {
  Common::ClickSound();
  object()->SetActive(false);
  // Taps on the board stay refused: the Settings dialog that opened it is on screen again.
  if (!fromSettings_) return;
  if (GameFace* face = GameFace::Inst.Get(); face && face->canvasSettings) face->canvasSettings->SetActive(true);
}

}  // namespace digitfit
