#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Engine;
class Object;
class Image;
class Text;
class Button;
class Clip;
class Scrollbar;
class ScrollRect;
class GridLayout;
class HorizontalLayout;
class ZoomView;

// The engine's widgets on an object, kept at hand: taps, layout and drawing look them up all the time.
struct WidgetSlots {
  Image* image = nullptr;
  Text* text = nullptr;
  Button* button = nullptr;
  Clip* clip = nullptr;
  Scrollbar* scrollbar = nullptr;
  ScrollRect* scrollRect = nullptr;
  GridLayout* grid = nullptr;
  HorizontalLayout* row = nullptr;
  ZoomView* zoom = nullptr;
};

// Behaviour attached to an object. Awake runs once when the object is first active, Start once
// after every Awake of that event, OnDestroy when the object goes.
class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object* object() const { return object_; }
  Engine& engine() const;
  bool started() const { return started_; }

  virtual void Awake() {}
  virtual void Start() {}
  virtual void OnDestroy() {}

  // A timed routine owned by this component: it never runs once the object is destroyed.
  void StartRoutine(double seconds, std::function<void()> body);
  // An animation owned by this component: step(t) runs at once with t = 0, then at every frame of
  // the clock (Engine::kFrameSeconds) with the share of the span gone, the last time with 1.
  void Animate(double seconds, std::function<void(float t)> step);

 protected:
  // A widget puts itself into its object's slot.
  virtual void Bind(WidgetSlots&) {}

 private:
  friend class Object;
  friend class Engine;
  Object* object_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
};

// A handle that tells whether its object still lives.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target);  // NOLINT(google-explicit-constructor): a handle stands for its target
  T* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }

 private:
  T* target_ = nullptr;
  std::weak_ptr<char> life_;
};

class Object {
 public:
  Object(Engine& engine, std::string name, Object* parent);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }
  Object* parent() const { return parent_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  // True once Destroy was called; the object goes at the end of the current event.
  bool destroyed() const { return destroyed_; }
  // Whether it or an object above it is destroyed: it goes with them.
  bool destroyedInHierarchy() const;

  size_t childCount() const { return children_.size(); }
  Object* child(size_t index) const { return children_.at(index).get(); }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  // The first child (at any depth) with that name, or nothing.
  Object* Find(const std::string& name) const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_same_v<T, Image>) return widgets_.image;
    if constexpr (std::is_same_v<T, Text>) return widgets_.text;
    if constexpr (std::is_same_v<T, Button>) return widgets_.button;
    if constexpr (std::is_same_v<T, Clip>) return widgets_.clip;
    if constexpr (std::is_same_v<T, Scrollbar>) return widgets_.scrollbar;
    if constexpr (std::is_same_v<T, ScrollRect>) return widgets_.scrollRect;
    if constexpr (std::is_same_v<T, GridLayout>) return widgets_.grid;
    if constexpr (std::is_same_v<T, HorizontalLayout>) return widgets_.row;
    if constexpr (std::is_same_v<T, ZoomView>) return widgets_.zoom;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // On this object or the first below it, depth first, inactive objects included.
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  RectTransform& rect() { return rect_; }
  const RectTransform& rect() const { return rect_; }
  // Sets the placement and asks for a new layout.
  void SetRect(const RectTransform& rect);
  void SetAnchoredPosition(Vec2 p);
  void SetSize(Vec2 size);
  // The anchored position and size as laid out (layout groups included).
  Vec2 anchoredPosition() const;
  Vec2 size() const;
  // Moves the object as drawn and tapped by offset canvas units and scales it about its centre, for
  // an animation; its children follow, and its place in the layout stays.
  void SetMotion(Vec2 offset, float scale = 1.0f);
  Vec2 motionOffset() const { return motionOffset_; }
  float motionScale() const { return motionScale_; }
  // Its rectangle in canvas units as the last layout left it: the current one inside
  // Engine::VisitDrawOrder, which lays the tree out first (elsewhere Engine::WorldRect).
  const Rect& laidOutRect() const { return world_; }

  // Drawn above the objects of lower order; only meaningful on roots.
  int sortOrder = 0;

  const std::weak_ptr<char> life() const { return life_; }

 private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> component);

  Engine* engine_;
  std::string name_;
  Object* parent_;
  bool active_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  RectTransform rect_;
  Vec2 motionOffset_{};
  float motionScale_ = 1.0f;
  Rect world_;
  WidgetSlots widgets_;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

template <class T>
Ref<T>::Ref(T* target) : target_(target) {
  if (target_ == nullptr) return;
  if constexpr (std::is_base_of_v<Object, T>) {
    life_ = target_->life();
  } else {
    life_ = target_->object()->life();
  }
}

template <class T>
T* Ref<T>::Get() const {
  if (target_ == nullptr || life_.expired()) return nullptr;
  return target_;
}

}  // namespace engine
