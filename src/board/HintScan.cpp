// The two paid helps: a hint reveals one hidden digit, a scan marks the wrong placements red.

#include "board/GameScene.h"

namespace digitfit {

std::vector<Coord> GameScene::CollectHintCandidates() const {
  std::vector<Coord> out;
  for (int r = 0; r < mapInfo.rows(); ++r)
    for (int c = 0; c < mapInfo.cols(); ++c) {
      const CellInfo& cell = mapInfo(r, c);
      const auto* label = CellLabel(cell);
      if (cell.digit >= 0 && label && label->text().empty()) out.emplace_back(r, c);
    }
  return out;
}

void GameScene::Hint() {
  if (BoardFace* f = face.Get()) f->HideOffer();
  const std::vector<Coord> candidates = CollectHintCandidates();
  if (candidates.empty()) {
    touchAllowed = true;
    return;
  }
  // The price and the revealed digit are stored together.
  StoreBatch batch;
  Common::AddCoins(-Common::COIN_PER_HINT);
  ++hintsUsed;
  const int k = Common::RndInt(0, static_cast<int>(candidates.size()));
  CellInfo& cell = mapInfo.at(candidates[static_cast<size_t>(k)]);
  auto* bg = CellBackground(cell);
  const Color32 kept = ToColor32(bg->color());
  bg->SetColor(ToColor(Common::combColor32));
  RevealCell(cell, cell.digit);
  SaveBoard();
  engine::Object* button = cell.cellBtn;
  StartBoardRoutine(kHintFlashSeconds, [this, button, kept] { HintFlashRoutine(button, kept); });
}

void GameScene::RevealCell(CellInfo& cell, int digit) {
  if (engine::Text* label = CellLabel(cell)) {
    label->SetText(std::to_string(digit));
    label->SetColor(ToColor(Common::hintColor));
  }
  cell.state = EXPOSED_BY_HINT;
}

void GameScene::HintFlashRoutine(engine::Object* cellButton, Color32 kept) {
  cellButton->GetComponentInChildren<engine::Image>()->SetColor(ToColor(kept));
  touchAllowed = true;
}

void GameScene::ScanForWrongFillIns() {
  if (BoardFace* f = face.Get()) f->HideOffer();
  // The price and the board that the scan's clearing will leave are stored together: the only way
  // out of its message clears the wrong slots.
  StoreBatch batch;
  Common::AddCoins(-Common::COIN_PER_SCAN);
  ++scansUsed;
  wrongIdxLst = BoardRules::WrongSlots(numberLst);
  if (wrongIdxLst.empty()) {
    SaveBoard();
    Common::SetInt(Common::KEY_ALERT_TYPE, static_cast<int>(AlertType::PureAlert));
    ShowAlert("CONGRATULATION! NO WRONG FILL-INS SPOTTED.");
    return;
  }
  for (int w : wrongIdxLst) PaintCells(mapInfo, numberLst[static_cast<size_t>(w)].cells, Common::alertColor);
  clearingPending = true;
  SaveBoard();
  Common::SetInt(Common::KEY_ALERT_TYPE, static_cast<int>(AlertType::ClearWrongFillIns));
  ShowAlert("CLEAR THEM ALL !");
}

}  // namespace digitfit
