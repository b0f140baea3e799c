#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

thread_local Engine* current = nullptr;

// A span in seconds on the clock, from none to the clock's end: a huge or odd span cannot wrap it.
int64_t ClockMicros(double seconds) {
  if (!(seconds > 0.0)) return 0;
  return seconds >= static_cast<double>(Engine::kClockEndMicros) / 1e6 ? Engine::kClockEndMicros
                                                                         : std::llround(seconds * 1e6);
}

bool DestroyedInHierarchy(const Object* object) {
  for (const Object* o = object; o != nullptr; o = o->parent())
    if (o->destroyed()) return true;
  return false;
}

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

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x);
  float y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w);
  float y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}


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

void CallOnDestroy(Object& object) {
  for (const auto& child : object.children()) CallOnDestroy(*child);
  for (const auto& component : object.components()) component->OnDestroy();
}

}  // namespace

Engine::Engine(Services services) : services_(services) {
  if (!services_.prefs || !services_.log || !services_.random || !services_.resources || !services_.audio ||
      !services_.urls || !services_.screen)
    throw std::invalid_argument("every engine service must be given");
}

Engine::~Engine() {
  Scope scope(*this);
  routines_.clear();
  roots_.clear();
  locals_.clear();
}

Engine::Scope::Scope(Engine& engine) : previous_(current) { current = &engine; }

Engine::Scope::~Scope() { current = previous_; }

Engine* Engine::Current() { return current; }

Engine& Engine::Get() {
  if (current == nullptr) throw std::logic_error("no engine's event is running");
  return *current;
}

Object* Engine::CreateObject(const std::string& name, Object* parent) {
  auto object = std::make_unique<Object>(*this, name, parent);
  Object* raw = object.get();
  if (parent != nullptr)
    parent->children_.push_back(std::move(object));
  else
    roots_.push_back(std::move(object));
  MarkLayoutDirty();
  return raw;
}

void Engine::Destroy(Object* object) {
  if (object == nullptr || object->destroyed_) return;
  object->destroyed_ = true;
  toDestroy_.emplace_back(object->life_, object);
  MarkLayoutDirty();
  if (eventDepth_ == 0) EndEvent();
}

void Engine::DontDestroyOnLoad(Object* object) {
  Object* root = object;
  while (root->parent_ != nullptr) root = root->parent_;
  root->persistent_ = true;
}

std::vector<Object*> Engine::RootsInDrawOrder() const {
  std::vector<Object*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) out.push_back(r.get());
  std::stable_sort(out.begin(), out.end(), [](Object* a, Object* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

Object* Engine::FindRoot(const std::string& name) const {
  for (const auto& r : roots_)
    if (r->name() == name && !r->destroyed()) return r.get();
  return nullptr;
}

void Engine::QueueAwake(Component* component) {
  pendingAwake_.push_back({component->object()->life_, component});
  pendingDirty_ = true;
}

bool Engine::RunPendingStarts() {
  bool ran = false;
  while (pendingDirty_) {
    pendingDirty_ = false;
    // Awake every component whose object is active, then Start them, in creation order. Components
    // of inactive objects wait for their object to be activated.
    auto ready = [](const Pending& p) { return p.component->object()->activeInHierarchy(); };
    auto gone = [](const Pending& p) { return p.life.expired() || DestroyedInHierarchy(p.component->object()); };
    std::vector<Pending> batch = std::move(pendingAwake_);
    pendingAwake_.clear();
    std::vector<Pending> waiting;
    for (const Pending& p : batch) {
      if (gone(p)) continue;
      if (!ready(p)) {
        waiting.push_back(p);
        continue;
      }
      p.component->awoken_ = true;
      pendingStart_.push_back(p);
      p.component->Awake();
      ran = true;
    }
    waiting.insert(waiting.end(), pendingAwake_.begin(), pendingAwake_.end());
    pendingAwake_ = std::move(waiting);

    batch = std::move(pendingStart_);
    pendingStart_.clear();
    waiting.clear();
    for (const Pending& p : batch) {
      if (gone(p)) continue;
      if (!ready(p)) {
        waiting.push_back(p);
        continue;
      }
      p.component->started_ = true;
      p.component->Start();
      ran = true;
    }
    waiting.insert(waiting.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_ = std::move(waiting);
  }
  return ran;
}

void Engine::FlushDestroyed() {
  while (!toDestroy_.empty()) {
    auto batch = std::move(toDestroy_);
    toDestroy_.clear();
    for (auto& [life, object] : batch) {
      if (life.expired()) continue;
      CallOnDestroy(*object);
      if (life.expired()) continue;
      auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
      auto it = std::find_if(siblings.begin(), siblings.end(), [o = object](const auto& p) { return p.get() == o; });
      if (it != siblings.end()) siblings.erase(it);
    }
    MarkLayoutDirty();
  }
}

void Engine::EndEvent() {
  Scope scope(*this);
  ++eventDepth_;
  for (int guard = 0; guard < 64; ++guard) {
    bool started = RunPendingStarts();
    bool destroyed = !toDestroy_.empty();
    FlushDestroyed();
    bool loaded = false;
    if (sceneToLoad_) {
      std::string name = *sceneToLoad_;
      sceneToLoad_.reset();
      DoLoadScene(name);
      loaded = true;
    }
    if (!started && !destroyed && !loaded) break;
  }
  --eventDepth_;
}

void Engine::RunEvent(const std::function<void()>& work) {
  Scope scope(*this);
  ++eventDepth_;
  try {
    work();
  } catch (...) {
    --eventDepth_;
    throw;
  }
  --eventDepth_;
  if (eventDepth_ == 0) EndEvent();
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

void Engine::LoadScene(const std::string& name) {
  if (!scenes_.count(name)) throw std::invalid_argument("no scene named " + name);
  sceneToLoad_ = name;
  if (eventDepth_ == 0) EndEvent();
}

void Engine::DoLoadScene(const std::string& name) {
  for (const auto& root : roots_)
    if (!root->persistent_) Destroy(root.get());
  FlushDestroyed();
  sceneName_ = name;
  ++sceneLoads_;
  scenes_.at(name)(*this);
  MarkLayoutDirty();
}

void Engine::StartRoutine(Component* owner, double seconds, std::function<void()> body) {
  int64_t wait = ClockMicros(seconds);
  routines_.push_back({now_ + wait, nextSeq_++, owner->object()->life_, owner, std::move(body)});
}

void Engine::Advance(double seconds) { AdvanceMicros(ClockMicros(seconds)); }

void Engine::AdvanceMicros(int64_t micros) {
  Scope scope(*this);
  const int64_t target = now_ + std::clamp<int64_t>(micros, 0, kClockEndMicros - now_);
  const uint64_t eligibleBelow = nextSeq_;
  for (;;) {
    auto best = routines_.end();
    for (auto it = routines_.begin(); it != routines_.end(); ++it) {
      if (it->seq >= eligibleBelow || it->deadline > target) continue;
      if (best == routines_.end() || it->deadline < best->deadline ||
          (it->deadline == best->deadline && it->seq < best->seq))
        best = it;
    }
    if (best == routines_.end()) break;
    Routine routine = std::move(*best);
    routines_.erase(best);
    now_ = std::max(now_, routine.deadline);
    if (routine.ownerLife.expired() || DestroyedInHierarchy(routine.owner->object())) continue;
    RunEvent(routine.body);
  }
  // Routines of objects that went are dropped, so they cannot keep a front end awake.
  std::erase_if(routines_, [](const Routine& r) { return r.ownerLife.expired(); });
  now_ = target;
}

void Engine::AdvanceThrough(double seconds, int maxSteps) {
  const int64_t target = now_ + std::min(ClockMicros(seconds), kClockEndMicros - now_);
  for (int step = 0; step < maxSteps; ++step) {
    std::optional<int64_t> next;
    for (const auto& r : routines_)
      if (!r.ownerLife.expired() && (!next || r.deadline < *next)) next = r.deadline;
    if (!next || *next > target) break;
    AdvanceMicros(std::max<int64_t>(0, *next - now_));
  }
  AdvanceMicros(std::max<int64_t>(0, target - now_));
}

std::optional<double> Engine::SecondsToNextRoutine() const {
  std::optional<int64_t> best;
  for (const auto& r : routines_) {
    if (r.ownerLife.expired()) continue;
    if (!best || r.deadline < *best) best = r.deadline;
  }
  if (!best) return std::nullopt;
  return static_cast<double>(std::max<int64_t>(0, *best - now_)) / 1e6;
}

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

  if (auto* grid = object.GetComponent<GridLayout>()) {
    std::vector<Object*> items;
    for (const auto& child : object.children_)
      if (child->active_ && !child->destroyed_) items.push_back(child.get());
    int cols = std::max(1, grid->constraintCount);
    int rows = std::max(1, static_cast<int>((items.size() + static_cast<size_t>(cols) - 1) / static_cast<size_t>(cols)));
    float sp = grid->spacing;
    float cell = std::min({(me.w - sp * static_cast<float>(cols - 1)) / static_cast<float>(cols),
                           (me.h - sp * static_cast<float>(rows - 1)) / static_cast<float>(rows), grid->maxCellSize});
    cell = std::max(cell, 1.0f);
    float tw = static_cast<float>(cols) * cell + static_cast<float>(cols - 1) * sp;
    float th = static_cast<float>(rows) * cell + static_cast<float>(rows - 1) * sp;
    float left = (me.w - tw) * 0.5f;
    float top = (me.h - th) * 0.5f;
    for (size_t i = 0; i < items.size(); ++i) {
      int c = static_cast<int>(i % static_cast<size_t>(cols));
      int r = static_cast<int>(i / static_cast<size_t>(cols));
      RectTransform& rt = items[i]->rect_;
      rt.anchorMin = rt.anchorMax = {0.0f, 1.0f};
      rt.pivot = {0.5f, 0.5f};
      rt.sizeDelta = {cell, cell};
      rt.anchoredPosition = {left + static_cast<float>(c) * (cell + sp) + cell * 0.5f,
                             -(top + static_cast<float>(r) * (cell + sp) + cell * 0.5f)};
    }
  }
  if (auto* h = object.GetComponent<HorizontalLayout>()) {
    float x = h->paddingLeft;
    for (const auto& child : object.children_) {
      if (!child->active_ || child->destroyed_) continue;
      RectTransform& rt = child->rect_;
      rt.anchorMin = rt.anchorMax = {0.0f, 0.5f};
      rt.pivot = {0.5f, 0.5f};
      rt.anchoredPosition = {x + rt.sizeDelta.x * 0.5f, 0.0f};
      x += rt.sizeDelta.x + h->spacing;
    }
  }
  if (auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->content && scroll->viewport) {
    Rect viewport = PlaceInParent(me, scroll->viewport->rect_);
    float contentWidth = scroll->content->rect_.sizeDelta.x;
    float travel = std::max(0.0f, contentWidth - viewport.w);
    float value = scroll->horizontalScrollbar ? scroll->horizontalScrollbar->value() : 0.0f;
    scroll->content->rect_.anchoredPosition.x = -value * travel;
    if (scroll->horizontalScrollbar)
      scroll->horizontalScrollbar->visibleFraction = contentWidth > 0 ? std::min(1.0f, viewport.w / contentWidth) : 1.0f;
  }
  if (auto* bar = object.GetComponent<Scrollbar>(); bar && bar->handle) {
    RectTransform& rt = bar->handle->rect_;
    float handleWidth = std::max(me.w * bar->visibleFraction, std::min(me.w, 40.0f));
    rt.anchorMin = {0.0f, 0.0f};
    rt.anchorMax = {0.0f, 1.0f};
    rt.pivot = {0.0f, 0.5f};
    rt.sizeDelta = {handleWidth, 0.0f};
    rt.anchoredPosition = {bar->value() * (me.w - handleWidth), 0.0f};
  }
  for (const auto& child : object.children_) LayoutObject(*child, me);
  if (auto* zoom = object.GetComponent<ZoomView>()) ZoomChildren(object, *zoom);
}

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
  if (z == 1.0f && pan.x == 0.0f && pan.y == 0.0f) return;
  const std::function<void(Object&)> magnify = [&](Object& o) {
    const Rect r = o.world_;
    o.world_ = {v.x + (r.x - v.x) * z + pan.x, v.y + (r.y - v.y) * z + pan.y, r.w * z, r.h * z};
    for (const auto& child : o.children_) magnify(*child);
  };
  for (const auto& child : view.children_) magnify(*child);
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

void Engine::Visit(Object& object, Rect clip, const Object* wholeItemsOf,
                   const std::function<void(Object&, const Rect&)>& visit) {
  if (!object.active_ || object.destroyed_) return;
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
  if (object == nullptr || !object->activeInHierarchy() || DestroyedInHierarchy(object)) return false;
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
  Object* top = nullptr;
  VisitDrawOrder([&](Object& o, const Rect& clip) {
    auto* image = o.GetComponent<Image>();
    if (image && image->raycastTarget && clip.Contains(p) && o.world_.Contains(p)) top = &o;
  });
  return top;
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
