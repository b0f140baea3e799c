#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/GameScene.h"
#include "scenes/DialogTable.h"
#include "scenes/SceneData.h"
#include "ui/GameWidgets.h"
#include "ui/CoinCounter.h"
#include "ui/GameFace.h"
#include "ui/Keyboard.h"

namespace digitfit {

using namespace ui;

namespace {

constexpr float kRowWidth = 170.0f;
constexpr float kNumberHeight = 50.0f;
constexpr float kNumberGap = 6.0f;

// The number panel's measures. On a phone's shape the panel takes up to this share of what the taller
// canvas adds, from the board, so that a number is a finger's size on the screen.
constexpr float kPanelShareOfExtra = 2.0f / 3.0f;
struct PanelSizes {
  float numberHeight = kNumberHeight;
  float growth = 0.0f;  // canvas units the panel reaches higher than on the reference canvas
};

PanelSizes PanelSizesFor(const engine::Engine& e) {
  PanelSizes sizes;
  const float wanted = std::ceil(GameScene::TouchTargetPixels(e) / e.CanvasScale());
  const float room = (e.CanvasHeight() - engine::kCanvasHeight) * kPanelShareOfExtra;
  if (wanted <= kNumberHeight || room <= 0.0f) return sizes;
  sizes.numberHeight = kNumberHeight + std::min(wanted - kNumberHeight, room / Common::NUM_FRAME_ROW);
  sizes.growth = (sizes.numberHeight - kNumberHeight) * Common::NUM_FRAME_ROW;
  return sizes;
}

// One board position: a white square with an empty digit label.
engine::Object* MakeCell(engine::Object* parent) {
  engine::Object* cell = Box(parent, "Cell", TopLeft(0, 0, 48, 48));
  AddImage(cell, Common::oriCellColor);
  cell->AddComponent<engine::Button>();
  engine::Text* label = AddLabel(cell, "Digit", Stretch(), "", 30, Color32{20, 20, 30, 255}, true);
  label->autoSizeFraction = 0.68f;
  return cell;
}

// One panel row: four inactive number widgets, one above the other, each with a hidden line mark.
engine::Object* MakePanelRow(engine::Object* parent, float numberHeight) {
  const float height = 4 * numberHeight + 3 * kNumberGap;
  engine::Object* row = Box(parent, "Row", TopLeft(0, 0, kRowWidth, height));
  auto* inputRow = row->AddComponent<InputRow>();
  for (int i = 0; i < Common::NUM_FRAME_ROW; ++i) {
    engine::Object* w = Box(row, "Number", TopLeft(0, static_cast<float>(i) * (numberHeight + kNumberGap), kRowWidth, numberHeight));
    AddImage(w, Common::strBgNormalColor);
    w->AddComponent<engine::Button>();
    auto* input = w->AddComponent<TxtInput>();
    input->txt = AddLabel(w, "Text", Stretch(), "", 30, Common::strNormalColor, true);
    engine::RectTransform mark;
    mark.sizeDelta = {kRowWidth - 24, 4};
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
  AddImage(box, palette::kCoins);
  box->AddComponent<engine::Button>();
  auto* counter = box->AddComponent<CoinCounter>();
  AddLabel(box, "Caption", TopLeft(0, 8, rect.sizeDelta.x, 30), "COINS", 24, palette::kSubtle, true);
  counter->txtCoins = AddLabel(box, "Total", TopLeft(0, 38, rect.sizeDelta.x, 48), "0", 40, palette::kGold, true);
  counter->cue = Box(box, "Cue", TopLeft(0, 0, rect.sizeDelta.x, 40));
  AddImage(counter->cue, palette::kCoins, false);
  counter->txtCue = AddLabel(counter->cue, "Text", Stretch(), "", 34, palette::kTitle, true);
  counter->cue->SetActive(false);
  return counter;
}

// The board's frame: a grid of cells, clipped and zoomable. The title band at the top, the panel and
// the heads-up display at the bottom (the banner's room below them); the board takes what a taller
// screen adds.
engine::Object* MakeBoard(engine::Object* canvas, const PanelSizes& panelSizes) {
  engine::Object* board = Box(canvas, "Board", Between(15, 110, 720, 484 + panelSizes.growth));
  // The frame takes the presses between cells too: a drag there pans the zoomed board.
  AddImage(board, palette::kBoardFrame);
  auto* grid = board->AddComponent<engine::GridLayout>();
  grid->spacing = 3;
  grid->maxCellSize = 76;
  board->AddComponent<engine::Clip>();
  board->AddComponent<engine::ZoomView>();
  return board;
}

// The number panel: a view scrolling sideways over rows of numbers, with its scrollbar below.
engine::Object* MakePanel(engine::Object* canvas, const PanelSizes& panelSizes) {
  engine::Object* panel = Box(canvas, "Panel", PinBottom(15, 866 - panelSizes.growth, 720, 250 + panelSizes.growth));
  AddImage(panel, palette::kPanel);
  auto* scroll = panel->AddComponent<engine::ScrollRect>();
  scroll->wholeItemsOnly = true;
  engine::RectTransform viewportRect = Stretch();
  viewportRect.anchorMin = {0, 0};
  viewportRect.anchorMax = {1, 1};
  viewportRect.sizeDelta = {-12, -26};
  viewportRect.anchoredPosition = {0, 7};
  engine::Object* viewport = Box(panel, "Viewport", viewportRect);
  viewport->AddComponent<engine::Clip>();
  engine::RectTransform contentRect;
  contentRect.anchorMin = {0, 0};
  contentRect.anchorMax = {0, 1};
  contentRect.pivot = {0, 0.5f};
  contentRect.sizeDelta = {0, 0};
  engine::Object* content = Box(viewport, "Content", contentRect);
  auto* rows = content->AddComponent<engine::HorizontalLayout>();
  rows->spacing = 8;
  rows->paddingLeft = rows->paddingRight = 4;
  engine::Object* bar = Box(panel, "Scrollbar", TopLeft(6, 236 + panelSizes.growth, 708, 8));
  AddImage(bar, Color32{20, 28, 52, 255}, false);
  auto* scrollbar = bar->AddComponent<engine::Scrollbar>();
  scrollbar->handle = Box(bar, "Handle", Stretch());
  AddImage(scrollbar->handle, palette::kSubtle, false);
  scroll->viewport = viewport;
  scroll->content = content;
  scroll->horizontalScrollbar = scrollbar;
  return panel;
}

// Four thumb-sized buttons side by side: the coin counter, hint, scan and settings.
struct Hud {
  CoinCounter* coins = nullptr;
  engine::Button* hint = nullptr;
  engine::Button* scan = nullptr;
  engine::Button* settings = nullptr;
};

Hud MakeHud(engine::Object* canvas) {
  engine::Object* hud = Box(canvas, "HUD", PinBottom(15, 1132, 720, 92));
  Hud made;
  made.coins = MakeCoinCounter(hud, TopLeft(0, 0, 170, 92));
  made.hint = AddButton(hud, "Hint", TopLeft(180, 0, 170, 92), "HINT", palette::kHint, palette::kInk, 38);
  made.scan = AddButton(hud, "Scan", TopLeft(360, 0, 170, 92), "SCAN", palette::kScan, palette::kInk, 38);
  made.settings = AddButton(hud, "Settings", TopLeft(540, 0, 180, 92), "SETTINGS", palette::kSettings, palette::kInk, 30);
  return made;
}

}  // namespace

void BuildGameScene(engine::Engine& e) {
  engine::Object* canvas = Box(nullptr, "Canvas", Stretch());
  AddImage(canvas, palette::kBackground);
  engine::Text* title = AddLabel(canvas, "LevelTitle", TopLeft(0, 24, 750, 72), "", 50, palette::kTitle, true);
  const PanelSizes panelSizes = PanelSizesFor(e);
  engine::Object* board = MakeBoard(canvas, panelSizes);
  engine::Object* panel = MakePanel(canvas, panelSizes);
  const Hud hud = MakeHud(canvas);
  // The dialogs, hidden until shown, in the order they stack.
  std::vector<engine::Object*> dialogs;
  for (const DialogRow& row : GameDialogs()) dialogs.push_back(row.build(e));

  auto* face = e.CreateObject("GameFace")->AddComponent<GameFace>();
  for (size_t i = 0; i < dialogs.size(); ++i) face->*GameDialogs()[i].root = dialogs[i];
  face->coinCounter = hud.coins;
  face->btnCoins = hud.coins->object()->GetComponent<engine::Button>();
  face->btnHint = hud.hint;
  face->btnScan = hud.scan;
  face->btnSettings = hud.settings;
  face->txtLevel = title;

  engine::Object* sceneObject = e.CreateObject("GameScene");
  auto* scene = sceneObject->AddComponent<GameScene>();
  scene->scrView = panel;
  scene->scrviewContent = panel->GetComponent<engine::ScrollRect>()->content;
  scene->contentFramePrefab = [height = panelSizes.numberHeight](engine::Object* parent) {
    return MakePanelRow(parent, height);
  };
  scene->frameOfCellBtns = board;
  scene->cellBtnPrefab = MakeCell;
  scene->face = face;

  e.CreateObject("Keyboard")->AddComponent<Keyboard>();
}

}  // namespace digitfit
