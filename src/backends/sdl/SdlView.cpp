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
  painter_ = settings.painter(window_.get(), log);
  if (painter_ == nullptr) return false;
  texts_ = std::make_unique<TextCache>(*painter_, *settings.labels);
  drawer_ = std::make_unique<SceneDrawer>(*painter_, *texts_);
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
  painter_->OutputSize(outW, outH);
  screen_.Set(std::max(outW, 1), std::max(outH, 1), dotsPerInch_ ? dotsPerInch_(outW) : 96.0f);
  if (shape_) screen_.SetShape(shape_());
}

void SdlView::MeasureAgain() {
  MeasureScreen();
  Invalidate();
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
        Invalidate();
      } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        input_->MouseLeft();
      }
      // The game is in front while its window is shown and has the keyboard (the page is visible
      // and focused, in the browser).
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
          e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        SetInFront(false);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
               e.window.event == SDL_WINDOWEVENT_RESTORED)
        SetInFront(true);
      return true;
    case SDL_APP_WILLENTERBACKGROUND:
      SetInFront(false);
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      SetInFront(true);
      return true;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // A lost device takes the labels' textures and the kept picture with it.
      texts_->Clear();
      painter_->Lost();
      drawer_->Clear();
      Invalidate();
      return true;
    default:
      return false;
  }
}

void SdlView::SetInFront(bool inFront) {
  if (engine_ && engine_->inFront() != inFront) engine_->RunEvent([&] { engine_->SetInFront(inFront); });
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
  const std::vector<PixelRect>& damage = drawer_->damage().rects();
  painter_->Present(damage);
  // Touches that came before a new scene's first frame were aimed at the scene before it.
  input_->Presented(SDL_GetTicks());
  if (!damage.empty()) ++frames_;
}

void SdlView::Invalidate() {
  drawer_->Invalidate();
  step_->Invalidate();
}

}  // namespace digitfit::sdl
