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

#include "levelgen/batch.h"
#include "levelgen/check.h"
#include "levelgen/generator.h"

namespace fs = std::filesystem;
using namespace levelgen;

namespace {

// DIGITFIT_DEFAULT_DATA_DIR has to be a string literal, because it is joined to its neighbours at
// compile time. The figures 299 and 5% are typed out here and do not follow the constants.
constexpr const char* kUsage =
    "usage:\n"
    "  levelgen [--out DIR] [--seed N] [--threads N] [--first I] [--count N]\n"
    "      generate levels lst_I.txt .. into DIR (default: " DIGITFIT_DEFAULT_DATA_DIR ")\n"
    "  levelgen --check DIR\n"
    "      re-verify lst_0.txt .. lst_299.txt in DIR: format, grid rules, one solution reached\n"
    "      by reasoning alone, each level's effort within 5% of the curve and its techniques as\n"
    "      planned, and the curve's shape over all of them\n"
    "  levelgen --report DIR [--svg FILE]\n"
    "      table of effort, moves per tier and hardest technique per level, the teaching plan\n"
    "      and the curve's figures; the curve as SVG (default FILE: difficulty.svg)\n"
    "  levelgen --help\n";

// Goes to stderr and gives exit status 2, which sets a bad command line apart from the 1 of a run
// that failed. Callers return its result at once.
int Usage(const std::string& error) {
  std::cerr << "levelgen: " << error << "\n" << kUsage;
  return 2;
}

// stoll throws when there are no digits or the value does not fit a long long, and both cases end
// as false. Comparing `used` with the length refuses trailing text such as "12x". On a value
// outside lo..hi, `out` has already been overwritten, so callers must not use it after false.
bool ParseNumber(const std::string& s, long long lo, long long hi, long long& out) {
  try {
    std::size_t used = 0;
    out = std::stoll(s, &used);
    return used == s.size() && out >= lo && out <= hi;
  } catch (const std::exception&) {
    return false;
  }
}

// Binary mode hands the checker the file's bytes without line-ending translation. An empty file
// that opens gives true with empty text, which leaves the verdict to the level check.
bool ReadFile(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return true;
}

// The result has kLevelCount entries whatever happens, with entry i belonging to lst_i.txt, since
// the callers look levels up by position. A file that cannot be read keeps its place as a default
// LevelCheck, whose ok is false, so it is counted and printed like any other faulty level.
// `failures` counts levels, not faults.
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

// Levels that each pass can still make a bad curve, so both the level failures and the curve's own
// faults decide the exit status.
int Check(const fs::path& dir) {
  const auto start = std::chrono::steady_clock::now();
  int failures = 0;
  const auto levels = CheckDir(dir, failures);
  const auto curve = CurveFaults(levels);
  for (const auto& f : curve) std::cout << "the curve: " << f << "\n";
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (failures > 0 || !curve.empty()) {
    std::cout << "levelgen --check: " << failures << " of " << kLevelCount << " levels are faulty, " << curve.size()
              << " faults of the curve\n";
    return 1;
  }
  std::printf("levelgen --check: all %d levels and their curve good (%.0f ms)\n", kLevelCount, ms);
  return 0;
}

// `used` holds one bit per technique. The comma goes in front of a name only when `out` already
// has text, so one technique stands alone and none gives an empty string.
std::string Techniques(unsigned used) {
  std::string out;
  for (int k = 0; k < kTechniqueCount; ++k)
    if (used & Flag(static_cast<Technique>(k))) out += (out.empty() ? "" : ", ") + TechniqueName(static_cast<Technique>(k));
  return out;
}

// Faulty levels do not stop the report: they get their row, marked FAULTY, and count only in the
// exit status. CheckDir runs first, so its fault lines come before the table. If the SVG cannot be
// written the method returns 1 at once, before the curve's faults are listed.
int Report(const fs::path& dir, const fs::path& svgFile) {
  int failures = 0;
  const auto levels = CheckDir(dir, failures);
  std::printf("Levels in %s, graded move by move (tiers: T0 the game fills a slot, T1 one slot of a length left,\n"
              "T2 the crossing digits leave one number, T3 a number fits only one slot, T4 look-ahead, chains and subsets).\n"
              "effort: the grader's, against the curve and the 5%% band each level must land in.\n\n",
              dir.filename().string().c_str());
  std::printf("%5s %6s %5s %4s %6s %6s %-9s %4s %4s %4s %4s %4s %5s %5s  %-36s %s\n", "level", "size", "cells", "nums",
              "effort", "curve", "band", "T0", "T1", "T2", "T3", "T4", "chain", "first", "hardest technique", "status");
  for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
    const auto& l = levels[static_cast<std::size_t>(i)];
    const Grade& g = l.grade;
    const std::string size = std::to_string(l.level.rows) + "x" + std::to_string(l.level.cols);
    const Target t = TargetFor(i);
    const std::string band = std::to_string(t.effortLo) + "-" + std::to_string(t.effortHi);
    // A negative `hardest` or `firstTier` means there is none to name; it is shown as a dash and
    // must not be cast to a Technique.
    const std::string hardest = g.hardest >= 0 ? TechniqueName(static_cast<Technique>(g.hardest)) : "-";
    // The widths repeat those of the header row above, so a column changed in one has to change in
    // the other. The strings made by TierName inside the call live until printf returns, which
    // keeps their c_str() pointers valid.
    std::printf("%5d %6s %5d %4zu %6d %6d %-9s %4d %4d %4d %4d %4d %5d %5s  %-36s %s%s\n", i + 1, size.c_str(), l.cells,
                l.level.slots.size(), g.effort, t.effort, band.c_str(), g.tierMoves[0], g.tierMoves[1], g.tierMoves[2],
                g.tierMoves[3], g.tierMoves[4], g.longestChain, g.firstTier >= 0 ? TierName(g.firstTier).c_str() : "-",
                hardest.c_str(), l.ok ? "ok" : "FAULTY", t.rest ? " (rest)" : "");
  }

  const CurveStats st = MeasureCurve(levels);
  std::printf("\nteaching levels: the one new idea of each, and its first move\n");
  std::printf("%5s  %-40s %-6s %s\n", "level", "new idea", "opens", "needs");
  for (int i = 0; i < kTeachingLevels && i < static_cast<int>(levels.size()); ++i) {
    std::string idea = "(practice)";
    // IntroIndex is 0-based like i. The loop does not stop at a match, so if two techniques shared
    // a level the later one in the enum would be shown.
    for (int k = 0; k < kTechniqueCount; ++k)
      if (IntroIndex(static_cast<Technique>(k)) == i) idea = TechniqueName(static_cast<Technique>(k));
    const Grade& g = levels[static_cast<std::size_t>(i)].grade;
    std::printf("%5d  %-40s %-6s %s\n", i + 1, idea.c_str(), g.firstTier >= 0 ? TierName(g.firstTier).c_str() : "-",
                Techniques(g.used).c_str());
  }
  std::printf("\ntechniques: the level that brings each in, and the first level that needs it\n");
  for (int k = 0; k < kTechniqueCount; ++k) {
    const auto tech = static_cast<Technique>(k);
    // IntroIndex needs the + 1 to become a level number, while firstLevel is printed as it is.
    std::printf("  %-40s %s  brought in at level %3d, first needed at level %3d\n", TechniqueName(tech).c_str(),
                TierName(TierOf(tech)).c_str(), IntroIndex(tech) + 1, st.firstLevel[static_cast<std::size_t>(k)]);
  }

  std::printf("\nthe curve\n");
  std::printf("  rank correlation of effort with the level's number, rest levels apart: %.3f\n", st.rank);
  std::printf("  per %d levels:", kBand);
  for (double r : st.bandRank) std::printf(" %.2f", r);
  std::printf("\n  rest levels (every %dth) at %.2f to %.2f of their neighbours' mean\n", kRestEvery, st.restLow, st.restHigh);
  std::printf("  least effort over that of the level before (rest levels apart): %.3f, at level %d\n", st.worstStep,
              st.worstStepLevel);
  std::printf("  largest growth in cells from one level to the next: x%.2f, at level %d\n", st.sizeStep, st.sizeStepLevel);
  std::printf("  levels harder than the last: %d\n", st.lastRank);
  std::printf("  digits over all cells:");
  for (int d = 0; d < 10; ++d) std::printf(" %d:%.1f%%", d, 100 * st.digitShare[static_cast<std::size_t>(d)]);
  std::printf("\n\n%9s %6s %16s %16s %10s\n", "levels", "tiers", "effort", "curve", "rest mean");
  // One row per kBand levels, the last row shorter if the levels run out. Rest levels are summed
  // apart and skip the rest of the loop, so they lower neither the least effort nor the mean of
  // their band.
  for (int from = 0; from < static_cast<int>(levels.size()); from += kBand) {
    const int to = std::min(static_cast<int>(levels.size()), from + kBand);
    // The lows start high and the highs at 0, so the first level that is not a rest level replaces
    // them all.
    int lo = 1 << 30, hi = 0, sum = 0, count = 0, aimLo = 1 << 30, aimHi = 0, tierLo = kTierCount, tierHi = 0;
    int restSum = 0, rests = 0;
    for (int i = from; i < to; ++i) {
      const Target t = TargetFor(i);
      const Grade& g = levels[static_cast<std::size_t>(i)].grade;
      if (t.rest) {
        restSum += g.effort;
        ++rests;
        continue;
      }
      lo = std::min(lo, g.effort);
      hi = std::max(hi, g.effort);
      sum += g.effort;
      ++count;
      aimLo = std::min(aimLo, t.effort);
      aimHi = std::max(aimHi, t.effort);
      tierLo = std::min(tierLo, g.tier());
      tierHi = std::max(tierHi, g.tier());
    }
    const std::string span = std::to_string(from + 1) + "-" + std::to_string(to);
    const std::string tiers = tierLo == tierHi ? TierName(tierLo) : TierName(tierLo) + "-" + TierName(tierHi);
    // Least, mean and greatest effort. The mean is cut to a whole number: efforts 10, 11 and 13
    // give 34 / 3 = 11, shown as 10/11/13. The test on `count` avoids dividing by zero in a band
    // of rest levels alone.
    const std::string effort = std::to_string(lo) + "/" + std::to_string(count ? sum / count : 0) + "/" + std::to_string(hi);
    const std::string aim = std::to_string(aimLo) + "-" + std::to_string(aimHi);
    std::printf("%9s %6s %16s %16s %10d\n", span.c_str(), tiers.c_str(), effort.c_str(), aim.c_str(),
                rests ? restSum / rests : 0);
  }

  std::ofstream svg(svgFile, std::ios::binary);
  if (!svg || !(svg << DifficultySvg(levels))) {
    std::cerr << "levelgen: cannot write " << svgFile.string() << "\n";
    return 1;
  }
  const auto curve = CurveFaults(levels);
  for (const auto& f : curve) std::printf("the curve: %s\n", f.c_str());
  return failures > 0 || !curve.empty() ? 1 : 0;
}

// All levels are made in memory before the first file is written. A level that came out empty or
// could not be written is counted and the loop goes on, so one failure does not cost the others. A
// level off its target is still written and does not change the exit status.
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
    // Prints only when `done` enters a new tenth. With 300 levels, 30 gives 300 / 300 = 1 against
    // 290 / 300 = 0 and prints; 31 gives 1 against 1 and stays quiet. With fewer than ten levels
    // each one prints.
    if (done * 10 / total == (done - 1) * 10 / total && done != total) return;
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "levelgen: %d/%d levels (%.0f s)\n", done, total, s);
  });
  int failed = 0, offTarget = 0;
  for (int i = 0; i < count; ++i) {
    const auto& g = levels[static_cast<std::size_t>(i)];
    // Results are placed from 0 whatever `first` is: with first = 10, entry 0 becomes lst_10.txt
    // and is called level 11.
    const int index = first + i;
    if (g.text.empty()) {
      std::cerr << "levelgen: level " << index + 1 << " could not be generated\n";
      ++failed;
      continue;
    }
    if (!g.onTarget) ++offTarget;
    std::ofstream out(dir / ("lst_" + std::to_string(index) + ".txt"), std::ios::binary);
    out << g.text;
    // One test after the write also covers a file that did not open, since a failed stream stays
    // failed.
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

// Options are read first and acted on after the loop, so their order matters little; --out,
// --check and --report set the same `dir`, and the last one given wins.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string mode = "generate";
  fs::path dir = DIGITFIT_DEFAULT_DATA_DIR;
  fs::path svg = "difficulty.svg";
  long long seed = static_cast<long long>(kDefaultSeed);
  // hardware_concurrency may return 0 when the number is not known, and at least one thread is
  // needed.
  long long threads = std::max(1u, std::thread::hardware_concurrency());
  long long first = 0, count = kLevelCount;
  bool countGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it, so the loop does not read a value as an option.
    // It returns false when nothing follows.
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
      // `mode` leaves "generate" at the first --check or --report, so a second one is refused,
      // even the same one again.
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
      // The lower bound of 0 matters because the seed is later cast to an unsigned type.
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
  // Only these modes need the directory to exist; Generate creates its own.
  if ((mode == "check" || mode == "report") && !fs::is_directory(dir)) {
    std::cerr << "levelgen: " << dir.string() << " is not a directory\n";
    return 1;
  }
  if (mode == "check") return Check(dir);
  if (mode == "report") return Report(dir, svg);
  // Without --count the run goes on to the last level: --first 290 leaves 10. It waits until the
  // loop is over because --first may come after other options.
  if (!countGiven) count = kLevelCount - first;
  // Each number can be in range while the sum is not: 290 plus 20 reaches 310.
  if (first + count > kLevelCount) return Usage("--first plus --count goes past level 300");
  return Generate(dir, static_cast<std::uint64_t>(seed), static_cast<int>(threads), static_cast<int>(first),
                  static_cast<int>(count));
}
