#pragma once

#include <memory>
#include <string>

#include "adsim/SimAdNetworks.h"
#include "engine/Engine.h"

namespace digitfit::session {

// The game as every front end runs it (the desktop window, the browser's canvas, the headless game):
// the engine on the services the front end chose, with our simulated ad networks standing in for the
// vendors' SDKs.
class GameSession {
 public:
  explicit GameSession(const engine::Services& services);

  // Loads the first scene (the title, or "GameScene" for a game started on the board).
  void Start(const std::string& scene);

  // The back key, Escape, the browser's back gesture: a playing video's close button first, else the
  // game's back (the shown dialog's close button, or from the board to the title). False on the title,
  // where a front end quits.
  bool Back();

  engine::Engine& engine() { return *engine_; }
  adsim::SimAdNetworks& networks() { return *networks_; }

 private:
  std::unique_ptr<engine::Engine> engine_;
  adsim::SimAdNetworks* networks_ = nullptr;
};

}  // namespace digitfit::session
