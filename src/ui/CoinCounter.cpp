#include "ui/CoinCounter.h"

#include "data/Common.h"

namespace digitfit {

namespace {

inline constexpr Color32 kGain{96, 220, 120, 255};
inline constexpr Color32 kLoss{255, 120, 110, 255};

}  // namespace

void CoinCounter::Start() {
  Show(Common::GetInt(Common::KEY_TOTAL_COIN));
  if (cue) cue->SetActive(false);
}

void CoinCounter::Show(int total) {
  if (txtCoins) txtCoins->SetText(std::to_string(total));
}

std::string CoinCounter::CueText(int before, int after) {
  const int64_t change = static_cast<int64_t>(after) - before;
  return (change < 0 ? "\u2212" : "+") + std::to_string(change < 0 ? -change : change);
}

void CoinCounter::Changed(int before, int after) {
  Show(after);
  if (!cue || !txtCue || before == after) return;
  txtCue->SetText(CueText(before, after));
  txtCue->SetColor(ToColor(after > before ? kGain : kLoss));
  cue->SetActive(true);
  const int shown = ++cues_;
  StartRoutine(kCueSeconds, [this, shown] {
    if (shown == cues_) cue->SetActive(false);
  });
}

}  // namespace digitfit
