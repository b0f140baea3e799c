/*
 * Turns a level's text into a verdict with its list of faults, and a list of verdicts into an SVG
 * chart. CheckText gathers faults from parsing, the grid rules, the solution count and the grader,
 * and a level is ok only when that list is empty. CheckShippedLevel adds the faults that depend on
 * the level's place in the game, so it has to work out ok again.
 */
#include "levelgen/check.h"

#include <algorithm>
#include <stdexcept>

#include "levelgen/generator.h"
#include "levelgen/solver.h"

namespace levelgen {

namespace {

// The grader's path is kept, and the lessons found on it, only when they are wanted: the lessons
// of a level past the teaching ones promise nothing.
LevelCheck CheckText(const std::string& text, bool withLessons) {
  LevelCheck out;
  ParseResult parsed = ParseLevel(text);
  if (!parsed.ok) {
    out.faults.push_back(parsed.error);
    return out;
  }
  out.level = std::move(parsed.level);
  out.faults = ValidateLevel(out.level);
  // An invalid_argument thrown in here becomes one more fault beside those of the grid rules, so a
  // bad level does not end a run over many.
  try {
    const Model model = Model::Build(PuzzleOf(out.level));
    // A limit of 2 is enough, as only none, one and more than one need telling apart.
    out.solutions = CountSolutions(model, 2);
    if (out.solutions == 0) out.faults.push_back("no solution from the given number");
    if (out.solutions > 1) out.faults.push_back("more than one solution from the given number");
    std::vector<GradeStep> path;
    out.grade = GradePuzzle(model, withLessons ? &path : nullptr);
    if (withLessons) out.lessons = FindLessons(model, path, true);
    if (!out.grade.solved)
      out.faults.push_back("needs guessing: the tiers stop with " + std::to_string(model.slotCount - out.grade.filled) +
                           " slots empty");
  } catch (const std::invalid_argument& e) {
    out.faults.push_back(e.what());
  }
  out.ok = out.faults.empty();
  return out;
}

}  // namespace

LevelCheck CheckLevelText(const std::string& text) { return CheckText(text, true); }

LevelCheck CheckShippedLevel(const std::string& text, int index) {
  LevelCheck out = CheckText(text, index < kTeachingLevels);
  // A level that did not parse or was not solved has its fault already and no full grade to hold
  // against a target or a lesson plan.
  if (!out.grade.solved) return out;
  for (std::string& f : TargetFaults(index, out.grade)) out.faults.push_back(std::move(f));
  for (std::string& f : LessonFaults(index, out.lessons)) out.faults.push_back(std::move(f));
  out.ok = out.faults.empty();
  return out;
}

std::string DifficultySvg(const std::vector<LevelCheck>& levels) {
  const int width = 1000, height = 420, left = 60, right = 20, top = 30, bottom = 50;
  const int plotW = width - left - right, plotH = height - top - bottom;
  int maxScore = 10;
  for (int i = 0; i < static_cast<int>(levels.size()); ++i)
    maxScore = std::max({maxScore, levels[static_cast<std::size_t>(i)].grade.score, TargetFor(i).scoreHi});
  // Rounds up to a multiple of 50, so the top grid line is the chart's edge: 173 gives 222 / 50 *
  // 50 = 200. The start value of 10 becomes 50, which keeps the division in y from being by zero.
  maxScore = (maxScore + 49) / 50 * 50;
  // At least 2, so that n - 1 in x is not zero for an empty list or a single level.
  const int n = std::max<int>(2, static_cast<int>(levels.size()));
  auto x = [&](int i) { return left + plotW * i / (n - 1); };
  // SVG's y grows downwards, so the score is taken from the bottom edge: plotH is 340, a score of
  // 0 lands at 370 and maxScore at 30.
  auto y = [&](int score) { return top + plotH - plotH * score / maxScore; };
  static const char* colours[kTierCount] = {"#4caf50", "#2196f3", "#ff9800", "#e53935"};

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
                    std::to_string(height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"" + std::to_string(left) + "\" y=\"18\" font-size=\"14\">Difficulty score per level</text>\n";
  for (int s = 0; s <= maxScore; s += 50) {
    svg += "<line x1=\"" + std::to_string(left) + "\" y1=\"" + std::to_string(y(s)) + "\" x2=\"" +
           std::to_string(left + plotW) + "\" y2=\"" + std::to_string(y(s)) + "\" stroke=\"#ddd\"/>\n";
    svg += "<text x=\"" + std::to_string(left - 8) + "\" y=\"" + std::to_string(y(s) + 4) + "\" text-anchor=\"end\">" +
           std::to_string(s) + "</text>\n";
  }
  for (int i = 0; i < n; i += 50) {
    svg += "<text x=\"" + std::to_string(x(i)) + "\" y=\"" + std::to_string(top + plotH + 18) +
           "\" text-anchor=\"middle\">" + std::to_string(i + 1) + "</text>\n";
  }
  svg += "<text x=\"" + std::to_string(left + plotW / 2) + "\" y=\"" + std::to_string(height - 8) +
         "\" text-anchor=\"middle\">level</text>\n";
  // The band each level aims at, under the points.
  svg += "<polygon fill=\"#e8e8f4\" stroke=\"none\" points=\"";
  // The upper edge runs left to right and the lower one back from right to left; with both in the
  // same direction the outline would cross itself.
  for (int i = 0; i < static_cast<int>(levels.size()); ++i)
    svg += std::to_string(x(i)) + "," + std::to_string(y(TargetFor(i).scoreHi)) + " ";
  for (int i = static_cast<int>(levels.size()) - 1; i >= 0; --i)
    svg += std::to_string(x(i)) + "," + std::to_string(y(TargetFor(i).scoreLo)) + " ";
  svg += "\"/>\n";
  svg += "<polyline fill=\"none\" stroke=\"#999\" stroke-width=\"1\" points=\"";
  for (int i = 0; i < static_cast<int>(levels.size()); ++i)
    svg += std::to_string(x(i)) + "," + std::to_string(y(levels[static_cast<std::size_t>(i)].grade.score)) + " ";
  svg += "\"/>\n";
  for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
    const auto& l = levels[static_cast<std::size_t>(i)];
    // Clamped because it indexes `colours`. A faulty level is drawn black whatever its tier.
    const int tier = std::clamp(l.grade.tier, 0, kTierCount - 1);
    svg += "<circle cx=\"" + std::to_string(x(i)) + "\" cy=\"" + std::to_string(y(l.grade.score)) + "\" r=\"3\" fill=\"" +
           (l.ok ? colours[tier] : "black") + "\"/>\n";
  }
  for (int t = 0; t < kTierCount; ++t) {
    const int lx = left + 20 + 90 * t;
    svg += "<circle cx=\"" + std::to_string(lx) + "\" cy=\"" + std::to_string(top + 10) + "\" r=\"4\" fill=\"" + colours[t] +
           "\"/><text x=\"" + std::to_string(lx + 8) + "\" y=\"" + std::to_string(top + 14) + "\">" + TierName(t) +
           "</text>\n";
  }
  // The band's key takes the place after the last tier: 60 + 20 + 90 * 4 = 440.
  const int bx = left + 20 + 90 * kTierCount;
  svg += "<rect x=\"" + std::to_string(bx - 4) + "\" y=\"" + std::to_string(top + 4) +
         "\" width=\"12\" height=\"12\" fill=\"#e8e8f4\"/><text x=\"" + std::to_string(bx + 12) + "\" y=\"" +
         std::to_string(top + 14) + "\">aim within 5%</text>\n";
  svg += "</svg>\n";
  return svg;
}

}  // namespace levelgen
