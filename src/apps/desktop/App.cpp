#include "apps/desktop/App.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "apps/desktop/DataFolders.h"
#include "apps/desktop/ImageFile.h"
#include "backends/sdl/RendererPainter.h"
#include "data/StoreText.h"
#include "platform/SaveFolder.h"
#include "platform/TextFiles.h"
#include "scenes/Scenes.h"
#include "ui/MoveDialog.h"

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
  FontFiles fonts;
  std::string assets;
  std::string prefsPath;
  auto prefsOrigin = platform::FilePrefs::Origin::Named;
  if (!StartVideo() || !FindData(fonts, assets) || !LoadFonts(fonts) || !OpenWindow()) return false;
  ChooseStore(prefsPath, prefsOrigin);
  StartGame(assets, prefsPath, prefsOrigin);
  return true;
}

bool App::StartVideo() {
  // The first click on a window that is not focused yet still plays.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A puzzle in a window: the desktop's compositor stays on (SDL turns it off for games by default).
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, "Digit Fit");
  if (!view_.StartLibraries(log_)) return false;
  // With no display SDL falls back to a driver that shows nothing: a game that runs where nobody
  // can see it. A driver asked for by name is taken as it is.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((asked == nullptr || *asked == '\0') && (driver == "offscreen" || driver == "dummy")) {
    log_.Write(engine::LogLevel::Error, "no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY is "
                                        "set); to run without one, choose a video driver with SDL_VIDEODRIVER");
    return false;
  }
  return true;
}

bool App::FindData(FontFiles& fonts, std::string& assets) {
  std::string executableDir;
  if (char* base = SDL_GetBasePath()) {
    executableDir = base;
    SDL_free(base);
  }
  const std::vector<std::string> folders = DataFolders(executableDir);
  std::string fontFolder = FirstFolderWith(folders, kFontRegular);
  if (!fontFolder.empty()) {
    fonts = {fontFolder + "/" + kFontRegular, fontFolder + "/" + kFontBold};
  } else {
    fonts = {std::string(DIGITFIT_SYSTEM_FONT_DIR) + "/DejaVuSans.ttf",
             std::string(DIGITFIT_SYSTEM_FONT_DIR) + "/DejaVuSans-Bold.ttf"};
  }
  assets = options_.assetsDir;
  if (assets.empty()) assets = FirstFolderWith(folders, "Data/lst_0.txt");
  if (assets.empty()) {
    std::string lookedIn;
    for (const auto& folder : folders) lookedIn += (lookedIn.empty() ? "" : ", ") + folder;
    log_.Write(engine::LogLevel::Error, "no level data found (no Data/lst_0.txt in " + lookedIn +
                                            "); give the folder with --assets DIR");
    return false;
  }
  return true;
}

bool App::LoadFonts(const FontFiles& files) {
  fonts_ = std::make_unique<TtfText>(files);
  if (std::string why; !fonts_->Load(why)) {
    log_.Write(engine::LogLevel::Error, why + " (Debian: fonts-dejavu-core)");
    return false;
  }
  return true;
}

void App::ChooseStore(std::string& path, platform::FilePrefs::Origin& origin) {
  path = options_.prefsPath;
  origin = platform::FilePrefs::Origin::Named;
  if (!path.empty()) return;
  origin = platform::FilePrefs::Origin::GameDefault;
  std::string error;
  const std::string folder = platform::SaveFolderPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), "digitfit",
                                                      "DigitFit", error);
  // Without a folder the game plays on without saving, and says so on screen (the game's notices).
  if (folder.empty() || !platform::MakeFolders(folder, error)) {
    log_.Write(engine::LogLevel::Error, "no folder for the saved game: " + error + "; the game goes on without saving");
    path.clear();
    return;
  }
  path = folder + "store.txt";
}

bool App::OpenWindow() {
  ViewSettings window;
  window.title = "Digit Fit";
  window.x = window.y = SDL_WINDOWPOS_CENTERED;
  window.width = options_.windowWidth;
  window.height = options_.windowHeight;
  if (window.width == 0) {
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    window.height = std::max(240, usable.h * 9 / 10);
    window.width = window.height * 750 / 1334;
  }
  window.windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // SDL's software renderer, straight into the window's own pixels (X11's shared memory, not a
  // texture that SDL would copy whole through OpenGL): a frame paints only what changed and sends
  // only that, and no OpenGL driver has to start before the first frame. SDL_RENDER_DRIVER and
  // SDL_FRAMEBUFFER_ACCELERATION still choose otherwise.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window.painter = [](SDL_Window* w, engine::ILog& log) -> std::unique_ptr<Painter> {
    return RendererPainter::Open(w, SDL_RENDERER_SOFTWARE, log, "cannot draw in the window");
  };
  window.labels = fonts_.get();
  // The display's density, in the window's pixels where they are finer than its points.
  window.dotsPerInch = [this](int pixelWidth) {
    SDL_Window* w = view_.window();
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(w)), &dpi, nullptr, nullptr) != 0 || dpi <= 0.0f)
      dpi = 96.0f;
    int winW = 0;
    SDL_GetWindowSize(w, &winW, nullptr);
    if (winW > 0) dpi *= static_cast<float>(pixelWidth) / static_cast<float>(winW);
    return dpi;
  };
  if (!view_.Open(window, log_)) return false;
  SDL_SetWindowMinimumSize(view_.window(), 150, 267);
  SetWindowIcon(view_.window());
  return true;
}

void App::StartGame(const std::string& assets, const std::string& prefsPath, platform::FilePrefs::Origin prefsOrigin) {
  if (prefsPath.empty()) {
    prefs_ = std::make_unique<engine::MemoryPrefs>(engine::PrefsAccess::NoFolder);
  } else {
    prefs_ = std::make_unique<platform::FilePrefs>(prefsPath, &log_, prefsOrigin);
  }
  random_ = std::make_unique<engine::Pcg32>(options_.seed.value_or(SeedFromTime()));
  resources_ = std::make_unique<platform::DirResources>(assets);
  audio_ = std::make_unique<DeviceAudio>(log_);
  urls_ = std::make_unique<BrowserUrlOpener>(log_);
  transfer_ = std::make_unique<DesktopTransfer>(log_);
  game_ = std::make_unique<session::GameSession>(engine::Services{prefs_.get(), &log_, random_.get(), resources_.get(),
                                                                  audio_.get(), urls_.get(), &view_.screen(),
                                                                  transfer_.get(), &calendar_});
  engine_ = &game_->engine();
  clockFrequency_ = SDL_GetPerformanceFrequency();
  LoopClock clock([this] {
    return static_cast<int64_t>(static_cast<double>(SDL_GetPerformanceCounter()) * 1e6 /
                                static_cast<double>(clockFrequency_));
  });
  view_.Attach(*engine_, std::move(clock), [this] {
    if (!game_->Back()) running_ = false;
  });
}

void App::Dropped(const char* path) {
  if (path == nullptr) return;
  // A saved game is never larger; a larger file is handed on cut, and the import refuses it.
  auto text = platform::ReadRegularFile(path, digitfit::StoreText::kMaxBytes);
  if (!text) {
    log_.Write(engine::LogLevel::Warning, std::string("cannot read the file dropped on the window: ") + path);
    return;
  }
  view_.step().CatchUp();
  engine_->RunEvent([&] {
    if (!digitfit::PasteText(*engine_, *text))
      log_.Write(engine::LogLevel::Info, "a file dropped on the window is taken only by Settings' MOVE PROGRESS");
  });
}

bool App::WriteScreenshot() {
  RgbaImage image;
  if (!view_.painter().ReadPixels(image.pixels, image.width, image.height)) {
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
  view_.texts().Clear();
  view_.Invalidate();
  uint64_t t0 = SDL_GetPerformanceCounter();
  view_.Draw();
  view_.Present();
  double cold = seconds(t0);
  const int n = options_.benchRedraws;
  t0 = SDL_GetPerformanceCounter();
  for (int i = 0; i < n; ++i) {
    view_.Invalidate();
    view_.Draw();
    view_.Present();
  }
  double warm = seconds(t0) / n;
  std::printf("redraw %dx%d px, renderer %s: %.3f ms with every label rasterised, %.3f ms per frame over %d frames\n",
              view_.screen().Width(), view_.screen().Height(), view_.painter().Name().c_str(), cold * 1e3, warm * 1e3, n);
  std::fflush(stdout);
}

int App::Run() {
  if (!Init()) return 1;
  game_->Start(options_.start == "game" ? digitfit::kGameScene : digitfit::kTitleScene);

  const bool screenshot = !options_.screenshotPath.empty();
  int status = 0;
  while (running_) {
    view_.step().CatchUp();

    if (screenshot && view_.exposed() && engine_->now() >= options_.screenshotAfter) {
      view_.Draw();
      status = WriteScreenshot() ? 0 : 1;
      view_.Present();
      break;
    }
    if (view_.DrawIfNeeded() && view_.frames() == 1) {
      if (options_.benchFirstFrame) break;
      if (options_.benchRedraws > 0) {
        RunRedrawBenchmark();
        break;
      }
      continue;
    }

    int timeout = view_.step().SleepMillis();
    if (screenshot) {
      int untilShot = static_cast<int>(std::ceil((options_.screenshotAfter - engine_->now()) * 1000.0));
      // Until the window shows, its pixels cannot be read: wait for that event rather than spin.
      untilShot = view_.exposed() ? std::max(untilShot, 0) : std::max(untilShot, 20);
      timeout = timeout < 0 ? untilShot : std::min(timeout, untilShot);
    }
    SDL_Event event;
    bool got = timeout < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, timeout) != 0;
    for (; got && running_; got = SDL_PollEvent(&event) != 0) {
      if (view_.Handle(event)) continue;
      if (event.type == SDL_QUIT) running_ = false;
      if (event.type == SDL_DROPFILE) {
        Dropped(event.drop.file);
        SDL_free(event.drop.file);
      }
    }
  }
  // Leaving keeps what the level in play took so far (a save of its own).
  view_.step().CatchUp();
  view_.SetInFront(false);
  // Every step of play saved what it wrote; only a save that failed is tried once more.
  if (auto* file = dynamic_cast<platform::FilePrefs*>(prefs_.get()); file != nullptr && file->lastSaveFailed()) file->Save();
  // Gone from the screen at once: closing the sound device waits for its thread.
  SDL_HideWindow(view_.window());
  return status;
}

}  // namespace digitfit::sdl
