#pragma once

#include <cstddef>
#include <vector>

#include "engine/Engine.h"

// The layout rules that every screen shape shares: what a shape leaves a layout, and the flow that fits
// a window (a dialog, the title's column) into the room a screen gives it. Places here are canvas
// units from the canvas's top left, as the scene data writes them (engine::TopLeft).
namespace digitfit {

// What a layout keeps clear at the screen's edges.
inline constexpr float kScreenMargin = 15.0f;

// The screen in hand as a layout reads it.
struct ScreenShape {
  float width = engine::kCanvasWidth;  // the canvas
  float height = engine::kCanvasHeight;
  float touch = 44.0f;  // the least side of what a finger presses, in whole canvas units
  bool sideways() const { return width > height; }
};
ScreenShape ShapeOf(const engine::Engine& e);

// A rectangle from the canvas's (or a parent's) top left.
struct Place {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  float right() const { return x + w; }
  float bottom() const { return y + h; }
};
void Put(engine::Object* object, const Place& place);

// A window's widgets as the window was built for the reference screen, read as bands from its top: a
// band holds the widgets whose heights overlap (buttons side by side, the parts of a picture). Fitted
// to a screen, what a finger presses grows to a finger's size and pushes what lies below it down; a
// window too tall for its room narrows the gaps between its bands, and if that is not enough, stands
// its bands in two columns side by side. Every widget of the window is one of its direct children,
// placed by engine::TopLeft; a new row or button is fitted by the same rules as the others.
class Flow {
 public:
  Flow() = default;
  // Reads the window's size and its children's places as they stand.
  explicit Flow(engine::Object* window);

  engine::Object* window() const { return window_; }
  // Lays the children out for a finger of touch units in a room of at most room; the window's size.
  engine::Vec2 Fit(float touch, engine::Vec2 room) const;

 private:
  struct Item {
    engine::Object* object;
    Place place;
    bool pressable;
  };
  struct Band {
    float top, bottom;
    std::vector<size_t> items;
  };
  struct Column {
    size_t first, last;  // the bands it holds
    std::vector<float> gaps;  // above each band, and below the last
    float height;
  };
  float BandHeight(const Band& band, float touch) const;
  Column Stack(size_t first, size_t last, float touch, float room) const;

  engine::Object* window_ = nullptr;
  engine::Vec2 size_{};
  std::vector<Item> items_;
  std::vector<Band> bands_;
};

// A window of that size centred across the room, its middle at middle (from the top) as far as the
// room allows.
Place CentreIn(const Place& room, engine::Vec2 size, float middle);

}  // namespace digitfit
