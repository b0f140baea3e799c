#include "board/GameScene.h"

#include <algorithm>

#include "ads/Ads.h"
#include "engine/Singleton.h"
#include "ui/AudioPlay.h"
#include "ui/Dialogs.h"
#include "ui/GameFace.h"

namespace digitfit {

engine::Image* GameScene::CellBackground(const CellInfo& cell) {
  return cell.cellBtn ? cell.cellBtn->GetComponentInChildren<engine::Image>() : nullptr;
}

engine::Text* GameScene::CellLabel(const CellInfo& cell) {
  return cell.cellBtn ? cell.cellBtn->GetComponentInChildren<engine::Text>() : nullptr;
}

// ---------------------------------------------------------------- creation and start

void GameScene::Awake() {
  auto& e = engine();
  e.camera.orthographicSize = static_cast<float>(e.screen().Height()) / 100.0f * 0.5f;
  e.targetFrameRate = 60;
  engine::RegisterSingleton(Inst, this, false);
}

int GameScene::GetCurrentLevel() const {
  // A damaged store must not leave the player on a level that cannot exist.
  return std::clamp(Common::GetInt(Common::KEY_CURR_LEVEL), 0, Common::MAX_LEVEL - 1);
}

void GameScene::Start() {
  if (Inst.Get() != this) return;
  const int n = GetCurrentLevel();
  GameFace* face = GameFace::Inst.Get();
  if (face && face->txtLevel) face->txtLevel->SetText("LEVEL " + std::to_string(n + 1));

  std::string error;
  auto list = Common::GetLevelInfo("Data/lst_" + std::to_string(n), mapInfo, rowCount, colCount, &error);
  if (!list) {
    levelFailed = true;
    engine().Log(error, engine::LogLevel::Error);
    touchAllowed = false;
    if (face && face->canvasAlert)
      face->canvasAlert->GetComponent<Alert>()->ShowNotice("SORRY! LEVEL " + std::to_string(n + 1) +
                                                           " COULD NOT BE LOADED.");
    return;
  }
  Common::MessLst(*list, 0.5f);
  numberLst = Common::GetLstInOrder(*list);
  std::string given = InitBoard(frameOfCellBtns, cellBtnPrefab, mapInfo, rowCount, colCount);
  BuildNumberPanel(scrviewContent, contentFramePrefab, numberLst, 3, 7, given);
  Common::CheckRewards();
  Common::CreateAds();
  StartRoutine(4.0, [this] { BannerCheckRoutine(); });
}

std::string GameScene::InitBoard(engine::Object* frame, const Template& cellTemplate, Grid& grid, int rows, int cols) {
  if (auto* layout = frame->GetComponent<engine::GridLayout>()) layout->constraintCount = cols;
  std::string given;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      engine::Object* widget = cellTemplate(frame);
      CellInfo& cell = grid(r, c);
      cell.cellBtn = widget;
      if (cell.digit < 0) {
        CellBackground(cell)->SetColor(ToColor(Common::blackColor));
        continue;
      }
      if (cell.state == EXPOSED_INITIALLY) {
        engine::Text* label = CellLabel(cell);
        label->SetText(std::to_string(cell.digit));
        label->SetColor(ToColor(Common::initColor));
        given += std::to_string(cell.digit);
      }
      widget->GetComponent<engine::Button>()->AddListener([this, r, c] { CellOnClick(r, c); });
    }
  }
  return given;
}

void GameScene::BuildNumberPanel(engine::Object* content, const Template& rowTemplate, std::vector<NumberEntry>& numbers,
                                 int minLength, int maxLength, const std::string& given) {
  auto fillRow = [&](const std::vector<std::string>& strs, size_t first, size_t count) {
    engine::Object* row = rowTemplate(content);
    auto* inputRow = row->GetComponent<InputRow>();
    for (size_t j = 0; j < count; ++j) {
      TxtInput* widget = inputRow->rowLst.at(j);
      const std::string& s = strs[first + j];
      widget->object()->SetActive(true);
      SetOnClick(widget);
      widget->SetTxt(s);
      widget->originalStr = s;
    }
  };
  for (int length = minLength; length <= maxLength; ++length) {
    std::vector<std::string> strs = Common::GetStrsByLength(numbers, length);
    const size_t per = static_cast<size_t>(Common::NUM_FRAME_ROW);
    const size_t full = strs.size() / per;
    for (size_t i = 0; i < full; ++i) fillRow(strs, i * per, per);
    const size_t rest = strs.size() % per;
    if (rest > 0) fillRow(strs, full * per, rest);
  }
  for (auto& entry : numbers) {
    if (SameDigits(entry.digits, given)) {
      entry.filledStr = given;
      entry.isFilled = true;
      MarkGivenNumber(given);
      break;
    }
  }
}

void GameScene::SetOnClick(TxtInput* widget) {
  if (!touchAllowed) return;
  widget->object()->GetComponent<engine::Button>()->AddListener([this, widget] { NumberOnClick(widget); });
}

void GameScene::MarkGivenNumber(const std::string& text) {
  TxtInput* w = FindNumberWidget(text);
  if (!w) {
    engine().Log("Wrong on setting up!");
    return;
  }
  MarkNumberUsed(w->object(), w);
}

InputRow* GameScene::PanelRow(int index) const {
  return scrviewContent->child(static_cast<size_t>(index))->GetComponent<InputRow>();
}

TxtInput* GameScene::FindNumberWidget(const std::string& text) const {
  const int count = PanelRowCount();
  for (int r = 0; r < count; ++r) {
    InputRow* row = PanelRow(r);
    if (!row || row->rowLst.empty() || row->rowLst[0]->originalStr.size() != text.size()) continue;
    for (TxtInput* w : row->rowLst)
      if (SameDigits(w->originalStr, text)) return w;
  }
  return nullptr;
}

int GameScene::PanelRowCount() const {
  auto* scroll = scrView->GetComponent<engine::ScrollRect>();
  return static_cast<int>(scroll->content->childCount());
}

int GameScene::CountRowsOfLength(int start, int length, int count) const {
  int n = 0;
  for (int r = start; r < count; ++r) {
    InputRow* row = PanelRow(r);
    if (!row || row->rowLst.empty() || static_cast<int>(row->rowLst[0]->originalStr.size()) > length) break;
    ++n;
  }
  return n;
}

void GameScene::PaintCell(const Coord& coord, const Color32& colour) {
  if (auto* bg = CellBackground(mapInfo.at(coord))) bg->SetColor(ToColor(colour));
}

void GameScene::BannerCheckRoutine() {
  if (rowCount < 12 || colCount < 12) return;
  auto& e = engine();
  const float y = e.ScreenPosition(mapInfo(11, 11).cellBtn).y;
  const float h = static_cast<float>(e.screen().Height());
  const float w = static_cast<float>(e.screen().Width());
  const float d = e.screen().Dpi();
  const float k = (h / 1334.0f + w / 750.0f) * -0.5f;
  const volatile float product = k * 27.0f;  // rounded to single precision before the addition
  const float m = y + product;
  const float v = (160.0f / d) * m;
  if (v >= 100.0f) {
    bannerReady = true;
    e.Log("Banner ok.");
    ShowBanner();
  }
}

// ---------------------------------------------------------------- selection

void GameScene::CellOnClick(int row, int col) {
  if (!touchAllowed) return;
  Common::CellTouchSound();
  SelectSlotAt(row, col);
}

int GameScene::FindSlot(const std::vector<NumberEntry>& numbers, const Coord& coord, int direction) {
  for (size_t i = 0; i < numbers.size(); ++i)
    if (numbers[i].direction == direction && ContainsCoord(numbers[i].cells, coord)) return static_cast<int>(i);
  return -1;
}

bool GameScene::ContainsCoord(const std::vector<Coord>& cells, const Coord& coord) {
  return ContainsCell(cells, coord.row, coord.col);
}

void GameScene::SelectSlotAt(int row, int col) {
  const int s = selectedIdx;
  touchedCoord.row = row;
  touchedCoord.col = col;
  const int h = FindSlot(numberLst, touchedCoord, HOR);
  const int v = FindSlot(numberLst, touchedCoord, VER);
  auto isFree = [&](int idx) { return idx != -1 && !numberLst[static_cast<size_t>(idx)].isFilled; };
  auto lengthOf = [&](int idx) { return static_cast<int>(numberLst[static_cast<size_t>(idx)].digits.size()); };
  auto select = [&](int x) {
    selectedIdx = x;
    for (const auto& c : numberLst[static_cast<size_t>(x)].cells) PaintCell(c, Common::hlCellColor);
    MarkPanelForLength(lengthOf(x), true);
  };
  auto switchTo = [&](int x) {
    MarkPanelForLength(lengthOf(s), false);
    for (const auto& c : numberLst[static_cast<size_t>(s)].cells) PaintCell(c, Common::oriCellColor);
    for (const auto& c : numberLst[static_cast<size_t>(x)].cells) PaintCell(c, Common::hlCellColor);
    MarkPanelForLength(lengthOf(x), true);
    selectedIdx = x;
  };

  if (s == -1) {
    if (isFree(h))
      select(h);  // 1
    else if (isFree(v))
      select(v);  // 2
    // 3: nothing
  } else if (isFree(h) && h != s) {
    switchTo(h);  // 4
  } else if (h != -1) {
    if (isFree(v)) switchTo(v);  // 5, also when v is s; 6: nothing
  } else if (isFree(v) && v != s) {
    switchTo(v);  // 7; 8: nothing
  }
  if (selectedIdx >= 0) engine().Log(numberLst[static_cast<size_t>(selectedIdx)].digits);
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

// ---------------------------------------------------------------- placement

void GameScene::ShowAlert(const std::string& text) {
  GameFace* face = GameFace::Inst.Get();
  if (!face || !face->canvasAlert) return;
  face->canvasAlert->GetComponent<Alert>()->ShowAlert(text);
}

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
  if (n.size() != slot.cells.size()) return;
  const std::string p = BuildFitPattern(numberLst, mapInfo, slot.cells, slot.direction);
  // A pattern that a blank cell shortened has no say past its end.
  for (size_t i = 0; i < n.size() && i < p.size(); ++i) {
    if (p[i] == '-') continue;
    if (Lowered(std::string(1, p[i])) != Lowered(std::string(1, n[i]))) {
      RaiseMessage(Common::NOT_FIT, AlertType::PureAlert);
      return;
    }
  }
  if (!slot.filledStr.empty()) ReleaseNumberWidget(slot.filledStr);
  const std::vector<Coord> cells = slot.cells;
  const int direction = slot.direction;
  WriteDigits(mapInfo, cells, n);
  slot.filledStr = n;
  MarkNumberUsed(widgetObject, widget);
  CheckCrossings(numberLst, mapInfo, cells, CrossingDirection(direction));
  CheckCompletion();
}

std::string GameScene::BuildFitPattern(const std::vector<NumberEntry>& numbers, const Grid& grid,
                                       const std::vector<Coord>& cells, int direction) {
  const int d = CrossingDirection(direction);
  std::string pattern;
  for (const auto& c : cells) {
    const CellInfo& cell = grid.at(c);
    if (cell.digit < 0) {
      engine().Log("Abnormal in setting!");
      continue;
    }
    const engine::Text* label = CellLabel(cell);
    const std::string text = label ? label->text() : "";
    if (text.empty())
      pattern += "-";
    else if (IsHeldByCrossing(numbers, c.row, c.col, d))
      pattern += text;
    else
      pattern += "-";
  }
  return pattern;
}

bool GameScene::IsHeldByCrossing(const std::vector<NumberEntry>& numbers, int row, int col, int direction) {
  for (const auto& e : numbers)
    if (e.direction == direction && ContainsCell(e.cells, row, col) && e.filledStr.size() == e.cells.size())
      return true;
  return false;
}

bool GameScene::ContainsCell(const std::vector<Coord>& cells, int row, int col) {
  return std::any_of(cells.begin(), cells.end(), [&](const Coord& c) { return c.row == row && c.col == col; });
}

void GameScene::WriteDigits(Grid& grid, const std::vector<Coord>& cells, const std::string& number) {
  for (size_t i = 0; i < cells.size() && i < number.size(); ++i)
    if (auto* label = CellLabel(grid.at(cells[i]))) label->SetText(std::string(1, number[i]));
  MarkExposedByPlayer(grid, cells);
}

void GameScene::MarkExposedByPlayer(Grid& grid, const std::vector<Coord>& cells) {
  for (const auto& c : cells)
    if (grid.at(c).state == HIDDEN) grid.at(c).state = EXPOSED_BY_PLAYER;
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
  const bool highlighted =
      selectedIdx >= 0 && numberLst[static_cast<size_t>(selectedIdx)].cells.size() == number.size();
  w->Background()->SetColor(ToColor(highlighted ? Common::strBgHLColor : Common::strBgNormalColor));
  w->txt->SetColor(ToColor(highlighted ? Common::strHLColor : Common::strNormalColor));
}

void GameScene::CheckCrossings(std::vector<NumberEntry>& numbers, Grid& grid, const std::vector<Coord>& cells,
                               int direction) {
  for (const auto& c : cells) {
    for (size_t k = 0; k < numbers.size(); ++k) {
      NumberEntry& e = numbers[k];
      if (e.direction != direction || !e.filledStr.empty() || !ContainsCell(e.cells, c.row, c.col)) continue;
      const std::string s = ReadSlotText(grid, e.cells);
      if (s.size() != e.cells.size()) continue;
      const Existence x = FindExistence(numbers, s);
      if (x == Existence::ExistentAndUnFilled) {
        touchAllowed = false;
        AutoFillCrossing(numbers, grid, static_cast<int>(k), s);
        continue;
      }
      lastFilledIdx = static_cast<int>(k);
      rejectedIdx = selectedIdx;
      Common::SetInt(Common::KEY_ALERT_TYPE, static_cast<int>(AlertType::WrongCombAlert));
      lastFilledColors = ReadCellColors(grid, e.cells);
      PaintCells(grid, e.cells, Common::alertColor);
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

Existence GameScene::FindExistence(const std::vector<NumberEntry>& numbers, const std::string& text) {
  // A number that already sits in any slot cannot be placed a second time.
  for (const auto& e : numbers)
    if (!e.filledStr.empty() && SameDigits(e.filledStr, text)) return Existence::ExistentButFilled;
  for (const auto& e : numbers)
    if (SameDigits(e.digits, text))
      return e.filledStr.empty() ? Existence::ExistentAndUnFilled : Existence::ExistentButFilled;
  return Existence::NoExistence;
}

std::vector<Color32> GameScene::ReadCellColors(const Grid& grid, const std::vector<Coord>& cells) {
  std::vector<Color32> colours;
  for (const auto& c : cells) {
    const auto* bg = CellBackground(grid.at(c));
    colours.push_back(bg ? ToColor32(bg->color()) : Common::oriCellColor);
  }
  return colours;
}

void GameScene::PaintCells(Grid& grid, const std::vector<Coord>& cells, const Color32& colour) {
  for (const auto& c : cells)
    if (auto* bg = CellBackground(grid.at(c))) bg->SetColor(ToColor(colour));
}

void GameScene::AutoFillCrossing(std::vector<NumberEntry>& numbers, Grid& grid, int index, const std::string& text) {
  NumberEntry& e = numbers[static_cast<size_t>(index)];
  // All colours are read before any is painted: a broken level can list a cell twice in one slot,
  // and the flash must not save its own orange as the colour to return to.
  const std::vector<Color32> colours = ReadCellColors(grid, e.cells);
  PaintCells(grid, e.cells, Common::combColor32);
  e.filledStr = text;
  MarkExposedByPlayer(grid, e.cells);
  if (TxtInput* w = FindNumberWidget(text))
    MarkNumberUsed(w->object(), w);
  else
    engine().Log("Something wrong seriously !");
  CombinationFlashRoutine(3.0, e.cells, colours);
}

void GameScene::CombinationFlashRoutine(double seconds, const std::vector<Coord>& cells,
                                        const std::vector<Color32>& colours) {
  StartBoardRoutine(seconds, [this, cells, colours] {
    RestoreCellColors(mapInfo, cells, colours);
    touchAllowed = true;
  });
}

// ---------------------------------------------------------------- undo and clearing

void GameScene::StartBoardRoutine(double seconds, std::function<void()> body) {
  ++boardRoutinesWaiting;
  StartRoutine(seconds, [this, body = std::move(body)] {
    --boardRoutinesWaiting;
    body();
  });
}

void GameScene::StopLastFill() {
  StartBoardRoutine(3.0, [this] { UndoFillRoutine(); });
}

void GameScene::ClearThemAll() {
  StartBoardRoutine(1.0, [this] { ClearWrongRoutine(); });
}

void GameScene::UndoFillRoutine() {
  const int count = static_cast<int>(numberLst.size());
  if (lastFilledIdx >= 0 && lastFilledIdx < count && rejectedIdx >= 0 && rejectedIdx < count) {
    const std::vector<Coord>& red = numberLst[static_cast<size_t>(lastFilledIdx)].cells;
    RestoreCellColors(mapInfo, red, lastFilledColors);
    // A flash that ended during the wait reopens the gate, so the selection may have moved: the
    // restored cells show the selection as it is now, not as it was at the rejection.
    for (size_t i = 0; i < red.size() && i < lastFilledColors.size(); ++i) {
      const bool selected = selectedIdx >= 0 && ContainsCoord(numberLst[static_cast<size_t>(selectedIdx)].cells, red[i]);
      if (selected)
        PaintCell(red[i], Common::hlCellColor);
      else if (lastFilledColors[i] == Common::hlCellColor)
        PaintCell(red[i], Common::oriCellColor);
    }
    NumberEntry& s = numberLst[static_cast<size_t>(rejectedIdx)];
    const std::string r = s.filledStr;
    s.filledStr = "";
    const std::vector<Coord> cells = s.cells;
    ClearUnheldCells(numberLst, mapInfo, cells, CrossingDirection(s.direction), rejectedIdx);
    if (!r.empty()) ReleaseNumberWidget(r);
  }
  lastFilledIdx = -1;
  rejectedIdx = -1;
  touchAllowed = true;
  lastFilledColors.clear();
  ShowBanner();
}

void GameScene::ClearUnheldCells(std::vector<NumberEntry>& numbers, Grid& grid, const std::vector<Coord>& cells,
                                 int direction, int skipIdx) {
  for (const auto& c : cells) {
    int found = -1;
    for (size_t j = 0; j < numbers.size(); ++j) {
      if (static_cast<int>(j) != skipIdx && numbers[j].direction == direction && ContainsCoord(numbers[j].cells, c)) {
        found = static_cast<int>(j);
        break;
      }
    }
    if (found >= 0 && !numbers[static_cast<size_t>(found)].filledStr.empty()) continue;
    ClearPlayerCell(grid, c.row, c.col);
  }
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
    const int crossing = CrossingDirection(e.direction);
    for (const auto& c : e.cells) {
      int found = -1;
      for (size_t k = 0; k < numberLst.size(); ++k) {
        if (static_cast<int>(k) != w && numberLst[k].direction == crossing && ContainsCell(numberLst[k].cells, c.row, c.col)) {
          found = static_cast<int>(k);
          break;
        }
      }
      if (found >= 0 && !numberLst[static_cast<size_t>(found)].filledStr.empty()) continue;
      ClearPlayerCell(mapInfo, c.row, c.col);
    }
  }
  for (int w : wrongIdxLst) {
    if (w < 0 || w >= count) continue;
    const auto& cells = numberLst[static_cast<size_t>(w)].cells;
    PaintCells(mapInfo, cells, Common::oriCellColor);
    if (selectedIdx >= 0) {
      for (const auto& c : cells)
        if (ContainsCoord(numberLst[static_cast<size_t>(selectedIdx)].cells, c)) PaintCell(c, Common::hlCellColor);
    }
  }
  touchAllowed = true;
  ShowBanner();
}

// ---------------------------------------------------------------- completion

void GameScene::CheckCompletion() {
  if (numberLst.empty()) return;
  for (const auto& e : numberLst)
    if (e.filledStr.empty()) return;
  for (const auto& e : numberLst)
    if (!SameDigits(e.digits, e.filledStr)) engine().Log("Wrong at matching !!");
  engine().Log("finished level.");
  touchAllowed = false;
  StartBoardRoutine(2.0, [this] { LevelCompleteRoutine(); });
}

void GameScene::LevelCompleteRoutine() {
  HideBanner();
  Common::AddCoins(Common::COIN_PER_LEVEL_SUCCESS);
  const int b = GetCurrentLevel();
  if (b < Common::MAX_LEVEL - 1) Common::SetInt(Common::KEY_CURR_LEVEL, b + 1);
  const std::string line =
      "YOU'VE COMPLETED THE LEVEL " + std::to_string(b + 1) + "/" + std::to_string(Common::MAX_LEVEL) + ".";
  GameFace* face = GameFace::Inst.Get();
  if (!face || !face->canvasSS) return;
  face->canvasSS->GetComponent<Success>()->SetTxtContent(line);
  face->canvasSS->SetActive(true);
}

// ---------------------------------------------------------------- hint and scan

std::vector<Coord> GameScene::CollectHintCandidates(const Grid& grid) const {
  std::vector<Coord> out;
  for (int r = 0; r < grid.rows(); ++r)
    for (int c = 0; c < grid.cols(); ++c) {
      const CellInfo& cell = grid(r, c);
      const auto* label = CellLabel(cell);
      if (cell.digit >= 0 && label && label->text().empty()) out.emplace_back(r, c);
    }
  return out;
}

void GameScene::Hint() {
  if (GameFace* face = GameFace::Inst.Get(); face && face->canvasSuggestion) face->canvasSuggestion->SetActive(false);
  const std::vector<Coord> candidates = CollectHintCandidates(mapInfo);
  if (candidates.empty()) {
    touchAllowed = true;
    return;
  }
  Common::AddCoins(-Common::COIN_PER_HINT);
  const int k = Common::RndInt(0, static_cast<int>(candidates.size()));
  CellInfo& cell = mapInfo.at(candidates[static_cast<size_t>(k)]);
  auto* bg = CellBackground(cell);
  const Color32 kept = ToColor32(bg->color());
  bg->SetColor(ToColor(Common::combColor32));
  auto* label = CellLabel(cell);
  label->SetText(std::to_string(cell.digit));
  label->SetColor(ToColor(Common::hintColor));
  cell.state = EXPOSED_BY_HINT;
  engine::Object* button = cell.cellBtn;
  StartBoardRoutine(2.5, [this, button, kept] { HintFlashRoutine(button, kept); });
}

void GameScene::HintFlashRoutine(engine::Object* cellButton, Color32 kept) {
  cellButton->GetComponentInChildren<engine::Image>()->SetColor(ToColor(kept));
  touchAllowed = true;
}

void GameScene::ScanForWrongFillIns() {
  if (GameFace* face = GameFace::Inst.Get(); face && face->canvasSuggestion) face->canvasSuggestion->SetActive(false);
  Common::AddCoins(-Common::COIN_PER_SCAN);
  wrongIdxLst.clear();
  for (size_t i = 0; i < numberLst.size(); ++i) {
    const auto& e = numberLst[i];
    if (!e.filledStr.empty() && !SameDigits(e.digits, e.filledStr)) wrongIdxLst.push_back(static_cast<int>(i));
  }
  if (wrongIdxLst.empty()) {
    Common::SetInt(Common::KEY_ALERT_TYPE, static_cast<int>(AlertType::PureAlert));
    ShowAlert("CONGRATULATION! NO WRONG FILL-INS SPOTTED.");
    return;
  }
  for (int w : wrongIdxLst) PaintCells(mapInfo, numberLst[static_cast<size_t>(w)].cells, Common::alertColor);
  Common::SetInt(Common::KEY_ALERT_TYPE, static_cast<int>(AlertType::ClearWrongFillIns));
  ShowAlert("CLEAR THEM ALL !");
}

// ---------------------------------------------------------------- banner and reward

void GameScene::ShowBanner() {
  if (bannerReady) Common::ShowBanner();
}

void GameScene::HideBanner() { Common::HideBanner(); }

void GameScene::RewardSuccess() {
  if (GameFace* face = GameFace::Inst.Get(); face && face->canvasSuggestion) face->canvasSuggestion->SetActive(false);
  touchAllowed = true;
  Common::AddCoins(Common::COIN_PER_REWARD);
  ShowBanner();
}

}  // namespace digitfit
