/*
 * Judges puzzle levels one by one and as a sequence. A level's text is parsed, validated, solved
 * and graded into a LevelCheck, whose fault list decides ok. A list of these checks, in level
 * order from the first, then feeds the curve statistics, the curve's faults and an SVG chart.
 * Targets are looked up by position in that list, so a shifted or reordered list would be held
 * against the wrong ones. Indices run from 0, while messages and reported level numbers run from
 * 1.
 */
#include "levelgen/check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "levelgen/solver.h"

namespace levelgen {

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }

}  // namespace

LevelCheck CheckLevelText(const std::string& text) {
  LevelCheck out;
  ParseResult parsed = ParseLevel(text);
  // Nothing below can work on a text that does not parse, so its error is the only fault reported.
  if (!parsed.ok) {
    out.faults.push_back(parsed.error);
    return out;
  }
  out.level = std::move(parsed.level);
  // Validation faults do not end the check: cells are still counted and the solver still runs, so
  // one pass can report both kinds.
  out.faults = ValidateLevel(out.level);
  std::set<std::pair<int, int>> seen;
  for (std::size_t s = 0; s < out.level.slots.size(); ++s)
    for (int i = 0; i < out.level.slots[s].length; ++i) {
      const Cell c = out.level.slots[s].At(i);
      // A cell where slots cross turns up once per slot but counts once: two slots of length 3
      // crossing in one cell give 5 cells, not 6.
      if (!seen.insert({c.row, c.col}).second) continue;
      ++out.cells;
      ++out.digits[U(out.level.digits[s][U(i)] - '0')];
    }
  try {
    const Model model = Model::Build(PuzzleOf(out.level));
    // Only none, one and several matter below, so there is no need to count past 2.
    out.solutions = CountSolutions(model, 2);
    if (out.solutions == 0) out.faults.push_back("no solution from the given number");
    if (out.solutions > 1) out.faults.push_back("more than one solution from the given number");
    out.grade = GradePuzzle(model, &out.path);
    if (!out.grade.solved)
      out.faults.push_back("needs a trial: reasoning stops with " + std::to_string(model.slotCount - out.grade.filled) +
                           " slots empty");
  } catch (const std::invalid_argument& e) {
    // An invalid_argument from building, counting or grading becomes a fault of this level; other
    // exceptions reach the caller.
    out.faults.push_back(e.what());
  }
  out.ok = out.faults.empty();
  return out;
}

LevelCheck CheckShippedLevel(const std::string& text, int index) {
  LevelCheck out = CheckLevelText(text);
  // Without a complete solution by reasoning, the grade is not held against the target, and the
  // result stays as CheckLevelText left it.
  if (!out.grade.solved) return out;
  for (std::string& f : TargetFaults(TargetFor(index), out.grade)) out.faults.push_back(std::move(f));
  // Worked out again, because the target faults were added after CheckLevelText had set it.
  out.ok = out.faults.empty();
  return out;
}

namespace {

// Ranks from 1, ties sharing the mean of their places.
std::vector<double> Ranks(const std::vector<int>& v) {
  std::vector<int> order(v.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Sorts positions rather than values, so that each rank can be written back to the place its
  // value came from.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return v[U(a)] < v[U(b)]; });
  std::vector<double> rank(v.size());
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    while (j + 1 < order.size() && v[U(order[j + 1])] == v[U(order[i])]) ++j;
    // i and j are the ends, from 0, of a run of equal values, hence the + 1. For 10, 20, 20, 30
    // the middle run has i = 1 and j = 2, so the ranks are 1, 2.5, 2.5, 4.
    for (std::size_t k = i; k <= j; ++k) rank[U(order[k])] = static_cast<double>(i + j) / 2 + 1;
    i = j + 1;
  }
  return rank;
}

// Spearman's rank correlation of the efforts with their order.
double RankCorrelation(const std::vector<int>& efforts) {
  const std::size_t n = efforts.size();
  // Fewer than two values have no order to break, so they count as perfectly ordered.
  if (n < 2) return 1;
  const std::vector<double> r = Ranks(efforts);
  // Shared ranks keep the sum of the ranks unchanged, so this one mean serves both the positions
  // and the efforts.
  const double mean = static_cast<double>(n + 1) / 2;
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i + 1) - mean, y = r[i] - mean;
    sxy += x * y;
    sxx += x * x;
    syy += y * y;
  }
  // syy is 0 when all efforts are equal; that reads as no correlation instead of dividing by zero.
  // sxx is above 0 from two values on.
  return syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

std::string Fixed(double v, int places) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", places, v);
  return buf;
}

}  // namespace

// Accepts a list of any length. Rest levels are left out of the rank correlations and of the
// effort steps, and are measured against their neighbours instead; sizes and digits take in all
// levels.
CurveStats MeasureCurve(const std::vector<LevelCheck>& levels) {
  CurveStats st;
  const int n = static_cast<int>(levels.size());
  auto effort = [&](int i) { return levels[U(i)].grade.effort; };
  std::vector<int> all;
  for (int i = 0; i < n; ++i)
    if (!TargetFor(i).rest) all.push_back(effort(i));
  st.rank = RankCorrelation(all);
  for (int from = 0; from < n; from += kBand) {
    std::vector<int> band;
    for (int i = from; i < std::min(n, from + kBand); ++i)
      if (!TargetFor(i).rest) band.push_back(effort(i));
    st.bandRank.push_back(RankCorrelation(band));
  }
  // Starting values for a minimum and a maximum: with no rest level measured, restLow stays at 1e9
  // and restHigh at 0.
  st.restLow = 1e9;
  st.restHigh = 0;
  st.worstStep = 1e9;
  // The last level that was not a rest, or -1 before the first, so a step reaches across a rest
  // level instead of measuring the climb out of it.
  int previous = -1;
  for (int i = 0; i < n; ++i) {
    if (TargetFor(i).rest) {
      double around = 0;
      int count = 0;
      for (int j : {i - 1, i + 1})
        if (j >= 0 && j < n) {
          around += effort(j);
          ++count;
        }
      if (count == 0 || around <= 0) continue;
      // Divides by the mean of the neighbours present, one at either end of the list. An effort of
      // 60 between 90 and 110 gives 60 / 100 = 0.6.
      const double ratio = effort(i) / (around / count);
      st.restLow = std::min(st.restLow, ratio);
      st.restHigh = std::max(st.restHigh, ratio);
      continue;
    }
    if (previous >= 0 && effort(previous) > 0) {
      // Below 1 means the effort fell: 80 after 100 gives 0.8. The smallest ratio is kept, with
      // the number of the level it leads to.
      const double step = static_cast<double>(effort(i)) / effort(previous);
      if (step < st.worstStep) {
        st.worstStep = step;
        st.worstStepLevel = i + 1;
      }
    }
    previous = i;
  }
  for (int i = 1; i < n; ++i) {
    const double step = static_cast<double>(levels[U(i)].cells) / std::max(1, levels[U(i - 1)].cells);
    if (step > st.sizeStep) {
      st.sizeStep = step;
      st.sizeStepLevel = i + 1;
    }
  }
  long total = 0;
  std::array<long, 10> digits{};
  for (const LevelCheck& l : levels)
    for (int d = 0; d < 10; ++d) {
      digits[U(d)] += l.digits[U(d)];
      total += l.digits[U(d)];
    }
  for (int d = 0; d < 10; ++d) st.digitShare[U(d)] = total > 0 ? static_cast<double>(digits[U(d)]) / static_cast<double>(total) : 0;
  // Counts the levels strictly harder than the last one; equal effort does not count.
  if (n > 0)
    for (int i = 0; i < n - 1; ++i) st.lastRank += effort(i) > effort(n - 1) ? 1 : 0;
  // Runs backwards so that earlier levels overwrite later ones, leaving the lowest level number
  // that uses each technique.
  for (int i = n - 1; i >= 0; --i)
    for (int k = 0; k < kTechniqueCount; ++k)
      if (levels[U(i)].grade.used & Flag(static_cast<Technique>(k))) st.firstLevel[U(k)] = i + 1;
  return st;
}

std::vector<std::string> CurveFaults(const std::vector<LevelCheck>& levels) {
  std::vector<std::string> faults;
  // The loops below index up to kLevelCount, so a list of another length must return here.
  if (static_cast<int>(levels.size()) != kLevelCount) return {"the curve needs all " + std::to_string(kLevelCount) + " levels"};
  const CurveStats st = MeasureCurve(levels);
  if (st.rank < kMinRank)
    faults.push_back("effort follows the level's number with a rank correlation of " + Fixed(st.rank, 3) +
                     " (rest levels apart), under " + Fixed(kMinRank, 2));
  for (std::size_t b = 0; b < st.bandRank.size(); ++b)
    if (st.bandRank[b] < kMinBandRank)
      faults.push_back("levels " + std::to_string(b * kBand + 1) + " to " + std::to_string((b + 1) * kBand) +
                       ": rank correlation " + Fixed(st.bandRank[b], 3) + ", under " + Fixed(kMinBandRank, 2));
  for (int i = 0; i < kLevelCount; ++i) {
    const int effort = levels[U(i)].grade.effort;
    if (TargetFor(i).rest) {
      const int before = levels[U(i - 1)].grade.effort, after = i + 1 < kLevelCount ? levels[U(i + 1)].grade.effort : before;
      // Twice the effort over the neighbours' sum is the ratio to their mean. A rest level at the
      // very end has before counted twice, which makes it the ratio to that one neighbour.
      const double ratio = 2.0 * effort / std::max(1, before + after);
      if (ratio < kRestLow || ratio > kRestHigh)
        faults.push_back("level " + std::to_string(i + 1) + " rests at " + Fixed(ratio, 2) + " of its neighbours, not " +
                         Fixed(kRestLow, 2) + " to " + Fixed(kRestHigh, 2));
      continue;
    }
    int previous = i - 1;
    while (previous >= 0 && TargetFor(previous).rest) --previous;
    if (previous >= 0 && effort < kMinStep * levels[U(previous)].grade.effort)
      faults.push_back("level " + std::to_string(i + 1) + " (effort " + std::to_string(effort) + ") falls below " +
                       Fixed(kMinStep, 1) + " of level " + std::to_string(previous + 1) + " (" +
                       std::to_string(levels[U(previous)].grade.effort) + ")");
  }
  // Sizes grow smoothly: no level a fifth larger or smaller than the one before, give or take a
  // few cells.
  for (int i = 1; i < kLevelCount; ++i) {
    const int a = levels[U(i - 1)].cells, b = levels[U(i)].cells;
    // Multiplied by 5 to stay in whole numbers: b may lie between 0.8a - 5 and 1.2a + 5. After 50
    // cells, 35 to 65 pass.
    if (b * 5 > a * 6 + 25 || b * 5 < a * 4 - 25)
      faults.push_back("level " + std::to_string(i + 1) + " has " + std::to_string(b) + " cells after " + std::to_string(a) +
                       ": sizes jump");
  }
  // Every digit about a tenth of all cells, 0 as common as the others.
  for (int d = 0; d < 10; ++d)
    if (st.digitShare[U(d)] < 0.09 || st.digitShare[U(d)] > 0.11)
      faults.push_back("digit " + std::to_string(d) + " makes " + Fixed(100 * st.digitShare[U(d)], 1) +
                       "% of all cells, not 9% to 11%");
  // lastRank is the number of harder levels, so a limit of 10 would let 9 pass and 10 fail.
  if (st.lastRank >= kLastAmongHardest)
    faults.push_back("the last level is not among the " + std::to_string(kLastAmongHardest) + " hardest (" +
                     std::to_string(st.lastRank) + " levels are harder)");
  return faults;
}

std::string DifficultySvg(const std::vector<LevelCheck>& levels) {
  const int width = 1000, height = 460, left = 60, right = 20, top = 50, bottom = 50;
  const int plotW = width - left - right, plotH = height - top - bottom;
  // Starts above 0 because y divides by it. The targets' upper limits count too, so the band stays
  // inside the plot.
  int maxEffort = 10;
  for (int i = 0; i < static_cast<int>(levels.size()); ++i)
    maxEffort = std::max({maxEffort, levels[U(i)].grade.effort, TargetFor(i).effortHi});
  const int gridStep = maxEffort > 1000 ? 200 : maxEffort > 400 ? 100 : 50;
  // Rounds up to a whole grid step, so the top grid line is the top of the plot: 430 with a step
  // of 100 becomes 500.
  maxEffort = (maxEffort + gridStep - 1) / gridStep * gridStep;
  // At least 2, since x divides by n - 1.
  const int n = std::max<int>(2, static_cast<int>(levels.size()));
  auto x = [&](int i) { return left + plotW * i / (n - 1); };
  // SVG's y grows downwards, so effort is subtracted: 0 lies at 410 and maxEffort at 50.
  auto y = [&](int effort) { return top + plotH - plotH * effort / maxEffort; };
  static const char* colours[kTierCount] = {"#9e9e9e", "#4caf50", "#2196f3", "#ff9800", "#e53935"};
  auto num = [](int v) { return std::to_string(v); };

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width) + "\" height=\"" + num(height) +
                    "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"" + num(left) + "\" y=\"18\" font-size=\"14\">Effort per level, coloured by the hardest tier it needs"
         " (hollow: a rest level)</text>\n";
  for (int s = 0; s <= maxEffort; s += gridStep) {
    svg += "<line x1=\"" + num(left) + "\" y1=\"" + num(y(s)) + "\" x2=\"" + num(left + plotW) + "\" y2=\"" + num(y(s)) +
           "\" stroke=\"#ddd\"/>\n";
    svg += "<text x=\"" + num(left - 8) + "\" y=\"" + num(y(s) + 4) + "\" text-anchor=\"end\">" + num(s) + "</text>\n";
  }
  // Labels 1, then 50, 100, 150 and so on.
  for (int level = 1; level <= n; level = level == 1 ? 50 : level + 50)
    svg += "<text x=\"" + num(x(level - 1)) + "\" y=\"" + num(top + plotH + 18) + "\" text-anchor=\"middle\">" +
           num(level) + "</text>\n";
  svg += "<text x=\"" + num(left + plotW / 2) + "\" y=\"" + num(height - 8) + "\" text-anchor=\"middle\">level</text>\n";
  // The band each level must land in, under the points.
  svg += "<polygon fill=\"#e8e8f4\" stroke=\"none\" points=\"";
  for (int i = 0; i < static_cast<int>(levels.size()); ++i) svg += num(x(i)) + "," + num(y(TargetFor(i).effortHi)) + " ";
  // The upper edge ran left to right; the lower one goes back right to left, so that the outline
  // closes without crossing itself.
  for (int i = static_cast<int>(levels.size()) - 1; i >= 0; --i)
    svg += num(x(i)) + "," + num(y(TargetFor(i).effortLo)) + " ";
  svg += "\"/>\n";
  svg += "<polyline fill=\"none\" stroke=\"#bbb\" stroke-width=\"1\" points=\"";
  for (int i = 0; i < static_cast<int>(levels.size()); ++i) svg += num(x(i)) + "," + num(y(levels[U(i)].grade.effort)) + " ";
  svg += "\"/>\n";
  for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
    const auto& l = levels[U(i)];
    // A level with faults is black whatever its tier; the clamp keeps the tier within the colour
    // table.
    const std::string colour = l.ok ? colours[std::clamp(l.grade.tier(), 0, kTierCount - 1)] : "black";
    const bool rest = TargetFor(i).rest;
    svg += "<circle cx=\"" + num(x(i)) + "\" cy=\"" + num(y(l.grade.effort)) + "\" r=\"3\" " +
           (rest ? "fill=\"white\" stroke=\"" + colour + "\"" : "fill=\"" + colour + "\"") + "/>\n";
  }
  for (int t = 0; t < kTierCount; ++t) {
    const int lx = left + 20 + 70 * t;
    svg += "<circle cx=\"" + num(lx) + "\" cy=\"" + num(top - 14) + "\" r=\"4\" fill=\"" + colours[t] + "\"/><text x=\"" +
           num(lx + 8) + "\" y=\"" + num(top - 10) + "\">" + TierName(t) + "</text>\n";
  }
  // The band's key takes the next 70-pixel place after the tiers.
  const int bx = left + 20 + 70 * kTierCount;
  svg += "<rect x=\"" + num(bx - 4) + "\" y=\"" + num(top - 20) + "\" width=\"12\" height=\"12\" fill=\"#e8e8f4\"/><text x=\"" +
         num(bx + 12) + "\" y=\"" + num(top - 10) + "\">the curve within 5%</text>\n";
  svg += "</svg>\n";
  return svg;
}

}  // namespace levelgen
