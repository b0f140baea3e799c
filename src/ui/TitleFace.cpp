/*
 * Wires the title's three buttons and its streak line, and has the levels that play needs next
 * made ahead of time. Awake registers the instance and Start then acts only for the registered
 * one, so Awake must come first.
 */
#include "ui/TitleFace.h"

#include "board/GameScene.h"
#include "board/LevelMaker.h"
#include "board/Play.h"
#include "data/Progress.h"
#include "ui/AudioPlay.h"
#include "ui/LevelsList.h"
#include "ui/StatsDialog.h"

namespace digitfit {

void TitleFace::Awake() { engine::RegisterSingleton(Inst, this, false); }

void TitleFace::Start() {
  if (Inst.Get() != this) return;
  btnDaily->AddListener([this] { DailyOnClick(); });
  btnLevels->AddListener([this] { LevelsOnClick(); });
  btnStats->AddListener([this] { StatsOnClick(); });
  if (txtStreak) txtStreak->SetText(StreakLine(engine()));
  // Past the shipped levels, the level that play goes on with is made while the title shows.
  if (LevelMaker* maker = LevelMaker::Inst.Get())
    for (int ahead = 0; ahead <= 1; ++ahead) {
      // Looks at the current level and the one after it. At MAX_LEVEL - 1 only the second pass
      // prepares anything, since level MAX_LEVEL is the first that has to be made.
      const int level = GameScene::GetCurrentLevel() + ahead;
      if (level >= Common::MAX_LEVEL && level <= Progress::kLastLevelIndex) maker->Prepare(LevelId::Numbered(level));
    }
}

void TitleFace::DailyOnClick() {
  Common::ClickSound();
  StartPlay(engine(), Play::Daily(Today(engine())));
}

void TitleFace::LevelsOnClick() {
  Common::ClickSound();
  if (canvasLevels) canvasLevels->GetComponent<LevelsList>()->Show();
}

void TitleFace::StatsOnClick() {
  Common::ClickSound();
  if (canvasStats) canvasStats->GetComponent<StatsDialog>()->Show(false);
}

std::string TitleFace::StreakLine(engine::Engine& e) {
  const int today = Today(e);
  const Progress::Streak streak = Progress::StreakOn(today);
  const bool doneToday = Progress::DailyBest(today).has_value();
  // A streak of 0 still gets its line when today's puzzle is done.
  if (streak.current == 0 && !doneToday) return "";
  return "DAILY STREAK " + std::to_string(streak.current) + (doneToday ? " - TODAY'S IS DONE" : "");
}

}  // namespace digitfit
