#pragma once

#include "engine/Engine.h"

namespace digitfit {

// Where a scene holds its dialogs' screen objects, as the tables of dialogs name them
// (scenes/DialogTable.h): the game scene's heads-up display (GameFace) holds those of the game
// scene, the title (TitleFace) those of the title; a dialog that a scene does not have stays null.
struct DialogRoots {
  engine::Object* canvasAlert = nullptr;
  engine::Object* canvasSettings = nullptr;
  engine::Object* canvasSuggestion = nullptr;
  engine::Object* canvasSS = nullptr;  // the level-completed ("success screen") dialog, a Success
  engine::Object* canvasHowTo = nullptr;  // the first level's guide
  // The question before a reset or an import (ConfirmDialog.h).
  engine::Object* canvasConfirm = nullptr;
  // Settings' "move progress" (MoveDialog.h).
  engine::Object* canvasMove = nullptr;
  // The list of finished levels, to play one again (LevelsList.h): on the title.
  engine::Object* canvasLevels = nullptr;
  // The totals of the player's record (StatsDialog.h): on the title and from Settings.
  engine::Object* canvasStats = nullptr;
};

}  // namespace digitfit
