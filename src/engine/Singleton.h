#pragma once

#include "engine/Engine.h"

namespace engine {

// The registered instance of a component class, kept per engine: `GameScene::Inst` names the game
// scene of the engine whose event runs, so two engines in one process each have their own.
template <class T>
class Instance {
 public:
  // In the current engine; nothing outside an engine's scope or when none is registered.
  T* Get() const {
    Engine* e = Engine::Current();
    return e ? In(*e) : nullptr;
  }
  T* In(Engine& engine) const { return engine.Local<Slot>().ref.Get(); }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // The singleton rule of the game's components: the first live instance registers itself (and, when
  // persistent, survives scene loads); a later one removes its own object at once. True when self
  // is the registered instance.
  bool Register(T* self, bool persistent) const {
    Ref<T>& ref = self->engine().template Local<Slot>().ref;
    if (!ref) {
      ref = self;
      if (persistent) self->engine().DontDestroyOnLoad(self->object());
      return true;
    }
    if (ref.Get() != self) {
      self->engine().Destroy(self->object());
      return false;
    }
    return true;
  }

 private:
  struct Slot {
    Ref<T> ref;
  };
};

template <class T>
bool RegisterSingleton(const Instance<T>& inst, T* self, bool persistent) {
  return inst.Register(self, persistent);
}

}  // namespace engine
