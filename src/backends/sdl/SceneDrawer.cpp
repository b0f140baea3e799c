#include "backends/sdl/SceneDrawer.h"

#include <algorithm>
#include <cmath>

namespace digitfit::sdl {

namespace {

bool Intersect(const CanvasMap::PixelRect& a, const CanvasMap::PixelRect& b, CanvasMap::PixelRect& out) {
  int x0 = std::max(a.x, b.x);
  int y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w);
  int y1 = std::min(a.y + a.h, b.y + b.h);
  out = {x0, y0, x1 - x0, y1 - y0};
  return x1 > x0 && y1 > y0;
}

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void SceneDrawer::SetClip(const CanvasMap::PixelRect& clip) {
  if (clip.x == clip_.x && clip.y == clip_.y && clip.w == clip_.w && clip.h == clip_.h) return;
  clip_ = clip;
  SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
  SDL_RenderSetClipRect(renderer_, &r);
}


void SceneDrawer::MapCanvas(engine::Engine& engine) {
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  map_.scale = engine.CanvasScale();
  map_.offset = engine.CanvasOffset();
  map_.outputHeight = outH;
}

bool SceneDrawer::PrepareLabels(engine::Engine& engine, const std::function<bool()>& timeLeft) {
  MapCanvas(engine);
  bool stopped = false;
  engine.VisitDrawOrder([&](engine::Object& object, const engine::Rect& clip) {
    const auto* text = object.GetComponent<engine::Text>();
    if (stopped || text == nullptr || text->text().empty() || text->color().a <= 0.0f) return;
    const engine::Rect rect = engine.WorldRect(&object);
    CanvasMap::PixelRect visible;
    if (!Intersect(map_.ToPixels(clip), map_.ToPixels(rect), visible)) return;
    const uint64_t before = texts_.rasterised();
    CanvasMap::PixelRect box;
    Label(*text, rect, box);
    if (texts_.rasterised() != before && !timeLeft()) stopped = true;
  });
  return !stopped;
}

void SceneDrawer::Draw(engine::Engine& engine) {
  MapCanvas(engine);

  SDL_RenderSetClipRect(renderer_, nullptr);
  clip_ = {0, 0, -1, -1};
  shapes_.BeginFrame();
  // The screen's own colour behind everything, to its edges.
  const engine::Color& bare = engine.screenColour;
  SDL_SetRenderDrawColor(renderer_, Byte(bare.r), Byte(bare.g), Byte(bare.b), 255);
  SDL_RenderClear(renderer_);

  engine.VisitDrawOrder([&](engine::Object& object, const engine::Rect& clip) {
    const auto* image = object.GetComponent<engine::Image>();
    const auto* text = object.GetComponent<engine::Text>();
    if (image == nullptr && text == nullptr) return;
    engine::Rect rect = engine.WorldRect(&object);
    CanvasMap::PixelRect clipPx = map_.ToPixels(clip);
    CanvasMap::PixelRect rectPx = map_.ToPixels(rect);
    CanvasMap::PixelRect visible;
    // Panel entries scrolled out of view are skipped before their labels are rasterised.
    if (!Intersect(clipPx, rectPx, visible)) return;
    // Objects under one clip follow each other, so the renderer's clip changes only a few times a frame.
    SetClip(clipPx);
    const SDL_Rect r{rectPx.x, rectPx.y, rectPx.w, rectPx.h};
    const SDL_Rect clipRect{clipPx.x, clipPx.y, clipPx.w, clipPx.h};
    if (image != nullptr && image->color().a > 0.0f) {
      const engine::Color& c = image->color();
      // Opaque fills skip blending: the same pixels, and the software renderer fills them far faster.
      const int radius = static_cast<int>(std::lround(image->cornerRadius * map_.scale));
      shapes_.Fill(r, radius, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
      if (const engine::ColourMark* mark = engine::MarkFor(image->marks, c)) shapes_.Mark(r, *mark, clipRect);
    }
    if (text != nullptr && !text->text().empty() && text->color().a > 0.0f) {
      DrawText(*text, rect);
      if (const engine::ColourMark* mark = engine::MarkFor(text->marks, text->color())) shapes_.Mark(r, *mark, clipRect);
    }
  });
  SDL_RenderSetClipRect(renderer_, nullptr);
  texts_.EndFrame();
}

const TextCache::Sprite* SceneDrawer::Label(const engine::Text& text, const engine::Rect& rect, CanvasMap::PixelRect& box) {
  box = map_.ToPixels(rect);
  const int pixelSize = static_cast<int>(std::lround(LabelCanvasSize(text, rect) * map_.scale));
  if (text.padding <= 0.0f) return texts_.Get(text.text(), pixelSize, text.bold, std::max(box.w, 1), text.align);
  // A caption stays on one line, smaller where it would reach into its padding.
  constexpr int kOneLine = 1 << 20;
  const TextCache::Sprite* sprite = texts_.Get(text.text(), pixelSize, text.bold, kOneLine, text.align);
  const int room = box.w - 2 * static_cast<int>(std::lround(text.padding * map_.scale));
  if (sprite != nullptr && room > 0 && sprite->width > room)
    sprite = texts_.Get(text.text(), std::max(1, pixelSize * room / sprite->width), text.bold, kOneLine, text.align);
  return sprite;
}

void SceneDrawer::DrawText(const engine::Text& text, const engine::Rect& rect) {
  CanvasMap::PixelRect box;
  const TextCache::Sprite* sprite = Label(text, rect, box);
  if (sprite == nullptr) return;
  int x = box.x + (box.w - sprite->width) / 2;
  if (text.align == engine::TextAlign::Left)
    x = box.x;
  else if (text.align == engine::TextAlign::Right)
    x = box.x + box.w - sprite->width;
  int y = box.y + (box.h - sprite->height) / 2;
  const engine::Color& c = text.color();
  SDL_SetTextureColorMod(sprite->texture, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(sprite->texture, Byte(c.a));
  SDL_Rect dst{x, y, sprite->width, sprite->height};
  SDL_RenderCopy(renderer_, sprite->texture, nullptr, &dst);
}

}  // namespace digitfit::sdl
