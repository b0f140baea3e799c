// Taking back a rejected placement, and clearing the placements that a scan found wrong.

#include "board/GameScene.h"

namespace digitfit {

void GameScene::StopLastFill() {
  StartBoardRoutine(kUndoSeconds, [this] { UndoFillRoutine(); });
}

void GameScene::ClearThemAll() {
  StartBoardRoutine(kClearSeconds, [this] { ClearWrongRoutine(); });
}

void GameScene::UndoFillRoutine() {
  const int count = static_cast<int>(numberLst.size());
  if (lastFilledIdx >= 0 && lastFilledIdx < count && rejectedIdx >= 0 && rejectedIdx < count) {
    const std::vector<Coord>& red = numberLst[static_cast<size_t>(lastFilledIdx)].cells;
    RestoreCellColors(mapInfo, red, lastFilledColors);
    // A flash that ended during the wait reopens the gate, so the selection may have moved: the
    // restored cells show the selection as it is now, not as it was at the rejection.
    for (size_t i = 0; i < red.size() && i < lastFilledColors.size(); ++i) {
      const bool selected =
          selectedIdx >= 0 && BoardRules::ContainsCoord(numberLst[static_cast<size_t>(selectedIdx)].cells, red[i]);
      if (selected)
        PaintCell(red[i], Common::hlCellColor);
      else if (lastFilledColors[i] == Common::hlCellColor)
        PaintCell(red[i], Common::oriCellColor);
    }
    NumberEntry& s = numberLst[static_cast<size_t>(rejectedIdx)];
    const std::string r = s.filledStr;
    s.filledStr = "";
    ClearUnheldCells(rejectedIdx);
    if (!r.empty()) ReleaseNumberWidget(r);
  }
  lastFilledIdx = -1;
  rejectedIdx = -1;
  touchAllowed = true;
  lastFilledColors.clear();
  SaveBoard();
  ShowBanner();
}

void GameScene::ClearUnheldCells(int slotIdx) {
  const NumberEntry& slot = numberLst[static_cast<size_t>(slotIdx)];
  for (const auto& c : BoardRules::CellsToClear(numberLst, slot.cells, CrossingDirection(slot.direction), slotIdx))
    ClearPlayerCell(mapInfo, c.row, c.col);
}

void GameScene::ClearPlayerCell(Grid& grid, int row, int col) {
  CellInfo& cell = grid(row, col);
  if (cell.state != EXPOSED_BY_PLAYER) return;
  cell.state = HIDDEN;
  if (auto* label = CellLabel(cell)) label->SetText("");
}

void GameScene::RestoreCellColors(Grid& grid, const std::vector<Coord>& cells, const std::vector<Color32>& colours) {
  for (size_t i = 0; i < cells.size() && i < colours.size(); ++i)
    if (auto* bg = CellBackground(grid.at(cells[i]))) bg->SetColor(ToColor(colours[i]));
}

void GameScene::ClearWrongRoutine() {
  const int count = static_cast<int>(numberLst.size());
  for (int w : wrongIdxLst) {
    if (w < 0 || w >= count) continue;
    NumberEntry& e = numberLst[static_cast<size_t>(w)];
    const std::string r = e.filledStr;
    e.filledStr = "";
    if (!r.empty()) ReleaseNumberWidget(r);
    // The slots are cleared one after the other: where two wrong slots cross, the shared cell stays
    // while the second one still holds it, and goes with the second.
    ClearUnheldCells(w);
  }
  for (int w : wrongIdxLst) {
    if (w < 0 || w >= count) continue;
    const auto& cells = numberLst[static_cast<size_t>(w)].cells;
    PaintCells(mapInfo, cells, Common::oriCellColor);
    if (selectedIdx >= 0) {
      for (const auto& c : cells)
        if (BoardRules::ContainsCoord(numberLst[static_cast<size_t>(selectedIdx)].cells, c))
          PaintCell(c, Common::hlCellColor);
    }
  }
  clearingPending = false;
  SaveBoard();
  touchAllowed = true;
  ShowBanner();
}

}  // namespace digitfit
