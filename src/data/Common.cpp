/*
 * Reads and writes the game's stored integers, turns level text into number entries with a filled
 * grid, and provides colour, string and list helpers. Every write goes through SetInt, which hands
 * the saving to SaveStore; while a StoreBatch is open, SaveStore only notes that a save is due,
 * and the outermost batch's destructor carries it out. Batch depth and the two handlers are held
 * per engine through Local, so two engines do not share them. Level loading runs from GetLevelInfo
 * through ParseLevelText, which fills the caller's grid and sizes only on success.
 */
#include "data/Common.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "data/LevelText.h"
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
  // The negated test also sends NaN to 0, which a plain f <= 0 would let through to the rounding.
  // In between, the nearest byte is taken: 0.5 gives 127.5 and so 128.
  auto byte = [](float f) {
    if (!(f > 0.0f)) return uint8_t{0};
    if (f >= 1.0f) return uint8_t{255};
    return static_cast<uint8_t>(std::lround(f * 255.0f));
  };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

std::string Lowered(const std::string& s) {
  std::string out = s;
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char may hold.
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
  // Taken before the write, and through GetInt, so a negative coin total counts as 0 in what the
  // handler is told.
  const int before = GetInt(key);
  e.prefs().SetInt(key, value);
  const bool saved = SaveStore();
  // The handler runs even when the save failed, since the value in memory has changed; inside a
  // batch it runs before anything is saved.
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
  SaveOutcome(saved);
  return saved;
}

void Common::SaveOutcome(bool saved) {
  auto& handler = engine::Engine::Get().Local<SaveFailureHandler>();
  const bool wasFailing = handler.failing;
  handler.failing = !saved;
  // Only the step from landing to failing is reported: of the outcomes fail, fail, success, fail,
  // the first and the last call the handler.
  if (!saved && !wasFailing && handler.failed) handler.failed();
}

StoreBatch::StoreBatch() : engine_(engine::Engine::Get()) { ++engine_.Local<StoreBatchState>().depth; }

StoreBatch::~StoreBatch() {
  auto& batch = engine_.Local<StoreBatchState>();
  // An inner batch leaves the flag set for the outer one. Depth must already be 0 when SaveStore
  // runs, or it would only set the flag again.
  if (--batch.depth > 0 || !batch.unsaved) return;
  batch.unsaved = false;
  // SaveStore looks up the current engine, so the batch's own engine is made current for the call.
  engine::Engine::Scope scope(engine_);
  Common::SaveStore();
}

void Common::AddCoins(int amount) {
  // Added in 64 bits so the clamp sees the true sum: 30 coins and an amount of -50 give -20,
  // stored as 0.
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

constexpr size_t kMaxTextSize = engine::kMaxResourceBytes;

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

  LevelTextError why;
  std::optional<LevelText> tokens = TokenizeLevelText(text, &why);
  if (!tokens) return fail(why.line, why.why);

  Grid built;
  InitMapInfo(built, tokens->rows, tokens->cols);
  std::vector<NumberEntry> result;
  result.reserve(tokens->numbers.size());
  for (const std::vector<LevelTextCell>& line : tokens->numbers) {
    std::vector<Coord> cells;
    std::string digits;
    cells.reserve(line.size());
    for (const LevelTextCell& cell : line) {
      digits += cell.digit;
      built(cell.row, cell.col).digit = cell.digit - '0';
      built(cell.row, cell.col).state = cell.state;
      cells.emplace_back(cell.row, cell.col);
    }
    // The first two cells decide the direction, so each line must have at least two.
    int32_t direction = cells[0].row != cells[1].row ? VER : HOR;
    result.emplace_back(std::move(cells), direction, std::move(digits));
  }
  grid = std::move(built);
  rows = tokens->rows;
  cols = tokens->cols;
  return result;
}

void Common::MessLst(std::vector<NumberEntry>& list, float fraction) {
  const int count = static_cast<int>(list.size());
  // The product is cut to a whole number of swaps: 15 entries at 0.5 give 7. An empty list gives
  // 0, so no index is drawn for it.
  const int n = static_cast<int>(static_cast<float>(count) * fraction);
  for (int i = 0; i < n; ++i) {
    int a = RndInt(0, count);
    int b = RndInt(0, count);
    std::swap(list[static_cast<size_t>(a)], list[static_cast<size_t>(b)]);
  }
}

std::vector<NumberEntry> Common::GetLstInOrder(const std::vector<NumberEntry>& list) {
  std::vector<NumberEntry> result;
  // One pass for each length keeps the list's order among equals. Entries shorter than 3 or longer
  // than 7 are left out, and only cells, direction and digits are passed on, not what a slot was
  // filled with.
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
