// Figures for the shipped levels: solving, grading and checking them, generating all 300, and
// generating one level past them, at the top of the curve, on one thread as a device would.
// Goals: a solution count under 5 ms per level, the whole check under 5 s, generating all 300
// under 5 minutes on 2 cores, a level at the top of the curve in about a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "levelgen/batch.h"
#include "levelgen/check.h"
#include "levelgen/generator.h"
#include "levelgen/solver.h"

namespace {

using namespace levelgen;

const std::vector<std::string>& ShippedTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    for (int i = 0; i < kLevelCount; ++i) {
      std::ifstream in(std::string(DIGITFIT_LEVELS_DIR) + "/lst_" + std::to_string(i) + ".txt", std::ios::binary);
      if (!in) throw std::runtime_error("cannot read shipped level " + std::to_string(i));
      std::ostringstream ss;
      ss << in.rdbuf();
      out.push_back(ss.str());
    }
    return out;
  }();
  return texts;
}

const std::vector<Model>& ShippedModels() {
  static const std::vector<Model> models = [] {
    std::vector<Model> out;
    for (const auto& text : ShippedTexts()) out.push_back(Model::Build(PuzzleOf(ParseLevel(text).level)));
    return out;
  }();
  return models;
}

// One level's solution count; the argument is the level index.
void BM_CountSolutions(benchmark::State& state) {
  const Model& m = ShippedModels()[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(CountSolutions(m, 2));
  state.counters["numbers"] = m.slotCount;
}
BENCHMARK(BM_CountSolutions)->Arg(0)->Arg(99)->Arg(199)->Arg(249)->Arg(299)->Unit(benchmark::kMicrosecond);

// Every shipped level's solution count, with the slowest single level as a counter.
void BM_CountSolutionsAllLevels(benchmark::State& state) {
  double slowestMs = 0;
  for (auto _ : state) {
    for (const Model& m : ShippedModels()) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(CountSolutions(m, 2));
      slowestMs = std::max(slowestMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  state.counters["slowest_level_ms"] = slowestMs;
  state.counters["per_level_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLevelCount,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CountSolutionsAllLevels)->Unit(benchmark::kMillisecond);

// One level's grade, move by move; the argument is the level index.
void BM_Grade(benchmark::State& state) {
  const Model& m = ShippedModels()[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(GradePuzzle(m).effort);
}
BENCHMARK(BM_Grade)->Arg(0)->Arg(149)->Arg(299)->Unit(benchmark::kMicrosecond);

// What `levelgen --check` does per level: parse, grid rules, count, grade, its target.
void BM_CheckAllLevels(benchmark::State& state) {
  for (auto _ : state)
    for (int i = 0; i < kLevelCount; ++i)
      benchmark::DoNotOptimize(CheckShippedLevel(ShippedTexts()[static_cast<std::size_t>(i)], i).ok);
}
BENCHMARK(BM_CheckAllLevels)->Unit(benchmark::kMillisecond);

// All 300 levels on the given number of threads (2 is the goal's machine).
void BM_GenerateAllLevels(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const auto levels = GenerateLevels(kDefaultSeed, 0, kLevelCount, threads);
    for (std::size_t i = 0; i < levels.size(); ++i)
      if (levels[i].text != ShippedTexts()[i]) state.SkipWithError("generated level differs from the shipped one");
  }
}
BENCHMARK(BM_GenerateAllLevels)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Levels 301 to 320, one at a time on this thread: what the game would make past the shipped ones.
// The counters give the slowest of them and how many met their target.
void BM_GenerateTopLevels(benchmark::State& state) {
  double slowest = 0;
  int onTarget = 0;
  for (auto _ : state) {
    onTarget = 0;
    for (int i = kLevelCount; i < kLevelCount + 20; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const Generated g = GenerateLevel(kDefaultSeed, i);
      slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      onTarget += g.onTarget ? 1 : 0;
    }
  }
  state.counters["per_level_s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 20,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["slowest_s"] = slowest;
  state.counters["on_target"] = onTarget;
}
BENCHMARK(BM_GenerateTopLevels)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
