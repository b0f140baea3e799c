#pragma once

#include <SDL.h>

#include <memory>

#include "engine/Engine.h"

namespace digitfit::sdl {

// SDL's video and events for the life of a front end on SDL: what was started is stopped when this
// goes, after the front end's window and renderer. A failure is logged with SDL's reason.
class SdlLibraries {
 public:
  SdlLibraries() = default;
  ~SdlLibraries();
  SdlLibraries(const SdlLibraries&) = delete;
  SdlLibraries& operator=(const SdlLibraries&) = delete;
  bool StartVideo(engine::ILog& log);

 private:
  bool video_ = false;
};

// A front end's window, destroyed with its owner, after what paints it (declared after it).
struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

// A point of the window (in the window's own units) on the engine's canvas, through the screen's pixels.
engine::Vec2 WindowPointToCanvas(SDL_Window* window, engine::Engine& engine, float x, float y);

}  // namespace digitfit::sdl
