#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "backends/sdl/CanvasMap.h"
#include "backends/sdl/DisplayList.h"
#include "backends/sdl/Painter.h"
#include "backends/sdl/Shapes.h"
#include "backends/sdl/TextCache.h"
#include "engine/Engine.h"

namespace digitfit::sdl {

// Draws the engine's object tree through a painter whose picture is the engine's screen: every
// image as a filled rectangle (its corners rounded, its colour's mark over it), every label over it,
// each inside the clip that applies to it. A frame paints only what changed since the last one: it
// lists what the tree shows, compares the list with the last frame's, and paints the pixels where the
// two differ again, every item over them in order, so that they come out as a whole new picture would.
class SceneDrawer {
 public:
  SceneDrawer(Painter& painter, TextCache& texts) : painter_(painter), texts_(texts), shapes_(painter) {}

  // Paints what changed since the last Draw (all of it the first time, after Invalidate, or when the
  // painter lost its picture). What it painted stays in damage() until the next Draw.
  void Draw(engine::Engine& engine);
  // The next Draw paints every pixel.
  void Invalidate() { whole_ = true; }
  const DamageRegion& damage() const { return damage_; }
  // Rasterises the labels that the next Draw shows and the cache does not hold yet, each made ready
  // for the painter in its colour, one after the other while timeLeft() says so; true once it holds every one of them. A front end spreads a
  // first frame's labels over a few turns of its loop this way.
  bool PrepareLabels(engine::Engine& engine, const std::function<bool()>& timeLeft);
  // The canvas placement that the last Draw used.
  const CanvasMap& map() const { return map_; }
  // The painter lost its images.
  void Clear() { shapes_.Clear(); }

  // Every Draw paints every pixel: the slow way, which the fast one is held to.
  bool everything = false;

 private:
  void MapCanvas(engine::Engine& engine);
  void List(engine::Engine& engine);
  // The label's sprite at the size the canvas shows it.
  const TextCache::Sprite* Label(const engine::Text& text, const engine::Rect& rect, const PixelRect& box);
  void Paint(const PixelRect& area);

  Painter& painter_;
  TextCache& texts_;
  Shapes shapes_;
  CanvasMap map_;
  Rgba bare_;  // the screen's own colour, behind everything
  bool whole_ = true;
  int width_ = 0;
  int height_ = 0;
  std::vector<DrawItem> shown_;  // what the picture shows
  std::vector<DrawItem> next_;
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
