#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/shared/inspect/Inspect.h"
#include "apps/shared/session/GameSession.h"
#include "apps/web/BrowserServices.h"
#include "backends/sdl/SdlView.h"
#include "engine/MemoryServices.h"

namespace digitfit::web {

// The game in a phone's browser: the canvas as the SDL view's window, at the canvas's size in device
// pixels.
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

  // False, with the reason logged, when the game cannot run here.
  bool Init();
  // One turn of the browser's frame loop.
  void Frame();
  // The page measured the canvas again (a rotation, a resize, another pixel ratio): its size in
  // device pixels.
  void Resize(int width, int height);
  // The browser's back gesture: false when there is nothing to go back from (the page then lets the
  // browser leave it).
  bool Back();
  // The canvas lost its pixels (the browser dropped and restored its context): the next frame paints
  // all of them.
  void Redraw();
  // The page settled which tab writes the store.
  void StoreLockSettled();
  // window.digitfit.query(LINE): digitfit-sim's read-only commands (state, where WIDGET, log) on the
  // live game, answered with the same JSON text; each query is one line of a session.
  std::string Query(const std::string& line);

 private:
  static int OnEvent(void* self, SDL_Event* event);
  void Handle(const SDL_Event& event);
  void Wake();
  static void WakeFromTimer(void* self);
  void Publish();

  // Declared first, so that SDL stops only after everything below has gone.
  sdl::SdlView view_;

  ConsoleLog log_;
  std::unique_ptr<BrowserStore> store_;
  std::unique_ptr<engine::Pcg32> random_;
  std::unique_ptr<engine::DirResources> resources_;
  WebAudio audio_;
  TabUrlOpener urls_;
  std::unique_ptr<session::GameSession> game_;
  std::unique_ptr<inspect::Inspector> inspector_;
  int queries_ = 0;
  bool tellInUseLater_ = false;  // another tab found holding the store later is told to the player

  bool inFrame_ = false;
  std::vector<SDL_Event> deferred_;  // events that arrived during a frame, handled after it
  bool paused_ = false;
  int waitMillis_ = -1;  // how long the paused loop sleeps before a routine is due; -1: until input
  std::optional<int64_t> deadline_;  // the routine's deadline that the paused loop sleeps until
  long timer_ = 0;  // the page's timer that wakes the loop at the next routine's deadline
  uint64_t frames_ = 0;
  double painted_ = 0.0;  // the share of the canvas that the last drawing painted
};

}  // namespace digitfit::web
