#pragma once

#include <vector>

#include "engine/Engine.h"

namespace digitfit {

// The board's short animations, on the engine's clock, which move what they show and change nothing
// the game reads: a placed number's digits drop into their cells one after the other, and a finished
// level's digits hop in a wave from the top left corner while confetti falls over the board. Each
// ends well before the routine it goes with (the finished board's 2 s before its dialog), and once
// it has ended nothing is drawn for it.
class BoardMotion : public engine::Component {
 public:
  // How long a digit takes to settle, and how much later each next one starts.
  static constexpr double kSettleSeconds = 0.22;
  static constexpr double kSettleStagger = 0.03;
  // A digit's hop in the wave, and the delay from one diagonal of cells to the next.
  static constexpr double kHopSeconds = 0.36;
  static constexpr double kWaveStep = 0.035;
  // The confetti's fall.
  static constexpr double kConfettiSeconds = 1.6;

  engine::Object* board = nullptr;  // the confetti falls over it
  engine::Object* layer = nullptr;  // what the confetti is made in: over the board, under the dialogs

  // The digits of these cells (their buttons, in the slot's order) settle.
  void Settle(const std::vector<engine::Object*>& cells);
  // The cells of a finished board (row by row, cols a row) hop, and confetti falls.
  void Celebrate(const std::vector<engine::Object*>& cells, int cols);

 private:
  void Confetti();
  // The height of each label's cell, 0 for a label gone.
  std::vector<float> CellHeights(const std::vector<engine::Ref<engine::Object>>& labels);
};

}  // namespace digitfit
