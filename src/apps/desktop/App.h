#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "platform/FilePrefs.h"
#include "engine/MemoryServices.h"
#include "backends/sdl/EventInput.h"
#include "backends/sdl/FrameStep.h"
#include "apps/desktop/Options.h"
#include "apps/desktop/Platform.h"
#include "backends/sdl/SceneDrawer.h"
#include "backends/sdl/SdlLibraries.h"
#include "backends/sdl/TextCache.h"
#include "backends/sdl/TtfText.h"
#include "apps/shared/session/GameSession.h"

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
  void HandleEvent(const SDL_Event& event);
  void UpdateScreenSize();
  void Draw();
  void RunRedrawBenchmark();
  bool WriteScreenshot();

  Options options_;
  // Declared first, so SDL stops only after everything below has gone; the window and the renderer
  // after all that draws with them.
  SdlLibraries libraries_;
  WindowPtr window_;
  RendererPtr renderer_;

  StderrLog log_;
  std::unique_ptr<platform::FilePrefs> prefs_;
  std::unique_ptr<engine::Pcg32> random_;
  std::unique_ptr<engine::DirResources> resources_;
  std::unique_ptr<MixerAudio> audio_;
  std::unique_ptr<BrowserUrlOpener> urls_;
  engine::FixedScreen screen_{750, 1334, 96.0f};
  std::unique_ptr<session::GameSession> game_;
  engine::Engine* engine_ = nullptr;
  std::unique_ptr<TtfText> fonts_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<SceneDrawer> drawer_;

  bool running_ = true;
  bool presented_ = false;
  bool exposed_ = false;  // the window is on screen, so its pixels can be read back
  uint64_t clockFrequency_ = 1;
  std::unique_ptr<FrameStep> step_;

  std::unique_ptr<EventInput> input_;
};

}  // namespace digitfit::sdl
