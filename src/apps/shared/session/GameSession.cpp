#include "apps/shared/session/GameSession.h"

#include "ads/AdSettings.h"
#include "scenes/Scenes.h"

namespace digitfit::session {

GameSession::GameSession(const engine::Services& services)
    : engine_(std::make_unique<engine::Engine>(services)),
      networks_(adsim::SimAdNetworks::Create(*engine_, AdSettings::rewardedPlacementId)) {
  digitfit::InstallGame(*engine_, networks_->first(), networks_->second());
}

void GameSession::Start(const std::string& scene) { engine_->LoadScene(scene); }

bool GameSession::Back() {
  bool taken = true;
  engine_->RunEvent([&] {
    if (engine::Button* close = networks_->VideoCloseButton())
      close->Click();
    else
      taken = digitfit::Back(*engine_) != digitfit::BackResult::Quit;
  });
  return taken;
}

}  // namespace digitfit::session
