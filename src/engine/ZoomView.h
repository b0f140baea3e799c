#pragma once

#include <functional>

#include "engine/Object.h"

namespace engine {

// A view whose children are laid out as usual and then shown magnified by zoom() and moved by pan():
// a board too fine for a finger is zoomed in and dragged about. Give its object a Clip so that what
// the zoom pushes out of the view is neither drawn nor tapped. The pan is held so that the children's
// extent never leaves a gap at an edge of the view (and never leaves the view while it is smaller).
// Labels inside grow with the zoom when sized by their rectangle (Text::autoSizeFraction).
class ZoomView final : public Component {
  void Bind(WidgetSlots& s) override {
    if (!s.zoom) s.zoom = this;
  }

 public:
  // The factor the zoom control zooms to, the game's choice (2 when it has none); pinch and wheel
  // reach at most maxOverTap times that.
  std::function<float()> tapZoom;
  float maxOverTap = 2.0f;
  // Told after the zoom changed, by whatever changed it.
  std::function<void()> zoomChanged;
  // Where the view is while zoomed: tracks along the view's edges (across and down), each with its
  // handle as first child, which the layout sizes to the share of the children shown and moves to
  // where they show. Give them no place among the view's children: they are not magnified.
  Object* trackAcross = nullptr;
  Object* trackDown = nullptr;

  float zoom() const { return zoom_; }
  // Canvas units that the magnified children are moved by.
  Vec2 pan() const { return pan_; }
  float TapZoom() const;
  float MaxZoom() const;

  // Zooms to z (held between 1 and MaxZoom), keeping the content under the canvas point where it is.
  void ZoomAt(float z, Vec2 anchor);
  void SetPan(Vec2 pan);
  void PanBy(Vec2 delta) { SetPan({pan_.x + delta.x, pan_.y + delta.y}); }
  // In to the tap zoom about the point, or back out to 1.
  void ToggleAt(Vec2 anchor);
  // Moves the view as little as brings the rectangle (on the canvas, as laid out now) inside it; of a
  // rectangle larger than the view, its top left part shows.
  void Reveal(const Rect& r);
  // Where a rectangle laid out now would be without the zoom.
  Rect Unzoomed(const Rect& r);

 private:
  friend class Engine;
  float zoom_ = 1.0f;
  Vec2 pan_{};
};

}  // namespace engine
