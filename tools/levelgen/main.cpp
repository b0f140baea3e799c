// levelgen: writes, re-checks and reports the game's 300 levels.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "levelgen/check.h"
#include "levelgen/generator.h"

namespace fs = std::filesystem;
using namespace levelgen;

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  levelgen [--out DIR] [--seed N] [--threads N] [--first I] [--count N]\n"
    "      generate levels lst_I.txt .. into DIR (default: " DIGITFIT_DEFAULT_DATA_DIR ")\n"
    "  levelgen --check DIR\n"
    "      re-verify lst_0.txt .. lst_299.txt in DIR: format, grid rules, one solution, grade,\n"
    "      each level's score within 5% of its aim, the lessons of levels 1 to 10\n"
    "  levelgen --report DIR [--svg FILE]\n"
    "      table of size, numbers, tier and score per level, the teaching levels' lessons\n"
    "      and the curve per 30 levels; difficulty curve as SVG\n"
    "      (default FILE: difficulty.svg)\n"
    "  levelgen --help\n";

int Usage(const std::string& error) {
  std::cerr << "levelgen: " << error << "\n" << kUsage;
  return 2;
}

bool ParseNumber(const std::string& s, long long lo, long long hi, long long& out) {
  try {
    std::size_t used = 0;
    out = std::stoll(s, &used);
    return used == s.size() && out >= lo && out <= hi;
  } catch (const std::exception&) {
    return false;
  }
}

bool ReadFile(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return true;
}

std::vector<LevelCheck> CheckDir(const fs::path& dir, int& failures) {
  std::vector<LevelCheck> out;
  failures = 0;
  for (int i = 0; i < kLevelCount; ++i) {
    const fs::path file = dir / ("lst_" + std::to_string(i) + ".txt");
    std::string text;
    LevelCheck c;
    if (!ReadFile(file, text)) c.faults.push_back("cannot read " + file.string());
    else c = CheckShippedLevel(text, i);
    if (!c.ok) {
      ++failures;
      for (const auto& f : c.faults) std::cout << "level " << i + 1 << " (lst_" << i << ".txt): " << f << "\n";
    }
    out.push_back(std::move(c));
  }
  return out;
}

int Check(const fs::path& dir) {
  const auto start = std::chrono::steady_clock::now();
  int failures = 0;
  CheckDir(dir, failures);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (failures > 0) {
    std::cout << "levelgen --check: " << failures << " of " << kLevelCount << " levels are faulty\n";
    return 1;
  }
  std::printf("levelgen --check: all %d levels good (%.0f ms)\n", kLevelCount, ms);
  return 0;
}

int Report(const fs::path& dir, const fs::path& svgFile) {
  int failures = 0;
  const auto levels = CheckDir(dir, failures);
  // The aim columns are the generator's curve for that level, to show how close it came.
  std::printf("%5s %7s %7s %4s %5s %5s %-9s %-7s %4s %4s %4s %4s %4s %5s %4s  %s\n", "level", "size", "numbers", "tier",
              "score", "aim", "band", "aim", "T0", "T1", "T2", "T3", "auto", "T3pts", "deep", "status");
  for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
    const auto& l = levels[static_cast<std::size_t>(i)];
    const Grade& g = l.grade;
    const std::string size = std::to_string(l.level.rows) + "x" + std::to_string(l.level.cols);
    const Target t = TargetFor(i);
    const std::string aimTier = t.tierLo == t.tierHi ? TierName(t.tierLo) : TierName(t.tierLo) + "-" + TierName(t.tierHi);
    const std::string band = std::to_string(t.scoreLo) + "-" + std::to_string(t.scoreHi);
    std::printf("%5d %7s %7zu %4s %5d %5d %-9s %-7s %4d %4d %4d %4d %4d %5d %4d  %s%s\n", i + 1, size.c_str(),
                l.level.slots.size(), TierName(g.tier).c_str(), g.score, t.score, band.c_str(), aimTier.c_str(),
                g.steps[0], g.steps[1], g.steps[2], g.steps[3], g.autoFilled, g.trialPoints, g.deepestTrial,
                l.ok ? "ok" : "FAULTY", t.rest ? " (rest)" : "");
  }

  std::printf("\nteaching levels: the lesson each brings in, and the step of the grader's way where it first happens\n");
  std::printf("%5s  %-52s %4s  %s\n", "level", "teaches", "step", "what happens there");
  for (int i = 0; i < kTeachingLevels && i < static_cast<int>(levels.size()); ++i) {
    const LessonPlan plan = LessonPlanFor(i);
    const LessonSeen& seen = levels[static_cast<std::size_t>(i)].lessons[static_cast<std::size_t>(plan.teaches)];
    std::string also;
    for (int k = 0; k < kLessonCount; ++k) {
      const LessonSeen& s = levels[static_cast<std::size_t>(i)].lessons[static_cast<std::size_t>(k)];
      if (k != static_cast<int>(plan.teaches) && s.step != 0 && k != static_cast<int>(Lesson::Placing))
        also += (also.empty() ? "" : ", ") + LessonName(static_cast<Lesson>(k)) + " at " + std::to_string(s.step);
    }
    std::printf("%5d  %-52s %4s  %s%s\n", i + 1, LessonName(plan.teaches).c_str(),
                seen.step ? std::to_string(seen.step).c_str() : "-", seen.step ? seen.detail.c_str() : "never",
                also.empty() ? "" : ("; also " + also).c_str());
  }

  // The curve in spans of 30 levels, rest levels apart, to show it climbs to the end.
  std::printf("\ncurve (rest levels apart): score min/mean/max against the aim, per 30 levels\n");
  std::printf("%9s %6s %16s %16s %6s\n", "levels", "tiers", "score", "aim", "rests");
  for (int from = 0; from < static_cast<int>(levels.size()); from += 30) {
    const int to = std::min(static_cast<int>(levels.size()), from + 30);
    int lo = 1 << 30, hi = 0, sum = 0, n = 0, aimLo = 1 << 30, aimHi = 0, tierLo = kTierCount, tierHi = 0, rests = 0;
    for (int i = from; i < to; ++i) {
      const Target t = TargetFor(i);
      if (t.rest) {
        ++rests;
        continue;
      }
      const Grade& g = levels[static_cast<std::size_t>(i)].grade;
      lo = std::min(lo, g.score);
      hi = std::max(hi, g.score);
      sum += g.score;
      ++n;
      aimLo = std::min(aimLo, t.score);
      aimHi = std::max(aimHi, t.score);
      tierLo = std::min(tierLo, g.tier);
      tierHi = std::max(tierHi, g.tier);
    }
    const std::string span = std::to_string(from + 1) + "-" + std::to_string(to);
    const std::string tiers = tierLo == tierHi ? TierName(tierLo) : TierName(tierLo) + "-" + TierName(tierHi);
    const std::string score = std::to_string(lo) + "/" + std::to_string(n ? sum / n : 0) + "/" + std::to_string(hi);
    const std::string aim = std::to_string(aimLo) + "-" + std::to_string(aimHi);
    std::printf("%9s %6s %16s %16s %6d\n", span.c_str(), tiers.c_str(), score.c_str(), aim.c_str(), rests);
  }

  std::ofstream svg(svgFile, std::ios::binary);
  if (!svg || !(svg << DifficultySvg(levels))) {
    std::cerr << "levelgen: cannot write " << svgFile.string() << "\n";
    return 1;
  }
  std::cout << "difficulty curve written to " << svgFile.string() << "\n";
  return failures > 0 ? 1 : 0;
}

int Generate(const fs::path& dir, std::uint64_t seed, int threads, int first, int count) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    std::cerr << "levelgen: cannot create " << dir.string() << ": " << ec.message() << "\n";
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  // One line per tenth, so that a log shows progress as well as a terminal does.
  const auto levels = GenerateLevels(seed, first, count, threads, [start](int done, int total) {
    if (done * 10 / total == (done - 1) * 10 / total && done != total) return;
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "levelgen: %d/%d levels (%.0f s)\n", done, total, s);
  });
  int failed = 0, offTarget = 0;
  for (int i = 0; i < count; ++i) {
    const auto& g = levels[static_cast<std::size_t>(i)];
    const int index = first + i;
    if (g.text.empty()) {
      std::cerr << "levelgen: level " << index + 1 << " could not be generated\n";
      ++failed;
      continue;
    }
    if (!g.onTarget) ++offTarget;
    std::ofstream out(dir / ("lst_" + std::to_string(index) + ".txt"), std::ios::binary);
    out << g.text;
    if (!out) {
      std::cerr << "levelgen: cannot write level " << index + 1 << "\n";
      ++failed;
    }
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("levelgen: wrote %d levels to %s in %.1f s on %d threads (%d off their difficulty target)\n",
              count - failed, dir.string().c_str(), s, threads, offTarget);
  return failed > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string mode = "generate";
  fs::path dir = DIGITFIT_DEFAULT_DATA_DIR;
  fs::path svg = "difficulty.svg";
  long long seed = static_cast<long long>(kDefaultSeed);
  long long threads = std::max(1u, std::thread::hardware_concurrency());
  long long first = 0, count = kLevelCount;
  bool countGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--check" || a == "--report") {
      if (mode != "generate") return Usage("choose one of --check and --report");
      mode = a.substr(2);
      if (!value(v)) return Usage(a + " needs a directory");
      dir = v;
    } else if (a == "--out") {
      if (!value(v)) return Usage("--out needs a directory");
      dir = v;
    } else if (a == "--svg") {
      if (!value(v)) return Usage("--svg needs a file name");
      svg = v;
    } else if (a == "--seed") {
      if (!value(v) || !ParseNumber(v, 0, 9'000'000'000'000'000'000LL, seed)) return Usage("--seed needs a whole number");
    } else if (a == "--threads") {
      if (!value(v) || !ParseNumber(v, 1, 256, threads)) return Usage("--threads needs a number from 1 to 256");
    } else if (a == "--first") {
      if (!value(v) || !ParseNumber(v, 0, kLevelCount - 1, first)) return Usage("--first needs a level index 0-299");
    } else if (a == "--count") {
      if (!value(v) || !ParseNumber(v, 1, kLevelCount, count)) return Usage("--count needs a number from 1 to 300");
      countGiven = true;
    } else {
      return Usage("unknown argument '" + a + "'");
    }
  }
  if ((mode == "check" || mode == "report") && !fs::is_directory(dir)) {
    std::cerr << "levelgen: " << dir.string() << " is not a directory\n";
    return 1;
  }
  if (mode == "check") return Check(dir);
  if (mode == "report") return Report(dir, svg);
  if (!countGiven) count = kLevelCount - first;
  if (first + count > kLevelCount) return Usage("--first plus --count goes past level 300");
  return Generate(dir, static_cast<std::uint64_t>(seed), static_cast<int>(threads), static_cast<int>(first),
                  static_cast<int>(count));
}
