#include "engine/ZoomView.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

float ZoomView::TapZoom() const { return std::max(1.0f, tapZoom ? tapZoom() : 2.0f); }

float ZoomView::MaxZoom() const { return std::max(1.0f, TapZoom() * maxOverTap); }

void ZoomView::ZoomAt(float z, Vec2 anchor) {
  const Rect v = engine().WorldRect(object());  // lays out, so the pan is the one shown
  z = std::clamp(z, 1.0f, MaxZoom());
  if (!(z == z)) z = 1.0f;  // NaN
  // The content point under the anchor: anchor = v + (c - v) * zoom + pan.
  const float cx = v.x + (anchor.x - v.x - pan_.x) / zoom_;
  const float cy = v.y + (anchor.y - v.y - pan_.y) / zoom_;
  zoom_ = z;
  pan_ = {anchor.x - v.x - (cx - v.x) * z, anchor.y - v.y - (cy - v.y) * z};
  engine().MarkLayoutDirty();
}

void ZoomView::SetPan(Vec2 pan) {
  if (!(pan.x == pan.x) || !(pan.y == pan.y)) return;
  pan_ = pan;
  engine().MarkLayoutDirty();
}

void ZoomView::ToggleAt(Vec2 anchor) {
  if (zoom_ > 1.0f) {
    zoom_ = 1.0f;
    pan_ = {};
    engine().MarkLayoutDirty();
  } else {
    ZoomAt(TapZoom(), anchor);
  }
}

void ZoomView::Reveal(const Rect& r) {
  const Rect v = engine().WorldRect(object());
  auto shift = [](float lo, float size, float vlo, float vsize) {
    if (size > vsize || lo < vlo) return vlo - lo;  // too large: its start shows
    if (lo + size > vlo + vsize) return vlo + vsize - (lo + size);
    return 0.0f;
  };
  // The canvas counts up, so a tall rectangle shows its top: its upper edge meets the view's.
  float dy = 0.0f;
  if (r.h > v.h || r.y + r.h > v.y + v.h)
    dy = v.y + v.h - (r.y + r.h);
  else if (r.y < v.y)
    dy = v.y - r.y;
  PanBy({shift(r.x, r.w, v.x, v.w), dy});
}

Rect ZoomView::Unzoomed(const Rect& r) {
  const Rect v = engine().WorldRect(object());
  return {v.x + (r.x - v.x - pan_.x) / zoom_, v.y + (r.y - v.y - pan_.y) / zoom_, r.w / zoom_, r.h / zoom_};
}

}  // namespace engine
