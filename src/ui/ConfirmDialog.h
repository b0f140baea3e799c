#pragma once

#include <functional>
#include <string>

#include "engine/Engine.h"

namespace digitfit {

// Asks before a step that cannot be taken back (a reset wipes the board, an import replaces the
// progress): OK takes the step, close goes back to the dialog that asked.
class Confirm : public engine::Component {
 public:
  static constexpr const char* kResetQuestion = "START THIS LEVEL AGAIN?";

  engine::Text* txtContent = nullptr;
  engine::Button* btnOk = nullptr;
  engine::Button* btnClose = nullptr;

  void Start() override;
  // Shows the question; after their click, OK runs ok and close runs closed, each with the dialog
  // hidden.
  void Ask(const std::string& question, std::function<void()> ok, std::function<void()> closed);
  // The reset's question: OK starts the level again, close shows the Settings dialog again.
  void AskReset();
  void OkOnClick();
  void CloseOnClick();

 private:
  static constexpr size_t kShortQuestion = 32;
  std::function<void()> ok_;
  std::function<void()> closed_;
  float questionSize_ = 0.0f;  // the question's size as the scene set it
};

}  // namespace digitfit
