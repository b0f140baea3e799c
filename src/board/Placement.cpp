// A tap on a number: whether it fits the selected slot, and what the crossings it completes make of it.

#include "board/GameScene.h"

namespace digitfit {

// ShowAlert is handed the text alone, so the alert's type goes into the store before it. Touch is
// still off when this returns.
void GameScene::RaiseMessage(const char* message, AlertType type) {
  touchAllowed = false;
  Common::SetInt(Common::KEY_ALERT_TYPE, static_cast<int>(type));
  ShowAlert(message);
}

void GameScene::NumberOnClick(TxtInput* widget) {
  // An undo or a clearing must find the board as it left it.
  if (boardRoutinesWaiting > 0 || levelFailed) return;
  if (widget->isChosen) {
    RaiseMessage(Common::FILLED_ALREADY, AlertType::PureAlert);
    return;
  }
  if (selectedIdx >= 0) {
    PlaceNumber(widget->object(), widget);
    return;
  }
  RaiseMessage(Common::HL_FIRST, AlertType::PureAlert);
}

void GameScene::PlaceNumber(engine::Object* widgetObject, TxtInput* widget) {
  NumberEntry& slot = numberLst[static_cast<size_t>(selectedIdx)];
  const std::string n = widget->originalStr;
  // A number of another length is passed over without an alert; NOT_FIT is for one of the right
  // length that clashes with a bound digit.
  if (n.size() != slot.cells.size()) return;
  const std::string p = BuildFitPattern(slot.cells, slot.direction);
  if (!BoardRules::FitsPattern(p, n)) {
    RaiseMessage(Common::NOT_FIT, AlertType::PureAlert);
    return;
  }
  // The placement, its crossings' verdicts and a completion reach the store in one save.
  StoreBatch batch;
  // This must come before filledStr is overwritten, as the old number's text is what its widget is
  // found by.
  if (!slot.filledStr.empty()) ReleaseNumberWidget(slot.filledStr);
  const std::vector<Coord> cells = slot.cells;
  const int direction = slot.direction;
  WriteDigits(cells, n);
  if (BoardFace* f = face.Get()) f->DigitsPlaced(cells);
  slot.filledStr = n;
  MarkNumberUsed(widgetObject, widget);
  CheckCrossings(cells, CrossingDirection(direction));
  CheckCompletion();
  // SaveBoard leaves out the slot in rejectedIdx, which CheckCrossings may just have set; saved
  // any earlier, a refused number would be stored as placed.
  SaveBoard();
}

// Gives a digit where the new number must match it and "-" where it is free. The slot's own
// earlier digits do not bind, so a filled slot can take another number: one showing 5, 8, blank,
// 2, with only the 5 held by a crossing and no hints, gives "5---".
std::string GameScene::BuildFitPattern(const std::vector<Coord>& cells, int direction) const {
  const int d = CrossingDirection(direction);
  std::string pattern;
  for (const auto& c : cells) {
    const CellInfo& cell = mapInfo.at(c);
    if (cell.digit < 0) {
      engine().Log("Abnormal in setting!");
      continue;
    }
    const engine::Text* label = CellLabel(cell);
    const std::string text = label ? label->text() : "";
    // A digit that a hint revealed is the solution's, so it binds as a held one does.
    if (text.empty())
      pattern += "-";
    else if (BoardRules::IsHeldByCrossing(numberLst, c.row, c.col, d) || cell.state == EXPOSED_BY_HINT)
      pattern += text;
    else
      pattern += "-";
  }
  return pattern;
}

// Changes only labels and cell states; setting filledStr is left to the caller, here and when a
// saved board is put back.
void GameScene::WriteDigits(const std::vector<Coord>& cells, const std::string& number) {
  for (size_t i = 0; i < cells.size() && i < number.size(); ++i)
    if (auto* label = CellLabel(mapInfo.at(cells[i]))) label->SetText(std::string(1, number[i]));
  BoardRules::MarkExposedByPlayer(mapInfo, cells);
}

void GameScene::MarkNumberUsed(engine::Object*, TxtInput* widget) {
  widget->Background()->SetColor(ToColor(Common::strBgNormalColor));
  widget->txt->SetColor(ToColor(Common::strNormalColor));
  widget->SetChosenState(true);
  widget->LineMarkToggle(true);
}

void GameScene::ReleaseNumberWidget(const std::string& number) {
  TxtInput* w = FindNumberWidget(number);
  if (!w) {
    engine().Log("Wrong seriously!");
    return;
  }
  w->LineMarkToggle(false);
  w->SetChosenState(false);
  // The highlight returns only to a number as long as the selected slot: with four cells selected,
  // "5302" gets it and "530" does not.
  const bool highlighted =
      selectedIdx >= 0 && numberLst[static_cast<size_t>(selectedIdx)].cells.size() == number.size();
  w->Background()->SetColor(ToColor(highlighted ? Common::strBgHLColor : Common::strBgNormalColor));
  w->txt->SetColor(ToColor(highlighted ? Common::strHLColor : Common::strNormalColor));
}

// The direction is that of the crossing slots, not of the slot just filled. One placement can
// complete several crossings, so the loop goes on after an auto-fill but stops at the first bad
// one.
void GameScene::CheckCrossings(const std::vector<Coord>& cells, int direction) {
  for (const auto& c : cells) {
    for (size_t k = 0; k < numberLst.size(); ++k) {
      NumberEntry& e = numberLst[k];
      if (e.direction != direction || !e.filledStr.empty() || !BoardRules::ContainsCell(e.cells, c.row, c.col)) continue;
      const std::string s = ReadSlotText(mapInfo, e.cells);
      // Empty labels add no character, so four cells with one blank read as three characters: not
      // complete yet.
      if (s.size() != e.cells.size()) continue;
      const Existence x = BoardRules::FindExistence(numberLst, s);
      if (x == Existence::ExistentAndUnFilled) {
        touchAllowed = false;
        AutoFillCrossing(static_cast<int>(k), s);
        continue;
      }
      // The crossing's own filledStr stays empty; the number marked as rejected is the selected
      // slot's.
      lastFilledIdx = static_cast<int>(k);
      rejectedIdx = selectedIdx;
      Common::SetInt(Common::KEY_ALERT_TYPE, static_cast<int>(AlertType::WrongCombAlert));
      lastFilledColors = ReadCellColors(mapInfo, e.cells);
      PaintCells(mapInfo, e.cells, Common::alertColor);
      touchAllowed = false;
      ShowAlert(x == Existence::ExistentButFilled ? Common::WRONG_COMBINATION_STR_FILLED : Common::WRONG_COMBINATION);
      return;
    }
  }
}

std::string GameScene::ReadSlotText(const Grid& grid, const std::vector<Coord>& cells) {
  std::string text;
  for (const auto& c : cells)
    if (const auto* label = CellLabel(grid.at(c))) text += label->text();
  return text;
}

std::vector<Color32> GameScene::ReadCellColors(const Grid& grid, const std::vector<Coord>& cells) {
  std::vector<Color32> colours;
  for (const auto& c : cells) {
    const auto* bg = CellBackground(grid.at(c));
    // A cell without a background still gets an entry, so that colours and cells match index by
    // index.
    colours.push_back(bg ? ToColor32(bg->color()) : Common::oriCellColor);
  }
  return colours;
}

void GameScene::PaintCells(Grid& grid, const std::vector<Coord>& cells, const Color32& colour) {
  for (const auto& c : cells)
    if (auto* bg = CellBackground(grid.at(c))) bg->SetColor(ToColor(colour));
}

// The crossing's cells already show all its digits, so no label is written; the entry, the cell
// states and the panel's widget catch up with them.
void GameScene::AutoFillCrossing(int index, const std::string& text) {
  NumberEntry& e = numberLst[static_cast<size_t>(index)];
  // All colours are read before any is painted: a broken level can list a cell twice in one slot,
  // and the flash must not save its own orange as the colour to return to.
  const std::vector<Color32> colours = ReadCellColors(mapInfo, e.cells);
  PaintCells(mapInfo, e.cells, Common::combColor32);
  e.filledStr = text;
  BoardRules::MarkExposedByPlayer(mapInfo, e.cells);
  if (TxtInput* w = FindNumberWidget(text))
    MarkNumberUsed(w->object(), w);
  else
    engine().Log("Something wrong seriously !");
  CombinationFlashRoutine(kCombinationFlashSeconds, e.cells, colours);
}

void GameScene::CombinationFlashRoutine(double seconds, const std::vector<Coord>& cells,
                                        const std::vector<Color32>& colours) {
  // Both lists are captured by value: the caller's colours are a local, gone by the time the flash
  // ends.
  StartBoardRoutine(seconds, [this, cells, colours] {
    RestoreCellColors(mapInfo, cells, colours);
    touchAllowed = true;
  });
}

}  // namespace digitfit
