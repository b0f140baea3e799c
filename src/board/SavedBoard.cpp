// The saved board: written at every step, read back and checked when the level starts again (the
// keys: SavedBoard.h).

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "board/GameScene.h"

namespace digitfit {

namespace {

// No level text lists more numbers or cells than this (its grid has at most 100 x 100 cells): a
// damaged count never makes the drop walk further.
constexpr int kMostKeys = 10000;

// A hint's cell and digit in one integer: row * 1000 + column * 10 + digit, with columns below 100.
constexpr int kRowFactor = 1000;
constexpr int kColFactor = 10;

int StoredCount(const engine::IPrefs& prefs, const std::string& key) {
  return std::clamp(prefs.GetInt(key, 0), 0, kMostKeys);
}

}  // namespace

// FNV-1a. Bytes that do not change what the text says (line ends, fields past the fourth) leave it as
// it was.
int32_t LevelFingerprint(const Grid& grid, const std::vector<NumberEntry>& lines) {
  uint32_t h = 2166136261u;
  auto mix = [&h](int32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
      h *= 16777619u;
    }
  };
  mix(grid.rows());
  mix(grid.cols());
  for (const NumberEntry& e : lines) {
    mix(static_cast<int32_t>(e.cells.size()));
    for (size_t i = 0; i < e.cells.size(); ++i) {
      mix(e.cells[i].row);
      mix(e.cells[i].col);
      mix(i < e.digits.size() ? e.digits[i] : -1);
      mix(grid.at(e.cells[i]).state);
    }
  }
  return static_cast<int32_t>(h);
}

void GameScene::NoteLevelLines(int level, const std::vector<NumberEntry>& inTextOrder) {
  levelIndex = level;
  levelFingerprint = LevelFingerprint(mapInfo, inTextOrder);
  levelLines.clear();
  for (const NumberEntry& e : inTextOrder) levelLines.push_back({e.cells, e.digits, -1, false});
}

void GameScene::DropSavedBoard() {
  const BoardKeys keys = boardKeys();
  engine::IPrefs& prefs = engine().prefs();
  if (!prefs.HasKey(keys.level()) && !prefs.HasKey(keys.check()) && !prefs.HasKey(keys.slots()) &&
      !prefs.HasKey(keys.hints()) && !prefs.HasKey(keys.time()))
    return;
  for (int i = 0, n = StoredCount(prefs, keys.slots()); i < n; ++i) prefs.DeleteKey(keys.slot(i));
  for (int k = 0, n = StoredCount(prefs, keys.hints()); k < n; ++k) prefs.DeleteKey(keys.hint(k));
  for (const std::string& key : {keys.level(), keys.check(), keys.slots(), keys.hints(), keys.selected(), keys.time(),
                                 keys.usedHints(), keys.usedScans()})
    prefs.DeleteKey(key);
  Common::SaveStore();
}

void GameScene::SaveBoard() {
  if (levelFailed || levelCompleted || leaving || levelLines.empty()) return;
  const BoardKeys keys = boardKeys();
  engine::IPrefs& prefs = engine().prefs();
  const int oldSlots = StoredCount(prefs, keys.slots());
  const int oldHints = StoredCount(prefs, keys.hints());
  const int lines = static_cast<int>(levelLines.size());
  prefs.SetInt(keys.level(), levelIndex);
  prefs.SetInt(keys.check(), levelFingerprint);
  prefs.SetInt(keys.slots(), lines);

  // What the board will be once its waiting routine has run: a rejected number taken back, the
  // wrong slots of a scan emptied. The digits they leave in other slots' cells are those slots' own.
  auto resting = [this](int k) {
    if (k == rejectedIdx) return false;
    if (clearingPending && std::find(wrongIdxLst.begin(), wrongIdxLst.end(), k) != wrongIdxLst.end()) return false;
    return true;
  };
  // The given number is placed from the start; a twin of it in another slot is the twin's line.
  std::vector<bool> numberUsed(levelLines.size(), false);
  for (int j = 0; j < lines; ++j) {
    const int k = levelLines[static_cast<size_t>(j)].entry;
    numberUsed[static_cast<size_t>(j)] = k >= 0 && numberLst[static_cast<size_t>(k)].isFilled;
  }
  for (int i = 0; i < lines; ++i) {
    const int k = levelLines[static_cast<size_t>(i)].entry;
    const NumberEntry* e = k >= 0 ? &numberLst[static_cast<size_t>(k)] : nullptr;
    if (!e || e->isFilled || e->filledStr.empty() || !resting(k)) {
      prefs.DeleteKey(keys.slot(i));
      continue;
    }
    // The number by its line: of twins in the text, the first one not placed in another slot.
    int number = -1;
    for (int j = 0; j < lines && number < 0; ++j)
      if (!numberUsed[static_cast<size_t>(j)] && levelLines[static_cast<size_t>(j)].entry >= 0 &&
          SameDigits(levelLines[static_cast<size_t>(j)].digits, e->filledStr))
        number = j;
    if (number < 0) {
      prefs.DeleteKey(keys.slot(i));
      continue;
    }
    numberUsed[static_cast<size_t>(number)] = true;
    prefs.SetInt(keys.slot(i), number);
  }
  for (int i = lines; i < oldSlots; ++i) prefs.DeleteKey(keys.slot(i));

  int hints = 0;
  for (int r = 0; r < mapInfo.rows(); ++r)
    for (int c = 0; c < mapInfo.cols(); ++c) {
      const CellInfo& cell = mapInfo(r, c);
      const engine::Text* label = CellLabel(cell);
      if (cell.state != EXPOSED_BY_HINT || !label || label->text().size() != 1) continue;
      const char shown = label->text()[0];
      if (shown < '0' || shown > '9') continue;
      prefs.SetInt(keys.hint(hints++), r * kRowFactor + c * kColFactor + (shown - '0'));
    }
  prefs.SetInt(keys.hints(), hints);
  for (int k = hints; k < oldHints; ++k) prefs.DeleteKey(keys.hint(k));

  const bool selected = selectedIdx >= 0 && selectedIdx < static_cast<int>(lineOfEntry.size());
  prefs.SetInt(keys.selected(), selected ? lineOfEntry[static_cast<size_t>(selectedIdx)] : -1);
  SaveRecord(prefs, keys);
  Common::SaveStore();
}

DecodedBoard DecodeSavedBoard(const StoredInt& stored, int levelIndex, int32_t fingerprint, const Grid& grid,
                              const std::vector<LevelLine>& levelLines, const BoardKeys& keys) {
  auto has = [&](const std::string& key) { return stored(key).has_value(); };
  auto get = [&](const std::string& key, int fallback) { return stored(key).value_or(fallback); };
  DecodedBoard decoded;
  if (!has(keys.level()) && !has(keys.check()) && !has(keys.slots())) return decoded;
  decoded.saved = true;
  auto unfit = [&](const std::string& why) {
    decoded.unfit = why;
    decoded.progress = {};
    return decoded;
  };
  if (!has(keys.level())) return unfit("it names no level");
  if (const int saved = get(keys.level(), 0); saved != levelIndex)
    return unfit("it belongs to level " + std::to_string(static_cast<int64_t>(saved) + 1));
  if (!has(keys.check()) || get(keys.check(), 0) != fingerprint)
    return unfit("the level's text has changed since it was saved");

  const int lines = static_cast<int>(levelLines.size());
  if (get(keys.slots(), -1) != lines)
    return unfit("it counts " + std::to_string(get(keys.slots(), -1)) + " numbers, the level " + std::to_string(lines));
  auto line = [&](int i) -> const LevelLine& { return levelLines[static_cast<size_t>(i)]; };
  // A line whose slot takes a number, and whose number a slot takes.
  auto playable = [&](int i) { return line(i).entry >= 0 && !line(i).given; };

  // Every cell's digit as the saved board shows it: the given number's first, then each slot's.
  std::map<std::pair<int, int>, char> shown;
  for (int r = 0; r < grid.rows(); ++r)
    for (int c = 0; c < grid.cols(); ++c)
      if (grid(r, c).digit >= 0 && grid(r, c).state == EXPOSED_INITIALLY) shown[{r, c}] = static_cast<char>('0' + grid(r, c).digit);
  SavedProgress& saved = decoded.progress;
  std::set<int> numbersPlaced;
  for (int i = 0; i < lines; ++i) {
    if (!has(keys.slot(i))) continue;
    const int j = get(keys.slot(i), -1);
    const std::string slot = "the slot of line " + std::to_string(i);
    if (!playable(i)) return unfit(slot + " cannot take a number");
    if (j < 0 || j >= lines || !playable(j)) return unfit(slot + " holds " + std::to_string(j) + ", no number that can be placed");
    if (line(j).digits.size() != line(i).cells.size()) return unfit(slot + " holds a number of another length");
    if (!numbersPlaced.insert(j).second) return unfit("the number of line " + std::to_string(j) + " is placed twice");
    for (size_t p = 0; p < line(i).cells.size(); ++p) {
      const Coord& cell = line(i).cells[p];
      auto [at, fresh] = shown.insert({{cell.row, cell.col}, line(j).digits[p]});
      if (!fresh && at->second != line(j).digits[p]) return unfit(slot + " disagrees with a crossing");
    }
    saved.numberOfSlot[i] = j;
  }

  const int hints = get(keys.hints(), -1);
  if (hints < 0 || hints > grid.rows() * grid.cols()) return unfit("its count of hints is " + std::to_string(hints));
  std::set<std::pair<int, int>> hinted;
  for (int k = 0; k < hints; ++k) {
    const int v = get(keys.hint(k), -1);
    const SavedProgress::Hint h{v / kRowFactor, (v % kRowFactor) / kColFactor, v % kColFactor};
    const std::string hint = "hint " + std::to_string(k);
    if (!has(keys.hint(k)) || v < 0 || !grid.Contains(h.row, h.col) || grid(h.row, h.col).digit < 0 ||
        grid(h.row, h.col).state == EXPOSED_INITIALLY || !hinted.insert({h.row, h.col}).second)
      return unfit(hint + " names no cell that a hint can reveal");
    // A placed number writes over a revealed digit, so the slot's digit is the one shown.
    auto at = shown.find({h.row, h.col});
    if (at != shown.end() && at->second != '0' + h.digit) return unfit(hint + " disagrees with its slot");
    saved.hints.push_back(h);
  }

  saved.selected = get(keys.selected(), -2);
  if (saved.selected != -1 && (saved.selected < 0 || saved.selected >= lines || !playable(saved.selected)))
    return unfit("its selected slot is " + std::to_string(saved.selected));
  // A record that cannot be one starts again from nothing; the board itself is good.
  saved.timeMs = std::max(0, get(keys.time(), 0));
  saved.hintsUsed = std::max(0, get(keys.usedHints(), 0));
  saved.scansUsed = std::max(0, get(keys.usedScans(), 0));
  return decoded;
}

void GameScene::MatchLevelLines() {
  // Each entry of the shuffled list by the line it came from: the first line with its cells.
  lineOfEntry.assign(numberLst.size(), -1);
  for (size_t k = 0; k < numberLst.size(); ++k)
    for (size_t i = 0; i < levelLines.size(); ++i)
      if (levelLines[i].entry < 0 && levelLines[i].cells == numberLst[k].cells) {
        levelLines[i].entry = static_cast<int>(k);
        levelLines[i].given = numberLst[k].isFilled;
        lineOfEntry[k] = static_cast<int>(i);
        break;
      }
}

void GameScene::RestoreBoard() {
  MatchLevelLines();
  const engine::IPrefs& prefs = engine().prefs();
  const DecodedBoard decoded = DecodeSavedBoard(
      [&prefs](const std::string& key) { return prefs.HasKey(key) ? std::optional<int>(prefs.GetInt(key, 0)) : std::nullopt; },
      levelIndex, levelFingerprint, mapInfo, levelLines, boardKeys());
  if (!decoded.saved) return;
  if (!decoded.unfit.empty()) {
    engine().Log("The saved board of " + LevelName() + " is not used: " + decoded.unfit + ". The level starts afresh.",
                 engine::LogLevel::Warning);
    DropSavedBoard();
    return;
  }
  ApplySavedBoard(decoded.progress);
}

void GameScene::ApplySavedBoard(const SavedProgress& saved) {
  auto line = [this](int i) -> const LevelLine& { return levelLines[static_cast<size_t>(i)]; };
  // The board as it was: revealed digits first, then the slots' numbers written over them.
  for (const SavedProgress::Hint& h : saved.hints) RevealCell(mapInfo(h.row, h.col), h.digit);
  for (const auto& [slotLine, numberLine] : saved.numberOfSlot) {
    NumberEntry& e = numberLst[static_cast<size_t>(line(slotLine).entry)];
    const std::string& digits = line(numberLine).digits;
    e.filledStr = digits;
    WriteDigits(e.cells, digits);
    // Of twin numbers in the panel, the first one not struck yet.
    TxtInput* widget = nullptr;
    for (int r = 0; r < PanelRowCount() && !widget; ++r)
      for (TxtInput* w : PanelRow(r)->rowLst)
        if (!w->isChosen && w->object()->activeSelf() && SameDigits(w->originalStr, digits)) {
          widget = w;
          break;
        }
    if (widget) MarkNumberUsed(widget->object(), widget);
  }
  if (saved.selected >= 0) {
    const int k = line(saved.selected).entry;
    touchedCoord = numberLst[static_cast<size_t>(k)].cells.front();
    SelectSlot(k);
  }
  RestoreRecord(saved);
}

}  // namespace digitfit
