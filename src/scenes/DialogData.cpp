// The game scene's dialogs: their builders and the table that names them (DialogTable.h).

#include <string>
#include <vector>

#include "board/SceneNames.h"
#include "data/Version.h"
#include "engine/Engine.h"
#include "scenes/DialogTable.h"
#include "scenes/SceneData.h"
#include "ui/ConfirmDialog.h"
#include "ui/Dialogs.h"
#include "ui/GameFace.h"
#include "ui/GameWidgets.h"
#include "ui/HowTo.h"
#include "ui/LevelsList.h"
#include "ui/MoveDialog.h"
#include "ui/StatsDialog.h"
#include "ui/TitleFace.h"

namespace digitfit {

using namespace ui;

namespace {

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
  *window = Box(root, kDialogWindow, pinBottom ? PinBottom(55, top, 640, height) : PinMiddle(55, top, 640, height));
  AddImage(*window, palette::kWindow)->cornerRadius = kWindowRadius;
  root->SetActive(false);
  return root;
}

engine::Object* MakeSuggestion(engine::Engine&) {
  engine::Object* window = nullptr;
  engine::Object* root = MakeDialog("SuggestionDialog", 430, 470, &window);
  auto* suggestion = root->AddComponent<Suggestion>();
  suggestion->txtTitle = AddLabel(window, "Title", TopLeft(20, 30, 600, 70), "", 44, palette::kInk, true);
  suggestion->txtContent = AddLabel(window, "Content", TopLeft(40, 120, 560, 170), "", 32, palette::kInk);
  suggestion->btnOk = AddButton(window, "Ok", TopLeft(40, 340, 260, 96), "OK", palette::kPrimary, palette::kTitle, 40);
  suggestion->btnClose = AddButton(window, "Close", TopLeft(340, 340, 260, 96), "CLOSE", palette::kClose, palette::kTitle, 40);
  return root;
}

engine::Object* MakeSettings(engine::Engine&) {
  engine::Object* window = nullptr;
  engine::Object* root = MakeDialog("SettingsDialog", 226, 850, &window);
  auto* settings = root->AddComponent<Settings>();
  AddLabel(window, "Title", TopLeft(20, 28, 600, 70), "SETTINGS", 48, palette::kInk, true);
  AddLabel(window, "Version", TopLeft(330, 0, 296, 28), std::string("VERSION ") + GameVersion(), 22, palette::kSettings,
           false, engine::TextAlign::Right);
  AddLabel(window, "CoinsCaption", TopLeft(40, 110, 260, 70), "COINS", 36, palette::kInk, false, engine::TextAlign::Left);
  settings->txtTotalCoin =
      AddLabel(window, "Coins", TopLeft(300, 110, 300, 70), "0", 44, palette::kCoinInk, true, engine::TextAlign::Right);
  settings->btnSound = AddButton(window, "Sound", TopLeft(40, 205, 560, 90), "SOUND: ON", palette::kSettings, palette::kInk, 36);
  settings->btnResetGame =
      AddButton(window, "Reset", TopLeft(40, 310, 560, 90), "RESET LEVEL", palette::kSecondary, palette::kTitle, 36);
  settings->btnMoreCoin = AddButton(window, "MoreCoin", TopLeft(40, 415, 560, 90), "MORE COINS", palette::kHint, palette::kInk, 36);
  settings->btnMove = AddButton(window, "Move", TopLeft(40, 520, 560, 90), "MOVE PROGRESS", palette::kSettings, palette::kInk, 36);
  settings->btnRate = AddButton(window, "Rate", TopLeft(40, 625, 275, 90), "RATE US", palette::kScan, palette::kInk, 36);
  settings->btnStats = AddButton(window, "Stats", TopLeft(325, 625, 275, 90), "STATS", palette::kSecondary, palette::kTitle, 36);
  settings->btnClose = AddButton(window, "Close", TopLeft(40, 735, 560, 90), "CLOSE", palette::kClose, palette::kTitle, 36);
  return root;
}

// Settings' "move progress": the store as a code to copy or a file to save, and a field for a code
// or a file from elsewhere, with its import.
engine::Object* MakeMove(engine::Engine&) {
  engine::Object* window = nullptr;
  engine::Object* root = MakeDialog("MoveDialog", 236, 830, &window);
  auto* move = root->AddComponent<MoveProgress>();
  AddLabel(window, "Title", TopLeft(20, 28, 600, 70), "MOVE PROGRESS", 48, palette::kInk, true);
  AddLabel(window, "CodeCaption", TopLeft(40, 110, 560, 44), "YOUR CODE", 28, palette::kSubtle, true);
  move->txtCode = AddLabel(window, "Code", TopLeft(40, 158, 560, 130), "", 28, palette::kInk, true);
  move->btnCopy = AddButton(window, "Copy", TopLeft(40, 300, 270, 90), "COPY CODE", palette::kPrimary, palette::kTitle, 34);
  move->btnExport = AddButton(window, "Export", TopLeft(330, 300, 270, 90), "SAVE FILE", palette::kSettings, palette::kInk, 34);
  AddLabel(window, "FieldCaption", TopLeft(40, 425, 560, 44), "FROM ANOTHER DEVICE", 28, palette::kSubtle, true);
  move->btnPaste = AddButton(window, "Field", TopLeft(40, 475, 560, 110), MoveProgress::kFieldEmpty, palette::kWindow,
                             palette::kInk, 26);
  AddFrame(move->btnPaste->object(), "Frame", Stretch(), palette::kSubtle, 4);
  move->txtField = move->btnPaste->object()->GetComponentInChildren<engine::Text>();
  move->btnImport = AddButton(window, "Import", TopLeft(40, 605, 560, 90), "IMPORT", palette::kSecondary, palette::kTitle, 36);
  move->btnClose = AddButton(window, "Close", TopLeft(40, 715, 560, 90), "CLOSE", palette::kClose, palette::kTitle, 36);
  return root;
}

engine::Object* MakeSuccess(engine::Engine&) {
  engine::Object* window = nullptr;
  engine::Object* root = MakeDialog("SuccessDialog", 370, 580, &window);
  auto* success = root->AddComponent<Success>();
  AddLabel(window, "Title", TopLeft(20, 30, 600, 80), "WELL DONE!", 56, palette::kPrimary, true);
  success->txtContent = AddLabel(window, "Content", TopLeft(40, 122, 560, 100), "", 34, palette::kInk);
  success->txtTime = AddLabel(window, "Time", TopLeft(40, 226, 560, 50), "", 34, palette::kSecondary, true);
  // The coins the level just earned; none for a level played again.
  success->txtCoins = AddLabel(window, "Coins", TopLeft(40, 280, 560, 56), "", 40, palette::kCoinInk, true);
  success->btnNext = AddButton(window, "Next", TopLeft(40, 370, 560, 100), "NEXT LEVEL", palette::kPrimary, palette::kTitle, 42);
  success->btnRate = AddButton(window, "Rate", TopLeft(40, 482, 560, 70), "RATE US", palette::kScan, palette::kInk, 32);
  return root;
}

engine::Object* MakeConfirm(engine::Engine&) {
  engine::Object* window = nullptr;
  engine::Object* root = MakeDialog("ConfirmDialog", 480, 380, &window);
  auto* confirm = root->AddComponent<Confirm>();
  confirm->txtContent = AddLabel(window, "Question", TopLeft(30, 40, 580, 150), "", 44, palette::kInk, true);
  confirm->btnOk = AddButton(window, "Ok", TopLeft(40, 250, 260, 96), "OK", palette::kPrimary, palette::kTitle, 40);
  confirm->btnClose = AddButton(window, "Close", TopLeft(340, 250, 260, 96), "CLOSE", palette::kClose, palette::kTitle, 40);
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
// lights its slot; a number tapped fills it). Any tap closes it. It opens with the scene when the
// title's PLAY asked for it.
engine::Object* MakeHowTo(engine::Engine& e) {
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
  if (HowTo::TakeRequest(e)) root->SetActive(true);
  return root;
}

// The message dialog talks about cells on the board (the red ones of a rejection or a scan): it
// stands below the board, over the panel and the heads-up display, and leaves the board undimmed,
// while its backdrop still takes every tap.
engine::Object* MakeAlert(engine::Engine&) {
  engine::Object* window = nullptr;
  engine::Object* root = MakeDialog("AlertDialog", 860, 362, &window, 852);
  auto* alert = root->AddComponent<Alert>();
  alert->txtAlert = AddLabel(window, "Message", TopLeft(30, 20, 580, 210), "", 34, palette::kInk, true);
  alert->btnClose = AddButton(window, "Close", TopLeft(190, 244, 260, 96), "CLOSE", palette::kClose, palette::kTitle, 40);
  return root;
}

// The player's record: a row for each total, its caption on the left and its figure on the right.
engine::Object* MakeStats(engine::Engine&) {
  engine::Object* window = nullptr;
  engine::Object* root = MakeDialog("StatsDialog", 300, 700, &window);
  auto* stats = root->AddComponent<StatsDialog>();
  AddLabel(window, "Title", TopLeft(20, 28, 600, 70), "YOUR RECORD", 48, palette::kInk, true);
  const struct {
    const char* name;
    const char* caption;
    engine::Text* StatsDialog::*field;
  } rows[] = {{"Levels", "LEVELS FINISHED", &StatsDialog::txtLevels},
              {"Dailies", "DAILY PUZZLES", &StatsDialog::txtDailies},
              {"Time", "TIME PLAYED", &StatsDialog::txtTime},
              {"Streak", "DAILY STREAK", &StatsDialog::txtStreak},
              {"Best", "BEST STREAK", &StatsDialog::txtBest}};
  float y = 120;
  for (const auto& row : rows) {
    AddLabel(window, std::string(row.name) + "Caption", TopLeft(40, y, 340, 80), row.caption, 34, palette::kInk, false,
             engine::TextAlign::Left);
    stats->*row.field =
        AddLabel(window, row.name, TopLeft(390, y, 210, 80), "0", 40, palette::kSecondary, true, engine::TextAlign::Right);
    y += 86;
  }
  stats->btnClose = AddButton(window, "Close", TopLeft(40, 565, 560, 110), "CLOSE", palette::kClose, palette::kTitle, 40);
  return root;
}

// One column of the list of finished levels: tiles one above the other.
constexpr float kTileWidth = 136.0f;
constexpr float kTileHeight = 112.0f;
constexpr float kTileGap = 10.0f;

engine::Object* MakeLevelsColumn(engine::Object* content) {
  return Box(content, "Column",
             TopLeft(0, 0, kTileWidth, LevelsList::kTilesPerColumn * (kTileHeight + kTileGap) - kTileGap));
}

// A finished level: its number, large, and its best time under it ("-" when none was kept).
engine::Button* MakeLevelTile(engine::Object* column, int row, int level, const std::string& best) {
  engine::Button* tile = AddButton(column, "Level" + std::to_string(level),
                                   TopLeft(0, static_cast<float>(row) * (kTileHeight + kTileGap), kTileWidth, kTileHeight),
                                   "", palette::kSecondary, palette::kTitle, 40);
  AddLabel(tile->object(), "Number", TopLeft(0, 10, kTileWidth, 56), std::to_string(level), 44, palette::kTitle, true);
  AddLabel(tile->object(), "Best", TopLeft(0, 66, kTileWidth, 36), best, 26, palette::kHint, true);
  return tile;
}

// The finished levels, in columns that scroll sideways, as the number panel does.
engine::Object* MakeLevels(engine::Engine&) {
  engine::Object* window = nullptr;
  engine::Object* root = MakeDialog("LevelsDialog", 265, 800, &window);
  auto* list = root->AddComponent<LevelsList>();
  list->txtTitle = AddLabel(window, "Title", TopLeft(20, 24, 600, 70), "", 44, palette::kInk, true);
  AddLabel(window, "Hint", TopLeft(20, 98, 600, 44), "PLAY ONE AGAIN FOR ITS BEST TIME", 28, palette::kSubtle);
  engine::Object* view = Box(window, "List", TopLeft(20, 150, 600, 500));
  AddImage(view, palette::kPanel)->cornerRadius = kPanelRadius;
  list->content = MakeSideScroller(view, TopLeft(0, 0, 600, 482), TopLeft(6, 486, 588, 8), 12, 12)->content;
  list->makeColumn = MakeLevelsColumn;
  list->makeTile = MakeLevelTile;
  list->btnClose = AddButton(window, "Close", TopLeft(40, 670, 560, 110), "CLOSE", palette::kClose, palette::kTitle, 40);
  return root;
}

// What the table reads of a dialog's component.
template <class Dialog, engine::Button* Dialog::*kButton>
engine::Button* ButtonOf(engine::Object* root) {
  Dialog* dialog = root ? root->GetComponent<Dialog>() : nullptr;
  return dialog ? dialog->*kButton : nullptr;
}
template <class Dialog, engine::Text* Dialog::*kText>
engine::Text* TextOf(engine::Object* root) {
  Dialog* dialog = root ? root->GetComponent<Dialog>() : nullptr;
  return dialog ? dialog->*kText : nullptr;
}

// The player's record, on the title and over the board (from Settings).
const DialogRow kStatsRow = {"stats",
                             &DialogRoots::canvasStats,
                             MakeStats,
                             "close",
                             {{"close", ButtonOf<StatsDialog, &StatsDialog::btnClose>}},
                             {{"levels", TextOf<StatsDialog, &StatsDialog::txtLevels>},
                              {"dailies", TextOf<StatsDialog, &StatsDialog::txtDailies>},
                              {"time", TextOf<StatsDialog, &StatsDialog::txtTime>},
                              {"streak", TextOf<StatsDialog, &StatsDialog::txtStreak>},
                              {"best", TextOf<StatsDialog, &StatsDialog::txtBest>}}};

}  // namespace

const std::vector<DialogRow>& GameDialogs() {
  // Bottom first. The message dialog is last: it can stand over any other.
  static const std::vector<DialogRow> rows = {
      {"suggestion", &GameFace::canvasSuggestion, MakeSuggestion, "close",
       {{"ok", ButtonOf<Suggestion, &Suggestion::btnOk>}, {"close", ButtonOf<Suggestion, &Suggestion::btnClose>}},
       {{"title", TextOf<Suggestion, &Suggestion::txtTitle>}, {"content", TextOf<Suggestion, &Suggestion::txtContent>}}},
      {"settings", &GameFace::canvasSettings, MakeSettings, "close",
       {{"close", ButtonOf<Settings, &Settings::btnClose>},
        {"reset", ButtonOf<Settings, &Settings::btnResetGame>},
        {"morecoin", ButtonOf<Settings, &Settings::btnMoreCoin>},
        {"rate", ButtonOf<Settings, &Settings::btnRate>},
        {"sound", ButtonOf<Settings, &Settings::btnSound>},
        {"move", ButtonOf<Settings, &Settings::btnMove>},
        {"stats", ButtonOf<Settings, &Settings::btnStats>}},
       {{"coins", TextOf<Settings, &Settings::txtTotalCoin>}}},
      // The level is over: the back key leaves it for the title.
      {"success", &GameFace::canvasSS, MakeSuccess, "",
       {{"next", ButtonOf<Success, &Success::btnNext>}, {"rate", ButtonOf<Success, &Success::btnRate>}},
       {{"text", TextOf<Success, &Success::txtContent>}, {"time", TextOf<Success, &Success::txtTime>}}},
      {"confirm", &GameFace::canvasConfirm, MakeConfirm, "close",
       {{"ok", ButtonOf<Confirm, &Confirm::btnOk>}, {"close", ButtonOf<Confirm, &Confirm::btnClose>}},
       {{"text", TextOf<Confirm, &Confirm::txtContent>}}},
      {"move", &GameFace::canvasMove, MakeMove, "close",
       {{"copy", ButtonOf<MoveProgress, &MoveProgress::btnCopy>},
        {"export", ButtonOf<MoveProgress, &MoveProgress::btnExport>},
        {"paste", ButtonOf<MoveProgress, &MoveProgress::btnPaste>},
        {"import", ButtonOf<MoveProgress, &MoveProgress::btnImport>},
        {"close", ButtonOf<MoveProgress, &MoveProgress::btnClose>}},
       {{"text", TextOf<MoveProgress, &MoveProgress::txtCode>}, {"field", TextOf<MoveProgress, &MoveProgress::txtField>}}},
      {"howto", &GameFace::canvasHowTo, MakeHowTo, "close", {{"close", ButtonOf<HowTo, &HowTo::btnClose>}}, {}},
      kStatsRow,
      {"alert", &GameFace::canvasAlert, MakeAlert, "close", {{"close", ButtonOf<Alert, &Alert::btnClose>}},
       {{"text", TextOf<Alert, &Alert::txtAlert>}}, true},
  };
  return rows;
}

const std::vector<DialogRow>& TitleDialogs() {
  static const std::vector<DialogRow> rows = {
      {"levels", &DialogRoots::canvasLevels, MakeLevels, "close", {{"close", ButtonOf<LevelsList, &LevelsList::btnClose>}},
       {{"text", TextOf<LevelsList, &LevelsList::txtTitle>}}},
      kStatsRow,
  };
  return rows;
}

const DialogRow* FindDialog(const std::vector<DialogRow>& table, std::string_view name) {
  for (const DialogRow& row : table)
    if (row.name == name) return &row;
  return nullptr;
}

const DialogRow* FindDialog(std::string_view name) { return FindDialog(GameDialogs(), name); }

SceneDialogs DialogsOf(engine::Engine& e) {
  if (e.sceneName() == kGameScene) return {GameFace::Inst.In(e), &GameDialogs()};
  if (e.sceneName() == kTitleScene) return {TitleFace::Inst.In(e), &TitleDialogs()};
  return {};
}

engine::Button* DialogRow::Button(const DialogRoots& face, std::string_view button) const {
  for (const NamedButton& b : buttons)
    if (b.name == button) return b.get(Root(face));
  return nullptr;
}

}  // namespace digitfit
