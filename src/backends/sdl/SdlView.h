#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "backends/sdl/EventInput.h"
#include "backends/sdl/FrameStep.h"
#include "backends/sdl/LoopClock.h"
#include "backends/sdl/Painter.h"
#include "backends/sdl/SceneDrawer.h"
#include "backends/sdl/SdlLibraries.h"
#include "backends/sdl/TextCache.h"
#include "engine/Engine.h"
#include "engine/MemoryServices.h"

namespace digitfit::sdl {

// What a front end's window is: its place, size and kind, what draws its labels, and how its
// failures and its density read.
struct ViewSettings {
  std::string title;
  int x = SDL_WINDOWPOS_UNDEFINED;
  int y = SDL_WINDOWPOS_UNDEFINED;
  int width = 1;
  int height = 1;
  Uint32 windowFlags = 0;
  std::string cannotOpen = "cannot open the window";
  // What paints the window; nothing, with the reason logged, when nothing can.
  std::function<std::unique_ptr<Painter>(SDL_Window*, engine::ILog&)> painter;
  // The labels' pixels: the front end's, for as long as the view lives.
  TextRasteriser* labels = nullptr;
  // The screen's dots per inch, given its width in pixels.
  std::function<float(int pixelWidth)> dotsPerInch;
  // The screen's shape where its pixels are not quite in its proportions; nothing: the pixels'.
  std::function<engine::Vec2()> shape;
};

// The SDL view that every front end on SDL shares (the desktop window, the browser's canvas): SDL's
// libraries, the window and its renderer, the labels' cache, the scene's drawer, the loop's frame
// step and the player's input. The front end opens it, starts its game on the view's screen,
// attaches the engine, then hands it each event and asks it to draw when the picture is out of date.
class SdlView {
 public:
  SdlView() = default;
  SdlView(const SdlView&) = delete;
  SdlView& operator=(const SdlView&) = delete;

  // SDL's video and events; false, with the reason logged, when they cannot start.
  bool StartLibraries(engine::ILog& log);
  // The window and its renderer, and the screen measured; false, with the reason logged.
  bool Open(const ViewSettings& settings, engine::ILog& log);
  // The engine whose scene the view shows and takes input for, from now on, on the loop's clock;
  // back: what the back key does. The engine may go before the view, once nothing is handed to it.
  void Attach(engine::Engine& engine, LoopClock clock, std::function<void()> back);

  // Handles the event at the time it arrived: input goes to the engine; a window that changed size,
  // showed again or lost its textures is measured and drawn again. False when the event is neither
  // input nor the window's, and so the front end's (a quit, say).
  bool Handle(const SDL_Event& event);

  // Tells the engine that the game went to the background or came back (as an event, at the time
  // the clock was last brought to): the window's focus and visibility do, and a front end quitting.
  void SetInFront(bool inFront);

  // Measures the screen again (its shape changed at the same pixels) and draws it anew.
  void MeasureAgain();
  // Draws and presents the scene when it is out of date; true when it did.
  bool DrawIfNeeded();
  // Rasterises the next frame's labels while timeLeft() says so; true once all are ready
  // (SceneDrawer::PrepareLabels).
  bool PrepareLabels(const std::function<bool()>& timeLeft) { return drawer_->PrepareLabels(*engine_, timeLeft); }
  // The one place a frame is drawn: what changed in the engine's scene since the last frame, into
  // the painter's picture.
  void Draw();
  // Puts the drawn picture on screen.
  void Present();
  // The next frame paints every pixel again.
  void Invalidate();

  // The engine's screen: the renderer's output, in pixels, at the front end's density.
  engine::FixedScreen& screen() { return screen_; }
  FrameStep& step() { return *step_; }
  TextCache& texts() { return *texts_; }
  SceneDrawer& drawer() { return *drawer_; }
  Painter& painter() { return *painter_; }
  SDL_Window* window() const { return window_.get(); }
  // The window has been on screen, so its pixels can be read back.
  bool exposed() const { return exposed_; }
  // Frames put on screen so far.
  uint64_t frames() const { return frames_; }

 private:
  void MeasureScreen();

  // Declared first, so SDL stops only after everything below has gone; the window and its painter
  // after all that draws with them.
  SdlLibraries libraries_;
  WindowPtr window_;
  std::unique_ptr<Painter> painter_;
  std::function<float(int)> dotsPerInch_;
  std::function<engine::Vec2()> shape_;
  engine::FixedScreen screen_{750, 1334, 96.0f};
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<SceneDrawer> drawer_;
  engine::Engine* engine_ = nullptr;
  std::unique_ptr<FrameStep> step_;
  std::unique_ptr<EventInput> input_;
  bool exposed_ = false;
  uint64_t frames_ = 0;
};

}  // namespace digitfit::sdl
