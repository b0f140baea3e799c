#include "engine/Object.h"

#include "engine/Engine.h"
#include "engine/Widgets.h"

namespace engine {

Engine& Component::engine() const { return object_->engine(); }

void Component::StartRoutine(double seconds, std::function<void()> body) {
  engine().StartRoutine(this, seconds, std::move(body));
}

void Component::Animate(double seconds, std::function<void(float t)> step) {
  engine().Animate(this, seconds, std::move(step));
}

Object::Object(Engine& engine, std::string name, Object* parent)
    : engine_(&engine), name_(std::move(name)), parent_(parent) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o != nullptr; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

bool Object::destroyedInHierarchy() const {
  for (const Object* o = this; o != nullptr; o = o->parent_)
    if (o->destroyed_) return true;
  return false;
}

void Object::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  if (active) engine_->pendingDirty_ = true;
  engine_->MarkLayoutDirty();
}

Object* Object::Find(const std::string& name) const {
  for (const auto& ch : children_) {
    if (ch->name_ == name) return ch.get();
    if (Object* found = ch->Find(name)) return found;
  }
  return nullptr;
}

void Object::SetRect(const RectTransform& rect) {
  rect_ = rect;
  engine_->MarkLayoutDirty();
}

void Object::SetAnchoredPosition(Vec2 p) {
  rect_.anchoredPosition = p;
  engine_->MarkLayoutDirty();
}

void Object::SetSize(Vec2 size) {
  rect_.sizeDelta = size;
  engine_->MarkLayoutDirty();
}

void Object::SetMotion(Vec2 offset, float scale) {
  if (offset == motionOffset_ && scale == motionScale_) return;
  motionOffset_ = offset;
  motionScale_ = scale;
  engine_->MarkLayoutDirty();
}

Vec2 Object::anchoredPosition() const {
  engine_->Layout();
  return rect_.anchoredPosition;
}

Vec2 Object::size() const {
  engine_->Layout();
  return {world_.w, world_.h};
}

void Object::Attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  Component* raw = component.get();
  raw->Bind(widgets_);
  components_.push_back(std::move(component));
  engine_->QueueAwake(raw);
  engine_->MarkChanged();
}

}  // namespace engine
