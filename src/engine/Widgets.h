#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

// A small shape drawn over a widget while the widget shows a given colour, so that what the colour
// means (a wrong number, a selection) still reads without telling colours apart.
enum class MarkShape {
  None,
  BottomBar,       // a bar across the lower part, clear of the middle
  Stripes,         // diagonal stripes across the whole widget
  CornerTriangle,  // a triangle filling the lower right corner
  CornerDot,       // a square dot in the upper right corner
};
struct ColourMark {
  Color when;
  MarkShape shape = MarkShape::None;
  Color ink{0.0f, 0.0f, 0.0f, 1.0f};
};

// The mark of the colour shown, or nothing.
const ColourMark* MarkFor(const std::vector<ColourMark>& marks, const Color& shown);

// A filled rectangle, its corners rounded by cornerRadius canvas units. A raycast target takes the
// taps that land on it.
class Image final : public Component {
  void Bind(WidgetSlots& s) override {
    if (!s.image) s.image = this;
  }

 public:
  const Color& color() const { return color_; }
  void SetColor(const Color& color);
  bool raycastTarget = true;
  float cornerRadius = 0.0f;
  std::vector<ColourMark> marks;

 private:
  Color color_{};
};

enum class TextAlign { Left, Center, Right };

class Text final : public Component {
  void Bind(WidgetSlots& s) override {
    if (!s.text) s.text = this;
  }

 public:
  const std::string& text() const { return text_; }
  void SetText(const std::string& text);
  const Color& color() const { return color_; }
  void SetColor(const Color& color);
  float fontSize = 32.0f;
  // When above 0 the text is drawn at this fraction of its rectangle's height instead of fontSize,
  // for labels whose widget size depends on the level (the board's cells).
  float autoSizeFraction = 0.0f;
  bool bold = false;
  TextAlign align = TextAlign::Center;
  // A caption on one line: drawn smaller where it would come closer than padding canvas units to
  // its rectangle's sides (0: the text wraps at its rectangle's width instead).
  float padding = 0.0f;
  // Drawn by the rectangle of the text while the text shows a given colour.
  std::vector<ColourMark> marks;

 private:
  std::string text_;
  Color color_{0.0f, 0.0f, 0.0f, 1.0f};
};

class Button final : public Component {
  void Bind(WidgetSlots& s) override {
    if (!s.button) s.button = this;
  }

 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  size_t listenerCount() const { return listeners_.size(); }
  // Runs the listeners in the order they were added.
  void Click();
  bool interactable = true;

 private:
  std::vector<std::function<void()>> listeners_;
};

// Descendants are drawn and tapped only inside this object's rectangle.
class Clip final : public Component {
  void Bind(WidgetSlots& s) override {
    if (!s.clip) s.clip = this;
  }
};

// The value (0 to 1) that tells how far a scroll view is scrolled; its handle shows it.
class Scrollbar final : public Component {
  void Bind(WidgetSlots& s) override {
    if (!s.scrollbar) s.scrollbar = this;
  }

 public:
  float value() const { return value_; }
  void SetValue(float value);
  Object* handle = nullptr;
  // The part of the content that the viewport shows (0 to 1), set by the layout.
  float visibleFraction = 1.0f;
  // Neither drawn nor pressed while the whole content shows: there is nothing to scroll.
  bool hideWhenAllShows = false;

 private:
  float value_ = 0.0f;
};

// A horizontally scrolling view: content moves left as the scrollbar value grows.
class ScrollRect final : public Component {
  void Bind(WidgetSlots& s) override {
    if (!s.scrollRect) s.scrollRect = this;
  }

 public:
  Object* viewport = nullptr;
  Object* content = nullptr;
  Scrollbar* horizontalScrollbar = nullptr;
  // The content's items (its children) are drawn and tapped only while wholly inside the clip that
  // applies to them: a list never shows a cut item, which could read as another one.
  bool wholeItemsOnly = false;
};

// Lays the active children out in rows of constraintCount, left to right, top to bottom,
// as large square cells as fit, centred in the rectangle.
class GridLayout final : public Component {
  void Bind(WidgetSlots& s) override {
    if (!s.grid) s.grid = this;
  }

 public:
  int constraintCount = 1;
  float spacing = 2.0f;
  float maxCellSize = 80.0f;
  // A child that is no cell: laid out behind the cells, over their extent and backingPadding beyond.
  Object* backing = nullptr;
  float backingPadding = 0.0f;

  // Where count cells go in a rectangle: the extent of their rows and the side of one cell.
  struct Extent {
    Rect cells;
    float cell = 0.0f;
    float left = 0.0f;  // from the rectangle's left and top edges
    float top = 0.0f;
  };
  Extent CellsIn(const Rect& r, size_t count) const;
};

// Lays the active children out side by side, at their own size, from the left; the object's
// width grows to hold them when fitWidth is set.
class HorizontalLayout final : public Component {
  void Bind(WidgetSlots& s) override {
    if (!s.row) s.row = this;
  }

 public:
  float spacing = 10.0f;
  float paddingLeft = 10.0f;
  float paddingRight = 10.0f;
  bool fitWidth = true;
};

}  // namespace engine
