#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/GameScene.h"
#include "scenes/SceneData.h"
#include "ui/GameWidgets.h"
#include "ui/CoinCounter.h"
#include "ui/ConfirmDialog.h"
#include "ui/Dialogs.h"
#include "ui/GameFace.h"
#include "ui/HowTo.h"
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

// A modal dialog: a backdrop over the whole screen that takes every tap, and a window on it. With
// clearAbove, the backdrop leaves the screen above that line undimmed.
engine::Object* MakeDialog(const std::string& name, float top, float height, engine::Object** window,
                           float clearAbove = 0.0f) {
  // A dialog stands in the middle of the screen; one that leaves the board clear, below it.
  const bool pinBottom = clearAbove > 0.0f;
  engine::Object* root = Box(nullptr, name, Stretch());
  root->sortOrder = 10;
  if (clearAbove > 0.0f) {
    AddImage(root, Color32{0, 0, 0, 0});
    AddImage(Box(root, "Shade", PinBottom(0, clearAbove, engine::kCanvasWidth, engine::kCanvasHeight - clearAbove)),
             palette::kBackdrop, false);
  } else {
    AddImage(root, palette::kBackdrop);
  }
  *window = Box(root, "Window", pinBottom ? PinBottom(55, top, 640, height) : PinMiddle(55, top, 640, height));
  AddImage(*window, palette::kWindow);
  root->SetActive(false);
  return root;
}

// A row of small board cells on the board's frame: digits "" are empty cells, "#" blank ones, and the
// lit ones are green as a selected slot's.
void MakeLittleCells(engine::Object* parent, float x, float y, const std::vector<std::string>& digits, size_t litFrom,
                     size_t litTo) {
  constexpr float kSize = 50.0f;
  constexpr float kGap = 3.0f;
  const float width = static_cast<float>(digits.size()) * (kSize + kGap) + kGap;
  engine::Object* frame = Box(parent, "Cells", TopLeft(x, y, width, kSize + 2 * kGap));
  AddImage(frame, palette::kBoardFrame, false);
  for (size_t i = 0; i < digits.size(); ++i) {
    engine::Object* cell = Box(frame, "Cell", TopLeft(kGap + static_cast<float>(i) * (kSize + kGap), kGap, kSize, kSize));
    const bool lit = i >= litFrom && i < litTo;
    AddImage(cell, digits[i] == "#" ? Common::blackColor : lit ? Common::hlCellColor : Common::oriCellColor, false);
    if (digits[i] != "#") AddLabel(cell, "Digit", Stretch(), digits[i], 34, Color32{20, 20, 30, 255}, true);
  }
}

// A finger's mark: a dark frame around what is tapped, with the step's number above it.
void MakeTapMark(engine::Object* parent, float x, float y, float w, float h, const std::string& step) {
  constexpr float kLine = 5.0f;
  AddFrame(parent, "Tap", TopLeft(x - kLine, y - kLine, w + 2 * kLine, h + 2 * kLine), palette::kInk, kLine);
  engine::Object* badge = Box(parent, "Step", TopLeft(x + w * 0.5f - 26, y - 70, 52, 52));
  AddImage(badge, palette::kPrimary, false);
  AddLabel(badge, "Number", Stretch(), step, 36, palette::kTitle, true);
}

// The first level's guide: what to do, in words and in a picture of the two steps (a cell tapped
// lights its slot; a number tapped fills it). Any tap closes it.
engine::Object* MakeHowTo() {
  engine::Object* window = nullptr;
  engine::Object* root = MakeDialog("HowToDialog", 280, 780, &window);
  root->AddComponent<engine::Button>();
  auto* howTo = root->AddComponent<HowTo>();
  AddLabel(window, "Title", TopLeft(20, 26, 600, 60), "HOW TO PLAY", 40, palette::kSubtle, true);
  AddLabel(window, "Text", TopLeft(30, 92, 580, 120), "TAP A CELL, THEN TAP A NUMBER", 46, palette::kInk, true);

  // Step 1: a cell of an empty slot tapped, the slot lit.
  MakeLittleCells(window, 40, 385, {"#", "", "", "", "#"}, 1, 4);
  MakeTapMark(window, 40 + 3 + 2 * 53, 388, 50, 50, "1");
  AddLabel(window, "Cell", TopLeft(40, 460, 265, 50), "A CELL", 30, palette::kInk, true);
  AddLabel(window, "Then", TopLeft(300, 380, 40, 60), "\u2192", 44, palette::kInk, true);
  // Step 2: the number tapped in the panel, its digits in the slot.
  engine::Object* number = Box(window, "Number", TopLeft(375, 300, 190, 56));
  AddImage(number, Common::strBgHLColor, false);
  AddLabel(number, "Text", Stretch(), "407", 34, Common::strHLColor, true);
  MakeTapMark(window, 375, 300, 190, 56, "2");
  MakeLittleCells(window, 350, 385, {"#", "4", "0", "7", "#"}, 1, 4);
  AddLabel(window, "NumberCaption", TopLeft(340, 460, 265, 50), "A NUMBER", 30, palette::kInk, true);

  AddLabel(window, "More", TopLeft(40, 530, 560, 100),
           "EVERY NUMBER HAS ITS PLACE: WHERE THE SLOTS CROSS, THEIR DIGITS MUST AGREE.", 30, palette::kInk);
  howTo->btnClose = AddButton(window, "Close", TopLeft(170, 664, 300, 96), "GOT IT", palette::kPrimary, palette::kTitle, 42);
  return root;
}

}  // namespace

void BuildGameScene(engine::Engine& e) {
  engine::Object* canvas = Box(nullptr, "Canvas", Stretch());
  AddImage(canvas, palette::kBackground);

  engine::Text* title = AddLabel(canvas, "LevelTitle", TopLeft(0, 24, 750, 72), "", 50, palette::kTitle, true);

  // The title band at the top, the panel and the heads-up display at the bottom (the banner's room
  // below them); the board takes what a taller screen adds.
  const PanelSizes panelSizes = PanelSizesFor(e);
  engine::Object* board = Box(canvas, "Board", Between(15, 110, 720, 484 + panelSizes.growth));
  // The frame takes the presses between cells too: a drag there pans the zoomed board.
  AddImage(board, palette::kBoardFrame);
  auto* grid = board->AddComponent<engine::GridLayout>();
  grid->spacing = 3;
  grid->maxCellSize = 76;
  board->AddComponent<engine::Clip>();
  board->AddComponent<engine::ZoomView>();

  engine::Object* panel =
      Box(canvas, "Panel", PinBottom(15, 866 - panelSizes.growth, 720, 250 + panelSizes.growth));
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

  // Four thumb-sized buttons side by side: the coin counter, hint, scan and settings.
  engine::Object* hud = Box(canvas, "HUD", PinBottom(15, 1132, 720, 92));
  CoinCounter* coins = MakeCoinCounter(hud, TopLeft(0, 0, 170, 92));
  engine::Button* hint = AddButton(hud, "Hint", TopLeft(180, 0, 170, 92), "HINT", palette::kHint, palette::kInk, 38);
  engine::Button* scan = AddButton(hud, "Scan", TopLeft(360, 0, 170, 92), "SCAN", palette::kScan, palette::kInk, 38);
  engine::Button* settings =
      AddButton(hud, "Settings", TopLeft(540, 0, 180, 92), "SETTINGS", palette::kSettings, palette::kInk, 30);

  // The dialogs, hidden until shown. The message dialog comes last: it can stand over another.
  engine::Object* window = nullptr;
  engine::Object* suggestionRoot = MakeDialog("SuggestionDialog", 430, 470, &window);
  auto* suggestion = suggestionRoot->AddComponent<Suggestion>();
  suggestion->txtTitle = AddLabel(window, "Title", TopLeft(20, 30, 600, 70), "", 44, palette::kInk, true);
  suggestion->txtContent = AddLabel(window, "Content", TopLeft(40, 120, 560, 170), "", 32, palette::kInk);
  suggestion->btnOk = AddButton(window, "Ok", TopLeft(40, 340, 260, 96), "OK", palette::kPrimary, palette::kTitle, 40);
  suggestion->btnClose = AddButton(window, "Close", TopLeft(340, 340, 260, 96), "CLOSE", palette::kClose, palette::kTitle, 40);

  engine::Object* settingsRoot = MakeDialog("SettingsDialog", 278, 745, &window);
  auto* settingsDialog = settingsRoot->AddComponent<Settings>();
  AddLabel(window, "Title", TopLeft(20, 28, 600, 70), "SETTINGS", 48, palette::kInk, true);
  AddLabel(window, "CoinsCaption", TopLeft(40, 110, 300, 70), "COINS", 36, palette::kInk, false, engine::TextAlign::Left);
  settingsDialog->txtTotalCoin =
      AddLabel(window, "Coins", TopLeft(300, 110, 300, 70), "0", 44, Color32{200, 140, 0, 255}, true, engine::TextAlign::Right);
  settingsDialog->btnSound =
      AddButton(window, "Sound", TopLeft(40, 205, 560, 90), "SOUND: ON", palette::kSettings, palette::kInk, 36);
  settingsDialog->btnResetGame =
      AddButton(window, "Reset", TopLeft(40, 310, 560, 90), "RESET LEVEL", palette::kSecondary, palette::kTitle, 36);
  settingsDialog->btnMoreCoin =
      AddButton(window, "MoreCoin", TopLeft(40, 415, 560, 90), "MORE COINS", palette::kHint, palette::kInk, 36);
  settingsDialog->btnRate = AddButton(window, "Rate", TopLeft(40, 520, 560, 90), "RATE US", palette::kScan, palette::kInk, 36);
  settingsDialog->btnClose =
      AddButton(window, "Close", TopLeft(40, 630, 560, 90), "CLOSE", palette::kClose, palette::kTitle, 36);

  engine::Object* successRoot = MakeDialog("SuccessDialog", 400, 520, &window);
  auto* success = successRoot->AddComponent<Success>();
  AddLabel(window, "Title", TopLeft(20, 30, 600, 80), "WELL DONE!", 56, palette::kPrimary, true);
  success->txtContent = AddLabel(window, "Content", TopLeft(40, 130, 560, 160), "", 34, palette::kInk);
  success->btnNext = AddButton(window, "Next", TopLeft(40, 320, 560, 100), "NEXT LEVEL", palette::kPrimary, palette::kTitle, 42);
  success->btnRate = AddButton(window, "Rate", TopLeft(40, 430, 560, 70), "RATE US", palette::kScan, palette::kInk, 32);

  engine::Object* confirmRoot = MakeDialog("ConfirmDialog", 480, 380, &window);
  auto* confirm = confirmRoot->AddComponent<Confirm>();
  confirm->txtContent = AddLabel(window, "Question", TopLeft(30, 40, 580, 150), "", 44, palette::kInk, true);
  confirm->btnOk = AddButton(window, "Ok", TopLeft(40, 250, 260, 96), "OK", palette::kPrimary, palette::kTitle, 40);
  confirm->btnClose =
      AddButton(window, "Close", TopLeft(340, 250, 260, 96), "CLOSE", palette::kClose, palette::kTitle, 40);

  engine::Object* howToRoot = MakeHowTo();
  if (HowTo::TakeRequest(e)) howToRoot->SetActive(true);

  // The message dialog talks about cells on the board (the red ones of a rejection or a scan): it
  // stands below the board, over the panel and the heads-up display, and leaves the board undimmed,
  // while its backdrop still takes every tap.
  engine::Object* alertRoot = MakeDialog("AlertDialog", 860, 362, &window, 852);
  auto* alert = alertRoot->AddComponent<Alert>();
  alert->txtAlert = AddLabel(window, "Message", TopLeft(30, 20, 580, 210), "", 34, palette::kInk, true);
  alert->btnClose = AddButton(window, "Close", TopLeft(190, 244, 260, 96), "CLOSE", palette::kClose, palette::kTitle, 40);

  engine::Object* faceObject = e.CreateObject("GameFace");
  auto* face = faceObject->AddComponent<GameFace>();
  face->canvasAlert = alertRoot;
  face->canvasSettings = settingsRoot;
  face->canvasSuggestion = suggestionRoot;
  face->canvasSS = successRoot;
  face->canvasConfirm = confirmRoot;
  face->btnCoins = coins->object()->GetComponent<engine::Button>();
  face->coinCounter = coins;

  face->canvasHowTo = howToRoot;
  face->btnHint = hint;
  face->btnScan = scan;
  face->btnSettings = settings;
  face->txtLevel = title;

  engine::Object* sceneObject = e.CreateObject("GameScene");
  auto* scene = sceneObject->AddComponent<GameScene>();
  scene->scrView = panel;
  scene->scrviewContent = content;
  scene->contentFramePrefab = [height = panelSizes.numberHeight](engine::Object* parent) {
    return MakePanelRow(parent, height);
  };
  scene->frameOfCellBtns = board;
  scene->cellBtnPrefab = MakeCell;
  scene->face = face;

  e.CreateObject("Keyboard")->AddComponent<Keyboard>();
}

}  // namespace digitfit
