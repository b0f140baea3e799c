// Figures for the shipped levels: solving and checking them, and generating all 300.
// Goals: a solution count under 5 ms per level, the whole check under 5 s, generating
// all 300 under 5 minutes on 2 cores.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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

// What `levelgen --check` does per level: parse, grid rules, count, grade, aim, lessons.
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

}  // namespace

BENCHMARK_MAIN();
