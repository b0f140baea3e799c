#pragma once

#include "engine/Engine.h"
#include "engine/Singleton.h"
#include "ui/DialogRoots.h"

namespace digitfit {

// What the title offers beside its play button (StartScene): the day's puzzle, the list of finished
// levels to play again, the player's record; the daily streak under them; and the title's dialogs.
class TitleFace : public engine::Component, public DialogRoots {
 public:
  static constexpr engine::Instance<TitleFace> Inst{};

  engine::Button* btnDaily = nullptr;
  engine::Button* btnLevels = nullptr;
  engine::Button* btnStats = nullptr;
  engine::Text* txtStreak = nullptr;

  void Awake() override;
  void Start() override;
  void DailyOnClick();
  void LevelsOnClick();
  void StatsOnClick();
  // "DAILY STREAK 3", and whether today's puzzle is done; nothing before the first one.
  static std::string StreakLine(engine::Engine& e);
};

}  // namespace digitfit
