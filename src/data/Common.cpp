#include "data/Common.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/Engine.h"

#ifndef DIGITFIT_STORE_URL
#define DIGITFIT_STORE_URL "https://digitfit.example.org/store"
#endif

namespace digitfit {

const std::string Common::aUrl = DIGITFIT_STORE_URL;

engine::Color ToColor(const Color32& c) {
  return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f, static_cast<float>(c.b) / 255.0f,
          static_cast<float>(c.a) / 255.0f};
}

Color32 ToColor32(const engine::Color& c) {
  auto byte = [](float f) {
    if (!(f > 0.0f)) return uint8_t{0};
    if (f >= 1.0f) return uint8_t{255};
    return static_cast<uint8_t>(std::lround(f * 255.0f));
  };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

std::string Lowered(const std::string& s) {
  std::string out = s;
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return out;
}

bool SameDigits(const std::string& a, const std::string& b) { return Lowered(a) == Lowered(b); }

int Common::GetInt(const std::string& key) {
  auto& prefs = engine::Engine::Get().prefs();
  const int value = prefs.HasKey(key) ? prefs.GetInt(key, 0) : 0;
  // The game never writes a coin total below 0: one read from the store (edited, damaged) is none.
  if (value < 0 && key == KEY_TOTAL_COIN) return 0;
  return value;
}

namespace {

struct StoreBatchState {
  int depth = 0;
  bool unsaved = false;
};

}  // namespace

bool Common::SetInt(const std::string& key, int value) {
  engine::Engine& e = engine::Engine::Get();
  const int before = GetInt(key);
  e.prefs().SetInt(key, value);
  const bool saved = SaveStore();
  if (before != value)
    if (auto& handler = e.Local<StoreWriteHandler>(); handler.changed) handler.changed(key, before, value);
  return saved;
}

bool Common::SaveStore() {
  engine::Engine& e = engine::Engine::Get();
  auto& batch = e.Local<StoreBatchState>();
  if (batch.depth > 0) {
    batch.unsaved = true;
    return true;
  }
  const bool saved = e.prefs().Save();
  auto& handler = e.Local<SaveFailureHandler>();
  const bool wasFailing = handler.failing;
  handler.failing = !saved;
  if (!saved && !wasFailing && handler.failed) handler.failed();
  return saved;
}

StoreBatch::StoreBatch() : engine_(engine::Engine::Get()) { ++engine_.Local<StoreBatchState>().depth; }

StoreBatch::~StoreBatch() {
  auto& batch = engine_.Local<StoreBatchState>();
  if (--batch.depth > 0 || !batch.unsaved) return;
  batch.unsaved = false;
  engine::Engine::Scope scope(engine_);
  Common::SaveStore();
}

void Common::AddCoins(int amount) {
  const int64_t sum = static_cast<int64_t>(GetInt(KEY_TOTAL_COIN)) + amount;
  SetInt(KEY_TOTAL_COIN, static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max())));
}

int Common::RndInt(int min, int max) { return engine::Engine::Get().random().Range(min, max); }

void Common::InitMapInfo(Grid& grid, int rows, int cols) {
  grid = Grid(rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) grid(r, c) = CellInfo(-1);
}

namespace {

constexpr int kMaxSide = 100;
constexpr size_t kMaxTextSize = engine::kMaxResourceBytes;
constexpr size_t kMaxCellsPerNumber = 100;

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    if (at == std::string::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// A decimal integer: optional white space around an optional sign and at least one digit.
std::optional<int> ParseInt(const std::string& field) {
  size_t i = 0;
  size_t end = field.size();
  while (i < end && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
  while (end > i && std::isspace(static_cast<unsigned char>(field[end - 1]))) --end;
  bool negative = false;
  if (i < end && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  if (i == end) return std::nullopt;
  int64_t value = 0;
  for (; i < end; ++i) {
    if (field[i] < '0' || field[i] > '9') return std::nullopt;
    value = value * 10 + (field[i] - '0');
    if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::optional<std::vector<NumberEntry>> Common::GetLevelInfo(const std::string& path, Grid& grid, int& rows,
                                                             int& cols, std::string* error) {
  std::optional<std::string> text = engine::Engine::Get().resources().LoadText(path);
  if (!text) {
    if (error) *error = path + ": the level text is missing";
    return std::nullopt;
  }
  return ParseLevelText(*text, path, grid, rows, cols, error);
}

std::optional<std::vector<NumberEntry>> Common::ParseLevelText(const std::string& text, const std::string& name,
                                                               Grid& grid, int& rows, int& cols, std::string* error) {
  auto fail = [&](size_t line, const std::string& why) -> std::optional<std::vector<NumberEntry>> {
    if (error) *error = name + ", line " + std::to_string(line) + ": " + why;
    return std::nullopt;
  };
  if (text.size() > kMaxTextSize) return fail(1, "the text is too large");

  std::vector<NumberEntry> result;
  std::vector<std::string> lines = Split(text, '\n');
  Grid built;
  int builtRows = 0;
  int builtCols = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    std::erase(line, '\r');
    const size_t lineNo = i + 1;
    if (line.empty())
      return fail(lineNo, i + 1 == lines.size() ? "empty line (the text must not end with a line feed)" : "empty line");
    if (i == 0) {
      std::vector<std::string> fields = Split(line, ',');
      if (fields.size() < 2) return fail(lineNo, "the size needs rows and columns separated by a comma");
      auto r = ParseInt(fields[0]);
      auto c = ParseInt(fields[1]);
      if (!r || !c) return fail(lineNo, "the size is not two decimal integers");
      if (*r <= 0 || *c <= 0) return fail(lineNo, "the size must be positive");
      if (*r > kMaxSide || *c > kMaxSide)
        return fail(lineNo, "the size is too large (at most " + std::to_string(kMaxSide) + " rows and columns)");
      builtRows = *r;
      builtCols = *c;
      InitMapInfo(built, builtRows, builtCols);
      continue;
    }
    std::vector<std::string> pieces = Split(line, '|');
    if (pieces.size() < 2) return fail(lineNo, "a number needs at least two cells");
    if (pieces.size() > kMaxCellsPerNumber) return fail(lineNo, "a number has too many cells");
    std::vector<Coord> cells;
    std::string digits;
    for (size_t p = 0; p < pieces.size(); ++p) {
      const std::string cellName = "cell " + std::to_string(p + 1);
      std::vector<std::string> f = Split(pieces[p], ',');
      if (f.size() < 4) return fail(lineNo, cellName + " needs four fields: row, column, digit, state");
      auto r = ParseInt(f[0]);
      auto c = ParseInt(f[1]);
      auto s = ParseInt(f[3]);
      if (!r || !c || !s) return fail(lineNo, cellName + " has a field that is not a decimal integer");
      if (f[2].size() != 1 || f[2][0] < '0' || f[2][0] > '9')
        return fail(lineNo, cellName + " has a digit that is not one character 0 to 9");
      if (*s != HIDDEN && *s != EXPOSED_INITIALLY) return fail(lineNo, cellName + " has a state other than 0 or 1");
      if (!built.Contains(*r, *c))
        return fail(lineNo, cellName + " lies outside the grid of " + std::to_string(builtRows) + " rows and " +
                                std::to_string(builtCols) + " columns");
      digits += f[2];
      built(*r, *c).digit = f[2][0] - '0';
      built(*r, *c).state = *s;
      cells.emplace_back(*r, *c);
    }
    int32_t direction = cells[0].row != cells[1].row ? VER : HOR;
    result.emplace_back(std::move(cells), direction, std::move(digits));
  }
  grid = std::move(built);
  rows = builtRows;
  cols = builtCols;
  return result;
}

void Common::MessLst(std::vector<NumberEntry>& list, float fraction) {
  const int count = static_cast<int>(list.size());
  const int n = static_cast<int>(static_cast<float>(count) * fraction);
  for (int i = 0; i < n; ++i) {
    int a = RndInt(0, count);
    int b = RndInt(0, count);
    std::swap(list[static_cast<size_t>(a)], list[static_cast<size_t>(b)]);
  }
}

std::vector<NumberEntry> Common::GetLstInOrder(const std::vector<NumberEntry>& list) {
  std::vector<NumberEntry> result;
  for (size_t length = 3; length <= 7; ++length)
    for (const auto& entry : list)
      if (entry.digits.size() == length) result.emplace_back(entry.cells, entry.direction, entry.digits);
  return result;
}

std::vector<std::string> Common::GetStrsByLength(const std::vector<NumberEntry>& list, int length) {
  std::vector<std::string> out;
  for (const auto& entry : list)
    if (static_cast<int>(entry.digits.size()) == length) out.push_back(entry.digits);
  return out;
}

}  // namespace digitfit
