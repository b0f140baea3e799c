#include "board/GameScene.h"
#include "scenes/DialogTable.h"
#include "scenes/SceneData.h"
#include "scenes/GameLayout.h"
#include "scenes/ScreenLayout.h"
#include "ui/GameWidgets.h"
#include "ui/AudioPlay.h"
#include "ui/Keyboard.h"
#include "ui/StartScene.h"
#include "ui/TitleFace.h"

namespace digitfit {

using namespace ui;

namespace {

// The title's column fitted to the screen: centred, its gaps narrower on a short screen, and sideways
// the emblem beside the rest; the footer at the bottom; the title's dialogs as the game's are.
class TitleLayout : public engine::ScreenFit {
 public:
  TitleLayout(engine::Object* column, const TitleFace* face) : flow_(column), face_(face) {}
  void Start() override {
    if (face_) dialogs_.Read(TitleDialogs(), *face_);
    engine().RequestFit();
  }
  void Fit() override {
    const ScreenShape shape = ShapeOf(engine());
    const Place room{0.0f, 0.0f, shape.width, shape.height - kFooterBand};
    const engine::Vec2 size = flow_.Fit(shape.touch, {room.w, room.h});
    // As built, the column stood this far above the reference canvas's middle, and keeps to it.
    Put(flow_.window(), CentreIn(room, size, (shape.height + kColumnHeight - engine::kCanvasHeight) * 0.5f));
    dialogs_.Fit(shape, {});
  }

  // The column as built, and the footer's band below it at the bottom of the screen.
  static constexpr float kColumnHeight = 1230.0f;
  static constexpr float kFooterBand = engine::kCanvasHeight - kColumnHeight;

 private:
  Flow flow_;
  const TitleFace* face_;
  DialogsFit dialogs_;
};

}  // namespace

void BuildTitleScene(engine::Engine& e) {
  engine::Object* canvas = Box(nullptr, "Canvas", Stretch());
  AddImage(canvas, palette::kBackground);
  e.screenColour = ToColor(palette::kBackground);
  // The title's widgets one under another as on the reference screen, for the layout to fit.
  engine::Object* column = Box(canvas, "Column", TopLeft(0, 0, engine::kCanvasWidth, TitleLayout::kColumnHeight));

  // A small crossing of numbers as the game's emblem.
  engine::Object* emblem = Box(column, "Emblem", TopLeft(195, 250, 360, 360));
  const char* digits[5][5] = {{"3", "", "1", "", "4"}, {"", "", "5", "", ""}, {"9", "", "2", "", "6"},
                              {"", "", "3", "", ""},   {"", "", "5", "", ""}};
  const float cell = 66.0f;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      const bool across = r == 0 || r == 2;
      const bool down = c == 2;
      if (!across && !down) continue;
      engine::Object* sq = Box(emblem, "Square", TopLeft(static_cast<float>(c) * (cell + 6), static_cast<float>(r) * (cell + 6), cell, cell));
      const bool lit = r == 2 || (c == 2 && r > 0);
      AddImage(sq, lit ? Color32{255, 196, 54, 255} : Color32{255, 255, 255, 255}, false)->cornerRadius = kChipRadius;
      AddLabel(sq, "Digit", Stretch(), digits[r][c], 44, palette::kInk, true);
    }

  AddLabel(column, "Title", TopLeft(0, 660, 750, 140), "DIGIT FIT", 116, palette::kTitle, true)->padding = 10;
  AddLabel(column, "Tagline", TopLeft(0, 800, 750, 60), "EVERY NUMBER HAS ITS PLACE", 34, palette::kSubtle)->padding = 10;

  engine::Object* controller = e.CreateObject("StartScene");
  auto* start = controller->AddComponent<StartScene>();
  engine::Button* play = AddButton(column, "Play", TopLeft(175, 940, 400, 130), "PLAY", palette::kPrimary,
                                   palette::kTitle, 64);
  play->AddListener([start] { start->PlayOnClick(); });
  // Where the player is: the level that Play goes on with.
  AddLabel(column, "Level", TopLeft(0, 1076, 750, 54), "LEVEL " + std::to_string(GameScene::GetCurrentLevel() + 1), 42,
           palette::kTitle, true);

  // Beside play, within thumb reach: the day's puzzle, the finished levels, the record.
  auto* face = e.CreateObject("TitleFace")->AddComponent<TitleFace>();
  face->txtStreak = AddLabel(column, "Streak", TopLeft(0, 872, 750, 44), "", 30, palette::kHint, true);
  face->txtStreak->padding = 10;
  face->btnDaily = AddButton(column, "Daily", TopLeft(45, 1136, 210, 88), "DAILY", palette::kHint, palette::kInk, 36);
  face->btnLevels = AddButton(column, "Levels", TopLeft(270, 1136, 210, 88), "LEVELS", palette::kSecondary,
                              palette::kTitle, 36);
  face->btnStats = AddButton(column, "Stats", TopLeft(495, 1136, 210, 88), "STATS", palette::kSettings, palette::kInk, 36);
  for (const DialogRow& row : TitleDialogs()) face->*row.root = row.build(e);

  engine::RectTransform footer = PinBottom(0, TitleLayout::kColumnHeight, 750, 50);
  footer.anchorMax.x = 1.0f;
  footer.sizeDelta.x = 0.0f;
  AddLabel(canvas, "Footer", footer, "300 LEVELS", 28, palette::kSubtle);

  e.CreateObject("Keyboard")->AddComponent<Keyboard>();

  // The scene carries its own sound player; when one already serves the run, this copy goes.
  CreateSoundPlayer(e);

  e.CreateObject("TitleLayout")->AddComponent<TitleLayout>(column, face);
}

}  // namespace digitfit
