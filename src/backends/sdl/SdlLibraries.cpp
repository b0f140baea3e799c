#include "backends/sdl/SdlLibraries.h"

#include <string>

#include "backends/sdl/CanvasMap.h"

namespace digitfit::sdl {

SdlLibraries::~SdlLibraries() {
  if (video_) SDL_Quit();
}

bool SdlLibraries::StartVideo(engine::ILog& log) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log.Write(engine::LogLevel::Error, std::string("cannot start the video: ") + SDL_GetError());
    return false;
  }
  video_ = true;
  return true;
}

engine::Vec2 WindowPointToCanvas(SDL_Window* window, engine::Engine& engine, float x, float y) {
  int winW = 0;
  int winH = 0;
  SDL_GetWindowSize(window, &winW, &winH);
  const int outW = engine.screen().Width();
  const int outH = engine.screen().Height();
  const float sx = winW > 0 ? static_cast<float>(outW) / static_cast<float>(winW) : 1.0f;
  const float sy = winH > 0 ? static_cast<float>(outH) / static_cast<float>(winH) : 1.0f;
  CanvasMap map{engine.CanvasScale(), engine.CanvasOffset(), outH};
  return map.ToCanvas(x * sx, y * sy);
}

}  // namespace digitfit::sdl
