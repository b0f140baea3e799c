#include "engine/Keys.h"

namespace engine {

bool PressKey(Engine& engine, const KeyPress& key) {
  bool taken = false;
  engine.RunEvent([&] {
    KeyReceiver* receiver = nullptr;
    engine.VisitDrawOrder([&](Object& o, const Rect&) {
      for (const auto& c : o.components())
        if (auto* r = dynamic_cast<KeyReceiver*>(c.get())) receiver = r;
    });
    if (receiver == nullptr) return;
    taken = true;
    receiver->OnKey(key);
  });
  return taken;
}

}  // namespace engine
