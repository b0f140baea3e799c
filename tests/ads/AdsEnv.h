#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/MemoryServices.h"

// An engine with in-memory services whose log keeps each line's level and whose random draws
// can be scripted, for the ad wrappers' tests.
namespace adstest {

class LevelLog : public engine::ILog {
 public:
  void Write(engine::LogLevel level, const std::string& line) override { lines.emplace_back(level, line); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& [level, line] : lines) out.push_back(line);
    return out;
  }
  size_t Count(const std::string& line) const {
    size_t n = 0;
    for (const auto& l : lines) n += l.second == line;
    return n;
  }
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
};

// Hands out the scripted values first, then those of a seeded generator; counts every draw.
class ScriptedRandom : public engine::IRandom {
 public:
  int Range(int min, int max) override {
    ++draws;
    if (script.empty()) return fallback.Range(min, max);
    int v = script.front();
    script.pop_front();
    return v;
  }
  std::deque<int> script;
  int draws = 0;
  engine::Pcg32 fallback{7};
};

struct AdsEnv : engine::MemoryServiceSet {
  AdsEnv() : engine(Services()), scope(engine) {}
  engine::Services Services() {
    engine::Services s = services();
    s.log = &log;
    s.random = &random;
    return s;
  }
  LevelLog log;
  ScriptedRandom random;
  engine::Engine engine;
  engine::Engine::Scope scope;
};

}  // namespace adstest
