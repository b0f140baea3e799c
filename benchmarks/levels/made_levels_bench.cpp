// The levels made on the device: how long each takes from nothing, how long a slice of the work
// holds the thread, and when the next level is ready after a level past the shipped ones starts.
//   made_levels_bench [FIRST COUNT [DAYS]]   the levels past 300 to make (0-based indices; default
//                                            300 40) and the daily puzzles (default 28 days)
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
  double fromStartMs = 0;  // the game's start included (a restart reads and checks the kept levels there)
  double longestSliceMs = 0;
  long slices = 0;
};

NextReady RunUntilNextReady(const engine::Services& s, int index) {
  const auto begun = Clock::now();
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
  r.fromStartMs = Ms(Clock::now() - begun);
  r.slices = maker->slices();
  return r;
}

// From nothing; or, restarted, after the game ran on the same store until the level after it was
// made and then started again.
NextReady TimeNextReady(int index, bool restarted = false) {
  engine::MemoryServiceSet services(1);
  platform::DirResources shipped(DIGITFIT_ASSETS_DIR);
  engine::Services s = services.services();
  s.resources = &shipped;
  services.prefs.SetInt(Progress::LevelTimeKey(index), 60000);
  services.prefs.SetInt(Common::KEY_CURR_LEVEL, index);
  if (restarted) RunUntilNextReady(s, index);
  return RunUntilNextReady(s, index);
}

}  // namespace

int main(int argc, char** argv) {
  const int first = argc > 2 ? std::atoi(argv[1]) : 300;
  const int count = argc > 2 ? std::atoi(argv[2]) : 40;
  const int days = argc > 3 ? std::atoi(argv[3]) : 28;
  platform::DirResources shipped(DIGITFIT_ASSETS_DIR);

  Spread made, retried, daily;
  int firstFailed = 0, stoodIn = 0;
  for (int i = first; i < first + count; ++i) {
    const auto t = Clock::now();
    const MadeLevel level = MakeLevel(LevelId::Numbered(i), shipped);
    const double ms = Ms(Clock::now() - t);
    made.Add(ms);
    if (level.tries > 1 || level.standIn) {
      ++firstFailed;
      retried.Add(ms);
    }
    stoodIn += level.standIn ? 1 : 0;
  }
  std::printf("a level past 300 made from nothing (levels %d to %d):  %s\n", first + 1, first + count, made.Text().c_str());
  std::printf("  its first try failing a check:                      %d of %d, made in %s\n", firstFailed, count,
              retried.Text().c_str());
  std::printf("  every try failing, the shipped stand-in instead:    %d of %d\n", stoodIn, count);

  Spread ready, slice;
  for (int i = first; i < first + count; ++i) {
    const NextReady r = TimeNextReady(i);
    ready.Add(r.ms);
    slice.Add(r.longestSliceMs);
  }
  std::printf("level n+1 ready after level n starts, from nothing:    %s\n", ready.Text().c_str());
  std::printf("  the longest slice of the work, each level's longest: %s\n", slice.Text().c_str());

  Spread restarted;
  for (int i = first; i < first + count; ++i) restarted.Add(TimeNextReady(i, true).fromStartMs);
  std::printf("level n+1 ready after a restart on level n, from its start: %s\n", restarted.Text().c_str());

  const int firstDay = engine::DaysSinceEpoch({2027, 1, 4});
  int dailyFirstFailed = 0, dailyStoodIn = 0;
  for (int day = firstDay; day < firstDay + days; ++day) {
    const auto t = Clock::now();
    const MadeLevel level = MakeLevel(LevelId::Daily(day), shipped);
    daily.Add(Ms(Clock::now() - t));
    dailyFirstFailed += level.tries > 1 || level.standIn ? 1 : 0;
    dailyStoodIn += level.standIn ? 1 : 0;
  }
  std::printf("a daily puzzle made (%d days from 2027-01-04):         %s\n", days, daily.Text().c_str());
  std::printf("  its first try failing a check: %d; the stand-in after every try: %d\n", dailyFirstFailed, dailyStoodIn);
  return 0;
}
