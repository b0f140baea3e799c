#pragma once

#include <string>
#include <vector>

#include "data/Records.h"
#include "engine/Engine.h"

namespace digitfit {

// What the board asks of the screen around it: the heads-up display with its dialogs and sounds.
// The game scene's GameFace answers (ui/GameFace.h); the board knows no more of it than this, so the
// rules of play never reach into a dialog.
class BoardFace : public engine::Component {
 public:
  // The level's title over the board ("LEVEL 7").
  virtual void ShowLevelTitle(const std::string& title) = 0;
  // The message dialog with a message about the board; its close acts on the stored AlertType.
  virtual void ShowAlert(const std::string& text) = 0;
  // The message dialog with a notice that closes as a plain message whatever the store holds.
  virtual void ShowNotice(const std::string& text) = 0;
  // The level-completed dialog with its text and the time the level took (with the best, for a
  // level played again).
  virtual void ShowCompleted(const std::string& text, const std::string& time, int coins) = 0;
  // Whether a dialog stands over the board (the message dialog leaves it in view): its time does
  // not count meanwhile.
  virtual bool CoversBoard() const = 0;
  // Hides the help dialog's offer, once the help it offered is under way.
  virtual void HideOffer() = 0;
  // The sound of a tap on a board cell.
  virtual void PlayCellSound() = 0;
  // A placement wrote its digits into these cells, in the slot's order (an animation may follow).
  virtual void DigitsPlaced(const std::vector<Coord>& /*cells*/) {}
  // Every slot holds a number (an animation may follow, over before the completed dialog).
  virtual void LevelFinished() {}
};

}  // namespace digitfit
