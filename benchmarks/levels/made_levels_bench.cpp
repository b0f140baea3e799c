// The levels made on the device: how long each takes from nothing, how long a slice of the work
// holds the thread, and when the next level is ready after a level past the shipped ones starts.
//   made_levels_bench [FIRST COUNT]   the levels past 300 to make (0-based indices; default 300 40)
// One run each, on this machine's clock: the levels are deterministic, their times are what varies.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "apps/shared/session/GameSession.h"
#include "board/GameScene.h"
#include "board/LevelMaker.h"
#include "data/Progress.h"
#include "engine/MemoryServices.h"
#include "levelgen/check.h"
#include "levelgen/generator.h"
#include "platform/DirResources.h"
#include "scenes/Scenes.h"

using namespace digitfit;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Spread {
  std::vector<double> v;
  void Add(double x) { v.push_back(x); }
  double At(double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
  }
  std::string Text() {
    char out[160];
    std::snprintf(out, sizeof out, "median %.0f ms, 90%% %.0f ms, most %.0f ms (%zu)", At(0.5), At(0.9), At(1.0), v.size());
    return out;
  }
};

// The game started on level `index` past the shipped ones, as after a restart straight onto the
// board; the time until the level after it is ready, its slices run back to back as the desktop's
// loop runs them, and the longest of them.
struct NextReady {
  double ms = 0;
  double longestSliceMs = 0;
  long slices = 0;
};

NextReady TimeNextReady(int index) {
  engine::MemoryServiceSet services(1);
  platform::DirResources shipped(DIGITFIT_ASSETS_DIR);
  engine::Services s = services.services();
  s.resources = &shipped;
  services.prefs.SetInt(Progress::LevelTimeKey(index), 60000);
  services.prefs.SetInt(Common::KEY_CURR_LEVEL, index);
  session::GameSession game(s);
  engine::Engine& e = game.engine();
  engine::Engine::Scope scope(e);
  game.Start(kGameScene);
  LevelMaker* maker = LevelMaker::Inst.Get();
  NextReady r;
  const auto start = Clock::now();
  while (!maker->Ready(LevelId::Numbered(index + 1))) {
    const auto t = Clock::now();
    e.AdvanceMicros(0);
    r.longestSliceMs = std::max(r.longestSliceMs, Ms(Clock::now() - t));
  }
  r.ms = Ms(Clock::now() - start);
  r.slices = maker->slices();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int first = argc > 2 ? std::atoi(argv[1]) : 300;
  const int count = argc > 2 ? std::atoi(argv[2]) : 40;
  platform::DirResources shipped(DIGITFIT_ASSETS_DIR);

  Spread made, standIns, daily;
  int stoodIn = 0;
  for (int i = first; i < first + count; ++i) {
    const auto t = Clock::now();
    const levelgen::Generated g = levelgen::GenerateLevel(levelgen::kDefaultSeed, i);
    const bool checked = !g.text.empty() && levelgen::CheckShippedLevel(g.text, i).ok;
    const double ms = Ms(Clock::now() - t);
    made.Add(ms);
    if (!checked) {
      ++stoodIn;
      standIns.Add(ms);
    }
  }
  std::printf("a level past 300 made from nothing (levels %d to %d):  %s\n", first + 1, first + count, made.Text().c_str());
  std::printf("  failing a check, the shipped stand-in instead:      %d of %d\n", stoodIn, count);

  Spread ready, slice;
  for (int i = first; i < first + count; ++i) {
    const NextReady r = TimeNextReady(i);
    ready.Add(r.ms);
    slice.Add(r.longestSliceMs);
  }
  std::printf("level n+1 ready after level n starts, from nothing:    %s\n", ready.Text().c_str());
  std::printf("  the longest slice of the work, each level's longest: %s\n", slice.Text().c_str());

  for (int day = engine::DaysSinceEpoch({2027, 1, 4}); day < engine::DaysSinceEpoch({2027, 1, 4}) + 28; ++day) {
    const auto t = Clock::now();
    const std::string text = MakeLevelText(LevelId::Daily(day), shipped);
    daily.Add(Ms(Clock::now() - t));
  }
  std::printf("a daily puzzle made (28 days from 2027-01-04):         %s\n", daily.Text().c_str());
  return 0;
}
