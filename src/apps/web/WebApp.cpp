#include "apps/web/WebApp.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "data/Common.h"
#include "scenes/Scenes.h"

namespace digitfit::web {

namespace {

// A CSS pixel is the phone's density-independent point, 160 to the inch.
constexpr float kCssPixelsPerInch = 160.0f;

// clang-format off
// The canvas's size in device pixels, as the page last measured it (ResizeObserver's device-pixel box
// where the browser has one, so that the canvas maps one to one onto the screen's pixels); 0 before.
EM_JS(int, page_canvas_width, (), { return Module.digitfitCanvas ? Module.digitfitCanvas.width : 0; });
EM_JS(int, page_canvas_height, (), { return Module.digitfitCanvas ? Module.digitfitCanvas.height : 0; });
EM_JS(void, page_first_frame, (), { Module.digitfitFirstFrame(); });
// The levels' pack, which the page fetched before the program started; taken once.
EM_JS(int, page_levels_size, (), { return Module.digitfitLevels ? Module.digitfitLevels.length : 0; });
EM_JS(void, page_levels_take, (char* out), {
  HEAPU8.set(Module.digitfitLevels, out);
  Module.digitfitLevels = null;
});
EM_JS(void, page_loop_state, (double frames, double draws, int paused, int waitMillis), {
  var loop = Module.digitfitLoop;
  loop.frames = frames;
  loop.draws = draws;
  loop.paused = paused != 0;
  loop.waitMillis = waitMillis;
});
// clang-format on

}  // namespace

WebApp::~WebApp() {
  if (timer_ != 0) emscripten_clear_timeout(timer_);
  SDL_DelEventWatch(OnEvent, this);
}

bool WebApp::Init() {
  if (!libraries_.StartVideo(log_)) return false;

  // The window is the canvas in device pixels, without SDL_WINDOW_ALLOW_HIGHDPI: the page's CSS sizes
  // the canvas, and every renderer (WebGL, or SDL's software one without it) then fills all of it at
  // full resolution. Made the usual way, the software renderer would draw into a corner.
  int w = page_canvas_width();
  int h = page_canvas_height();
  if (w <= 0 || h <= 0) {
    double cssW = 0;
    double cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    w = static_cast<int>(std::lround(cssW * ratio));
    h = static_cast<int>(std::lround(cssH * ratio));
  }
  window_.reset(SDL_CreateWindow("Digit Fit", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, std::max(w, 1),
                                 std::max(h, 1), 0));
  if (window_ == nullptr) {
    log_.Write(engine::LogLevel::Error, std::string("cannot open the canvas: ") + SDL_GetError());
    return false;
  }
  // WebGL where the browser has it, else SDL's software renderer by itself.
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (renderer_ == nullptr) {
    log_.Write(engine::LogLevel::Error, std::string("cannot draw on the canvas: ") + SDL_GetError());
    return false;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) log_.Write(engine::LogLevel::Info, std::string("renderer: ") + info.name);

  texts_ = std::make_unique<sdl::TextCache>(renderer_.get(), labels_);
  drawer_ = std::make_unique<sdl::SceneDrawer>(renderer_.get(), *texts_);

  store_ = std::make_unique<BrowserStore>(log_);
  random_ = std::make_unique<engine::Pcg32>(SeedFromAddress(log_).value_or(RandomSeed()));
  std::string pack(static_cast<size_t>(page_levels_size()), '\0');
  if (!pack.empty()) page_levels_take(pack.data());
  if (std::string why; !levels_.Open(std::move(pack), why)) {
    log_.Write(engine::LogLevel::Error, "the levels (digitfit.levels) cannot be read: " + why);
    damaged_ = true;
    return false;
  }
  UpdateScreenSize();
  game_ = std::make_unique<session::GameSession>(
      engine::Services{store_.get(), &log_, random_.get(), &levels_, &audio_, &urls_, &screen_});
  engine::Engine& engine = game_->engine();
  // Escape on a computer's keyboard; a tab is not closed from the title.
  input_ = std::make_unique<sdl::EventInput>(engine, sdl::WindowHooks(window_.get(), engine, [this] { game_->Back(); }));
  step_ = std::make_unique<sdl::FrameStep>(engine, sdl::LoopClock([] {
                                             return static_cast<int64_t>(std::llround(emscripten_get_now() * 1000.0));
                                           }),
                                           static_cast<int64_t>(SDL_GetTicks()));
  inspector_ = std::make_unique<inspect::Inspector>(engine, game_->networks());
  // The game told the player at its start if another tab had the store then.
  tellInUseLater_ = store_->access() == engine::PrefsAccess::Saving;
  game_->Start(digitfit::kTitleScene);
  SDL_AddEventWatch(OnEvent, this);
  return true;
}

void WebApp::UpdateScreenSize() {
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
  screen_.Set(std::max(outW, 1), std::max(outH, 1),
              kCssPixelsPerInch * static_cast<float>(emscripten_get_device_pixel_ratio()));
}

int WebApp::OnEvent(void* self, SDL_Event* event) {
  auto* app = static_cast<WebApp*>(self);
  if (app->inFrame_) {
    app->deferred_.push_back(*event);
  } else {
    app->Handle(*event);
  }
  return 0;
}

void WebApp::Handle(const SDL_Event& e) {
  // At the time it arrived: after a quiet spell the engine's clock is seconds behind.
  step_->Arrived(e.common.timestamp);
  if (input_->Handle(e)) {
    // Most input changes nothing (the mouse moving over the board, say): the paused loop sleeps on.
    if (step_->NeedsDraw() || step_->NextDeadline() != deadline_) Wake();
    return;
  }
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        UpdateScreenSize();
        step_->Invalidate();
        Wake();
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED) {
        step_->Invalidate();
        Wake();
      } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        input_->MouseLeft();
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // A lost WebGL context takes the labels' textures with it.
      texts_->Clear();
      step_->Invalidate();
      Wake();
      break;
    default:
      break;
  }
}

void WebApp::Frame() {
  inFrame_ = true;
  ++frames_;
  // Every event was handled by the watch when it arrived; the queue only holds copies.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  step_->CatchUp();
  if (step_->NeedsDraw()) {
    drawer_->Draw(game_->engine());
    SDL_RenderPresent(renderer_.get());
    // Touches that came before a new scene's first frame were aimed at the scene before it.
    input_->Presented(SDL_GetTicks());
    step_->Drawn();
    ++draws_;
    if (!presented_) {
      presented_ = true;
      page_first_frame();
    }
  }
  inFrame_ = false;
  std::vector<SDL_Event> deferred;
  deferred.swap(deferred_);
  for (const SDL_Event& e : deferred) Handle(e);

  const int sleep = step_->SleepMillis();
  waitMillis_ = -1;
  deadline_ = step_->NextDeadline();
  if (!step_->NeedsDraw() && sleep != 0) {
    // Nothing to draw and nothing due: no frames until input, or the timer at the next deadline.
    paused_ = true;
    emscripten_pause_main_loop();
    if (sleep > 0) timer_ = emscripten_set_timeout(WakeFromTimer, sleep, this);
    waitMillis_ = sleep;
  }
  Publish();
}

void WebApp::Wake() {
  if (timer_ != 0) {
    emscripten_clear_timeout(timer_);
    timer_ = 0;
  }
  if (paused_) {
    paused_ = false;
    emscripten_resume_main_loop();
  }
}

void WebApp::WakeFromTimer(void* self) {
  auto* app = static_cast<WebApp*>(self);
  app->timer_ = 0;
  app->Wake();
}

void WebApp::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  int winW = 0;
  int winH = 0;
  SDL_GetWindowSize(window_.get(), &winW, &winH);
  // SDL reports the change to the watch, which lays the game out for the new shape.
  if (width != winW || height != winH) SDL_SetWindowSize(window_.get(), width, height);
}

void WebApp::StoreLockSettled() {
  // Known before the game started, the game itself told the player (InstallGame); later, it is told now.
  if (!store_->LockSettled() || !tellInUseLater_) return;
  engine::Engine& engine = game_->engine();
  step_->CatchUp();
  engine.RunEvent([&] { digitfit::PostNotice(engine, Common::STORE_IN_USE); });
  Wake();
}

bool WebApp::Back() {
  step_->CatchUp();
  const bool taken = game_->Back();
  Wake();
  return taken;
}

void WebApp::Publish() {
  page_loop_state(static_cast<double>(frames_), static_cast<double>(draws_), paused_ ? 1 : 0, waitMillis_);
}

}  // namespace digitfit::web

namespace digitfit::web {

std::string WebApp::Query(const std::string& rawLine) {
  using nlohmann::json;
  const int lineNo = ++queries_;
  std::string line = rawLine;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const inspect::Words w = inspect::SplitWords(line);
  if (w.empty() || w[0][0] == '#') return {};
  auto fail = [&](const std::string& why) { return inspect::Line(json{{"error", why}, {"line", lineNo}}); };
  if (w[0] == "state" && w.size() == 1)
    return inspect::Line(inspector_->State({urls_.opened(), audio_.CountOf("click")}));
  if (w[0] == "log" && w.size() == 1) return inspect::Line(json{{"log", log_.TakeNew()}});
  if (w[0] == "where") {
    if (w.size() < 2) return fail(std::string(inspect::kWhereUsage));
    std::string error;
    auto answer = inspector_->Where(w, error);
    return answer ? inspect::Line(*answer) : fail(error);
  }
  return fail("the web build answers only state, where WIDGET and log, not '" + line + "'");
}

}  // namespace digitfit::web
