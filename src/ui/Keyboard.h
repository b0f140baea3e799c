#pragma once

#include <string>
#include <vector>

#include "data/Records.h"
#include "engine/Keys.h"

namespace digitfit {

class GameScene;
class TxtInput;

// The keyboard, in the title and the game scene. On the board the arrow keys move a cell cursor over
// the open cells (from the given number's first cell on), Space taps the cell under it; digits typed
// move the focus to the first number of the selected length, not placed yet, that starts with them
// (Backspace takes the last one back), and Enter taps it. H and S tap the hint and scan buttons; Tab
// moves the focus through the other buttons that a tap would reach, and Enter taps the focused one.
// Every key acts as a tap would: what a dialog covers, a key does not reach. A ring shows the cursor
// and another the focus, from the first key on.
class Keyboard : public engine::KeyReceiver {
 public:
  void OnKey(const engine::KeyPress& key) override;

  const std::string& typed() const { return typed_; }
  const Coord& cursor() const { return cursor_; }
  bool cursorShown() const { return cursorRing_.Get() != nullptr; }
  engine::Object* focused() const { return focus_.Get(); }
  // Puts the cursor on a cell, as if the arrow keys had taken it there.
  void MoveCursorTo(const Coord& cell) { cursor_ = cell; }

 private:
  void MoveCursor(GameScene& scene, int dRow, int dCol);
  void TapCursorCell(GameScene& scene);
  void Type(GameScene& scene, char digit);
  void Untype(GameScene& scene);
  void Enter();
  void Tab(bool backwards);
  // The first number of the selected slot's length, not placed yet, that starts with the digits.
  TxtInput* FirstNumberStartingWith(GameScene& scene, const std::string& digits) const;
  void Focus(engine::Object* target);
  void ShowCursor(GameScene& scene);
  // Scrolls the panel as little as shows the number's row whole.
  void RevealNumber(GameScene& scene, TxtInput& number);
  // The buttons that Tab goes through, in drawing order.
  std::vector<engine::Button*> TabStops() const;
  bool Reaches(const engine::Button* button) const;

  Coord cursor_{-1, -1};
  Coord lastTouched_{-1, -1};  // where the last tap on the board went, so the cursor can follow it
  std::string typed_;
  int typedFor_ = -1;  // the selected slot that the digits were typed for
  engine::Ref<engine::Object> focus_;
  engine::Ref<engine::Object> cursorRing_;
  engine::Ref<engine::Object> focusRing_;
};

}  // namespace digitfit
