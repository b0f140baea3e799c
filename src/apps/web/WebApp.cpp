#include "apps/web/WebApp.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "apps/web/CanvasPainter.h"
#include "data/Common.h"
#include "scenes/Scenes.h"
#include "ui/MoveDialog.h"

namespace digitfit::web {

namespace {

// A CSS pixel is the phone's density-independent point, 160 to the inch.
constexpr float kCssPixelsPerInch = 160.0f;
// How long a step of the start rasterises the title's labels: a phone's task stays short.
constexpr double kLabelMillisPerStep = 25.0;

// clang-format off
// The canvas's size in device pixels, as the page last measured it (ResizeObserver's device-pixel box
// where the browser has one, so that the canvas maps one to one onto the screen's pixels); 0 before.
EM_JS(int, page_canvas_width, (), { return Module.digitfitCanvas ? Module.digitfitCanvas.width : 0; });
EM_JS(int, page_canvas_height, (), { return Module.digitfitCanvas ? Module.digitfitCanvas.height : 0; });
// Its size in CSS pixels, whose shape the game lays out for (the device pixels are rounded).
EM_JS(double, page_canvas_css_width, (), { return Module.digitfitCanvas ? Module.digitfitCanvas.cssWidth : 0; });
EM_JS(double, page_canvas_css_height, (), { return Module.digitfitCanvas ? Module.digitfitCanvas.cssHeight : 0; });
EM_JS(void, page_first_frame, (), { Module.digitfitFirstFrame(); });
// Calls fn(arg) in a task of its own, as soon as the page has handled what came meanwhile (shell.js).
EM_JS(void, page_soon_call, (int fn, void* arg), {
  Module.digitfitSoon(function () { getWasmTableEntry(fn)(arg); });
});
void page_soon(void (*fn)(void*), void* arg) { page_soon_call(static_cast<int>(reinterpret_cast<uintptr_t>(fn)), arg); }
// The levels' pack, which the page fetched before the program started; taken once.
EM_JS(int, page_levels_size, (), { return Module.digitfitLevels ? Module.digitfitLevels.length : 0; });
EM_JS(void, page_levels_take, (char* out), {
  HEAPU8.set(Module.digitfitLevels, out);
  Module.digitfitLevels = null;
});
EM_JS(void, page_loop_state, (double frames, double draws, int paused, int waitMillis, double painted, int busy,
                              double longestWork, double longestAdvance), {
  var loop = Module.digitfitLoop;
  loop.frames = frames;
  loop.draws = draws;
  loop.paused = paused != 0;
  loop.waitMillis = waitMillis;
  loop.painted = painted;
  loop.busy = busy != 0;
  loop.longestWork = longestWork;
  loop.longestAdvance = longestAdvance;
  // The store's copy that the frame's touch saved is written once the browser has drawn the frame.
  if (Module.digitfitStorage.pending.size) Module.digitfitStorage.afterFrame();
});
// clang-format on

}  // namespace

WebApp::~WebApp() {
  if (timer_ != 0) emscripten_clear_timeout(timer_);
  SDL_DelEventWatch(OnEvent, this);
}

void WebApp::Start(std::function<void(StartResult)> done) {
  started_ = std::move(done);
  next_ = 0;
  // The first step too: the task that instantiated the code and ran the runtime's start is long enough.
  page_soon(NextStep, this);
}

// One step a task: the page paints, takes input and goes on downloading between them.
void WebApp::NextStep(void* self) {
  auto* app = static_cast<WebApp*>(self);
  using Step = bool (WebApp::*)();
  static constexpr Step kSteps[] = {&WebApp::StartLibraries, &WebApp::OpenCanvas, &WebApp::OpenContext,
                                    &WebApp::OpenStore,      &WebApp::StartGame,  &WebApp::ShowTitle,
                                    &WebApp::PrepareTitle};
  const size_t step = app->next_++;
  if (!(app->*kSteps[step])()) {
    app->started_(app->damaged_ ? StartResult::Damaged : StartResult::CannotRun);
  } else if (app->again_) {
    app->again_ = false;
    app->next_ = step;
    page_soon(NextStep, app);
  } else if (step + 1 < std::size(kSteps)) {
    page_soon(NextStep, app);
  } else {
    app->started_(StartResult::Running);
  }
}

bool WebApp::StartLibraries() { return view_.StartLibraries(log_); }

bool WebApp::OpenCanvas() {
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
  canvas.labels = &labels_;
  canvas.dotsPerInch = [](int) { return kCssPixelsPerInch * static_cast<float>(emscripten_get_device_pixel_ratio()); };
  canvas.shape = [] {
    double w = page_canvas_css_width();
    double h = page_canvas_css_height();
    if (w <= 0 || h <= 0) emscripten_get_element_css_size("#canvas", &w, &h);
    return engine::Vec2{static_cast<float>(w), static_cast<float>(h)};
  };
  if (!view_.Open(canvas, log_)) return false;
  log_.Write(engine::LogLevel::Info, "renderer: " + view_.painter().Name());
  return true;
}

bool WebApp::OpenContext() {
  // The browser build's one painter, open since the step before.
  static_cast<CanvasPainter&>(view_.painter()).OpenContext();
  return true;
}

bool WebApp::OpenStore() {
  store_ = std::make_unique<BrowserStore>(log_);
  random_ = std::make_unique<engine::Pcg32>(SeedFromAddress(log_).value_or(RandomSeed()));
  std::string pack(static_cast<size_t>(page_levels_size()), '\0');
  if (!pack.empty()) page_levels_take(pack.data());
  if (std::string why; !levels_.Open(std::move(pack), why)) {
    log_.Write(engine::LogLevel::Error, "the levels (digitfit.levels) cannot be read: " + why);
    damaged_ = true;
    return false;
  }
  return true;
}

bool WebApp::StartGame() {
  game_ = std::make_unique<session::GameSession>(engine::Services{store_.get(), &log_, random_.get(), &levels_, &audio_,
                                                                  &urls_, &view_.screen(), &transfer_, &calendar_});
  engine::Engine& engine = game_->engine();
  // Escape on a computer's keyboard; a tab is not closed from the title.
  view_.Attach(engine, sdl::LoopClock([] { return static_cast<int64_t>(std::llround(emscripten_get_now() * 1000.0)); }),
               [this] { game_->Back(); });
  inspector_ = std::make_unique<inspect::Inspector>(engine, game_->networks());
  // The game told the player at its start if another tab had the store then.
  tellInUseLater_ = store_->access() == engine::PrefsAccess::Saving;
  return true;
}

// The title's labels, a few a task, before its first frame: the page's own title stays on screen
// until then.
bool WebApp::PrepareTitle() {
  const double until = emscripten_get_now() + kLabelMillisPerStep;
  again_ = !view_.PrepareLabels([until] { return emscripten_get_now() < until; });
  return true;
}

bool WebApp::ShowTitle() {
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
  const double start = emscripten_get_now();
  step.CatchUp();
  const double caughtUp = emscripten_get_now();
  // A level just finished is progress the player should know how to keep: told in this frame's picture.
  if (adviseKeeping_) AdviseKeeping();
  if (view_.DrawIfNeeded()) {
    if (view_.frames() == 1) page_first_frame();
    const engine::IScreen& screen = view_.screen();
    painted_ = static_cast<double>(view_.drawer().damage().Area()) / (static_cast<double>(screen.Width()) * screen.Height());
  }
  // Work due at once (a level being made, a slice at a time) goes on while the turn has time left:
  // each advance of the clock runs one more slice, and one more starts only when a slice as long as
  // the last would still end within the turn's share, so the browser gets the thread back well
  // within a frame.
  const double work = emscripten_get_now();
  double last = caughtUp - start;
  while (step.SleepMillis() == 0 && !step.NeedsDraw() &&
         (caughtUp - start) + (emscripten_get_now() - work) + last < kWorkMillis) {
    const double advance = emscripten_get_now();
    step.CatchUp();
    last = emscripten_get_now() - advance;
    longestAdvance_ = std::max(longestAdvance_, last);
  }
  longestWork_ = std::max(longestWork_, (caughtUp - start) + (emscripten_get_now() - work));
  inFrame_ = false;
  std::vector<SDL_Event> deferred;
  deferred.swap(deferred_);
  for (const SDL_Event& e : deferred) Handle(e);

  const int sleep = step.SleepMillis();
  waitMillis_ = -1;
  deadline_ = step.NextDeadline();
  busy_ = !step.NeedsDraw() && sleep == 0;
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

void WebApp::Reshape() {
  view_.MeasureAgain();
  Wake();
}

void WebApp::StoreLockSettled() {
  const BrowserStore::Settled settled = store_->LockSettled();
  engine::Engine& engine = game_->engine();
  view_.step().CatchUp();
  switch (settled) {
    case BrowserStore::Settled::Nothing:
      return;
    case BrowserStore::Settled::Elsewhere:
      // Known before the game started, the game itself told the player (InstallGame); later, it is told now.
      if (!tellInUseLater_) return;
      engine.RunEvent([&] { digitfit::PostNotice(engine, Common::STORE_IN_USE); });
      break;
    case BrowserStore::Settled::TookOver:
      // The scene starts again on the progress read anew; the word that this tab saved nothing is old.
      engine.RunEvent([&] {
        digitfit::WithdrawNotice(engine, Common::STORE_IN_USE);
        engine.LoadScene(engine.sceneName());
        digitfit::PostNotice(engine, Common::STORE_TAKEN_OVER);
      });
      break;
  }
  Wake();
}

void WebApp::StoreWritten(bool ok) {
  store_->Written(ok);
  if (!game_) return;
  engine::Engine& engine = game_->engine();
  view_.step().CatchUp();
  engine.RunEvent([ok] { Common::SaveOutcome(ok); });
  Wake();
}

void WebApp::StorageSettled(int persisted, bool canPurge) {
  persisted_ = persisted;
  adviseKeeping_ = canPurge && persisted != 1;
  AdviseKeeping();
}

void WebApp::AdviseKeeping() {
  if (!adviseKeeping_) return;
  engine::Engine& engine = game_->engine();
  engine::Engine::Scope scope(engine);
  // Once, and only with progress to lose: a finished level.
  if (Common::GetInt(Common::KEY_STORAGE_ADVISED) != 0 || store_->access() != engine::PrefsAccess::Saving) {
    adviseKeeping_ = false;
    return;
  }
  if (Common::GetInt(Common::KEY_CURR_LEVEL) < 1) return;
  adviseKeeping_ = false;
  view_.step().CatchUp();
  engine.RunEvent([&] {
    digitfit::PostNotice(engine, Common::STORAGE_ADVICE);
    Common::SetInt(Common::KEY_STORAGE_ADVISED, 1);
  });
  Wake();
}

void WebApp::Paste(const std::string& text) {
  engine::Engine& engine = game_->engine();
  view_.step().CatchUp();
  engine.RunEvent([&] {
    if (!digitfit::PasteText(engine, text)) engine.Log("A text handed over with no move dialog open was dropped.");
  });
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
  page_loop_state(static_cast<double>(frames_), static_cast<double>(view_.frames()), paused_ ? 1 : 0, waitMillis_, painted_,
                  busy_ ? 1 : 0, longestWork_, longestAdvance_);
}

}  // namespace digitfit::web

namespace digitfit::web {

std::string WebApp::Query(const std::string& rawLine) {
  const inspect::ProtocolLine line = inspect::ReadLine(rawLine, ++queries_);
  if (line.skipped()) return {};
  const nlohmann::json storage{{"persisted", persisted_ < 0 ? nlohmann::json(nullptr) : nlohmann::json(persisted_ == 1)}};
  const inspect::Outside outside{urls_.opened(), audio_.CountOf("click"), [this] { return log_.TakeNew(); }, storage};
  if (auto reply = inspector_->AnswerReadOnly(line, outside)) return reply->line;
  return inspect::ErrorLine("the web build answers only state, where WIDGET and log, not '" + line.text + "'", line.number);
}

}  // namespace digitfit::web
