#include "scenes/Scenes.h"

#include "scenes/SceneData.h"
#include "ui/AudioPlay.h"
#include "ui/Dialogs.h"
#include "ui/GameFace.h"

namespace digitfit {

void CreateSoundPlayer(engine::Engine& e) {
  auto* player = e.CreateObject("AudioPlay")->AddComponent<AudioPlay>();
  player->clickClip = MakeClickClip();
}

void InstallGame(engine::Engine& e) {
  e.RegisterScene(kTitleScene, BuildTitleScene);
  e.RegisterScene(kGameScene, BuildGameScene);
  e.RunEvent([&] { CreateSoundPlayer(e); });
}

engine::Button* BackButton(engine::Engine&) {
  GameFace* face = GameFace::Inst.Get();
  if (!face) return nullptr;
  // The topmost dialog first: the message dialog can stand over the others.
  if (face->canvasAlert && face->canvasAlert->activeInHierarchy()) return face->canvasAlert->GetComponent<Alert>()->btnClose;
  if (face->canvasSuggestion && face->canvasSuggestion->activeInHierarchy())
    return face->canvasSuggestion->GetComponent<Suggestion>()->btnClose;
  if (face->canvasSettings && face->canvasSettings->activeInHierarchy())
    return face->canvasSettings->GetComponent<Settings>()->btnClose;
  return nullptr;
}

}  // namespace digitfit
