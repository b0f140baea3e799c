/*
 * Converts levels to and from their text form, checks them, and swaps their digits. ParseLevel
 * stops at the first fault and names its line, while ValidateLevel gathers as many faults as it
 * can and returns early only when later checks could not run sensibly. The two overlap on
 * crossings, but bounds against the board size, grid shape, repeated numbers and leading zeros are
 * checked here only by ValidateLevel. The slots and digits lists run in parallel: index s means
 * the same number in both, and given is an index into them.
 */
#include "levelgen/level.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "data/LevelText.h"
#include "levelgen/grid.h"

namespace levelgen {

namespace {

bool InSlot(const Level& level, int slot, Cell c) {
  // A level with no given number has index -1, which matches no cell, so FormatLevel then writes
  // state 0 throughout.
  if (slot < 0 || slot >= static_cast<int>(level.slots.size())) return false;
  const Slot& s = level.slots[static_cast<std::size_t>(slot)];
  for (int i = 0; i < s.length; ++i)
    if (s.At(i) == c) return true;
  return false;
}

}  // namespace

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
      // Needs digits[s] to hold at least slot.length characters; ValidateLevel reports a mismatch,
      // this does not check.
      out += level.digits[s][static_cast<std::size_t>(i)];
      out += ',';
      out += state;
    }
  }
  return out;
}

namespace {

ParseResult Fail(std::size_t line, const std::string& what) {
  ParseResult r;
  r.error = "line " + std::to_string(line) + ": " + what;
  return r;
}

}  // namespace

ParseResult ParseLevel(std::string_view text) {
  // The game's own reading of the format first; what follows holds a level to more than the
  // loader asks of it.
  digitfit::LevelTextError why;
  const std::optional<digitfit::LevelText> tokens = digitfit::TokenizeLevelText(text, &why);
  if (!tokens) return Fail(why.line, why.why);
  if (tokens->numbers.empty()) return Fail(1, "no numbers follow the size line");

  ParseResult result;
  Level& level = result.level;
  level.rows = tokens->rows;
  level.cols = tokens->cols;
  // (row, col) -> digit and state, to hold crossings to one value.
  std::map<std::pair<int, int>, std::pair<char, int>> cells;
  std::vector<int> shownCount;
  for (std::size_t n = 0; n < tokens->numbers.size(); ++n) {
    const std::size_t lineNo = n + 2;
    const std::vector<digitfit::LevelTextCell>& line = tokens->numbers[n];
    std::string digits;
    int shown = 0;
    for (const digitfit::LevelTextCell& cell : line) {
      // try_emplace keeps the first entry, so each later line through a cell is compared with the
      // line that set it.
      const auto [it, fresh] = cells.try_emplace({cell.row, cell.col}, cell.digit, cell.state);
      if (!fresh && (it->second.first != cell.digit || it->second.second != cell.state))
        return Fail(lineNo, "crossing cell " + std::to_string(cell.row) + "," + std::to_string(cell.col) +
                                " disagrees with an earlier line on digit or state");
      digits += cell.digit;
      shown += cell.state;
    }
    // The first two cells decide the direction, and the loop below holds all the others to it.
    // Cells 2,1 then 3,1 then 4,1 make a Down slot of length 3; a gap, a bend or reversed order
    // fails on the first cell that differs from At(i).
    Slot slot{line[0].row, line[0].col, line[1].row != line[0].row ? Dir::Down : Dir::Across,
              static_cast<int>(line.size())};
    for (int i = 0; i < slot.length; ++i) {
      const digitfit::LevelTextCell& cell = line[static_cast<std::size_t>(i)];
      if (!(slot.At(i) == Cell{cell.row, cell.col})) return Fail(lineNo, "cells are not one straight run in reading order");
    }
    level.slots.push_back(slot);
    level.digits.push_back(digits);
    shownCount.push_back(shown);
  }

  // State 1 must mark exactly the cells of one number: the board finds the given number
  // by reading the state-1 cells row by row.
  std::size_t shownCells = 0;
  // The map holds a crossing cell once, so this counts board cells, not entries in lines, and can
  // be compared with a slot length.
  for (const auto& [pos, value] : cells) shownCells += value.second == 1 ? 1 : 0;
  for (std::size_t s = 0; s < level.slots.size(); ++s) {
    // A slot that merely crosses the given number shows only part of its cells, say 1 of 4, and is
    // passed over.
    if (shownCount[s] != level.slots[s].length) continue;
    if (level.given >= 0) return Fail(s + 2, "a second number is shown from the start");
    level.given = static_cast<int>(s);
  }
  if (level.given < 0) return Fail(1, "no number has all its cells shown from the start");
  // The given number accounts for its own length in shown cells, so any surplus lies elsewhere: a
  // given of length 4 with 5 shown cells fails.
  if (shownCells != static_cast<std::size_t>(level.slots[static_cast<std::size_t>(level.given)].length))
    return Fail(1, "state 1 on cells outside the given number");
  result.ok = true;
  return result;
}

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
  // The loops below index digits by slot number, so unequal lists cannot be checked further. A bad
  // given index is only recorded, since nothing after it uses that index.
  if (level.digits.size() != level.slots.size()) {
    faults.push_back("slot and number counts differ");
    return faults;
  }
  if (level.given < 0 || level.given >= static_cast<int>(level.slots.size())) faults.push_back("no given number");

  for (const Slot& s : level.slots) {
    // A slot is straight, so its first and last cells being on the board puts the rest there too.
    // Going on with one outside would compare the list with a mask that MaskOf had cut short.
    const Cell end = s.At(s.length - 1);
    if (s.row < 0 || s.col < 0 || end.row >= level.rows || end.col >= level.cols) {
      faults.push_back("a slot leaves the grid");
      return faults;
    }
  }
  const Mask mask = MaskOf(level.rows, level.cols, level.slots);
  for (const std::string& f : CheckGrid(mask)) faults.push_back(f);

  // Two slots are the same when direction, start and length all match; across sorts before down.
  auto key = [](const Slot& s) { return std::make_tuple(s.dir == Dir::Down, s.row, s.col, s.length); };
  std::set<std::tuple<bool, int, int, int>> listed, runs;
  for (const Slot& s : level.slots)
    if (!listed.insert(key(s)).second)
      faults.push_back("slot at row " + std::to_string(s.row) + ", col " + std::to_string(s.col) + " is listed twice");
  for (const Slot& s : ExtractRuns(mask)) runs.insert(key(s));
  // Slots laid end to end fail here. Across slots at columns 0-2 and 3-5 of one row merge into a
  // single run of 6, so both are reported as not whole, and the loop below reports the run of 6 as
  // holding no number.
  for (const auto& k : listed)
    if (!runs.count(k))
      faults.push_back("listed number at row " + std::to_string(std::get<1>(k)) + ", col " + std::to_string(std::get<2>(k)) +
                       " is not a whole run of the grid");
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

// Replaces each digit d by to[d], leaving slots and the given index alone. With 1 to 7 and 2 to 0,
// 121 becomes 707. Crossings still agree because every number goes through the same table. Numbers
// are sure to stay distinct only if the table maps no two digits to one, and a number gets a
// leading 0 when its first digit maps to 0.
Level RenameDigits(const Level& level, const std::array<char, 10>& to) {
  Level out = level;
  for (std::string& number : out.digits)
    for (char& c : number)
      if (c >= '0' && c <= '9') c = to[static_cast<std::size_t>(c - '0')];
  return out;
}

}  // namespace levelgen
