#include <string>
#include <vector>

#include "board/GameScene.h"
#include "scenes/DialogTable.h"
#include "scenes/SceneData.h"
#include "ui/GameWidgets.h"
#include "ui/CoinCounter.h"
#include "ui/GameFace.h"
#include "ui/Keyboard.h"
#include "ui/ZoomControl.h"
#include "ui/BoardMotion.h"
#include "scenes/GameLayout.h"

namespace digitfit {

using namespace ui;

namespace {

// A rectangle across the parent's width (less an inset at each side), y below its top, h tall.
engine::RectTransform Across(float y, float h, float inset = 0.0f) {
  engine::RectTransform rt = TopLeft(inset, y, 0.0f, h);
  rt.anchorMax.x = 1.0f;
  rt.sizeDelta.x = -2.0f * inset;
  return rt;
}

// Beside each colour that means something on the board, a mark that reads without the colour (in a
// grey picture, to an eye that mixes red and green): the selected slot underlined, a wrong number's
// cells striped, a crossing filled on its own cornered, a digit a hint revealed dotted.
void AddCellCues(engine::Image* background, engine::Text* digit) {
  background->marks = {{ToColor(Common::hlCellColor), engine::MarkShape::BottomBar, ToColor(palette::kSelectedMark)},
                       {ToColor(Common::alertColor), engine::MarkShape::Stripes, ToColor(palette::kWrongMark)},
                       {ToColor(Common::combColor32), engine::MarkShape::CornerTriangle, ToColor(palette::kFilledMark)}};
  digit->marks = {{ToColor(Common::hintColor), engine::MarkShape::CornerDot, ToColor(Common::hintColor)}};
}

// One board position: a white tile with an empty digit label.
engine::Object* MakeCell(engine::Object* parent) {
  engine::Object* cell = Box(parent, "Cell", TopLeft(0, 0, 48, 48));
  engine::Image* background = AddImage(cell, Common::oriCellColor);
  background->cornerRadius = kCellRadius;
  cell->AddComponent<engine::Button>();
  engine::Text* label = AddLabel(cell, "Digit", Stretch(), "", 30, Color32{20, 20, 30, 255}, true);
  label->autoSizeFraction = 0.68f;
  AddCellCues(background, label);
  return cell;
}

// One panel row: four inactive number widgets, one above the other, each with a hidden line mark. The
// numbers share the row's height, which the layout sets for the screen.
engine::Object* MakePanelRow(engine::Object* parent) {
  engine::Object* row = Box(parent, "Row", TopLeft(0, 0, kPanelRowWidth, PanelRowHeight(kPanelNumberHeight)));
  auto* inputRow = row->AddComponent<InputRow>();
  const float quarter = 1.0f / static_cast<float>(Common::NUM_FRAME_ROW);
  for (int i = 0; i < Common::NUM_FRAME_ROW; ++i) {
    // The i-th quarter of the row, less its share of the three gaps between the numbers.
    engine::RectTransform at;
    at.anchorMin = {0.0f, 1.0f - static_cast<float>(i + 1) * quarter};
    at.anchorMax = {1.0f, 1.0f - static_cast<float>(i) * quarter};
    at.sizeDelta = {0.0f, -3.0f * kPanelNumberGap * quarter};
    at.anchoredPosition = {0.0f, static_cast<float>(3 - 2 * i) * kPanelNumberGap / 8.0f};
    engine::Object* w = Box(row, "Number", at);
    AddImage(w, Common::strBgNormalColor)->cornerRadius = kChipRadius;
    w->AddComponent<engine::Button>();
    auto* input = w->AddComponent<TxtInput>();
    input->txt = AddLabel(w, "Text", Stretch(), "", 30, Common::strNormalColor, true);
    engine::RectTransform mark;
    mark.sizeDelta = {kPanelRowWidth - 24, 4};
    input->lineMark = Box(w, "LineMark", mark);
    AddImage(input->lineMark, palette::kLineMark, false);
    input->lineMark->SetActive(false);
    w->SetActive(false);
    inputRow->rowLst.push_back(input);
  }
  return row;
}

// The heads-up display's coin counter: the total under a small caption, and the cue of a change,
// which covers the caption while it shows.
CoinCounter* MakeCoinCounter(engine::Object* hud, const engine::RectTransform& rect) {
  engine::Object* box = Box(hud, "Coins", rect);
  AddImage(box, palette::kCoins)->cornerRadius = kButtonRadius;
  box->AddComponent<engine::Button>();
  auto* counter = box->AddComponent<CoinCounter>();
  AddLabel(box, "Caption", Across(8, 30), "COINS", 24, palette::kSubtle, true);
  counter->txtCoins = AddLabel(box, "Total", Across(38, 48), "0", 40, palette::kGold, true);
  counter->cue = Box(box, "Cue", Across(0, 40));
  AddImage(counter->cue, palette::kCoins, false)->cornerRadius = kButtonRadius;
  counter->txtCue = AddLabel(counter->cue, "Text", Stretch(), "", 34, palette::kTitle, true);
  counter->cue->SetActive(false);
  return counter;
}

// The board's frame: a grid of cells on a backing that shows between them, clipped and zoomable. Its
// place is the layout's (GameLayout).
engine::Object* MakeBoard(engine::Object* canvas) {
  engine::Object* board = Box(canvas, "Board", Between(15, 110, 720, 484));
  // The frame takes the presses between cells too: a drag there pans the zoomed board.
  AddImage(board, Color32{0, 0, 0, 0});
  auto* grid = board->AddComponent<engine::GridLayout>();
  grid->spacing = 3;
  grid->maxCellSize = 76;
  grid->backing = Box(board, "Backing", Stretch());
  grid->backingPadding = 4;
  // Black as the blank cells, so that the grid's lines show only between open ones.
  AddImage(grid->backing, Common::blackColor, false)->cornerRadius = kCellRadius + 2;
  board->AddComponent<engine::Clip>();
  board->AddComponent<engine::ZoomView>();
  return board;
}

}  // namespace

engine::ScrollRect* MakeSideScroller(engine::Object* view, const engine::RectTransform& viewportRect,
                                     const engine::RectTransform& barRect, float spacing, float padding) {
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->wholeItemsOnly = true;
  engine::Object* viewport = Box(view, "Viewport", viewportRect);
  viewport->AddComponent<engine::Clip>();
  engine::RectTransform contentRect;
  contentRect.anchorMin = {0, 0};
  contentRect.anchorMax = {0, 1};
  contentRect.pivot = {0, 0.5f};
  contentRect.sizeDelta = {0, 0};
  engine::Object* content = Box(viewport, "Content", contentRect);
  auto* items = content->AddComponent<engine::HorizontalLayout>();
  items->spacing = spacing;
  items->paddingLeft = items->paddingRight = padding;
  engine::Object* bar = Box(view, "Scrollbar", barRect);
  AddImage(bar, Color32{20, 28, 52, 255}, false)->cornerRadius = 4;
  auto* scrollbar = bar->AddComponent<engine::Scrollbar>();
  scrollbar->hideWhenAllShows = true;
  scrollbar->handle = Box(bar, "Handle", Stretch());
  AddImage(scrollbar->handle, palette::kSubtle, false)->cornerRadius = 4;
  scroll->viewport = viewport;
  scroll->content = content;
  scroll->horizontalScrollbar = scrollbar;
  return scroll;
}

namespace {

// The number panel: a view scrolling sideways over rows of numbers, with its scrollbar below.
engine::Object* MakePanel(engine::Object* canvas) {
  engine::Object* panel = Box(canvas, "Panel", PinBottom(15, 866, 720, PanelHeight(kPanelNumberHeight)));
  AddImage(panel, palette::kPanel)->cornerRadius = kPanelRadius;
  engine::RectTransform viewportRect = Stretch();
  viewportRect.anchorMin = {0, 0};
  viewportRect.anchorMax = {1, 1};
  viewportRect.sizeDelta = {-12, -26};
  viewportRect.anchoredPosition = {0, 7};
  MakeSideScroller(panel, viewportRect, TopLeft(6, 236, 708, 8), 8, 4);
  return panel;
}

// Four thumb-sized buttons side by side: the coin counter, hint, scan and settings.
struct Hud {
  engine::Object* box = nullptr;
  CoinCounter* coins = nullptr;
  engine::Button* hint = nullptr;
  engine::Button* scan = nullptr;
  engine::Button* settings = nullptr;
};

Hud MakeHud(engine::Object* canvas) {
  Hud made;
  made.box = Box(canvas, "HUD", PinBottom(15, 1132, 720, 92));
  made.coins = MakeCoinCounter(made.box, TopLeft(0, 0, 170, 92));
  made.hint = AddButton(made.box, "Hint", TopLeft(180, 0, 170, 92), "HINT", palette::kHint, palette::kInk, 38);
  made.scan = AddButton(made.box, "Scan", TopLeft(360, 0, 170, 92), "SCAN", palette::kScan, palette::kInk, 38);
  made.settings = AddButton(made.box, "Settings", TopLeft(540, 0, 180, 92), "SETTINGS", palette::kSettings, palette::kInk, 30);
  return made;
}

// A bar along an edge of the zoomed board, its handle where the view is.
engine::Object* MakeTrack(engine::Object* canvas, const char* name) {
  engine::Object* track = Box(canvas, name, TopLeft(0, 0, 8, 8));
  AddImage(track, palette::kTrack, false)->cornerRadius = 4;
  AddImage(Box(track, "Handle", Stretch()), palette::kTitle, false)->cornerRadius = 4;
  track->SetActive(false);
  return track;
}

// The zoom control: a finger-sized button with the sign of what a tap does.
ZoomControl* MakeZoomControl(engine::Object* canvas) {
  engine::Object* o = Box(canvas, "Zoom", TopLeft(0, 0, 88, 88));
  AddImage(o, palette::kSettings)->cornerRadius = kButtonRadius;
  auto* control = o->AddComponent<ZoomControl>();
  control->button = o->AddComponent<engine::Button>();
  control->sign = AddLabel(o, "Sign", Stretch(), "+", 60, palette::kInk, true);
  control->sign->autoSizeFraction = 0.7f;
  o->SetActive(false);
  return control;
}

}  // namespace

void BuildGameScene(engine::Engine& e) {
  // The controller's object comes first: a scene's objects go in the order they were made, and the
  // board, leaving, stores what it needs of its widgets while they are still there.
  engine::Object* sceneObject = e.CreateObject("GameScene");
  auto* scene = sceneObject->AddComponent<GameScene>();
  engine::Object* canvas = Box(nullptr, "Canvas", Stretch());
  AddImage(canvas, palette::kBackground);
  e.screenColour = ToColor(palette::kBackground);
  engine::Text* title = AddLabel(canvas, "LevelTitle", TopLeft(0, 24, 750, 72), "", 50, palette::kTitle, true);
  title->padding = 8;  // one line, smaller where the band is narrow
  engine::Object* board = MakeBoard(canvas);
  engine::Object* panel = MakePanel(canvas);
  const Hud hud = MakeHud(canvas);
  ZoomControl* zoom = MakeZoomControl(canvas);
  zoom->trackAcross = MakeTrack(canvas, "TrackAcross");
  zoom->trackDown = MakeTrack(canvas, "TrackDown");
  // Over the board and under the dialogs: where a finished level's confetti falls.
  engine::Object* celebration = Box(canvas, "Celebration", Stretch());
  // The dialogs, hidden until shown, in the order they stack.
  std::vector<engine::Object*> dialogs;
  for (const DialogRow& row : GameDialogs()) dialogs.push_back(row.build(e));

  engine::Object* faceObject = e.CreateObject("GameFace");
  auto* face = faceObject->AddComponent<GameFace>();
  for (size_t i = 0; i < dialogs.size(); ++i) face->*GameDialogs()[i].root = dialogs[i];
  face->coinCounter = hud.coins;
  face->btnCoins = hud.coins->object()->GetComponent<engine::Button>();
  face->btnHint = hud.hint;
  face->btnScan = hud.scan;
  face->btnSettings = hud.settings;
  face->txtLevel = title;
  face->btnZoom = zoom->button;
  face->motion = faceObject->AddComponent<BoardMotion>();
  face->motion->board = board;
  face->motion->layer = celebration;

  scene->scrView = panel;
  scene->scrviewContent = panel->GetComponent<engine::ScrollRect>()->content;
  scene->contentFramePrefab = MakePanelRow;
  scene->frameOfCellBtns = board;
  scene->cellBtnPrefab = MakeCell;
  scene->face = face;

  e.CreateObject("Keyboard")->AddComponent<Keyboard>();

  // Last, so that it fits the scene once the board has its cells.
  auto* layout = e.CreateObject("Layout")->AddComponent<GameLayout>();
  layout->title = title;
  layout->board = board;
  layout->zoomControl = zoom->object();
  layout->trackAcross = zoom->trackAcross;
  layout->trackDown = zoom->trackDown;
  layout->panel = panel;
  layout->scrollbar = panel->Find("Scrollbar");
  layout->hud = hud.box;
  layout->hudButtons = {hud.coins->object(), hud.hint->object(), hud.scan->object(), hud.settings->object()};
  layout->face = faceObject;
}

}  // namespace digitfit
