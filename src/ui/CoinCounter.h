#pragma once

#include <string>

#include "engine/Engine.h"

namespace digitfit {

// The coin counter of the heads-up display: the stored total, and a short cue ("+150", "−50") beside
// it when the total changes. A tap on it offers more coins (GameFace).
class CoinCounter : public engine::Component {
 public:
  // How long a change's cue stays in view.
  static constexpr double kCueSeconds = 1.5;

  engine::Text* txtCoins = nullptr;
  engine::Object* cue = nullptr;
  engine::Text* txtCue = nullptr;

  void Start() override;
  // The total moved from before to after: the counter shows after, the cue the difference.
  void Changed(int before, int after);

  // "+150", "−50" (a minus sign, not a hyphen).
  static std::string CueText(int before, int after);
  // A total as its box shows it: whole up to 99999, then in four characters at most, rounded down
  // ("123K", "4.5M", "2.1B"), so that no total spills out of the counter or the Settings dialog.
  static std::string CoinText(int total);

 private:
  void Show(int total);
  // Counts the cues shown, so that an earlier cue's end does not hide a later one.
  int cues_ = 0;
};

}  // namespace digitfit
