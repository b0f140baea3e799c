/*
 * Turns a level into its text form and back, and checks a level against the rules of the puzzle.
 * The text has a size line, then one line per number, whose cells are joined by '|' and written as
 * row,col,digit,state. Slots and digits are parallel lists: index s means the same number in both,
 * and the given number is an index into them. Parsing stops at the first problem and reports its
 * line, while validation gathers faults and returns early only where later checks could not run on
 * the data.
 */
#include "levelgen/level.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <tuple>

#include "levelgen/grid.h"

namespace levelgen {

namespace {

// An index outside the list, such as a negative one for a level without a given number, covers no
// cell, so FormatLevel then writes state 0 everywhere.
bool InSlot(const Level& level, int slot, Cell c) {
  if (slot < 0 || slot >= static_cast<int>(level.slots.size())) return false;
  const Slot& s = level.slots[static_cast<std::size_t>(slot)];
  for (int i = 0; i < s.length; ++i)
    if (s.At(i) == c) return true;
  return false;
}

}  // namespace

// Each number must have at least as many digits as its slot has cells, since digits are read by
// cell position without a check. The line feed goes before each number line, so the text ends
// without one, as ParseLevel requires. An across 407 at row 2, col 1 that shares no cell with the
// given number becomes 2,1,4,0|2,2,0,0|2,3,7,0.
std::string FormatLevel(const Level& level) {
  std::string out = std::to_string(level.rows) + "," + std::to_string(level.cols);
  for (std::size_t s = 0; s < level.slots.size(); ++s) {
    out += '\n';
    const Slot& slot = level.slots[s];
    for (int i = 0; i < slot.length; ++i) {
      const Cell c = slot.At(i);
      // A crossing cell carries the same state in both lines, so the given number's
      // cells show as 1 in the lines that cross it too.
      const char state = InSlot(level, level.given, c) ? '1' : '0';
      if (i > 0) out += '|';
      out += std::to_string(c.row);
      out += ',';
      out += std::to_string(c.col);
      out += ',';
      out += level.digits[s][static_cast<std::size_t>(i)];
      out += ',';
      out += state;
    }
  }
  return out;
}

namespace {

// Empty parts are kept: n separators give n + 1 parts, and empty text gives one empty part, so the
// result has at least one element. The parts are views into text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// from_chars skips no blanks and takes no plus sign. The ptr check turns down trailing characters,
// so "12x" fails although 12 was read; a value too large for int fails through ec.
bool ToInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Takes a zero-based line index and reports it one-based. The result is a fresh one, so nothing
// parsed so far reaches the caller.
ParseResult Fail(std::size_t line, const std::string& what) {
  ParseResult r;
  r.error = "line " + std::to_string(line + 1) + ": " + what;
  return r;
}

}  // namespace

ParseResult ParseLevel(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view piece : Split(text, '\n')) {
    std::string line(piece);
    // Carriage returns are dropped wherever they stand, so text with CRLF line ends parses like
    // text with plain line feeds.
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    lines.push_back(std::move(line));
  }
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].empty())
      return Fail(i, i + 1 == lines.size() ? "empty line (a line feed ends the text)" : "empty line");

  ParseResult result;
  Level& level = result.level;
  const auto size = Split(lines[0], ',');
  if (size.size() < 2 || !ToInt(size[0], level.rows) || !ToInt(size[1], level.cols) || level.rows <= 0 ||
      level.cols <= 0)
    return Fail(0, "size line must be \"rows,cols\"");
  if (lines.size() < 2) return Fail(0, "no numbers follow the size line");

  // (row, col) -> digit and state, to hold crossings to one value.
  std::map<std::pair<int, int>, std::pair<char, int>> cells;
  // Per number line, how many of its cells have state 1; a count equal to the slot's length marks
  // a number that is wholly shown.
  std::vector<int> shownCount;
  for (std::size_t li = 1; li < lines.size(); ++li) {
    const auto pieces = Split(lines[li], '|');
    if (pieces.size() < 2) return Fail(li, "a number needs at least two cells");
    std::vector<Cell> coords;
    std::string digits;
    int shown = 0;
    for (std::string_view piece : pieces) {
      const auto f = Split(piece, ',');
      int r = 0, c = 0, st = 0;
      if (f.size() < 4) return Fail(li, "cell \"" + std::string(piece) + "\" needs row,col,digit,state");
      if (!ToInt(f[0], r) || !ToInt(f[1], c)) return Fail(li, "cell \"" + std::string(piece) + "\" has a bad row or column");
      if (r < 0 || c < 0 || r >= level.rows || c >= level.cols)
        return Fail(li, "cell " + std::to_string(r) + "," + std::to_string(c) + " lies outside the grid");
      if (f[2].size() != 1 || f[2][0] < '0' || f[2][0] > '9')
        return Fail(li, "cell " + std::to_string(r) + "," + std::to_string(c) + " digit must be one character 0-9");
      if (!ToInt(f[3], st) || (st != 0 && st != 1))
        return Fail(li, "cell " + std::to_string(r) + "," + std::to_string(c) + " state must be 0 or 1");
      // try_emplace keeps the entry of the first line through this cell, and later lines are
      // compared with it. If that line put digit 4 with state 0 here, a 4 with state 1 or a 5 with
      // state 0 fails.
      const auto [it, fresh] = cells.try_emplace({r, c}, f[2][0], st);
      if (!fresh && (it->second.first != f[2][0] || it->second.second != st))
        return Fail(li, "crossing cell " + std::to_string(r) + "," + std::to_string(c) +
                            " disagrees with an earlier line on digit or state");
      coords.push_back({r, c});
      digits += f[2][0];
      shown += st;
    }
    // The first two cells settle the direction, and the loop below holds the whole line to the run
    // that follows from them. Cells 2,3 and 3,3 give a down slot at row 2, col 3, so a third cell
    // must be 4,3.
    Slot slot{coords[0].row, coords[0].col, coords[1].row != coords[0].row ? Dir::Down : Dir::Across,
              static_cast<int>(coords.size())};
    for (int i = 0; i < slot.length; ++i)
      if (!(slot.At(i) == coords[static_cast<std::size_t>(i)]))
        return Fail(li, "cells are not one straight run in reading order");
    level.slots.push_back(slot);
    level.digits.push_back(digits);
    shownCount.push_back(shown);
  }

  // State 1 must mark exactly the cells of one number: the board finds the given number
  // by reading the state-1 cells row by row.
  std::size_t shownCells = 0;
  // The map holds each position once, so a crossing cell counts once here, though shownCount has
  // it in both lines.
  for (const auto& [pos, value] : cells) shownCells += value.second == 1 ? 1 : 0;
  for (std::size_t s = 0; s < level.slots.size(); ++s) {
    // A number that merely crosses the given one has some state-1 cells but not all, and is passed
    // over. Number s came from line index s + 1, because the size line is index 0.
    if (shownCount[s] != level.slots[s].length) continue;
    if (level.given >= 0) return Fail(s + 1, "a second number is shown from the start");
    level.given = static_cast<int>(s);
  }
  if (level.given < 0) return Fail(0, "no number has all its cells shown from the start");
  // A given number of 4 cells accounts for 4 shown cells; a total of 5 means that some other cell
  // has state 1.
  if (shownCells != static_cast<std::size_t>(level.slots[static_cast<std::size_t>(level.given)].length))
    return Fail(0, "state 1 on cells outside the given number");
  result.ok = true;
  return result;
}

// An empty list means that no check found a fault. The parser does not look at minimum and maximum
// grid size, whole runs, leading zeros or repeated numbers, so a level that parses can still fail
// here.
std::vector<std::string> ValidateLevel(const Level& level) {
  std::vector<std::string> faults;
  if (level.rows < kMinRows || level.cols < kMinCols)
    faults.push_back("grid " + std::to_string(level.rows) + "x" + std::to_string(level.cols) + " is smaller than " +
                     std::to_string(kMinRows) + "x" + std::to_string(kMinCols));
  if (level.rows > kMaxRows || level.cols > kMaxCols)
    faults.push_back("grid " + std::to_string(level.rows) + "x" + std::to_string(level.cols) + " does not fit a phone (" +
                     std::to_string(kMaxRows) + "x" + std::to_string(kMaxCols) + " at most)");
  // The grid checks below allocate rows x cols; a wild size is reported and stops here.
  if (level.rows > 4 * kMaxRows || level.cols > 4 * kMaxCols) return faults;
  // The loops below use one index for both lists, so unequal counts end the checks.
  if (level.digits.size() != level.slots.size()) {
    faults.push_back("slot and number counts differ");
    return faults;
  }
  if (level.given < 0 || level.given >= static_cast<int>(level.slots.size())) faults.push_back("no given number");

  // Slots run right or down, so the start cell settles the lower bounds and the last cell the
  // upper ones. MaskOf is reached only when no slot leaves the grid.
  for (const Slot& s : level.slots) {
    const Cell end = s.At(s.length - 1);
    if (s.row < 0 || s.col < 0 || end.row >= level.rows || end.col >= level.cols) {
      faults.push_back("a slot leaves the grid");
      return faults;
    }
  }
  const Mask mask = MaskOf(level.rows, level.cols, level.slots);
  for (const std::string& f : CheckGrid(mask)) faults.push_back(f);

  // The length is part of the key: without it, a number covering only the first cells of a longer
  // run would pass for the whole run.
  auto key = [](const Slot& s) { return std::make_tuple(s.dir == Dir::Down, s.row, s.col, s.length); };
  std::set<std::tuple<bool, int, int, int>> listed, runs;
  for (const Slot& s : level.slots)
    if (!listed.insert(key(s)).second)
      faults.push_back("slot at row " + std::to_string(s.row) + ", col " + std::to_string(s.col) + " is listed twice");
  for (const Slot& s : ExtractRuns(mask)) runs.insert(key(s));
  for (const auto& k : listed)
    if (!runs.count(k))
      faults.push_back("listed number at row " + std::to_string(std::get<1>(k)) + ", col " + std::to_string(std::get<2>(k)) +
                       " is not a whole run of the grid");
  // Only runs of kMinSlot to kMaxSlot cells must hold a number; other lengths are not reported
  // here.
  for (const auto& k : runs)
    if (!listed.count(k) && std::get<3>(k) >= kMinSlot && std::get<3>(k) <= kMaxSlot)
      faults.push_back("run at row " + std::to_string(std::get<1>(k)) + ", col " + std::to_string(std::get<2>(k)) +
                       " holds no number");

  std::set<std::string> seen;
  for (std::size_t s = 0; s < level.slots.size(); ++s) {
    const std::string& d = level.digits[s];
    if (static_cast<int>(d.size()) != level.slots[s].length) faults.push_back("number " + d + " does not fill its slot");
    if (!d.empty() && d[0] == '0') faults.push_back("number " + d + " starts with 0");
    if (!seen.insert(d).second) faults.push_back("number " + d + " appears twice");
  }
  // Crossing cells must agree; the parser holds files to that, this holds generated levels.
  std::map<std::pair<int, int>, char> digitAt;
  // A number of the wrong length is reported above without ending the checks, so this loop is
  // bounded by both lengths.
  for (std::size_t s = 0; s < level.slots.size(); ++s)
    for (int i = 0; i < level.slots[s].length && i < static_cast<int>(level.digits[s].size()); ++i) {
      const Cell c = level.slots[s].At(i);
      const char d = level.digits[s][static_cast<std::size_t>(i)];
      const auto [it, fresh] = digitAt.try_emplace({c.row, c.col}, d);
      if (!fresh && it->second != d)
        faults.push_back("crossing at row " + std::to_string(c.row) + ", col " + std::to_string(c.col) + " disagrees");
    }
  return faults;
}

}  // namespace levelgen
