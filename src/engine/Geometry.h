#pragma once

#include <algorithm>

namespace engine {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const Vec2&) const = default;
};

// A rectangle on the canvas: origin at the bottom left, y upward.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

// What two rectangles share; empty (at the overlap's corner) when nothing.
inline Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w);
  const float y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Anchored placement of an object inside its parent's rectangle, as a UI rect transform does:
// the anchors pick a box in the parent, the pivot is the object's own reference point and
// anchoredPosition moves the pivot away from the anchors' reference point.
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100.0f, 100.0f};
};

// The canvas that every scene is laid out on covers the screen: its shorter side is 750 units and its
// longer side as long as the screen's shape asks, never under 1334 (a shape squarer than the reference
// keeps 1334 on its longer side and widens the shorter). The reference shape is 750 x 1334
// (Engine::CanvasSize).
inline constexpr float kCanvasWidth = 750.0f;
inline constexpr float kCanvasHeight = 1334.0f;

// What a finger presses is at least 44 points on each side, a point being a 160th of an inch.
inline constexpr float kTouchTargetPoints = 44.0f;
inline constexpr float kPointsPerInch = 160.0f;

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  bool operator==(const Color&) const = default;
};

}  // namespace engine
