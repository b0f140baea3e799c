#include "scenes/Scenes.h"

#include "ads/AdSettings.h"
#include "ads/Ads.h"
#include "adsim/SimAdNetworks.h"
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
  e.RunEvent([&] {
    CreateSoundPlayer(e);
    // Our simulated networks stand in for the vendors' SDKs in every build.
    adsim::SimAdNetworks* networks = adsim::SimAdNetworks::Create(e, AdSettings::rewardedPlacementId);
    CreateAdWrappers(e, networks->first(), networks->second());
  });
}

engine::Button* BackButton(engine::Engine& e) {
  // A video covers everything, dialogs included.
  if (adsim::SimAdNetworks* networks = adsim::SimAdNetworks::Of(e))
    if (engine::Button* close = networks->VideoCloseButton()) return close;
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
