// What is shown and what a tap reaches: the objects in drawing order with the clip that applies to
// each, and the topmost raycast target under a point.

#include "engine/Engine.h"

namespace engine {

namespace {

// Inside, give or take the rounding of a layout.
bool WhollyInside(const Rect& r, const Rect& clip) {
  constexpr float e = 0.01f;
  return r.x >= clip.x - e && r.y >= clip.y - e && r.x + r.w <= clip.x + clip.w + e && r.y + r.h <= clip.y + clip.h + e;
}

// The content whose items a scroll view on this object shows only whole, or nothing.
const Object* WholeItemsContent(const Object& object) {
  const auto* scroll = object.GetComponent<ScrollRect>();
  return scroll && scroll->wholeItemsOnly ? scroll->content : nullptr;
}

}  // namespace

void Engine::Visit(Object& object, Rect clip, const Object* wholeItemsOf,
                   const std::function<void(Object&, const Rect&)>& visit) {
  if (!object.active_ || object.destroyed_) return;
  if (const auto* bar = object.GetComponent<Scrollbar>(); bar && bar->hideWhenAllShows && bar->visibleFraction >= 1.0f)
    return;
  visit(object, clip);
  if (object.GetComponent<Clip>()) clip = Intersect(clip, object.world_);
  if (const Object* content = WholeItemsContent(object)) wholeItemsOf = content;
  const bool wholeOnly = &object == wholeItemsOf;
  for (size_t i = 0; i < object.children_.size(); ++i) {
    Object& child = *object.children_[i];
    if (wholeOnly && !WhollyInside(child.world_, clip)) continue;
    Visit(child, clip, wholeItemsOf, visit);
  }
}

void Engine::VisitDrawOrder(const std::function<void(Object&, const Rect& clip)>& visit) {
  Layout();
  const Rect canvas = Canvas();
  for (Object* root : RootsInDrawOrder()) Visit(*root, canvas, nullptr, visit);
}

bool Engine::IsShown(const Object* object) {
  if (object == nullptr || !object->activeInHierarchy() || object->destroyedInHierarchy()) return false;
  const Rect r = WorldRect(object);
  if (!ClipRect(object).Contains({r.x + r.w * 0.5f, r.y + r.h * 0.5f})) return false;
  for (const Object* item = object; item->parent_ != nullptr; item = item->parent_) {
    const Object* content = item->parent_;
    const Object* holder = content->parent_;
    for (; holder != nullptr; holder = holder->parent_)
      if (WholeItemsContent(*holder) == content) break;
    if (holder != nullptr && !WhollyInside(item->world_, ClipRect(item))) return false;
  }
  return true;
}

Object* Engine::TopmostTargetAt(Vec2 p) {
  Layout();
  const Rect canvas = Canvas();
  const std::vector<Object*> roots = RootsInDrawOrder();
  for (auto root = roots.rbegin(); root != roots.rend(); ++root)
    if (Object* hit = TargetAt(**root, p, canvas, nullptr)) return hit;
  return nullptr;
}

// Visit's walk backwards, from the last drawn: the first target under the point is the topmost, and
// nothing inside a clip that leaves the point out is looked at.
Object* Engine::TargetAt(Object& object, Vec2 p, Rect clip, const Object* wholeItemsOf) {
  if (!object.active_ || object.destroyed_) return nullptr;
  if (const auto* bar = object.GetComponent<Scrollbar>(); bar && bar->hideWhenAllShows && bar->visibleFraction >= 1.0f)
    return nullptr;
  const Rect own = clip;
  if (object.GetComponent<Clip>()) clip = Intersect(clip, object.world_);
  if (const Object* content = WholeItemsContent(object)) wholeItemsOf = content;
  const bool wholeOnly = &object == wholeItemsOf;
  if (clip.Contains(p)) {
    for (size_t i = object.children_.size(); i-- > 0;) {
      Object& child = *object.children_[i];
      if (wholeOnly && !WhollyInside(child.world_, clip)) continue;
      if (Object* hit = TargetAt(child, p, clip, wholeItemsOf)) return hit;
    }
  }
  const auto* image = object.GetComponent<Image>();
  return image && image->raycastTarget && own.Contains(p) && object.world_.Contains(p) ? &object : nullptr;
}

Button* Engine::HitTest(Vec2 p) {
  for (Object* o = TopmostTargetAt(p); o != nullptr; o = o->parent_)
    if (auto* button = o->GetComponent<Button>()) return button->interactable ? button : nullptr;
  return nullptr;
}

bool Engine::Tap(Vec2 p) {
  bool clicked = false;
  RunEvent([&] {
    if (Button* hit = HitTest(p)) {
      clicked = true;
      hit->Click();
    }
  });
  return clicked;
}

ScrollRect* Engine::ScrollRectAt(Vec2 p) {
  for (Object* o = TopmostTargetAt(p); o != nullptr; o = o->parent_)
    if (auto* scroll = o->GetComponent<ScrollRect>()) return scroll;
  return nullptr;
}

}  // namespace engine
