#include "backends/sdl/SdlView.h"

#include <algorithm>

namespace digitfit::sdl {

bool SdlView::StartLibraries(engine::ILog& log) { return libraries_.StartVideo(log); }

bool SdlView::Open(const ViewSettings& settings, engine::ILog& log) {
  window_.reset(SDL_CreateWindow(settings.title.c_str(), settings.x, settings.y, std::max(settings.width, 1),
                                 std::max(settings.height, 1), settings.windowFlags));
  if (window_ == nullptr) {
    log.Write(engine::LogLevel::Error, settings.cannotOpen + ": " + SDL_GetError());
    return false;
  }
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, settings.rendererFlags));
  if (renderer_ == nullptr && settings.rendererFlags != 0) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (renderer_ == nullptr) {
    log.Write(engine::LogLevel::Error, settings.cannotDraw + ": " + SDL_GetError());
    return false;
  }
  texts_ = std::make_unique<TextCache>(renderer_.get(), *settings.labels);
  drawer_ = std::make_unique<SceneDrawer>(renderer_.get(), *texts_);
  dotsPerInch_ = settings.dotsPerInch;
  shape_ = settings.shape;
  MeasureScreen();
  return true;
}

void SdlView::Attach(engine::Engine& engine, LoopClock clock, std::function<void()> back) {
  engine_ = &engine;
  step_ = std::make_unique<FrameStep>(engine, std::move(clock), static_cast<int64_t>(SDL_GetTicks()));
  input_ = std::make_unique<EventInput>(engine, WindowHooks(window_.get(), engine, std::move(back)));
}

void SdlView::MeasureScreen() {
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
  screen_.Set(std::max(outW, 1), std::max(outH, 1), dotsPerInch_ ? dotsPerInch_(outW) : 96.0f);
  if (shape_) screen_.SetShape(shape_());
}

void SdlView::MeasureAgain() {
  MeasureScreen();
  step_->Invalidate();
}

bool SdlView::Handle(const SDL_Event& e) {
  // At the time it arrived: after a quiet spell the engine's clock is seconds behind.
  step_->Arrived(e.common.timestamp);
  if (input_->Handle(e)) return true;
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        MeasureAgain();
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED) {
        exposed_ = true;
        step_->Invalidate();
      } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        input_->MouseLeft();
      }
      return true;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // A lost device (or WebGL context) takes the labels' textures with it.
      texts_->Clear();
      drawer_->Clear();
      step_->Invalidate();
      return true;
    default:
      return false;
  }
}

bool SdlView::DrawIfNeeded() {
  if (!step_->NeedsDraw()) return false;
  Draw();
  Present();
  return true;
}

void SdlView::Draw() {
  drawer_->Draw(*engine_);
  step_->Drawn();
}

void SdlView::Present() {
  SDL_RenderPresent(renderer_.get());
  // Touches that came before a new scene's first frame were aimed at the scene before it.
  input_->Presented(SDL_GetTicks());
  ++frames_;
}

}  // namespace digitfit::sdl
