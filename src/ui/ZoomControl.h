#pragma once

#include "engine/Engine.h"

namespace digitfit {

// The board's zoom control, shown where the board's cells are too fine for a finger: a tap zooms the
// board in, about the selected slot (or its middle), until a cell is a finger's size, and a tap on a
// zoomed board zooms it back out. Its sign tells which it will do; while the board is zoomed, bars
// along its edges show where the view is. Two fingers and ctrl + wheel zoom it too.
class ZoomControl : public engine::Component {
 public:
  engine::Button* button = nullptr;
  engine::Text* sign = nullptr;
  engine::Object* trackAcross = nullptr;
  engine::Object* trackDown = nullptr;

  void Start() override;
  void OnClick();
  // The sign and the bars as the zoom stands.
  void Show();
};

}  // namespace digitfit
