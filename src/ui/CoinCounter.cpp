#include "ui/CoinCounter.h"

#include <algorithm>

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
  if (txtCoins) txtCoins->SetText(CoinText(total));
}

std::string CoinCounter::CoinText(int total) {
  if (total < 0) total = 0;
  if (total < 100000) return std::to_string(total);
  struct Unit {
    int size;
    const char* name;
  };
  for (const Unit unit : {Unit{1000000000, "B"}, Unit{1000000, "M"}, Unit{1000, "K"}}) {
    if (total < unit.size) continue;
    const int whole = total / unit.size;
    if (whole >= 10) return std::to_string(whole) + unit.name;
    return std::to_string(whole) + "." + std::to_string(total / (unit.size / 10) % 10) + unit.name;
  }
  return std::to_string(total);
}

std::string CoinCounter::CueText(int before, int after) {
  const int64_t change = static_cast<int64_t>(after) - before;
  return (change < 0 ? "\u2212" : "+") + std::to_string(change < 0 ? -change : change);
}

void CoinCounter::Changed(int before, int after) {
  // A total written below 0 is read as 0.
  before = std::max(before, 0);
  after = std::max(after, 0);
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
