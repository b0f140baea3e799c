#pragma once

#include "engine/Engine.h"

namespace engine {

// The singleton rule of the game's components: the first live instance registers itself (and, when
// persistent, survives scene loads); a later one removes its own object at once. True when self
// is the registered instance.
template <class T>
bool RegisterSingleton(Ref<T>& inst, T* self, bool persistent) {
  if (!inst) {
    inst = self;
    if (persistent) self->engine().DontDestroyOnLoad(self->object());
    return true;
  }
  if (inst.Get() != self) {
    self->engine().Destroy(self->object());
    return false;
  }
  return true;
}

}  // namespace engine
