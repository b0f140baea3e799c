#pragma once

#include "engine/Engine.h"

namespace engine {

// The keys that a game reads, as every front end names them.
enum class Key { Left, Right, Up, Down, Space, Enter, Backspace, Tab, Letter, Digit };

struct KeyPress {
  Key key = Key::Space;
  char symbol = 0;  // of a letter, 'a' to 'z'; of a digit, '0' to '9'
  bool shift = false;
};

// A component that takes the keyboard while its object is active and living.
class KeyReceiver : public Component {
 public:
  virtual void OnKey(const KeyPress& key) = 0;
};

// Hands the key to the receiver drawn last (the topmost), as one event of the engine. False when
// there is none.
bool PressKey(Engine& engine, const KeyPress& key);

}  // namespace engine
