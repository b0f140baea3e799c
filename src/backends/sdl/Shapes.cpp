#include "backends/sdl/Shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace digitfit::sdl {

namespace {

// Larger corners are drawn at this radius: no widget is rounded more.
constexpr int kLargestRadius = 256;
// Samples a side of a pixel when its share of a shape is measured.
constexpr int kSamples = 4;
// Mark images kept before they are all made again (a window being resized shows many sizes).
constexpr size_t kMarksKept = 64;

// A white image of the painter's whose alpha at each pixel is alpha(x, y), x and y from its top left.
template <class Alpha>
Painter::Image Image(Painter& painter, int width, int height, const Alpha& alpha) {
  if (width < 1 || height < 1) return 0;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return 0;
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < width; ++x) {
      Uint8* p = row + x * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = alpha(x, y);
    }
  }
  const Painter::Image image = painter.MakeImage(surface);
  SDL_FreeSurface(surface);
  return image;
}

// The image whose alpha is the share of each pixel that inside(x, y) holds.
template <class Inside>
Painter::Image Coverage(Painter& painter, int width, int height, const Inside& inside) {
  return Image(painter, width, height, [&](int x, int y) {
    int in = 0;
    for (int sy = 0; sy < kSamples; ++sy)
      for (int sx = 0; sx < kSamples; ++sx)
        in += inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                     static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples);
    return static_cast<Uint8>(in * 255 / (kSamples * kSamples));
  });
}

// The corner triangle's box inside a rectangle of that size, from its top left.
PixelRect TriangleBox(int width, int height) {
  const float side = static_cast<float>(std::min(width, height));
  const float right = static_cast<float>(width) - side * 0.1f;
  const float bottom = static_cast<float>(height) - side * 0.1f;
  const float s = side * 0.34f;
  const int x0 = static_cast<int>(std::floor(right - s));
  const int y0 = static_cast<int>(std::floor(bottom - s));
  return {x0, y0, static_cast<int>(std::ceil(right)) - x0, static_cast<int>(std::ceil(bottom)) - y0};
}

}  // namespace

Shapes::~Shapes() { Clear(); }

void Shapes::Clear() {
  for (auto& [radius, images] : corners_)
    for (Painter::Image image : images) painter_.FreeImage(image);
  corners_.clear();
  for (auto& [key, image] : marks_) painter_.FreeImage(image);
  marks_.clear();
}

void Shapes::BeginFrame() {
  if (corners_.size() + marks_.size() > kMarksKept) Clear();
}

const std::array<Painter::Image, 4>& Shapes::Corners(int radius) {
  if (auto it = corners_.find(radius); it != corners_.end()) return it->second;
  std::array<Painter::Image, 4> made{};
  const float r = static_cast<float>(radius);
  for (int corner = 0; corner < 4; ++corner) {
    // The disc's middle sits at the corner of the quarter that faces the rectangle's inside.
    const bool right = corner == 1 || corner == 2;
    const bool bottom = corner == 2 || corner == 3;
    const float cx = right ? 0.0f : r;
    const float cy = bottom ? 0.0f : r;
    made[static_cast<size_t>(corner)] = Coverage(painter_, radius, radius, [&](float x, float y) {
      return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    });
  }
  return corners_.emplace(radius, made).first->second;
}

Painter::Image Shapes::MarkImage(engine::MarkShape shape, int width, int height) {
  const auto key = std::make_tuple(shape, width, height);
  if (auto it = marks_.find(key); it != marks_.end()) return it->second;
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float side = std::min(w, h);
  Painter::Image image = 0;
  if (shape == engine::MarkShape::CornerTriangle) {
    // A right triangle in the bottom right corner, its legs along the sides, inset a little; the
    // image is the box around it, which TriangleBox places.
    const PixelRect box = TriangleBox(width, height);
    const float s = side * 0.34f;
    const float right = w - side * 0.1f - static_cast<float>(box.x);
    const float bottom = h - side * 0.1f - static_cast<float>(box.y);
    image = Coverage(painter_, box.w, box.h, [&](float x, float y) {
      return x <= right && y <= bottom && (right - x) + (bottom - y) <= s;
    });
  } else if (shape == engine::MarkShape::Stripes) {
    // Bands at 45 degrees across the whole rectangle.
    const float period = std::max(4.0f, side / 3.0f);
    const float band = period * 0.38f;
    // A pixel's share depends on x + y alone: measured once for each diagonal.
    std::vector<Uint8> diagonal(static_cast<size_t>(width + height));
    for (size_t d = 0; d < diagonal.size(); ++d) {
      int in = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          in += std::fmod(static_cast<float>(d) + (static_cast<float>(sx + sy) + 1.0f) / kSamples, period) < band;
      diagonal[d] = static_cast<Uint8>(in * 255 / (kSamples * kSamples));
    }
    image = Image(painter_, width, height, [&](int x, int y) { return diagonal[static_cast<size_t>(x + y)]; });
  }
  marks_.emplace(key, image);
  return image;
}

void Shapes::Fill(const PixelRect& r, int radius, Rgba colour) {
  radius = std::min({radius, r.w / 2, r.h / 2, kLargestRadius});
  if (radius < 1) {
    painter_.Fill(r, colour);
    return;
  }
  painter_.Fill({r.x, r.y + radius, r.w, r.h - 2 * radius}, colour);
  painter_.Fill({r.x + radius, r.y, r.w - 2 * radius, radius}, colour);
  painter_.Fill({r.x + radius, r.y + r.h - radius, r.w - 2 * radius, radius}, colour);
  const std::array<Painter::Image, 4>& corners = Corners(radius);
  const PixelRect at[4] = {{r.x, r.y, radius, radius},
                           {r.x + r.w - radius, r.y, radius, radius},
                           {r.x + r.w - radius, r.y + r.h - radius, radius, radius},
                           {r.x, r.y + r.h - radius, radius, radius}};
  for (size_t k = 0; k < 4; ++k)
    if (corners[k] != 0) painter_.Draw(corners[k], at[k], colour);
}

void Shapes::Mark(const PixelRect& r, engine::MarkShape shape, Rgba ink) {
  const float w = static_cast<float>(r.w);
  const float h = static_cast<float>(r.h);
  const float side = std::min(w, h);
  switch (shape) {
    case engine::MarkShape::None:
      return;
    case engine::MarkShape::BottomBar: {
      const PixelRect bar{r.x + static_cast<int>(std::lround(w * 0.22f)), r.y + static_cast<int>(std::lround(h * 0.8f)),
                          std::max(1, static_cast<int>(std::lround(w * 0.56f))),
                          std::max(1, static_cast<int>(std::lround(h * 0.08f)))};
      Fill(bar, bar.h / 2, ink);
      return;
    }
    case engine::MarkShape::CornerDot: {
      const int d = std::max(2, static_cast<int>(std::lround(side * 0.22f)));
      const int inset = static_cast<int>(std::lround(side * 0.1f));
      Fill({r.x + r.w - inset - d, r.y + inset, d, d}, d / 2, ink);
      return;
    }
    case engine::MarkShape::CornerTriangle: {
      if (r.w < 1 || r.h < 1) return;
      const PixelRect box = TriangleBox(r.w, r.h);
      if (Painter::Image image = MarkImage(shape, r.w, r.h))
        painter_.Draw(image, {r.x + box.x, r.y + box.y, box.w, box.h}, ink);
      return;
    }
    case engine::MarkShape::Stripes:
      if (r.w < 1 || r.h < 1) return;
      if (Painter::Image image = MarkImage(shape, r.w, r.h)) painter_.Draw(image, r, ink);
      return;
  }
}

}  // namespace digitfit::sdl
