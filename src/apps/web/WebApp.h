#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/shared/inspect/Inspect.h"
#include "apps/shared/session/GameSession.h"
#include "apps/web/BrowserServices.h"
#include "apps/web/CanvasPainter.h"
#include "apps/web/CanvasText.h"
#include "backends/sdl/SdlView.h"
#include "data/LevelPack.h"
#include "engine/MemoryServices.h"
#include "platform/LocalCalendar.h"

namespace digitfit::web {

// The game in a phone's browser: the canvas as the SDL view's window, at the canvas's size in device
// pixels, its labels drawn by the page.
//
// Input is handled inside the browser's own event handler (SDL calls the event watch from it), at
// the time it arrived: so a tap that opens the store page does so within the touch, as browsers
// require for a new tab, and sound starts from the touch that asks for it. The browser's frame loop
// only draws: it runs while something changes or a routine is due and pauses otherwise, woken by
// input or by a timer at the next routine's deadline, so an idle game costs nothing.
class WebApp {
 public:
  WebApp() = default;
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  enum class StartResult { Running, CannotRun, Damaged };
  // Starts the game in steps, each in a task of its own; done hears how it went, the reason logged
  // when the game cannot run here or a file it needs is damaged.
  void Start(std::function<void(StartResult)> done);
  // One turn of the browser's frame loop.
  void Frame();
  // The page measured the canvas again (a rotation, a resize, another pixel ratio): its size in
  // device pixels.
  void Resize(int width, int height);
  // The canvas's CSS size changed shape at the same device pixels.
  void Reshape();
  // The browser's back gesture: false when there is nothing to go back from (the page then lets the
  // browser leave it).
  bool Back();
  // The canvas lost its pixels (the browser dropped and restored its context): the next frame paints
  // all of them.
  void Redraw();
  // The page settled which tab writes the store.
  void StoreLockSettled();
  // The page wrote the store's copy after its frame: a failure is the game's failed save, told as one.
  void StoreWritten(bool ok);
  // The browser's answer on persistent storage: 1 granted, 0 refused, -1 it cannot tell; and
  // whether the browser may still purge the page's storage (it is not on the home screen).
  void StorageSettled(int persisted, bool canPurge);
  // What the player pasted or chose in the page's box.
  void Paste(const std::string& text);
  // window.digitfit.query(LINE): digitfit-sim's read-only commands (state, where WIDGET, log) on the
  // live game, answered with the same JSON text; each query is one line of a session.
  std::string Query(const std::string& line);

 private:
  static void NextStep(void* self);
  bool StartLibraries();
  bool OpenCanvas();
  bool OpenContext();
  bool OpenStore();
  bool StartGame();
  bool ShowTitle();
  bool PrepareTitle();
  static int OnEvent(void* self, SDL_Event* event);
  void Handle(const SDL_Event& event);
  void Wake();
  static void WakeFromTimer(void* self);
  void Publish();
  // Tells the player once how to keep the progress, when the browser may purge it and there is
  // progress to keep.
  void AdviseKeeping();

  CanvasText labels_;
  // Declared first after the labels it draws, so that SDL stops only after everything below has gone.
  sdl::SdlView view_;

  ConsoleLog log_;
  std::unique_ptr<BrowserStore> store_;
  std::unique_ptr<engine::Pcg32> random_;
  LevelPack levels_;
  bool damaged_ = false;
  std::function<void(StartResult)> started_;
  size_t next_ = 0;    // the start's next step
  bool again_ = false;  // the step just run has more to do
  WebAudio audio_;
  TabUrlOpener urls_;
  PageTransfer transfer_;
  platform::LocalCalendar calendar_;
  std::unique_ptr<session::GameSession> game_;
  std::unique_ptr<inspect::Inspector> inspector_;
  int queries_ = 0;
  bool tellInUseLater_ = false;  // another tab found holding the store later is told to the player
  int persisted_ = -1;  // the browser's answer on persistent storage; -1: none (yet)
  bool adviseKeeping_ = false;  // the player is still to be told how to keep the progress

  bool inFrame_ = false;
  std::vector<SDL_Event> deferred_;  // events that arrived during a frame, handled after it
  bool paused_ = false;
  int waitMillis_ = -1;  // how long the paused loop sleeps before a routine is due; -1: until input
  std::optional<int64_t> deadline_;  // the routine's deadline that the paused loop sleeps until
  long timer_ = 0;  // the page's timer that wakes the loop at the next routine's deadline
  uint64_t frames_ = 0;
  // How long the game's routines may hold the thread in a turn that goes on with work due at once,
  // in ms (drawing apart).
  static constexpr double kWorkMillis = 8.0;
  // The longest time the game's routines held the page's thread in one turn, in ms (drawing apart).
  double longestWork_ = 0.0;
  // The longest of the advances that ran work due at once (a slice of a level being made), in ms.
  double longestAdvance_ = 0.0;
  // The turn ended with everything drawn and work due at once (a level being made): the loop goes
  // on, but what the player sees is up to date.
  bool busy_ = false;
  double painted_ = 0.0;  // the share of the canvas that the last drawing painted
};

}  // namespace digitfit::web
