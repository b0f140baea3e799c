#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "apps/desktop/Options.h"
#include "apps/desktop/Platform.h"
#include "apps/shared/session/GameSession.h"
#include "backends/sdl/SdlView.h"
#include "backends/sdl/TtfText.h"
#include "engine/MemoryServices.h"
#include "platform/DirResources.h"
#include "platform/FilePrefs.h"
#include "platform/LocalCalendar.h"

namespace digitfit::sdl {

// The window, its event loop and the engine it feeds. The loop sleeps until the next input or
// the next timed routine and draws only when the engine reports a visible change, so an idle game
// costs nothing.
class App {
 public:
  explicit App(Options options) : options_(std::move(options)) {}
  ~App() = default;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The exit status.
  int Run();

 private:
  bool Init();
  bool StartVideo();
  // The fonts and the levels; false, with the reason logged, when the levels are nowhere.
  bool FindData(FontFiles& fonts, std::string& assets);
  // SDL_ttf and both fonts; false, with the reason logged, when one cannot be used.
  bool LoadFonts(const FontFiles& files);
  // The store's file: the one given, else the game's own in SDL's preference folder.
  // A file dropped on the window: its text goes to the move dialog's field.
  void Dropped(const char* path);
  // The store file; empty when there is no folder to keep it in.
  void ChooseStore(std::string& path, platform::FilePrefs::Origin& origin);
  bool OpenWindow();
  void StartGame(const std::string& assets, const std::string& prefsPath, platform::FilePrefs::Origin prefsOrigin);
  void RunRedrawBenchmark();
  bool WriteScreenshot();

  Options options_;
  // The view's labels, drawn from the fonts for as long as the view lives.
  std::unique_ptr<TtfText> fonts_;
  // Before the services and the game, so that SDL stops only after they have gone.
  SdlView view_;

  StderrLog log_;
  std::unique_ptr<engine::IPrefs> prefs_;
  std::unique_ptr<engine::Pcg32> random_;
  std::unique_ptr<platform::DirResources> resources_;
  std::unique_ptr<DeviceAudio> audio_;
  std::unique_ptr<BrowserUrlOpener> urls_;
  std::unique_ptr<DesktopTransfer> transfer_;
  platform::LocalCalendar calendar_;
  std::unique_ptr<session::GameSession> game_;
  engine::Engine* engine_ = nullptr;

  bool running_ = true;
  uint64_t clockFrequency_ = 1;
};

}  // namespace digitfit::sdl
