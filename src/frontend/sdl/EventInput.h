#pragma once

#include <SDL.h>

#include <functional>
#include <optional>

#include "engine/Engine.h"
#include "engine/Pointer.h"

namespace digitfit::sdl {

// The player's input from SDL's events, for every front end that runs on SDL (the desktop window, the
// browser's canvas): the mouse and the first finger drive one engine pointer (a touch, which SDL also
// reports as a mouse click, counts once), the wheel scrolls, Escape and a phone's back key go back.
class EventInput {
 public:
  struct Hooks {
    // A point of the window (in the window's own units) on the canvas.
    std::function<engine::Vec2(float x, float y)> toCanvas;
    // The window's size in its own units, which finger positions are fractions of.
    std::function<engine::Vec2()> windowSize;
    std::function<void()> back;
  };
  EventInput(engine::Engine& engine, Hooks hooks) : pointer_(engine), hooks_(std::move(hooks)) {}

  // True when the event was input and is handled.
  bool Handle(const SDL_Event& e);
  // The mouse left the window: a press it was making ends without a tap.
  void MouseLeft();

 private:
  engine::Vec2 MousePoint() const;

  engine::PointerInput pointer_;
  Hooks hooks_;
  // The finger that plays; others are ignored until it lifts.
  std::optional<SDL_FingerID> finger_;
};

}  // namespace digitfit::sdl
