#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/Engine.h"
#include "engine/Pointer.h"

namespace digitfit::sdl {

// The player's input from SDL's events, for every front end that runs on SDL (the desktop window, the
// browser's canvas): the mouse and the first finger drive one engine pointer (a touch, which SDL also
// reports as a mouse click, counts once), the wheel scrolls, Escape and a phone's back key go back,
// the game's keys go to the engine's key receiver; two fingers pinch, the wheel with ctrl zooms.
// Input that arrived before a newly loaded scene was first on screen was aimed at the scene before it,
// and is dropped.
class EventInput {
 public:
  struct Hooks {
    // A point of the window (in the window's own units) on the canvas.
    std::function<engine::Vec2(float x, float y)> toCanvas;
    // The window's size in its own units, which finger positions are fractions of.
    std::function<engine::Vec2()> windowSize;
    std::function<void()> back;
  };
  EventInput(engine::Engine& engine, Hooks hooks) : engine_(engine), pointer_(engine), hooks_(std::move(hooks)) {}

  // True when the event was input and is handled.
  bool Handle(const SDL_Event& e);
  // The mouse left the window: a press it was making ends without a tap.
  void MouseLeft();
  // The front end put a frame on screen, at SDL's tick count: input from then on is aimed at what
  // it showed. A front end that never says so has no input dropped.
  void Presented(uint32_t ticks);

 private:
  engine::Vec2 MousePoint() const;
  void KeyDown(const SDL_KeyboardEvent& key);
  bool Stale(const SDL_Event& e) const;
  void Finger(const SDL_TouchFingerEvent& finger, bool stale);

  engine::Engine& engine_;
  engine::PointerInput pointer_;
  Hooks hooks_;
  // The finger that plays, and a second one that pinches with it; others are ignored.
  std::optional<SDL_FingerID> finger_;
  std::optional<SDL_FingerID> second_;
  engine::Vec2 firstAt_{};
  engine::Vec2 secondAt_{};
  bool spent_ = false;  // the fingers down make no tap (after a pinch, or pressed on a scene that went)

  bool framesKnown_ = false;
  uint64_t shownLoads_ = 0;  // the engine's scene loads when the scene on screen was first shown
  uint32_t shownAt_ = 0;
  bool replaced_ = false;  // the scene on screen replaced one that was shown before
};

// The hooks for input to a window that shows the engine's canvas through the screen's pixels; back
// is the front end's own.
EventInput::Hooks WindowHooks(SDL_Window* window, engine::Engine& engine, std::function<void()> back);

}  // namespace digitfit::sdl
