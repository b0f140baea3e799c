#include "ui/StartScene.h"

#include "board/LevelMaker.h"
#include "ui/AudioPlay.h"
#include "ui/HowTo.h"

namespace digitfit {

void StartScene::Awake() {
  engine().camera.orthographicSize = static_cast<float>(engine().screen().Height()) / 100.0f * 0.5f;
}

void StartScene::PlayOnClick() {
  Common::ClickSound();
  HowTo::AskForFirstPlay(engine());
  // A level past the shipped ones that is not made yet is waited for, with a word to the player.
  StartPlay(engine(), Play::Levels());
}

}  // namespace digitfit
