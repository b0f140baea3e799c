/*
 * Turns a level's text into its size and its numbers' cells, stopping at the first broken rule.
 * TokenizeLevelText splits at line feeds, then at bars, then at commas. The size line has to come
 * first, because every later cell is checked against the rows and columns it sets. The result owns
 * its data and keeps no view into the text.
 */
#include "data/LevelText.h"

#include <cctype>
#include <limits>

namespace digitfit {

namespace {

// Returns at least one piece, so callers may read the first without a check: "" gives one empty
// piece, and "a," gives "a" and "". That is how a final line feed shows up as an empty last line.
// The pieces point into s, which must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = s.find(sep, start);
    if (at == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// A decimal integer: optional white space around an optional sign and at least one digit.
std::optional<int32_t> ParseInt(std::string_view field) {
  std::size_t i = 0;
  std::size_t end = field.size();
  while (i < end && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
  while (end > i && std::isspace(static_cast<unsigned char>(field[end - 1]))) --end;
  bool negative = false;
  // One sign at most: in "+-5" the '-' reaches the digit loop and is refused there.
  if (i < end && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  if (i == end) return std::nullopt;
  int64_t value = 0;
  for (; i < end; ++i) {
    if (field[i] < '0' || field[i] > '9') return std::nullopt;
    value = value * 10 + (field[i] - '0');
    // Testing after each digit keeps the 64-bit value from overflowing on long input. One above
    // the maximum passes, since 2147483648 is the magnitude of the lowest int32_t; without a minus
    // sign the range test below refuses it.
    if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace

std::optional<LevelText> TokenizeLevelText(std::string_view text, LevelTextError* error) {
  auto fail = [&](std::size_t line, std::string why) -> std::optional<LevelText> {
    if (error) *error = {line, std::move(why)};
    return std::nullopt;
  };
  LevelText out;
  const std::vector<std::string_view> lines = Split(text, '\n');
  std::string line;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A copy, because carriage returns are erased from it. The fields and pieces below are views
    // into this buffer, so they must be used up before the next turn overwrites it.
    line.assign(lines[i]);
    std::erase(line, '\r');
    const std::size_t lineNo = i + 1;
    if (line.empty())
      return fail(lineNo, i + 1 == lines.size() ? "empty line (the text must not end with a line feed)" : "empty line");
    if (i == 0) {
      const std::vector<std::string_view> fields = Split(line, ',');
      if (fields.size() < 2) return fail(lineNo, "the size needs rows and columns separated by a comma");
      const auto r = ParseInt(fields[0]);
      const auto c = ParseInt(fields[1]);
      if (!r || !c) return fail(lineNo, "the size is not two decimal integers");
      if (*r <= 0 || *c <= 0) return fail(lineNo, "the size must be positive");
      if (*r > kMaxLevelSide || *c > kMaxLevelSide)
        return fail(lineNo, "the size is too large (at most " + std::to_string(kMaxLevelSide) + " rows and columns)");
      out.rows = *r;
      out.cols = *c;
      continue;
    }
    const std::vector<std::string_view> pieces = Split(line, '|');
    if (pieces.size() < 2) return fail(lineNo, "a number needs at least two cells");
    if (pieces.size() > kMaxCellsPerNumber) return fail(lineNo, "a number has too many cells");
    // Added before its cells are checked; a failure discards out as a whole, so no partial number
    // gets out.
    std::vector<LevelTextCell>& cells = out.numbers.emplace_back();
    cells.reserve(pieces.size());
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      const std::string cellName = "cell " + std::to_string(p + 1);
      const std::vector<std::string_view> f = Split(pieces[p], ',');
      if (f.size() < 4) return fail(lineNo, cellName + " needs four fields: row, column, digit, state");
      const auto r = ParseInt(f[0]);
      const auto c = ParseInt(f[1]);
      const auto s = ParseInt(f[3]);
      if (!r || !c || !s) return fail(lineNo, cellName + " has a field that is not a decimal integer");
      // Read as a character, not through ParseInt: " 7" and "07" are refused here, while the other
      // fields may have spaces or leading zeros.
      if (f[2].size() != 1 || f[2][0] < '0' || f[2][0] > '9')
        return fail(lineNo, cellName + " has a digit that is not one character 0 to 9");
      if (*s != 0 && *s != 1) return fail(lineNo, cellName + " has a state other than 0 or 1");
      if (*r < 0 || *c < 0 || *r >= out.rows || *c >= out.cols)
        return fail(lineNo, cellName + " lies outside the grid of " + std::to_string(out.rows) + " rows and " +
                                std::to_string(out.cols) + " columns");
      cells.push_back({*r, *c, f[2][0], *s});
    }
  }
  return out;
}

}  // namespace digitfit
