#pragma once

#include <SDL.h>

#include <functional>

#include "engine/Engine.h"
#include "backends/sdl/CanvasMap.h"
#include "backends/sdl/Shapes.h"
#include "backends/sdl/TextCache.h"

namespace digitfit::sdl {

// Draws the engine's object tree onto a renderer whose output is the engine's screen: every
// image as a filled rectangle, every label over it, each inside the clip that applies to it.
class SceneDrawer {
 public:
  SceneDrawer(SDL_Renderer* renderer, TextCache& texts) : renderer_(renderer), texts_(texts), shapes_(renderer) {}

  void Draw(engine::Engine& engine);
  // Rasterises the labels that the next Draw shows and the cache does not hold yet, one after the
  // other while timeLeft() says so; true once it holds every one of them. A front end spreads a
  // first frame's labels over a few turns of its loop this way.
  bool PrepareLabels(engine::Engine& engine, const std::function<bool()>& timeLeft);
  // The canvas placement that the last Draw used.
  const CanvasMap& map() const { return map_; }
  // The renderer lost its textures.
  void Clear() { shapes_.Clear(); }


 private:
  void MapCanvas(engine::Engine& engine);
  // The label's sprite at the size the canvas shows it, and its box in pixels.
  const TextCache::Sprite* Label(const engine::Text& text, const engine::Rect& rect, CanvasMap::PixelRect& box);
  void DrawText(const engine::Text& text, const engine::Rect& rect);
  void SetClip(const CanvasMap::PixelRect& clip);

  SDL_Renderer* renderer_;
  TextCache& texts_;
  Shapes shapes_;
  CanvasMap map_;
  CanvasMap::PixelRect clip_{0, 0, -1, -1};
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
