#include "apps/web/WebApp.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "apps/web/CanvasPainter.h"
#include "data/Common.h"
#include "scenes/Scenes.h"

namespace digitfit::web {

namespace {

// The data file that the page loads beside the code holds the levels and the fonts, subset to the
// characters the game draws.
constexpr const char* kAssets = "/assets";
constexpr const char* kFontRegular = "/assets/fonts/DejaVuSans.ttf";
constexpr const char* kFontBold = "/assets/fonts/DejaVuSans-Bold.ttf";
// A CSS pixel is the phone's density-independent point, 160 to the inch.
constexpr float kCssPixelsPerInch = 160.0f;

// clang-format off
// The canvas's size in device pixels, as the page last measured it (ResizeObserver's device-pixel box
// where the browser has one, so that the canvas maps one to one onto the screen's pixels); 0 before.
EM_JS(int, page_canvas_width, (), { return Module.digitfitCanvas ? Module.digitfitCanvas.width : 0; });
EM_JS(int, page_canvas_height, (), { return Module.digitfitCanvas ? Module.digitfitCanvas.height : 0; });
EM_JS(void, page_first_frame, (), { Module.digitfitFirstFrame(); });
EM_JS(void, page_loop_state, (double frames, double draws, int paused, int waitMillis, double painted), {
  var loop = Module.digitfitLoop;
  loop.frames = frames;
  loop.draws = draws;
  loop.paused = paused != 0;
  loop.waitMillis = waitMillis;
  loop.painted = painted;
});
// clang-format on

}  // namespace

WebApp::~WebApp() {
  if (timer_ != 0) emscripten_clear_timeout(timer_);
  SDL_DelEventWatch(OnEvent, this);
}

bool WebApp::Init() {
  if (!view_.StartLibraries(log_)) return false;

  // The window is the canvas in device pixels, without SDL_WINDOW_ALLOW_HIGHDPI: the page's CSS sizes
  // the canvas, which is painted at full resolution.
  sdl::ViewSettings canvas;
  canvas.title = "Digit Fit";
  canvas.width = page_canvas_width();
  canvas.height = page_canvas_height();
  if (canvas.width <= 0 || canvas.height <= 0) {
    double cssW = 0;
    double cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    canvas.width = static_cast<int>(std::lround(cssW * ratio));
    canvas.height = static_cast<int>(std::lround(cssH * ratio));
  }
  canvas.cannotOpen = "cannot open the canvas";
  canvas.painter = [](SDL_Window* window, engine::ILog&) -> std::unique_ptr<sdl::Painter> {
    return std::make_unique<CanvasPainter>(window);
  };
  canvas.fonts = {kFontRegular, kFontBold};
  canvas.dotsPerInch = [](int) { return kCssPixelsPerInch * static_cast<float>(emscripten_get_device_pixel_ratio()); };
  if (!view_.Open(canvas, log_)) return false;
  log_.Write(engine::LogLevel::Info, "renderer: " + view_.painter().Name());

  store_ = std::make_unique<BrowserStore>(log_);
  random_ = std::make_unique<engine::Pcg32>(SeedFromAddress(log_).value_or(RandomSeed()));
  resources_ = std::make_unique<engine::DirResources>(kAssets);
  game_ = std::make_unique<session::GameSession>(
      engine::Services{store_.get(), &log_, random_.get(), resources_.get(), &audio_, &urls_, &view_.screen()});
  engine::Engine& engine = game_->engine();
  // Escape on a computer's keyboard; a tab is not closed from the title.
  view_.Attach(engine, sdl::LoopClock([] { return static_cast<int64_t>(std::llround(emscripten_get_now() * 1000.0)); }),
               [this] { game_->Back(); });
  inspector_ = std::make_unique<inspect::Inspector>(engine, game_->networks());
  // The game told the player at its start if another tab had the store then.
  tellInUseLater_ = store_->access() == engine::PrefsAccess::Saving;
  game_->Start(digitfit::kTitleScene);
  SDL_AddEventWatch(OnEvent, this);
  return true;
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
  view_.Handle(e);
  // Most input changes nothing (the mouse moving over the board, say): the paused loop sleeps on.
  if (view_.step().NeedsDraw() || view_.step().NextDeadline() != deadline_) Wake();
}

void WebApp::Frame() {
  inFrame_ = true;
  ++frames_;
  // Every event was handled by the watch when it arrived; the queue only holds copies.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  sdl::FrameStep& step = view_.step();
  step.CatchUp();
  if (view_.DrawIfNeeded()) {
    if (view_.frames() == 1) page_first_frame();
    const engine::IScreen& screen = view_.screen();
    painted_ = static_cast<double>(view_.drawer().damage().Area()) / (static_cast<double>(screen.Width()) * screen.Height());
  }
  inFrame_ = false;
  std::vector<SDL_Event> deferred;
  deferred.swap(deferred_);
  for (const SDL_Event& e : deferred) Handle(e);

  const int sleep = step.SleepMillis();
  waitMillis_ = -1;
  deadline_ = step.NextDeadline();
  if (!step.NeedsDraw() && sleep != 0) {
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
  SDL_GetWindowSize(view_.window(), &winW, &winH);
  // SDL reports the change to the watch, which lays the game out for the new shape.
  if (width != winW || height != winH) SDL_SetWindowSize(view_.window(), width, height);
}

void WebApp::StoreLockSettled() {
  // Known before the game started, the game itself told the player (InstallGame); later, it is told now.
  if (!store_->LockSettled() || !tellInUseLater_) return;
  engine::Engine& engine = game_->engine();
  view_.step().CatchUp();
  engine.RunEvent([&] { digitfit::PostNotice(engine, Common::STORE_IN_USE); });
  Wake();
}

void WebApp::Redraw() {
  view_.Invalidate();
  Wake();
}

bool WebApp::Back() {
  view_.step().CatchUp();
  const bool taken = game_->Back();
  Wake();
  return taken;
}

void WebApp::Publish() {
  page_loop_state(static_cast<double>(frames_), static_cast<double>(view_.frames()), paused_ ? 1 : 0, waitMillis_, painted_);
}

}  // namespace digitfit::web

namespace digitfit::web {

std::string WebApp::Query(const std::string& rawLine) {
  const inspect::ProtocolLine line = inspect::ReadLine(rawLine, ++queries_);
  if (line.skipped()) return {};
  const inspect::Outside outside{urls_.opened(), audio_.CountOf("click"), [this] { return log_.TakeNew(); }};
  if (auto reply = inspector_->AnswerReadOnly(line, outside)) return reply->line;
  return inspect::ErrorLine("the web build answers only state, where WIDGET and log, not '" + line.text + "'", line.number);
}

}  // namespace digitfit::web
