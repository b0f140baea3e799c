#pragma once

#include "engine/Engine.h"

namespace digitfit {

// Asks before the level starts again, as a wipe of the board cannot be taken back: OK resets the
// level, close goes back to the Settings dialog that asked.
class Confirm : public engine::Component {
 public:
  static constexpr const char* kResetQuestion = "START THIS LEVEL AGAIN?";

  engine::Text* txtContent = nullptr;
  engine::Button* btnOk = nullptr;
  engine::Button* btnClose = nullptr;

  void Start() override;
  void AskReset();
  void OkOnClick();
  void CloseOnClick();
};

}  // namespace digitfit
