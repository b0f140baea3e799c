#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backends/sdl/CanvasMap.h"
#include "engine/Widgets.h"

namespace digitfit::sdl {

using PixelRect = CanvasMap::PixelRect;

inline bool Empty(const PixelRect& r) { return r.w <= 0 || r.h <= 0; }
// What two rectangles share; empty when nothing.
PixelRect Intersect(const PixelRect& a, const PixelRect& b);
bool Overlap(const PixelRect& a, const PixelRect& b);

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

// One thing the picture shows, in output pixels: a filled rectangle (its corners rounded by radius
// pixels), a label's image placed at rect, or a colour's mark over the rectangle of a fill or a
// label. Two items with the same picture fields paint the same pixels.
struct DrawItem {
  enum class Kind : uint8_t { Fill, Label, FillMark, LabelMark };
  const void* owner = nullptr;  // the object it is drawn for: what matches it across frames
  Kind kind = Kind::Fill;
  PixelRect clip{};
  PixelRect rect{};
  Rgba color;
  int radius = 0;
  engine::MarkShape mark = engine::MarkShape::None;
  // A label's image, as the painter holds it: one image is one picture while it lives, and an image
  // is never freed while a frame that the picture shows drew it.
  uintptr_t image = 0;

  // The pixels it may change.
  PixelRect Bounds() const { return Intersect(rect, clip); }
  bool SamePicture(const DrawItem& o) const {
    return kind == o.kind && clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w && clip.h == o.clip.h &&
           rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w && rect.h == o.rect.h && color == o.color &&
           radius == o.radius && mark == o.mark && image == o.image;
  }
};

// The part of the picture to paint again: a few rectangles, each the box around changes near each
// other. Boxes that waste little when joined are joined; past kMaxRects the two that grow least are.
class DamageRegion {
 public:
  static constexpr size_t kMaxRects = 12;

  void Add(const PixelRect& r);
  // Keeps the part inside the output.
  void ClipTo(int width, int height);
  void Clear() { rects_.clear(); }
  bool empty() const { return rects_.empty(); }
  const std::vector<PixelRect>& rects() const { return rects_; }
  int64_t Area() const;

 private:
  void Join(size_t a, size_t b);
  std::vector<PixelRect> rects_;
};

// Adds to the damage every pixel whose picture differs between the two lists, each in drawing order:
// items gone, new, changed, or stacked differently against the others.
void AddChanges(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after, DamageRegion& damage);

}  // namespace digitfit::sdl
