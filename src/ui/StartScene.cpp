#include "ui/StartScene.h"

#include "ui/AudioPlay.h"
#include "ui/HowTo.h"
#include "ui/SceneNames.h"

namespace digitfit {

void StartScene::Awake() {
  engine().camera.orthographicSize = static_cast<float>(engine().screen().Height()) / 100.0f * 0.5f;
}

void StartScene::PlayOnClick() {
  Common::ClickSound();
  HowTo::AskForFirstPlay(engine());
  engine().LoadScene(kGameScene);
}

}  // namespace digitfit
