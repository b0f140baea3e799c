#include "apps/desktop/App.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

#include "apps/desktop/ImageFile.h"
#include "scenes/Scenes.h"

namespace digitfit::sdl {

namespace {

constexpr const char* kFontRegular = "fonts/DejaVuSans.ttf";
constexpr const char* kFontBold = "fonts/DejaVuSans-Bold.ttf";

// The window's icon, for task bars that do not read the desktop entry: the installed icon's tiles.
void SetWindowIcon(SDL_Window* window) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 0, 0, 0, 0));
  SDL_Rect back{2, 2, 60, 60};
  SDL_FillRect(icon, &back, SDL_MapRGBA(icon->format, 24, 32, 58, 255));
  const struct {
    int col, row;
    Uint8 r, g, b;
  } tiles[] = {{0, 0, 255, 255, 255}, {1, 0, 255, 255, 255}, {2, 0, 255, 255, 255}, {1, 1, 255, 196, 54},
               {0, 2, 0, 255, 0},     {1, 2, 0, 255, 0},     {2, 2, 0, 255, 0}};
  for (const auto& t : tiles) {
    SDL_Rect r{8 + t.col * 17, 8 + t.row * 17, 14, 14};
    SDL_FillRect(icon, &r, SDL_MapRGBA(icon->format, t.r, t.g, t.b, 255));
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

uint64_t SeedFromTime() {
  auto t = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  auto w = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  std::random_device device;
  return t ^ (w << 1) ^ (static_cast<uint64_t>(device()) << 32);
}

}  // namespace

bool App::Init() {
  // The first click on a window that is not focused yet still plays.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A puzzle in a window: the desktop's compositor stays on (SDL turns it off for games by default).
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, "Digit Fit");
  if (!libraries_.StartVideo(log_)) return false;
  // With no display SDL falls back to a driver that shows nothing: a game that runs where nobody
  // can see it. A driver asked for by name is taken as it is.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((asked == nullptr || *asked == '\0') && (driver == "offscreen" || driver == "dummy")) {
    log_.Write(engine::LogLevel::Error, "no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY is "
                                        "set); to run without one, choose a video driver with SDL_VIDEODRIVER");
    return false;
  }
  // The fonts and the levels, before any window shows.
  std::vector<std::string> folders = DataFolders();
  std::string fontFolder = FirstFolderWith(folders, kFontRegular);
  FontFiles fonts;
  if (!fontFolder.empty()) {
    fonts = {fontFolder + "/" + kFontRegular, fontFolder + "/" + kFontBold};
  } else {
    fonts = {std::string(DIGITFIT_SYSTEM_FONT_DIR) + "/DejaVuSans.ttf",
             std::string(DIGITFIT_SYSTEM_FONT_DIR) + "/DejaVuSans-Bold.ttf"};
  }
  fonts_ = std::make_unique<TtfText>(fonts);
  if (std::string why; !fonts_->Load(why)) {
    log_.Write(engine::LogLevel::Error, why + " (Debian: fonts-dejavu-core)");
    return false;
  }
  std::string assets = options_.assetsDir;
  if (assets.empty()) assets = FirstFolderWith(folders, "Data/lst_0.txt");
  if (assets.empty()) {
    log_.Write(engine::LogLevel::Error, "no level data found (looked for Data/lst_0.txt in the data folders); "
                                        "give the folder with --assets DIR");
    return false;
  }

  std::string prefsPath = options_.prefsPath;
  auto prefsOrigin = platform::FilePrefs::Origin::Named;
  if (prefsPath.empty()) {
    prefsOrigin = platform::FilePrefs::Origin::GameDefault;
    char* pref = SDL_GetPrefPath("digitfit", "DigitFit");
    if (pref == nullptr) {
      log_.Write(engine::LogLevel::Error, std::string("no folder for the saved game: ") + SDL_GetError());
      return false;
    }
    prefsPath = std::string(pref) + "store.txt";
    SDL_free(pref);
  }

  int w = options_.windowWidth;
  int h = options_.windowHeight;
  if (w == 0) {
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    h = std::max(240, usable.h * 9 / 10);
    w = h * 750 / 1334;
  }
  window_.reset(SDL_CreateWindow("Digit Fit", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (window_ == nullptr) {
    log_.Write(engine::LogLevel::Error, std::string("cannot open the window: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_.get(), 150, 267);
  SetWindowIcon(window_.get());
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
  if (renderer_ == nullptr) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (renderer_ == nullptr) {
    log_.Write(engine::LogLevel::Error, std::string("cannot draw in the window: ") + SDL_GetError());
    return false;
  }

  texts_ = std::make_unique<TextCache>(renderer_.get(), *fonts_);
  drawer_ = std::make_unique<SceneDrawer>(renderer_.get(), *texts_);

  prefs_ = std::make_unique<platform::FilePrefs>(prefsPath, &log_, prefsOrigin);
  random_ = std::make_unique<engine::Pcg32>(options_.seed.value_or(SeedFromTime()));
  resources_ = std::make_unique<engine::DirResources>(assets);
  audio_ = std::make_unique<MixerAudio>(log_);
  urls_ = std::make_unique<BrowserUrlOpener>(log_);
  UpdateScreenSize();
  game_ = std::make_unique<session::GameSession>(
      engine::Services{prefs_.get(), &log_, random_.get(), resources_.get(), audio_.get(), urls_.get(), &screen_});
  engine_ = &game_->engine();
  input_ = std::make_unique<EventInput>(*engine_, WindowHooks(window_.get(), *engine_, [this] {
    if (!game_->Back()) running_ = false;
  }));
  return true;
}

void App::UpdateScreenSize() {
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
  int winW = 0;
  int winH = 0;
  SDL_GetWindowSize(window_.get(), &winW, &winH);
  float dpi = 0.0f;
  if (SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(window_.get())), &dpi, nullptr, nullptr) != 0 || dpi <= 0.0f)
    dpi = 96.0f;
  if (winW > 0) dpi *= static_cast<float>(outW) / static_cast<float>(winW);
  screen_.Set(std::max(outW, 1), std::max(outH, 1), dpi);
}

void App::HandleEvent(const SDL_Event& e) {
  if (input_->Handle(e)) return;
  switch (e.type) {
    case SDL_QUIT:
      running_ = false;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        UpdateScreenSize();
        step_->Invalidate();
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED) {
        exposed_ = true;
        step_->Invalidate();
      } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        input_->MouseLeft();
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      texts_->Clear();
      step_->Invalidate();
      break;
    default:
      break;
  }
}

void App::Draw() {
  drawer_->Draw(*engine_);
  step_->Drawn();
}

bool App::WriteScreenshot() {
  RgbaImage image;
  image.width = screen_.Width();
  image.height = screen_.Height();
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
  if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.width * 4) != 0) {
    log_.Write(engine::LogLevel::Error, std::string("cannot read the window: ") + SDL_GetError());
    return false;
  }
  std::string error;
  if (!WriteImageFile(options_.screenshotPath, image, error)) {
    log_.Write(engine::LogLevel::Error, error);
    return false;
  }
  return true;
}

void App::RunRedrawBenchmark() {
  auto seconds = [&](uint64_t from) {
    return static_cast<double>(SDL_GetPerformanceCounter() - from) / static_cast<double>(clockFrequency_);
  };
  texts_->Clear();
  uint64_t t0 = SDL_GetPerformanceCounter();
  Draw();
  SDL_RenderPresent(renderer_.get());
  double cold = seconds(t0);
  const int n = options_.benchRedraws;
  t0 = SDL_GetPerformanceCounter();
  for (int i = 0; i < n; ++i) {
    Draw();
    SDL_RenderPresent(renderer_.get());
  }
  double warm = seconds(t0) / n;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_.get(), &info);
  std::printf("redraw %dx%d px, renderer %s: %.3f ms with every label rasterised, %.3f ms per frame over %d frames\n",
              screen_.Width(), screen_.Height(), info.name ? info.name : "?", cold * 1e3, warm * 1e3, n);
  std::fflush(stdout);
}

int App::Run() {
  if (!Init()) return 1;
  clockFrequency_ = SDL_GetPerformanceFrequency();
  LoopClock clock([this] {
    return static_cast<int64_t>(static_cast<double>(SDL_GetPerformanceCounter()) * 1e6 /
                                static_cast<double>(clockFrequency_));
  });
  step_ = std::make_unique<FrameStep>(*engine_, std::move(clock), SDL_GetTicks());
  game_->Start(options_.start == "game" ? digitfit::kGameScene : digitfit::kTitleScene);

  const bool screenshot = !options_.screenshotPath.empty();
  int status = 0;
  while (running_) {
    step_->CatchUp();

    if (screenshot && exposed_ && engine_->now() >= options_.screenshotAfter) {
      Draw();
      status = WriteScreenshot() ? 0 : 1;
      SDL_RenderPresent(renderer_.get());
      break;
    }
    if (step_->NeedsDraw()) {
      Draw();
      SDL_RenderPresent(renderer_.get());
      input_->Presented(SDL_GetTicks());
      if (!presented_) {
        presented_ = true;
        if (options_.benchFirstFrame) break;
        if (options_.benchRedraws > 0) {
          RunRedrawBenchmark();
          break;
        }
        // Opening the sound device can take a while; the first frame is already on screen.
        audio_->Open();
        continue;
      }
    }

    int timeout = step_->SleepMillis();
    if (screenshot) {
      int untilShot = static_cast<int>(std::ceil((options_.screenshotAfter - engine_->now()) * 1000.0));
      // Until the window shows, its pixels cannot be read: wait for that event rather than spin.
      untilShot = exposed_ ? std::max(untilShot, 0) : std::max(untilShot, 20);
      timeout = timeout < 0 ? untilShot : std::min(timeout, untilShot);
    }
    SDL_Event event;
    bool got = timeout < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, timeout) != 0;
    // Each event at the time it arrived: after a quiet spell the engine's clock is seconds behind.
    for (; got && running_; got = SDL_PollEvent(&event) != 0) {
      step_->Arrived(event.common.timestamp);
      HandleEvent(event);
    }
  }
  engine_->prefs().Save();
  return status;
}

}  // namespace digitfit::sdl
