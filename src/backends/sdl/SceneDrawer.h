#pragma once

#include <SDL.h>

#include <vector>

#include "backends/sdl/CanvasMap.h"
#include "backends/sdl/DisplayList.h"
#include "backends/sdl/Painter.h"
#include "backends/sdl/TextCache.h"
#include "engine/Engine.h"

namespace digitfit::sdl {

// Draws the engine's object tree through a painter whose picture is the engine's screen: every
// image as a filled rectangle, every label over it, each inside the clip that applies to it. A frame
// paints only what changed since the last one: it lists what the tree shows, compares the list with
// the last frame's, and paints the pixels where the two differ again, every item over them in order,
// so that they come out as a whole new picture would.
class SceneDrawer {
 public:
  SceneDrawer(Painter& painter, TextCache& texts) : painter_(painter), texts_(texts) {}

  // Paints what changed since the last Draw (all of it the first time, after Invalidate, or when the
  // painter lost its picture). What it painted stays in damage() until the next Draw.
  void Draw(engine::Engine& engine);
  // The next Draw paints every pixel.
  void Invalidate() { whole_ = true; }
  const DamageRegion& damage() const { return damage_; }
  // The canvas placement that the last Draw used.
  const CanvasMap& map() const { return map_; }

  // Outside the canvas (letterbox bands) and behind anything the scene leaves bare.
  SDL_Color background{24, 24, 28, 255};
  // Every Draw paints every pixel: the slow way, which the fast one is held to.
  bool everything = false;

 private:
  void List(engine::Engine& engine);
  void Paint(const PixelRect& area);

  Painter& painter_;
  TextCache& texts_;
  CanvasMap map_;
  bool whole_ = true;
  int width_ = 0;
  int height_ = 0;
  std::vector<DrawItem> shown_;  // what the picture shows
  std::vector<DrawItem> next_;
  std::vector<const TextCache::Sprite*> sprites_;  // each item's label image, for this frame
  std::vector<PixelRect> bounds_;
  DamageRegion damage_;
};

// The label's pixel size: its rectangle decides it for labels sized to their widget.
template <class T>
float LabelCanvasSize(const T& text, const engine::Rect& rect) {
  if constexpr (requires { text.autoSizeFraction; }) {
    if (text.autoSizeFraction > 0.0f) return rect.h * text.autoSizeFraction;
  }
  (void)rect;
  return text.fontSize;
}

}  // namespace digitfit::sdl
