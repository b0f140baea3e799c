// The board kept in the store between runs: which number sits in which slot, what the hints
// revealed and which slot is selected, put back when the game scene starts the same level again.
//
// The store holds integers only. Slots and numbers are named by their line in the level text
// (0 for the first number), so the keys read the same whatever the panel's shuffle:
//   BOARD_LEVEL      the level index the board belongs to
//   BOARD_CHECK      a fingerprint of the level as loaded; another level text makes it stale
//   BOARD_SLOTS      how many numbers the level text lists
//   BOARD_SLOT_<i>   the line of the number that the slot of line i holds (absent: the slot is empty;
//                    the given number's slot is never written)
//   BOARD_HINTS      how many cells hints revealed
//   BOARD_HINT_<k>   one of them: row * 1000 + column * 10 + the digit it shows
//   BOARD_SELECTED   the line of the selected slot, -1 for none
// A board is written whole in one save and dropped whole.

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "board/GameScene.h"

namespace digitfit {

namespace {

constexpr const char* kLevelKey = "BOARD_LEVEL";
constexpr const char* kCheckKey = "BOARD_CHECK";
constexpr const char* kSlotsKey = "BOARD_SLOTS";
constexpr const char* kHintsKey = "BOARD_HINTS";
constexpr const char* kSelectedKey = "BOARD_SELECTED";
std::string SlotKey(int line) { return "BOARD_SLOT_" + std::to_string(line); }
std::string HintKey(int k) { return "BOARD_HINT_" + std::to_string(k); }

// No level text lists more numbers or cells than this (its grid has at most 100 x 100 cells): a
// damaged count never makes the drop walk further.
constexpr int kMostKeys = 10000;

// A hint's cell and digit in one integer: row * 1000 + column * 10 + digit, with columns below 100.
constexpr int kRowFactor = 1000;
constexpr int kColFactor = 10;

struct Hinted {
  int row;
  int col;
  int digit;
};

struct Progress {
  std::map<int, int> numberOfSlot;  // slot line -> number line
  std::vector<Hinted> hints;
  int selected = -1;  // slot line
};

// FNV-1a over the level as loaded: its size and each number's cells, digits and states in the order
// of the text. Bytes that do not change what the text says (line ends, fields past the fourth)
// leave it as it was.
int32_t Fingerprint(const Grid& grid, const std::vector<NumberEntry>& lines) {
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

int StoredCount(const engine::IPrefs& prefs, const char* key) {
  return std::clamp(prefs.GetInt(key, 0), 0, kMostKeys);
}

}  // namespace

void GameScene::NoteLevelLines(int level, const std::vector<NumberEntry>& inTextOrder) {
  levelIndex = level;
  levelFingerprint = Fingerprint(mapInfo, inTextOrder);
  levelLines.clear();
  for (const NumberEntry& e : inTextOrder) levelLines.push_back({e.cells, e.digits, -1});
}

void GameScene::DropSavedBoard() {
  engine::IPrefs& prefs = engine::Engine::Get().prefs();
  if (!prefs.HasKey(kLevelKey) && !prefs.HasKey(kCheckKey) && !prefs.HasKey(kSlotsKey) && !prefs.HasKey(kHintsKey))
    return;
  for (int i = 0, n = StoredCount(prefs, kSlotsKey); i < n; ++i) prefs.DeleteKey(SlotKey(i));
  for (int k = 0, n = StoredCount(prefs, kHintsKey); k < n; ++k) prefs.DeleteKey(HintKey(k));
  for (const char* key : {kLevelKey, kCheckKey, kSlotsKey, kHintsKey, kSelectedKey}) prefs.DeleteKey(key);
  Common::SaveStore();
}

void GameScene::SaveBoard() {
  if (levelFailed || levelCompleted || levelLines.empty()) return;
  engine::IPrefs& prefs = engine().prefs();
  const int oldSlots = StoredCount(prefs, kSlotsKey);
  const int oldHints = StoredCount(prefs, kHintsKey);
  const int lines = static_cast<int>(levelLines.size());
  prefs.SetInt(kLevelKey, levelIndex);
  prefs.SetInt(kCheckKey, levelFingerprint);
  prefs.SetInt(kSlotsKey, lines);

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
      prefs.DeleteKey(SlotKey(i));
      continue;
    }
    // The number by its line: of twins in the text, the first one not placed in another slot.
    int number = -1;
    for (int j = 0; j < lines && number < 0; ++j)
      if (!numberUsed[static_cast<size_t>(j)] && levelLines[static_cast<size_t>(j)].entry >= 0 &&
          SameDigits(levelLines[static_cast<size_t>(j)].digits, e->filledStr))
        number = j;
    if (number < 0) {
      prefs.DeleteKey(SlotKey(i));
      continue;
    }
    numberUsed[static_cast<size_t>(number)] = true;
    prefs.SetInt(SlotKey(i), number);
  }
  for (int i = lines; i < oldSlots; ++i) prefs.DeleteKey(SlotKey(i));

  int hints = 0;
  for (int r = 0; r < mapInfo.rows(); ++r)
    for (int c = 0; c < mapInfo.cols(); ++c) {
      const CellInfo& cell = mapInfo(r, c);
      const engine::Text* label = CellLabel(cell);
      if (cell.state != EXPOSED_BY_HINT || !label || label->text().size() != 1) continue;
      const char shown = label->text()[0];
      if (shown < '0' || shown > '9') continue;
      prefs.SetInt(HintKey(hints++), r * kRowFactor + c * kColFactor + (shown - '0'));
    }
  prefs.SetInt(kHintsKey, hints);
  for (int k = hints; k < oldHints; ++k) prefs.DeleteKey(HintKey(k));

  const bool selected = selectedIdx >= 0 && selectedIdx < static_cast<int>(lineOfEntry.size());
  prefs.SetInt(kSelectedKey, selected ? lineOfEntry[static_cast<size_t>(selectedIdx)] : -1);
  Common::SaveStore();
}

void GameScene::RestoreBoard() {
  // Each entry of the shuffled list by the line it came from: the first line with its cells.
  lineOfEntry.assign(numberLst.size(), -1);
  for (size_t k = 0; k < numberLst.size(); ++k)
    for (size_t i = 0; i < levelLines.size(); ++i)
      if (levelLines[i].entry < 0 && levelLines[i].cells == numberLst[k].cells) {
        levelLines[i].entry = static_cast<int>(k);
        lineOfEntry[k] = static_cast<int>(i);
        break;
      }

  engine::IPrefs& prefs = engine().prefs();
  if (!prefs.HasKey(kLevelKey) && !prefs.HasKey(kCheckKey) && !prefs.HasKey(kSlotsKey)) return;
  const std::string level = "level " + std::to_string(levelIndex + 1);
  auto drop = [&](const std::string& why) {
    engine().Log("The saved board of " + level + " is not used: " + why + ". The level starts afresh.",
                 engine::LogLevel::Warning);
    DropSavedBoard();
  };
  if (!prefs.HasKey(kLevelKey)) return drop("it names no level");
  if (const int saved = prefs.GetInt(kLevelKey, 0); saved != levelIndex)
    return drop("it belongs to level " + std::to_string(static_cast<int64_t>(saved) + 1));
  if (!prefs.HasKey(kCheckKey) || prefs.GetInt(kCheckKey, 0) != levelFingerprint)
    return drop("the level's text has changed since it was saved");

  const int lines = static_cast<int>(levelLines.size());
  if (prefs.GetInt(kSlotsKey, -1) != lines)
    return drop("it counts " + std::to_string(prefs.GetInt(kSlotsKey, -1)) + " numbers, the level " +
                std::to_string(lines));
  auto line = [this](int i) -> const LevelLine& { return levelLines[static_cast<size_t>(i)]; };
  auto isGiven = [this, &line](int i) { return line(i).entry >= 0 && numberLst[static_cast<size_t>(line(i).entry)].isFilled; };

  // Every cell's digit as the saved board shows it: the given number's first, then each slot's.
  std::map<std::pair<int, int>, char> shown;
  for (int r = 0; r < mapInfo.rows(); ++r)
    for (int c = 0; c < mapInfo.cols(); ++c)
      if (mapInfo(r, c).digit >= 0 && mapInfo(r, c).state == EXPOSED_INITIALLY)
        shown[{r, c}] = static_cast<char>('0' + mapInfo(r, c).digit);
  Progress saved;
  std::set<int> numbersPlaced;
  for (int i = 0; i < lines; ++i) {
    if (!prefs.HasKey(SlotKey(i))) continue;
    const int j = prefs.GetInt(SlotKey(i), -1);
    const std::string slot = "the slot of line " + std::to_string(i);
    if (line(i).entry < 0 || isGiven(i)) return drop(slot + " cannot take a number");
    if (j < 0 || j >= lines || line(j).entry < 0 || isGiven(j))
      return drop(slot + " holds " + std::to_string(j) + ", no number that can be placed");
    if (line(j).digits.size() != line(i).cells.size()) return drop(slot + " holds a number of another length");
    if (!numbersPlaced.insert(j).second) return drop("the number of line " + std::to_string(j) + " is placed twice");
    for (size_t p = 0; p < line(i).cells.size(); ++p) {
      const Coord& cell = line(i).cells[p];
      auto [at, fresh] = shown.insert({{cell.row, cell.col}, line(j).digits[p]});
      if (!fresh && at->second != line(j).digits[p]) return drop(slot + " disagrees with a crossing");
    }
    saved.numberOfSlot[i] = j;
  }

  const int hints = prefs.GetInt(kHintsKey, -1);
  if (hints < 0 || hints > mapInfo.rows() * mapInfo.cols()) return drop("its count of hints is " + std::to_string(hints));
  std::set<std::pair<int, int>> hinted;
  for (int k = 0; k < hints; ++k) {
    const int v = prefs.GetInt(HintKey(k), -1);
    const Hinted h{v / kRowFactor, (v % kRowFactor) / kColFactor, v % kColFactor};
    const std::string hint = "hint " + std::to_string(k);
    if (!prefs.HasKey(HintKey(k)) || v < 0 || !mapInfo.Contains(h.row, h.col) || mapInfo(h.row, h.col).digit < 0 ||
        mapInfo(h.row, h.col).state == EXPOSED_INITIALLY || !hinted.insert({h.row, h.col}).second)
      return drop(hint + " names no cell that a hint can reveal");
    // A placed number writes over a revealed digit, so the slot's digit is the one shown.
    auto at = shown.find({h.row, h.col});
    if (at != shown.end() && at->second != '0' + h.digit) return drop(hint + " disagrees with its slot");
    saved.hints.push_back(h);
  }

  saved.selected = prefs.GetInt(kSelectedKey, -2);
  if (saved.selected != -1 && (saved.selected < 0 || saved.selected >= lines || line(saved.selected).entry < 0 ||
                               isGiven(saved.selected)))
    return drop("its selected slot is " + std::to_string(saved.selected));

  // The board as it was: revealed digits first, then the slots' numbers written over them.
  for (const Hinted& h : saved.hints) RevealCell(mapInfo(h.row, h.col), h.digit);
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
}

}  // namespace digitfit
