#include "ui/HowTo.h"

#include <utility>

#include "board/GameScene.h"
#include "data/Common.h"
#include "ui/AudioPlay.h"

namespace digitfit {

namespace {

// Set by the title's PLAY for the scene it loads.
struct GuideRequest {
  bool asked = false;
};

}  // namespace

void HowTo::Start() {
  btnClose->AddListener([this] { CloseOnClick(); });
  // The screen behind the window, and the window, close it too.
  if (auto* anywhere = object()->GetComponent<engine::Button>(); anywhere && anywhere != btnClose)
    anywhere->AddListener([this] { CloseOnClick(); });
}

void HowTo::CloseOnClick() {
  if (!object()->activeSelf()) return;
  Common::ClickSound();
  Common::SetInt(Common::KEY_HOWTO_SEEN, 1);
  object()->SetActive(false);
}

void HowTo::AskForFirstPlay(engine::Engine& e) {
  e.Local<GuideRequest>().asked = GameScene::GetCurrentLevel() == 0 && Common::GetInt(Common::KEY_HOWTO_SEEN) == 0;
}

bool HowTo::TakeRequest(engine::Engine& e) {
  return std::exchange(e.Local<GuideRequest>().asked, false);
}

}  // namespace digitfit
