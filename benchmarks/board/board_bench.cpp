// Costs of the game scene: its start (level text to board and panel) and the two taps of play,
// across grid sizes, so that the growth with cells plus numbers shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "board/GameScene.h"
#include "engine/Engine.h"
#include "engine/MemoryServices.h"
#include "apps/shared/session/GameSession.h"
#include "scenes/Scenes.h"

using namespace digitfit;

namespace {

std::string ReadLevel(int index) {
  std::ifstream in(std::string(DIGITFIT_LEVELS_DIR) + "/lst_" + std::to_string(index) + ".txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game as the front ends start it, on the board of one level.
struct World {
  explicit World(int level) : services(7) {
    services.resources.Put("Data/lst_" + std::to_string(level), ReadLevel(level));
    services.prefs.SetInt(Common::KEY_CURR_LEVEL, level);
    game = std::make_unique<session::GameSession>(services.services());
    scope.emplace(engine());
    game->Start(kGameScene);
  }
  engine::Engine& engine() { return game->engine(); }
  engine::MemoryServiceSet services;
  std::unique_ptr<session::GameSession> game;
  std::optional<engine::Engine::Scope> scope;
};

// Levels picked by size: the smallest, some between and the largest by cells plus numbers.
std::vector<int> LevelsBySize() {
  std::vector<std::pair<size_t, int>> sizes;
  for (int i = 0; i < Common::MAX_LEVEL; i += 1) {
    std::string text = ReadLevel(i);
    if (text.empty()) continue;
    int rows = 0, cols = 0;
    std::istringstream(text.substr(0, text.find('\n'))) >> rows;
    cols = std::stoi(text.substr(text.find(',') + 1));
    sizes.emplace_back(static_cast<size_t>(rows * cols) + static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), i);
  }
  std::sort(sizes.begin(), sizes.end());
  std::vector<int> picked;
  if (sizes.empty()) return picked;
  for (size_t k = 0; k < 5; ++k) picked.push_back(sizes[(sizes.size() - 1) * k / 4].second);
  return picked;
}

void Counters(benchmark::State& state, World&) {
  GameScene* s = GameScene::Inst.Get();
  state.counters["cells"] = static_cast<double>(s->rowCount * s->colCount);
  state.counters["numbers"] = static_cast<double>(s->numberLst.size());
}

void BM_SceneStart(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    w.engine().LoadScene(kGameScene);
    benchmark::DoNotOptimize(GameScene::Inst.Get());
  }
  Counters(state, w);
}

engine::Vec2 Centre(World& w, engine::Object* o) {
  engine::Rect r = w.engine().WorldRect(o);
  return {r.x + r.w / 2, r.y + r.h / 2};
}

void BM_CellTap(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  GameScene* s = GameScene::Inst.Get();
  // A cell of the first free slot: repeated taps alternate or re-select, each a full selection.
  const NumberEntry* slot = nullptr;
  for (const auto& e : s->numberLst)
    if (!e.isFilled) {
      slot = &e;
      break;
    }
  engine::Vec2 at = Centre(w, s->mapInfo.at(slot->cells[0]).cellBtn);
  for (auto _ : state) w.engine().Tap(at);
  Counters(state, w);
}

void BM_NumberTap(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  GameScene* s = GameScene::Inst.Get();
  // A slot whose crossings stay open and two numbers of its length that both fit there: each tap
  // places one over the other, the whole placement path with its crossing checks.
  for (size_t i = 0; i < s->numberLst.size(); ++i) {
    NumberEntry& slot = s->numberLst[i];
    if (slot.isFilled) continue;
    std::vector<TxtInput*> fitting;
    for (int r = 0; r < s->PanelRowCount(); ++r)
      for (TxtInput* t : s->PanelRow(r)->rowLst)
        if (t->object()->activeSelf() && !t->isChosen && t->originalStr.size() == slot.cells.size()) fitting.push_back(t);
    if (fitting.size() < 2) continue;
    w.engine().Tap(Centre(w, s->mapInfo.at(slot.cells[0]).cellBtn));
    if (s->selectedIdx != static_cast<int>(i)) continue;
    TxtInput* a = fitting[0];
    TxtInput* b = fitting[1];
    w.engine().Tap(Centre(w, a->object()));
    w.engine().Tap(Centre(w, b->object()));
    if (!s->touchAllowed || slot.filledStr != b->originalStr) break;
    engine::Vec2 pa = Centre(w, a->object());
    engine::Vec2 pb = Centre(w, b->object());
    bool flip = false;
    for (auto _ : state) {
      w.engine().Tap(flip ? pb : pa);
      flip = !flip;
    }
    Counters(state, w);
    return;
  }
  state.SkipWithError("no slot with two fitting numbers");
}

void Register() {
  for (int level : LevelsBySize()) {
    benchmark::RegisterBenchmark("SceneStart", BM_SceneStart)->Arg(level)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("CellTap", BM_CellTap)->Arg(level)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("NumberTap", BM_NumberTap)->Arg(level)->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
