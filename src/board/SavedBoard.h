#pragma once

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
//   BOARD_TIME       the record of this play of the level: milliseconds played, hints and scans used
//   BOARD_USED_HINTS
//   BOARD_USED_SCANS
// A board is written whole in one save and dropped whole. The main levels' board is BOARD_*; a
// finished level played again keeps its own under REPLAY_BOARD_*, the daily puzzle under
// DAILY_BOARD_* (its level is the day), so that neither touches the other.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/Records.h"

namespace digitfit {

// A number of the level text, in the text's order.
struct LevelLine {
  std::vector<Coord> cells;
  std::string digits;
  int entry = -1;      // its index in numberLst; -1 for a number the game does not play
  bool given = false;  // the given number's: its slot takes no other number, and it sits in no other slot
};

// The store's names of one saved board.
struct BoardKeys {
  std::string prefix = "BOARD_";
  std::string level() const { return prefix + "LEVEL"; }
  std::string check() const { return prefix + "CHECK"; }
  std::string slots() const { return prefix + "SLOTS"; }
  std::string slot(int line) const { return prefix + "SLOT_" + std::to_string(line); }
  std::string hints() const { return prefix + "HINTS"; }
  std::string hint(int k) const { return prefix + "HINT_" + std::to_string(k); }
  std::string selected() const { return prefix + "SELECTED"; }
  std::string time() const { return prefix + "TIME"; }
  std::string usedHints() const { return prefix + "USED_HINTS"; }
  std::string usedScans() const { return prefix + "USED_SCANS"; }
};

// What a saved board holds, by the lines of the level text.
struct SavedProgress {
  struct Hint {
    int row = 0;
    int col = 0;
    int digit = 0;
    bool operator==(const Hint&) const = default;
  };
  std::map<int, int> numberOfSlot;  // slot line -> number line
  std::vector<Hint> hints;
  int selected = -1;  // slot line, -1 for none
  // The record of the play so far; a value that cannot be one (below 0) counts as none.
  int timeMs = 0;
  int hintsUsed = 0;
  int scansUsed = 0;
  bool operator==(const SavedProgress&) const = default;
};

// A saved board read back against the level as loaded.
struct DecodedBoard {
  bool saved = false;  // the store holds a board, of this level or another
  std::string unfit;   // why it cannot be put back on this level; empty when it can
  SavedProgress progress;
  bool Fits() const { return saved && unfit.empty(); }
};

// The store's integer under a key; nothing when the store does not hold the key.
using StoredInt = std::function<std::optional<int>(const std::string& key)>;

// Reads the saved board from the store's integers and checks it against the level as loaded (its
// index, fingerprint, cells and lines), touching nothing: the game scene puts back what fits and
// drops what does not (GameScene::RestoreBoard).
DecodedBoard DecodeSavedBoard(const StoredInt& stored, int levelIndex, int32_t fingerprint, const Grid& grid,
                              const std::vector<LevelLine>& lines, const BoardKeys& keys = {});

// A fingerprint of the level as loaded: its size and each number's cells, digits and states in the
// order of the text.
int32_t LevelFingerprint(const Grid& grid, const std::vector<NumberEntry>& inTextOrder);

}  // namespace digitfit
