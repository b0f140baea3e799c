#include "board/GameScene.h"
#include "scenes/SceneData.h"
#include "ui/GameWidgets.h"
#include "ui/AudioPlay.h"
#include "ui/Keyboard.h"
#include "ui/StartScene.h"

namespace digitfit {

using namespace ui;

void BuildTitleScene(engine::Engine& e) {
  engine::Object* canvas = Box(nullptr, "Canvas", Stretch());
  AddImage(canvas, palette::kBackground);

  // A small crossing of numbers as the game's emblem.
  engine::Object* emblem = Box(canvas, "Emblem", PinMiddle(195, 250, 360, 360));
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
      AddImage(sq, lit ? Color32{255, 196, 54, 255} : Color32{255, 255, 255, 255}, false);
      AddLabel(sq, "Digit", Stretch(), digits[r][c], 44, palette::kInk, true);
    }

  AddLabel(canvas, "Title", PinMiddle(0, 660, 750, 140), "DIGIT FIT", 116, palette::kTitle, true);
  AddLabel(canvas, "Tagline", PinMiddle(0, 800, 750, 60), "EVERY NUMBER HAS ITS PLACE", 34, palette::kSubtle);

  engine::Object* controller = e.CreateObject("StartScene");
  auto* start = controller->AddComponent<StartScene>();
  engine::Button* play = AddButton(canvas, "Play", PinMiddle(175, 940, 400, 130), "PLAY", palette::kPrimary,
                                   palette::kTitle, 64);
  play->AddListener([start] { start->PlayOnClick(); });
  // Where the player is: the level that Play goes on with.
  AddLabel(canvas, "Level", PinMiddle(0, 1090, 750, 60), "LEVEL " + std::to_string(GameScene::GetCurrentLevel() + 1), 42,
           palette::kTitle, true);

  AddLabel(canvas, "Footer", PinBottom(0, 1230, 750, 50), "300 LEVELS", 28, palette::kSubtle);

  e.CreateObject("Keyboard")->AddComponent<Keyboard>();

  // The scene carries its own sound player; when one already serves the run, this copy goes.
  CreateSoundPlayer(e);
}

}  // namespace digitfit
