// The layout pass: every object placed by its rect transform in its parent's rectangle on the canvas,
// the layout groups and scroll views placing their children first; and the canvas on the screen.

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Rect PlaceInParent(const Rect& parent, const RectTransform& rt) {
  float ax0 = parent.x + rt.anchorMin.x * parent.w;
  float ax1 = parent.x + rt.anchorMax.x * parent.w;
  float ay0 = parent.y + rt.anchorMin.y * parent.h;
  float ay1 = parent.y + rt.anchorMax.y * parent.h;
  Rect r;
  r.w = (ax1 - ax0) + rt.sizeDelta.x;
  r.h = (ay1 - ay0) + rt.sizeDelta.y;
  float px = ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x;
  float py = ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y;
  r.x = px - rt.pivot.x * r.w;
  r.y = py - rt.pivot.y * r.h;
  return r;
}

// Each layout group places its children's rect transforms before they are laid out in turn: the
// object's own rectangle is me, already placed.

// Rows of constraintCount square cells, as large as fit (up to maxCellSize), centred.
void LayOutGrid(const GridLayout& grid, const Object& object, const Rect& me) {
  std::vector<Object*> items;
  for (const auto& child : object.children())
    if (child->activeSelf() && !child->destroyed()) items.push_back(child.get());
  int cols = std::max(1, grid.constraintCount);
  int rows = std::max(1, static_cast<int>((items.size() + static_cast<size_t>(cols) - 1) / static_cast<size_t>(cols)));
  float sp = grid.spacing;
  float cell = std::min({(me.w - sp * static_cast<float>(cols - 1)) / static_cast<float>(cols),
                         (me.h - sp * static_cast<float>(rows - 1)) / static_cast<float>(rows), grid.maxCellSize});
  cell = std::max(cell, 1.0f);
  float tw = static_cast<float>(cols) * cell + static_cast<float>(cols - 1) * sp;
  float th = static_cast<float>(rows) * cell + static_cast<float>(rows - 1) * sp;
  float left = (me.w - tw) * 0.5f;
  float top = (me.h - th) * 0.5f;
  for (size_t i = 0; i < items.size(); ++i) {
    int c = static_cast<int>(i % static_cast<size_t>(cols));
    int r = static_cast<int>(i / static_cast<size_t>(cols));
    RectTransform& rt = items[i]->rect();
    rt.anchorMin = rt.anchorMax = {0.0f, 1.0f};
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = {cell, cell};
    rt.anchoredPosition = {left + static_cast<float>(c) * (cell + sp) + cell * 0.5f,
                           -(top + static_cast<float>(r) * (cell + sp) + cell * 0.5f)};
  }
}

// The children side by side from the left, each at its own width, centred on the middle line.
void LayOutRow(const HorizontalLayout& row, const Object& object) {
  float x = row.paddingLeft;
  for (const auto& child : object.children()) {
    if (!child->activeSelf() || child->destroyed()) continue;
    RectTransform& rt = child->rect();
    rt.anchorMin = rt.anchorMax = {0.0f, 0.5f};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {x + rt.sizeDelta.x * 0.5f, 0.0f};
    x += rt.sizeDelta.x + row.spacing;
  }
}

// The content moved along by the scrollbar's value, and the scrollbar told how much of it shows.
void LayOutScroll(ScrollRect& scroll, const Rect& me) {
  Rect viewport = PlaceInParent(me, scroll.viewport->rect());
  float contentWidth = scroll.content->rect().sizeDelta.x;
  float travel = std::max(0.0f, contentWidth - viewport.w);
  float value = scroll.horizontalScrollbar ? scroll.horizontalScrollbar->value() : 0.0f;
  scroll.content->rect().anchoredPosition.x = -value * travel;
  if (scroll.horizontalScrollbar)
    scroll.horizontalScrollbar->visibleFraction = contentWidth > 0 ? std::min(1.0f, viewport.w / contentWidth) : 1.0f;
}

// The handle as wide as the share of the content that shows, at least 40 units (or the whole bar), at
// the value.
void LayOutScrollbar(const Scrollbar& bar, const Rect& me) {
  RectTransform& rt = bar.handle->rect();
  float handleWidth = std::max(me.w * bar.visibleFraction, std::min(me.w, 40.0f));
  rt.anchorMin = {0.0f, 0.0f};
  rt.anchorMax = {0.0f, 1.0f};
  rt.pivot = {0.0f, 0.5f};
  rt.sizeDelta = {handleWidth, 0.0f};
  rt.anchoredPosition = {bar.value() * (me.w - handleWidth), 0.0f};
}

}  // namespace

void Engine::FitSizes(Object& object) {
  for (const auto& child : object.children_) FitSizes(*child);
  if (auto* h = object.GetComponent<HorizontalLayout>(); h && h->fitWidth) {
    float width = h->paddingLeft + h->paddingRight;
    int n = 0;
    for (const auto& child : object.children_) {
      if (!child->active_ || child->destroyed_) continue;
      width += child->rect_.sizeDelta.x;
      ++n;
    }
    if (n > 1) width += h->spacing * static_cast<float>(n - 1);
    object.rect_.sizeDelta.x = width;
  }
}

void Engine::LayoutObject(Object& object, const Rect& parentRect) {
  object.world_ = PlaceInParent(parentRect, object.rect_);
  const Rect& me = object.world_;
  if (auto* grid = object.GetComponent<GridLayout>()) LayOutGrid(*grid, object, me);
  if (auto* row = object.GetComponent<HorizontalLayout>()) LayOutRow(*row, object);
  if (auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->content && scroll->viewport) LayOutScroll(*scroll, me);
  if (auto* bar = object.GetComponent<Scrollbar>(); bar && bar->handle) LayOutScrollbar(*bar, me);
  for (const auto& child : object.children_) LayoutObject(*child, me);
  if (auto* zoom = object.GetComponent<ZoomView>()) ZoomChildren(object, *zoom);
}

void Engine::Layout() {
  const Rect canvas = Canvas();
  if (!layoutDirty_ && canvas.h == laidOutHeight_) return;
  layoutDirty_ = false;
  laidOutHeight_ = canvas.h;
  for (const auto& root : roots_) FitSizes(*root);
  for (const auto& root : roots_) LayoutObject(*root, canvas);
}

Rect Engine::WorldRect(const Object* object) {
  Layout();
  return object->world_;
}

Rect Engine::ClipRect(const Object* object) {
  Layout();
  Rect clip = Canvas();
  for (const Object* o = object->parent_; o != nullptr; o = o->parent_)
    if (o->GetComponent<Clip>()) clip = Intersect(clip, o->world_);
  return clip;
}

float Engine::CanvasHeight() const {
  const int w = screen().Width();
  const int h = screen().Height();
  if (w <= 0 || h <= 0) return kCanvasHeight;
  return std::max(kCanvasHeight, std::round(kCanvasWidth * static_cast<float>(h) / static_cast<float>(w)));
}

float Engine::CanvasScale() const {
  float w = static_cast<float>(screen().Width());
  float h = static_cast<float>(screen().Height());
  return std::min(w / kCanvasWidth, h / CanvasHeight());
}

Vec2 Engine::CanvasOffset() const {
  float s = CanvasScale();
  return {(static_cast<float>(screen().Width()) - kCanvasWidth * s) * 0.5f,
          (static_cast<float>(screen().Height()) - CanvasHeight() * s) * 0.5f};
}

Vec2 Engine::ScreenPosition(const Object* object) {
  Rect r = WorldRect(object);
  float s = CanvasScale();
  Vec2 off = CanvasOffset();
  return {off.x + s * (r.x + object->rect_.pivot.x * r.w), off.y + s * (r.y + object->rect_.pivot.y * r.h)};
}

}  // namespace engine
