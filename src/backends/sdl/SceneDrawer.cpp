#include "backends/sdl/SceneDrawer.h"

#include <algorithm>
#include <cmath>

namespace digitfit::sdl {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
Rgba Bytes(const engine::Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

}  // namespace

void SceneDrawer::List(engine::Engine& engine) {
  next_.clear();
  sprites_.clear();
  // Objects under one clip follow each other.
  engine::Rect lastClip{0.0f, 0.0f, -1.0f, -1.0f};
  PixelRect clipPx{};
  engine.VisitDrawOrder([&](engine::Object& object, const engine::Rect& clip) {
    const auto* image = object.GetComponent<engine::Image>();
    const auto* text = object.GetComponent<engine::Text>();
    if (image == nullptr && text == nullptr) return;
    const engine::Rect rect = engine.WorldRect(&object);
    if (clip.x != lastClip.x || clip.y != lastClip.y || clip.w != lastClip.w || clip.h != lastClip.h) {
      lastClip = clip;
      clipPx = map_.ToPixels(clip);
    }
    const PixelRect box = map_.ToPixels(rect);
    // Panel entries scrolled out of view are skipped before their labels are rasterised.
    if (!Overlap(clipPx, box)) return;
    if (image != nullptr && Byte(image->color().a) > 0) {
      DrawItem& fill = next_.emplace_back();
      fill.owner = &object;
      fill.clip = clipPx;
      fill.rect = box;
      fill.color = Bytes(image->color());
      sprites_.push_back(nullptr);
    }
    if (text == nullptr || text->text().empty() || Byte(text->color().a) == 0) return;
    const int pixelSize = static_cast<int>(std::lround(LabelCanvasSize(*text, rect) * map_.scale));
    const int wrapWidth = std::max(box.w, 1);
    const TextCache::Sprite* sprite = texts_.Get(text->text(), pixelSize, text->bold, wrapWidth, text->align);
    if (sprite == nullptr) return;
    int x = box.x + (box.w - sprite->width) / 2;
    if (text->align == engine::TextAlign::Left)
      x = box.x;
    else if (text->align == engine::TextAlign::Right)
      x = box.x + box.w - sprite->width;
    const int y = box.y + (box.h - sprite->height) / 2;
    DrawItem& label = next_.emplace_back();
    label.owner = &object;
    label.kind = DrawItem::Kind::Label;
    label.clip = clipPx;
    label.rect = {x, y, sprite->width, sprite->height};
    label.color = Bytes(text->color());
    label.text = text->text();
    label.pixelSize = pixelSize;
    label.wrapWidth = wrapWidth;
    label.bold = text->bold;
    label.align = text->align;
    sprites_.push_back(sprite);
  });
}

void SceneDrawer::Paint(const PixelRect& area) {
  // What lies under the last opaque fill that covers the whole area is hidden: painting starts there.
  size_t first = next_.size();
  while (first > 0) {
    const size_t i = first - 1;
    const PixelRect& b = bounds_[i];
    if (next_[i].kind == DrawItem::Kind::Fill && next_[i].color.a == 255 && b.x <= area.x && b.y <= area.y &&
        b.x + b.w >= area.x + area.w && b.y + b.h >= area.y + area.h)
      break;
    --first;
  }
  painter_.SetClip(area);
  if (first == 0) {
    painter_.Fill(area, {background.r, background.g, background.b, 255});
  } else {
    --first;
  }
  PixelRect clip = area;
  for (size_t i = first; i < next_.size(); ++i) {
    const PixelRect& b = bounds_[i];
    if (b.x >= area.x + area.w || b.x + b.w <= area.x || b.y >= area.y + area.h || b.y + b.h <= area.y) continue;
    const DrawItem& item = next_[i];
    if (const PixelRect c = Intersect(item.clip, area); c.x != clip.x || c.y != clip.y || c.w != clip.w || c.h != clip.h) {
      clip = c;
      painter_.SetClip(c);
    }
    if (item.kind == DrawItem::Kind::Fill)
      painter_.Fill(item.rect, item.color);
    else
      painter_.Draw(sprites_[i]->image, item.rect, item.color);
  }
}

void SceneDrawer::Draw(engine::Engine& engine) {
  int outW = 0;
  int outH = 0;
  painter_.OutputSize(outW, outH);
  map_.scale = engine.CanvasScale();
  map_.offset = engine.CanvasOffset();
  map_.outputHeight = outH;
  List(engine);
  bounds_.clear();
  for (const DrawItem& item : next_) bounds_.push_back(item.Bounds());

  const bool kept = painter_.Begin();
  damage_.Clear();
  if (!kept || whole_ || everything || outW != width_ || outH != height_) {
    damage_.Add({0, 0, outW, outH});
  } else {
    AddChanges(shown_, next_, damage_);
    damage_.ClipTo(outW, outH);
  }
  for (const PixelRect& area : damage_.rects()) Paint(area);
  whole_ = false;
  width_ = outW;
  height_ = outH;
  shown_.swap(next_);
  texts_.EndFrame();
}

}  // namespace digitfit::sdl
