#pragma once

#include "engine/Engine.h"

namespace digitfit {

// The title scene's controller: its play button starts the game scene.
class StartScene : public engine::Component {
 public:
  void Awake() override;
  void PlayOnClick();
};

}  // namespace digitfit
