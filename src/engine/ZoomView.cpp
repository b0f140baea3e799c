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
  const bool changed = z != zoom_;
  zoom_ = z;
  pan_ = {anchor.x - v.x - (cx - v.x) * z, anchor.y - v.y - (cy - v.y) * z};
  engine().MarkLayoutDirty();
  if (changed && zoomChanged) zoomChanged();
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
    if (zoomChanged) zoomChanged();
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

// ---------------------------------------------------------------- its layout

void Engine::ZoomChildren(Object& view, ZoomView& zoom) {
  const Rect v = view.world_;
  bool any = false;
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  for (const auto& child : view.children_) {
    if (!child->active_ || child->destroyed_) continue;
    const Rect& r = child->world_;
    x0 = any ? std::min(x0, r.x) : r.x;
    y0 = any ? std::min(y0, r.y) : r.y;
    x1 = any ? std::max(x1, r.x + r.w) : r.x + r.w;
    y1 = any ? std::max(y1, r.y + r.h) : r.y + r.h;
    any = true;
  }
  const float z = zoom.zoom_;
  // The magnified extent runs from vlo + (lo - vlo) * z + pan over size * z. Larger than the view, it
  // covers it; smaller, its centre stays where the layout put it (never leaving the view), so that
  // at zoom 1 everything is where the layout put it.
  auto hold = [z](float pan, float lo, float size, float vlo, float vsize) {
    const float start = vlo + (lo - vlo) * z;
    const float a = vlo - start;
    const float b = vlo + vsize - size * z - start;
    if (size * z <= vsize) pan = (lo + size * 0.5f - vlo) * (1.0f - z);
    return std::clamp(pan, std::min(a, b), std::max(a, b));
  };
  zoom.pan_ = any ? Vec2{hold(zoom.pan_.x, x0, x1 - x0, v.x, v.w), hold(zoom.pan_.y, y0, y1 - y0, v.y, v.h)} : Vec2{};
  const Vec2 pan = zoom.pan_;
  // A handle spans the share of the magnified extent that the view shows, where it shows it.
  auto place = [](Object* track, bool across, float lo, float size, float vlo, float vsize) {
    if (!track || track->childCount() == 0) return;
    const float share = size > vsize ? vsize / size : 1.0f;
    const float at = size > vsize ? std::clamp((vlo - lo) / (size - vsize), 0.0f, 1.0f) : 0.0f;
    RectTransform& rt = track->child(0)->rect();
    const float from = at * (1.0f - share);  // both count up: from the left, from the bottom
    rt.anchorMin = across ? Vec2{from, 0.0f} : Vec2{0.0f, from};
    rt.anchorMax = across ? Vec2{from + share, 1.0f} : Vec2{1.0f, from + share};
    rt.sizeDelta = {};
    rt.anchoredPosition = {};
  };
  if (any) {
    place(zoom.trackAcross, true, v.x + (x0 - v.x) * z + pan.x, (x1 - x0) * z, v.x, v.w);
    place(zoom.trackDown, false, v.y + (y0 - v.y) * z + pan.y, (y1 - y0) * z, v.y, v.h);
  }
  if (z == 1.0f && pan.x == 0.0f && pan.y == 0.0f) return;
  const std::function<void(Object&)> magnify = [&](Object& o) {
    const Rect r = o.world_;
    o.world_ = {v.x + (r.x - v.x) * z + pan.x, v.y + (r.y - v.y) * z + pan.y, r.w * z, r.h * z};
    for (const auto& child : o.children_) magnify(*child);
  };
  for (const auto& child : view.children_) magnify(*child);
}

}  // namespace engine
