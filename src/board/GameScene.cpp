// The scene's start: the board and the number panel built from the level, the test of the room
// for the banner, and the helpers that the board's other parts share.

#include "board/GameScene.h"

#include <algorithm>

#include "ads/Ads.h"
#include "board/LevelMaker.h"
#include "data/Progress.h"
#include "engine/Geometry.h"
#include "engine/Singleton.h"
#include "engine/ZoomView.h"

namespace digitfit {

namespace {

// The banner's room is reckoned on the reference canvas (engine::kCanvasWidth by kCanvasHeight) and
// scaled to the screen by the mean of its two axes' scale factors.
constexpr float kMeanOfTwo = 0.5f;
// Canvas units below the centre of the last cell that the board still takes.
constexpr float kBoardBelowLastCell = 27.0f;
// The density at which a pixel is a point: 160 / dpi turns the screen's pixels into points.
constexpr float kPointDensity = 160.0f;
// The room below the board, in points, that the banner needs.
constexpr float kBannerRoomPoints = 100.0f;

}  // namespace

// Gives null while the cell has no widget, which is the case until InitBoard stores one in
// cellBtn.
engine::Image* GameScene::CellBackground(const CellInfo& cell) {
  return cell.cellBtn ? cell.cellBtn->GetComponentInChildren<engine::Image>() : nullptr;
}

engine::Text* GameScene::CellLabel(const CellInfo& cell) {
  return cell.cellBtn ? cell.cellBtn->GetComponentInChildren<engine::Text>() : nullptr;
}

// ---------------------------------------------------------------- creation and start

void GameScene::Awake() {
  auto& e = engine();
  // Half the screen's height at 100 pixels to a world unit: a screen 1920 pixels high gives 9.6.
  e.camera.orthographicSize = static_cast<float>(e.screen().Height()) / 100.0f * 0.5f;
  e.targetFrameRate = 60;
  engine::RegisterSingleton(Inst, this, false);
}

int GameScene::GetCurrentLevel() { return Progress::PlayableLevel(); }

// Levels count from 0 inside and from 1 in text, so n = 0 reads "level 1"; for a daily puzzle n is
// a day number and is turned into its date instead.
std::string GameScene::LevelName() const {
  if (levelId.kind == LevelId::Kind::Daily) return "the daily puzzle of " + engine::IsoDate(engine::DateOfDay(levelId.n));
  return "level " + std::to_string(levelId.n + 1);
}

void GameScene::Start() {
  // Only the instance that Awake registered builds a board; another one stops before it touches
  // the play request or the panel.
  if (Inst.Get() != this) return;
  play = RequestedPlay(engine());
  levelId = play.Level();
  const int n = levelId.n;
  const bool daily = levelId.kind == LevelId::Kind::Daily;
  if (BoardFace* f = face.Get())
    f->ShowLevelTitle(daily ? "DAILY " + engine::IsoDate(engine::DateOfDay(n)) : "LEVEL " + std::to_string(n + 1));

  std::string error;
  std::optional<std::vector<NumberEntry>> list;
  // Either branch fills mapInfo, rowCount and colCount, which all the steps below read. A level
  // that is not shipped comes from the maker, which hands back a kept text at once or else
  // finishes the making here, holding up the start until it is done.
  if (levelId.Shipped()) {
    list = Common::GetLevelInfo("Data/lst_" + std::to_string(n), mapInfo, rowCount, colCount, &error);
  } else {
    LevelMaker* maker = LevelMaker::Inst.Get();
    const std::string text = maker ? maker->Text(levelId) : MakeLevelText(levelId, engine().resources());
    list = text.empty() ? std::nullopt : Common::ParseLevelText(text, LevelName(), mapInfo, rowCount, colCount, &error);
    if (text.empty()) error = LevelName() + ": no level was made";
  }
  // Returns before any widget, routine or event hook exists, so a failed level leaves no board
  // behind and its play time is not followed.
  if (!list) {
    levelFailed = true;
    engine().Log(error, engine::LogLevel::Error);
    touchAllowed = false;
    if (BoardFace* f = face.Get())
      f->ShowNotice(daily ? "SORRY! THE DAILY PUZZLE COULD NOT BE LOADED."
                          : "SORRY! LEVEL " + std::to_string(n + 1) + " COULD NOT BE LOADED.");
    return;
  }
  NoteLevelLines(n, *list);
  Common::MessLst(*list, 0.5f);
  numberLst = Common::GetLstInOrder(*list);
  // The order matters from here on: the panel needs the exposed digits that InitBoard collects,
  // and RestoreBoard needs both the cells and the panel's widgets, because it writes digits and
  // strikes placed numbers.
  const std::string given = InitBoard();
  SetUpBoardZoom();
  BuildNumberPanel(3, 7, given);
  Common::CheckRewards();
  Common::CreateAds();
  StartRoutine(kBannerCheckSeconds, [this] { BannerCheckRoutine(); });
  RestoreBoard();
  engine().AfterEachEvent(this, [this] { FollowPlayTime(); });
  FollowPlayTime();
  // The levels ahead are made while this one is played, so that the next one never waits.
  if (play.kind == Play::Kind::Levels)
    if (LevelMaker* maker = LevelMaker::Inst.Get())
      for (int ahead = 1; ahead <= 2 && n + ahead <= Progress::kLastLevelIndex; ++ahead)
        maker->Prepare(LevelId::Numbered(n + ahead));
}

// Makes the widgets row by row, so that with colCount columns in the layout each one lands at its
// own grid place. Returns the digits exposed at the start in reading order: exposed cells 4, 0, 7
// give "407", whether they run across or down.
std::string GameScene::InitBoard() {
  if (auto* layout = frameOfCellBtns->GetComponent<engine::GridLayout>()) layout->constraintCount = colCount;
  std::string given;
  for (int r = 0; r < rowCount; ++r) {
    for (int c = 0; c < colCount; ++c) {
      engine::Object* widget = cellBtnPrefab(frameOfCellBtns);
      CellInfo& cell = mapInfo(r, c);
      cell.cellBtn = widget;
      // A blocked cell still gets a widget, since leaving it out would shift all later cells in
      // the layout; it is painted black and takes no click listener.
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
      // Captures the coordinates rather than the cell reference, so the listener looks the cell up
      // anew at each tap.
      widget->GetComponent<engine::Button>()->AddListener([this, r, c] { CellOnClick(r, c); });
    }
  }
  return given;
}

// Lays the numbers out in rows of a single length, shortest first. FindNumberWidget and
// CountRowsOfLength rely on both: they judge a whole row by its first widget.
void GameScene::BuildNumberPanel(int minLength, int maxLength, const std::string& given) {
  auto fillRow = [&](const std::vector<std::string>& strs, size_t first, size_t count) {
    engine::Object* row = contentFramePrefab(scrviewContent);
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
    std::vector<std::string> strs = Common::GetStrsByLength(numberLst, length);
    const size_t per = static_cast<size_t>(Common::NUM_FRAME_ROW);
    const size_t full = strs.size() / per;
    for (size_t i = 0; i < full; ++i) fillRow(strs, i * per, per);
    // The remainder gets a row of its own rather than sharing one with the next length: with 4 to
    // a row, ten numbers make two full rows and one of 2.
    const size_t rest = strs.size() % per;
    if (rest > 0) fillRow(strs, full * per, rest);
  }
  // The number exposed at the start counts as placed from the outset: its slot is marked filled
  // and its widget struck. When the exposed digits match no slot, nothing is marked.
  for (auto& entry : numberLst) {
    if (SameDigits(entry.digits, given)) {
      entry.filledStr = given;
      entry.isFilled = true;
      MarkGivenNumber(given);
      break;
    }
  }
}

// The gate is read once, at wiring, and not at each tap: a widget wired while it is closed gets no
// listener.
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

// Skips a whole row when its first number has another length. Gives null when no widget holds the
// digits.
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

// Counts the children of the scroll view's content, while PanelRow indexes scrviewContent: the two
// must be the same object for the indices to agree.
int GameScene::PanelRowCount() const {
  auto* scroll = scrView->GetComponent<engine::ScrollRect>();
  return static_cast<int>(scroll->content->childCount());
}

// Counts on from start until a row is longer than length. Shorter rows count too, so start must be
// the first row of that length: for rows of lengths 3, 3, 4, 4, 5, start 2 and length 4 give 2,
// but start 0 gives 4.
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
  // The measure is taken at the cell in the twelfth row and column; a smaller board has no such
  // cell and leaves bannerReady as it is.
  if (rowCount < 12 || colCount < 12) return;
  auto& e = engine();
  float y = e.ScreenPosition(mapInfo(11, 11).cellBtn).y;
  // Measured on the board as laid out, whether or not the player has zoomed it in meanwhile.
  if (engine::ZoomView* zoom = BoardZoom(); zoom && zoom->zoom() != 1.0f) {
    const engine::Rect r = zoom->Unzoomed(e.WorldRect(mapInfo(11, 11).cellBtn));
    // Rebuilds the screen height of the cell's pivot from its unzoomed rectangle: a pivot of 0.5
    // takes the middle of the cell, which is then scaled and offset from canvas to screen.
    y = e.CanvasOffset().y + e.CanvasScale() * (r.y + mapInfo(11, 11).cellBtn->rect().pivot.y * r.h);
  }
  const float h = static_cast<float>(e.screen().Height());
  const float w = static_cast<float>(e.screen().Width());
  const float d = e.screen().Dpi();
  // Negative, so that adding the product lowers y: with both scale factors at 1.5, k is -1.5 and
  // the board's edge lies 40.5 pixels below the measured point.
  const float k = (h / engine::kCanvasHeight + w / engine::kCanvasWidth) * -kMeanOfTwo;
  const volatile float product = k * kBoardBelowLastCell;  // rounded to single precision before the addition
  const float m = y + product;
  // Pixels to points: at 320 dpi a pixel is half a point, so 200 pixels of room are needed to
  // reach the 100 points.
  const float v = (kPointDensity / d) * m;
  if (v >= kBannerRoomPoints) {
    bannerReady = true;
    e.Log("Banner ok.");
    ShowBanner();
  }
}

// ---------------------------------------------------------------- shared by the board's parts

void GameScene::ShowAlert(const std::string& text) {
  if (BoardFace* f = face.Get()) f->ShowAlert(text);
}

// Number taps are refused while the count is above zero, so every routine that changes the board
// must start here and not through StartRoutine alone. The banner check only measures and stays
// uncounted.
void GameScene::StartBoardRoutine(double seconds, std::function<void()> body) {
  ++boardRoutinesWaiting;
  StartRoutine(seconds, [this, body = std::move(body)] {
    // Lowered before the body runs, so the body does not count itself as waiting and may start
    // another routine.
    --boardRoutinesWaiting;
    body();
  });
}

// ---------------------------------------------------------------- banner and reward

void GameScene::ShowBanner() {
  // Does nothing until the banner check has found room, so callers need not test for it.
  if (bannerReady) Common::ShowBanner();
}

void GameScene::HideBanner() { Common::HideBanner(); }

void GameScene::RewardSuccess() {
  if (BoardFace* f = face.Get()) f->HideOffer();
  touchAllowed = true;
  Common::AddCoins(Common::COIN_PER_REWARD);
  ShowBanner();
}

}  // namespace digitfit
