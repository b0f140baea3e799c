#pragma once

#include "engine/Engine.h"

namespace digitfit {

// The first level's guide: one screen over the board ("TAP A CELL, THEN TAP A NUMBER" with a picture
// of the two steps), shown the first time the title's PLAY starts level 1 and never again once closed.
// A tap anywhere on it closes it. A game scene loaded any other way shows none.
class HowTo : public engine::Component {
 public:
  engine::Button* btnClose = nullptr;
  void Start() override;
  void CloseOnClick();

  // The title's PLAY: the game scene it loads shows the guide when it starts level 1 and the guide
  // was never closed.
  static void AskForFirstPlay(engine::Engine& e);
  // Whether the scene being built shows the guide; asking takes the request.
  static bool TakeRequest(engine::Engine& e);
};

}  // namespace digitfit
