// A tap on a board cell: which slot through it becomes the selected one, and the panel rows of its length.

#include "board/GameScene.h"

#include <algorithm>

namespace digitfit {

void GameScene::CellOnClick(int row, int col) {
  if (!touchAllowed) return;
  if (BoardFace* f = face.Get()) f->PlayCellSound();
  SelectSlotAt(row, col);
}

void GameScene::SelectSlotAt(int row, int col) {
  const int s = selectedIdx;
  touchedCoord.row = row;
  touchedCoord.col = col;
  const int h = BoardRules::FindSlot(numberLst, touchedCoord, HOR);
  const int v = BoardRules::FindSlot(numberLst, touchedCoord, VER);
  auto isFree = [&](int idx) { return idx != -1 && !numberLst[static_cast<size_t>(idx)].isFilled; };
  auto lengthOf = [&](int idx) { return static_cast<int>(numberLst[static_cast<size_t>(idx)].digits.size()); };
  auto switchTo = [&](int x) {
    MarkPanelForLength(lengthOf(s), false);
    for (const auto& c : numberLst[static_cast<size_t>(s)].cells) PaintCell(c, Common::oriCellColor);
    for (const auto& c : numberLst[static_cast<size_t>(x)].cells) PaintCell(c, Common::hlCellColor);
    MarkPanelForLength(lengthOf(x), true);
    selectedIdx = x;
  };

  if (s == -1) {
    if (isFree(h))
      SelectSlot(h);  // 1
    else if (isFree(v))
      SelectSlot(v);  // 2
    // 3: nothing
  } else if (isFree(h) && h != s) {
    switchTo(h);  // 4
  } else if (h != -1) {
    if (isFree(v)) switchTo(v);  // 5, also when v is s; 6: nothing
  } else if (isFree(v) && v != s) {
    switchTo(v);  // 7; 8: nothing
  }
  if (selectedIdx >= 0) engine().Log(numberLst[static_cast<size_t>(selectedIdx)].digits);
  if (selectedIdx >= 0 && selectedIdx != s) KeepCellsInView(numberLst[static_cast<size_t>(selectedIdx)].cells);
  // The selection is kept with the board, so the board comes back in the colours it showed.
  if (selectedIdx != s) SaveBoard();
}

void GameScene::SelectSlot(int idx) {
  const NumberEntry& e = numberLst[static_cast<size_t>(idx)];
  selectedIdx = idx;
  for (const auto& c : e.cells) PaintCell(c, Common::hlCellColor);
  MarkPanelForLength(static_cast<int>(e.digits.size()), true);
}

void GameScene::MarkPanelForLength(int length, bool show) {
  const int count = PanelRowCount();
  int k = -1;
  for (int r = 0; r < count; ++r) {
    InputRow* row = PanelRow(r);
    if (row && !row->rowLst.empty() && static_cast<int>(row->rowLst[0]->originalStr.size()) == length) {
      k = r;
      break;
    }
  }
  if (k < 0) return;
  if (show) {
    ScrollPanelToRow(k);
    HighlightRows(k, length, count);
  } else {
    UnhighlightRows(k, length, count);
  }
}

void GameScene::ScrollPanelToRow(int rowIndex) {
  auto* scroll = scrView->GetComponent<engine::ScrollRect>();
  if (!scroll->horizontalScrollbar) return;
  if (rowIndex <= 0) {
    scroll->horizontalScrollbar->SetValue(0.0f);
    return;
  }
  engine::Object* row = scrviewContent->child(static_cast<size_t>(rowIndex));
  const float x = row->anchoredPosition().x;
  const float w = row->size().x;
  const float contentWidth = scrviewContent->size().x;
  const volatile float half = w * -0.5f;  // rounded to single precision before the addition
  float value = (x + half) / contentWidth;
  // The formula's value drifts on wide panels until the row is cut at the viewport's edge, and a cut
  // number reads as another: keep the value as near the formula as leaves the row wholly in view.
  const float left = x - w * 0.5f;
  const float view = engine().WorldRect(scroll->viewport).w;
  const float travel = contentWidth - view;
  if (travel > 0.0f) value = std::min(std::max(value, (left + w - view) / travel), left / travel);
  scroll->horizontalScrollbar->SetValue(value);
}

void GameScene::PaintRows(int start, int length, int count, const Color32& background, const Color32& text) {
  const int n = CountRowsOfLength(start, length, count);
  for (int r = start; r < start + n; ++r)
    for (TxtInput* w : PanelRow(r)->rowLst) {
      if (w->isChosen) continue;  // a placed number keeps its look
      w->Background()->SetColor(ToColor(background));
      w->txt->SetColor(ToColor(text));
    }
}

void GameScene::HighlightRows(int start, int length, int count) {
  PaintRows(start, length, count, Common::strBgHLColor, Common::strHLColor);
}

void GameScene::UnhighlightRows(int start, int length, int count) {
  PaintRows(start, length, count, Common::strBgNormalColor, Common::strNormalColor);
}

}  // namespace digitfit
