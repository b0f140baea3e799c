#pragma once

#include "engine/Engine.h"

namespace digitfit {

// The totals of the player's record: levels finished, daily puzzles finished, time played, the
// current and the best daily streak. Reached from the title, and from Settings, to which closing it
// returns.
class StatsDialog : public engine::Component {
 public:
  engine::Text* txtLevels = nullptr;
  engine::Text* txtDailies = nullptr;
  engine::Text* txtTime = nullptr;
  engine::Text* txtStreak = nullptr;
  engine::Text* txtBest = nullptr;
  engine::Button* btnClose = nullptr;
  void Start() override;
  // Fills in the totals as the store has them and shows the dialog.
  void Show(bool fromSettings);
  void CloseOnClick();

 private:
  bool fromSettings_ = false;
};

}  // namespace digitfit
