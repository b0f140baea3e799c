// The layout pass: every object placed by its rect transform in its parent's rectangle on the canvas,
// the layout groups and scroll views placing their children first; and the canvas on the screen.

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

GridLayout::Extent GridLayout::CellsIn(const Rect& me, size_t count) const {
  const int cols = std::max(1, constraintCount);
  const int rows = std::max(1, static_cast<int>((count + static_cast<size_t>(cols) - 1) / static_cast<size_t>(cols)));
  const float sp = spacing;
  float cell = std::min({(me.w - sp * static_cast<float>(cols - 1)) / static_cast<float>(cols),
                         (me.h - sp * static_cast<float>(rows - 1)) / static_cast<float>(rows), maxCellSize});
  cell = std::max(cell, 1.0f);
  const float tw = static_cast<float>(cols) * cell + static_cast<float>(cols - 1) * sp;
  const float th = static_cast<float>(rows) * cell + static_cast<float>(rows - 1) * sp;
  const float left = (me.w - tw) * 0.5f;
  const float top = (me.h - th) * 0.5f;
  return {{me.x + left, me.y + me.h - top - th, tw, th}, cell, left, top};
}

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

// Rows of constraintCount square cells, as large as fit (up to maxCellSize), centred; the backing
// behind them.
void LayOutGrid(const GridLayout& grid, const Object& object, const Rect& me) {
  std::vector<Object*> items;
  for (const auto& child : object.children())
    if (child->activeSelf() && !child->destroyed() && child.get() != grid.backing) items.push_back(child.get());
  const GridLayout::Extent extent = grid.CellsIn(me, items.size());
  const int cols = std::max(1, grid.constraintCount);
  const float cell = extent.cell;
  const float sp = grid.spacing;
  const float left = extent.left;
  const float top = extent.top;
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
  if (grid.backing) {
    RectTransform& rt = grid.backing->rect();
    const float pad = grid.backingPadding;
    rt.anchorMin = rt.anchorMax = {0.0f, 1.0f};
    rt.pivot = {0.0f, 1.0f};
    rt.sizeDelta = {extent.cells.w + 2 * pad, extent.cells.h + 2 * pad};
    rt.anchoredPosition = {left - pad, -(top - pad)};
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
  if (!scroll.horizontalScrollbar) return;
  // A row's trailing padding out of view hides no item: the content counts as all showing.
  const auto* row = scroll.content->GetComponent<HorizontalLayout>();
  const float hiddenItems = travel - (row ? row->paddingRight : 0.0f);
  scroll.horizontalScrollbar->visibleFraction =
      contentWidth > 0 && hiddenItems > 0 ? std::min(1.0f, viewport.w / contentWidth) : 1.0f;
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
  if (object.motionScale_ != 1.0f || object.motionOffset_.x != 0.0f || object.motionOffset_.y != 0.0f) {
    Rect& r = object.world_;
    const float s = object.motionScale_;
    r = {r.x + r.w * (1.0f - s) * 0.5f + object.motionOffset_.x, r.y + r.h * (1.0f - s) * 0.5f + object.motionOffset_.y,
         r.w * s, r.h * s};
  }
  const Rect& me = object.world_;
  if (auto* grid = object.GetComponent<GridLayout>()) LayOutGrid(*grid, object, me);
  if (auto* row = object.GetComponent<HorizontalLayout>()) LayOutRow(*row, object);
  if (auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->content && scroll->viewport) LayOutScroll(*scroll, me);
  if (auto* bar = object.GetComponent<Scrollbar>(); bar && bar->handle) LayOutScrollbar(*bar, me);
  for (const auto& child : object.children_) LayoutObject(*child, me);
  if (auto* zoom = object.GetComponent<ZoomView>()) ZoomChildren(object, *zoom);
}

void Engine::FitToScreen() {
  const Vec2 size = CanvasSize();
  const float touch = TouchTarget();
  if (fitting_ || (!fitRequested_ && size == fittedSize_ && touch == fittedTouch_)) return;
  fitting_ = true;
  fitRequested_ = false;
  fittedSize_ = size;
  fittedTouch_ = touch;
  for (const auto& root : roots_) {
    if (root->destroyed_) continue;
    for (const auto& component : root->components_)
      if (auto* fit = dynamic_cast<ScreenFit*>(component.get())) fit->Fit();
  }
  fitting_ = false;
  layoutDirty_ = true;
}

void Engine::Layout() {
  FitToScreen();
  const Rect canvas = Canvas();
  const Vec2 size{canvas.w, canvas.h};
  if (!layoutDirty_ && size == laidOutSize_) return;
  layoutDirty_ = false;
  laidOutSize_ = size;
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

Vec2 Engine::CanvasSize() const {
  const Vec2 shape = screen().Shape();
  const float w = shape.x;
  const float h = shape.y;
  if (!(w > 0.0f) || !(h > 0.0f)) return {kCanvasWidth, kCanvasHeight};
  const bool upright = h >= w;
  const float shorter = upright ? w : h;
  const float longer = upright ? h : w;
  float across = kCanvasWidth;
  float along = kCanvasHeight;
  if (shorter * kCanvasHeight <= longer * kCanvasWidth)
    along = std::max(kCanvasHeight, std::round(kCanvasWidth * longer / shorter));
  else
    across = std::max(kCanvasWidth, std::round(kCanvasHeight * shorter / longer));
  return upright ? Vec2{across, along} : Vec2{along, across};
}

float Engine::CanvasScale() const {
  const Vec2 size = CanvasSize();
  return std::min(static_cast<float>(screen().Width()) / size.x, static_cast<float>(screen().Height()) / size.y);
}

Vec2 Engine::CanvasOffset() const {
  const Vec2 size = CanvasSize();
  const float s = CanvasScale();
  return {(static_cast<float>(screen().Width()) - size.x * s) * 0.5f,
          (static_cast<float>(screen().Height()) - size.y * s) * 0.5f};
}

float Engine::TouchTargetPixels() const {
  return kTouchTargetPoints * std::max(1.0f, screen().Dpi() / kPointsPerInch);
}

Vec2 Engine::ScreenPosition(const Object* object) {
  Rect r = WorldRect(object);
  float s = CanvasScale();
  Vec2 off = CanvasOffset();
  return {off.x + s * (r.x + object->rect_.pivot.x * r.w), off.y + s * (r.y + object->rect_.pivot.y * r.h)};
}

}  // namespace engine
