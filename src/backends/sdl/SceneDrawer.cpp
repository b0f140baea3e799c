#include "backends/sdl/SceneDrawer.h"

#include <algorithm>
#include <cmath>

namespace digitfit::sdl {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
Rgba Bytes(const engine::Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

bool Covers(const PixelRect& b, const PixelRect& area) {
  return b.x <= area.x && b.y <= area.y && b.x + b.w >= area.x + area.w && b.y + b.h >= area.y + area.h;
}

}  // namespace

void SceneDrawer::MapCanvas(engine::Engine& engine) {
  int outW = 0;
  int outH = 0;
  painter_.OutputSize(outW, outH);
  map_.scale = engine.CanvasScale();
  map_.offset = engine.CanvasOffset();
  map_.outputHeight = outH;
}

const TextCache::Sprite* SceneDrawer::Label(const engine::Text& text, const engine::Rect& rect, const PixelRect& box) {
  int pixelSize = static_cast<int>(std::lround(LabelCanvasSize(text, rect) * map_.scale));
  if (text.padding <= 0.0f) return texts_.Get(text.text(), pixelSize, text.bold, std::max(box.w, 1), text.align);
  // A caption stays on one line, smaller where it would reach into its padding.
  const TextCache::Sprite* sprite = texts_.Get(text.text(), pixelSize, text.bold, TextCache::kOneLine, text.align);
  const int room = box.w - 2 * static_cast<int>(std::lround(text.padding * map_.scale));
  if (sprite != nullptr && room > 0 && sprite->width > room) {
    pixelSize = std::max(1, pixelSize * room / sprite->width);
    sprite = texts_.Get(text.text(), pixelSize, text.bold, TextCache::kOneLine, text.align);
  }
  return sprite;
}

bool SceneDrawer::PrepareLabels(engine::Engine& engine, const std::function<bool()>& timeLeft) {
  MapCanvas(engine);
  bool stopped = false;
  engine.VisitDrawOrder([&](engine::Object& object, const engine::Rect& clip) {
    const auto* text = object.GetComponent<engine::Text>();
    if (stopped || text == nullptr || text->text().empty() || Byte(text->color().a) == 0) return;
    const engine::Rect& rect = object.laidOutRect();
    const PixelRect box = map_.ToPixels(rect);
    if (!Overlap(map_.ToPixels(clip), box)) return;
    const uint64_t before = texts_.rasterised();
    const TextCache::Sprite* sprite = Label(*text, rect, box);
    // A large label's rasterising and its picture in colour can each take a phone's task.
    if (texts_.rasterised() != before && !timeLeft()) {
      stopped = true;
      return;
    }
    if (sprite != nullptr && painter_.Prepare(sprite->image, Bytes(text->color())) && !timeLeft()) stopped = true;
  });
  return !stopped;
}

void SceneDrawer::List(engine::Engine& engine) {
  next_.clear();
  // Objects under one clip follow each other.
  engine::Rect lastClip{0.0f, 0.0f, -1.0f, -1.0f};
  PixelRect clipPx{};
  auto mark = [&](const engine::Object& object, DrawItem::Kind kind, const PixelRect& box,
                  const std::vector<engine::ColourMark>& marks, const engine::Color& shown) {
    const engine::ColourMark* m = engine::MarkFor(marks, shown);
    if (m == nullptr || m->shape == engine::MarkShape::None) return;
    DrawItem& item = next_.emplace_back();
    item.owner = &object;
    item.kind = kind;
    item.clip = clipPx;
    item.rect = box;
    item.color = Bytes(m->ink);
    item.mark = m->shape;
  };
  engine.VisitDrawOrder([&](engine::Object& object, const engine::Rect& clip) {
    const auto* image = object.GetComponent<engine::Image>();
    const auto* text = object.GetComponent<engine::Text>();
    if (image == nullptr && text == nullptr) return;
    const engine::Rect& rect = object.laidOutRect();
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
      fill.radius = std::min({static_cast<int>(std::lround(image->cornerRadius * map_.scale)), box.w / 2, box.h / 2});
      mark(object, DrawItem::Kind::FillMark, box, image->marks, image->color());
    }
    if (text == nullptr || text->text().empty() || Byte(text->color().a) == 0) return;
    const TextCache::Sprite* sprite = Label(*text, rect, box);
    if (sprite != nullptr) {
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
      label.image = sprite->image;
    }
    mark(object, DrawItem::Kind::LabelMark, box, text->marks, text->color());
  });
}

void SceneDrawer::Paint(const PixelRect& area) {
  // What lies under the last opaque square fill that covers the whole area is hidden: painting starts there.
  size_t first = next_.size();
  while (first > 0) {
    const size_t i = first - 1;
    const DrawItem& item = next_[i];
    if (item.kind == DrawItem::Kind::Fill && item.color.a == 255 && item.radius < 1 && Covers(bounds_[i], area)) break;
    --first;
  }
  painter_.SetClip(area);
  if (first == 0) {
    painter_.Fill(area, {bare_.r, bare_.g, bare_.b, 255});
  } else {
    --first;
  }
  PixelRect clip = area;
  for (size_t i = first; i < next_.size(); ++i) {
    if (!Overlap(bounds_[i], area)) continue;
    const DrawItem& item = next_[i];
    if (const PixelRect c = Intersect(item.clip, area); c.x != clip.x || c.y != clip.y || c.w != clip.w || c.h != clip.h) {
      clip = c;
      painter_.SetClip(c);
    }
    switch (item.kind) {
      case DrawItem::Kind::Fill:
        shapes_.Fill(item.rect, item.radius, item.color);
        break;
      case DrawItem::Kind::Label:
        painter_.Draw(item.image, item.rect, item.color);
        break;
      case DrawItem::Kind::FillMark:
      case DrawItem::Kind::LabelMark:
        shapes_.Mark(item.rect, item.mark, item.color);
        break;
    }
  }
}

void SceneDrawer::Draw(engine::Engine& engine) {
  MapCanvas(engine);
  int outW = 0;
  int outH = 0;
  painter_.OutputSize(outW, outH);
  List(engine);
  bounds_.clear();
  for (const DrawItem& item : next_) bounds_.push_back(item.Bounds());

  const bool kept = painter_.Begin();
  const Rgba bare = Bytes(engine.screenColour);
  damage_.Clear();
  if (!kept || whole_ || everything || outW != width_ || outH != height_ || !(bare == bare_)) {
    damage_.Add({0, 0, outW, outH});
  } else {
    AddChanges(shown_, next_, damage_);
    damage_.ClipTo(outW, outH);
  }
  bare_ = bare;
  shapes_.BeginFrame();
  for (const PixelRect& area : damage_.rects()) Paint(area);
  whole_ = false;
  width_ = outW;
  height_ = outH;
  shown_.swap(next_);
  texts_.EndFrame();
}

}  // namespace digitfit::sdl
