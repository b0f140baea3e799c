#pragma once

#include <string>
#include <vector>

#include "data/Records.h"

// The rules of the board that need no widget: they read and write only the number list and the
// grid's digits and states, so they hold on a hand-made grid as on a played one. The controller
// (GameScene) paints, labels and times around them.
namespace digitfit::BoardRules {

bool ContainsCell(const std::vector<Coord>& cells, int row, int col);
bool ContainsCoord(const std::vector<Coord>& cells, const Coord& coord);

// A slot is placed while it holds a number, the given one included.
inline bool IsPlaced(const NumberEntry& entry) { return !entry.filledStr.empty(); }

// The index of the first slot of the direction whose cells hold the cell, passing over the slot at
// skipIdx; -1 when there is none.
int FindSlot(const std::vector<NumberEntry>& numbers, const Coord& coord, int direction, int skipIdx = -1);

// Whether a slot of the direction through the cell holds a number of its full length: only such
// digits bind a number placed across them.
bool IsHeldByCrossing(const std::vector<NumberEntry>& numbers, int row, int col, int direction);

// Whether a number agrees with a slot's fit pattern, where '-' binds nothing. A pattern that a blank
// cell shortened has no say past its end.
bool FitsPattern(const std::string& pattern, const std::string& number);

// Whether the text is a number of the level and, if so, whether it may still be placed. A number
// that already sits in any slot counts as placed, even in the slot of another number.
Existence FindExistence(const std::vector<NumberEntry>& numbers, const std::string& text);

// The cells of a slot that lose their digit when the slot is emptied: those that the first slot of
// the crossing direction through them (passing over skipIdx) does not hold placed.
std::vector<Coord> CellsToClear(const std::vector<NumberEntry>& numbers, const std::vector<Coord>& cells,
                                int crossingDirection, int skipIdx);

// The hidden ones among the cells now show the player's digits; shown and hinted cells keep their state.
void MarkExposedByPlayer(Grid& grid, const std::vector<Coord>& cells);

// The indices of the placed slots whose number is not their own, ascending.
std::vector<int> WrongSlots(const std::vector<NumberEntry>& numbers);

// A level is complete when it has numbers and every slot holds one, its own or not.
bool LevelComplete(const std::vector<NumberEntry>& numbers);

}  // namespace digitfit::BoardRules
