#include "backends/sdl/Shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace digitfit::sdl {

namespace {

// Larger corners are drawn at this radius: no widget is rounded more.
constexpr int kLargestRadius = 256;
// Samples a side of a pixel when its share of the disc is measured.
constexpr int kSamples = 4;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color Ink(const engine::Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

}  // namespace

Shapes::~Shapes() { Clear(); }

void Shapes::Clear() {
  for (auto& [radius, textures] : corners_)
    for (SDL_Texture* t : textures)
      if (t) SDL_DestroyTexture(t);
  corners_.clear();
}

void Shapes::BeginFrame() {
  blend_ = SDL_BLENDMODE_NONE;
  SDL_SetRenderDrawBlendMode(renderer_, blend_);
}

void Shapes::SetBlend(SDL_BlendMode mode) {
  if (mode == blend_) return;
  blend_ = mode;
  SDL_SetRenderDrawBlendMode(renderer_, mode);
}

const std::array<SDL_Texture*, 4>* Shapes::Corners(int radius) {
  if (auto it = corners_.find(radius); it != corners_.end()) return &it->second;
  std::array<SDL_Texture*, 4> made{};
  for (int corner = 0; corner < 4; ++corner) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, radius, radius, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) continue;
    const float r = static_cast<float>(radius);
    // The disc's middle sits at the corner of the quarter that faces the rectangle's inside.
    const bool right = corner == 1 || corner == 2;
    const bool bottom = corner == 2 || corner == 3;
    const float cx = right ? 0.0f : r;
    const float cy = bottom ? 0.0f : r;
    for (int y = 0; y < radius; ++y) {
      auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
      for (int x = 0; x < radius; ++x) {
        int in = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx) {
            const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples - cx;
            const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples - cy;
            in += px * px + py * py <= r * r;
          }
        Uint8* p = row + x * 4;
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<Uint8>(in * 255 / (kSamples * kSamples));
      }
    }
    made[corner] = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (made[corner]) SDL_SetTextureBlendMode(made[corner], SDL_BLENDMODE_BLEND);
  }
  return &corners_.emplace(radius, made).first->second;
}

void Shapes::Fill(const SDL_Rect& r, int radius, SDL_Color colour) {
  radius = std::min({radius, r.w / 2, r.h / 2, kLargestRadius});
  SetBlend(colour.a == 255 && radius < 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
  const std::array<SDL_Texture*, 4>* corners = radius >= 1 ? Corners(radius) : nullptr;
  if (!corners) {
    SDL_RenderFillRect(renderer_, &r);
    return;
  }
  // Opaque, the middle and the two bands need no blending; only the corners' edges do.
  if (colour.a == 255) SetBlend(SDL_BLENDMODE_NONE);
  const SDL_Rect parts[3] = {{r.x, r.y + radius, r.w, r.h - 2 * radius},
                             {r.x + radius, r.y, r.w - 2 * radius, radius},
                             {r.x + radius, r.y + r.h - radius, r.w - 2 * radius, radius}};
  SDL_RenderFillRects(renderer_, parts, 3);
  const SDL_Rect at[4] = {{r.x, r.y, radius, radius},
                          {r.x + r.w - radius, r.y, radius, radius},
                          {r.x + r.w - radius, r.y + r.h - radius, radius, radius},
                          {r.x, r.y + r.h - radius, radius, radius}};
  for (int k = 0; k < 4; ++k) {
    SDL_Texture* t = (*corners)[static_cast<size_t>(k)];
    if (!t) continue;
    SDL_SetTextureColorMod(t, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(t, colour.a);
    SDL_RenderCopy(renderer_, t, nullptr, &at[k]);
  }
}

void Shapes::Mark(const SDL_Rect& r, const engine::ColourMark& mark, const SDL_Rect& clip) {
  const SDL_Color ink = Ink(mark.ink);
  SetBlend(ink.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const float x = static_cast<float>(r.x);
  const float y = static_cast<float>(r.y);
  const float w = static_cast<float>(r.w);
  const float h = static_cast<float>(r.h);
  const float side = std::min(w, h);
  auto vertex = [&ink](float vx, float vy) { return SDL_Vertex{{vx, vy}, ink, {0.0f, 0.0f}}; };
  switch (mark.shape) {
    case engine::MarkShape::None:
      return;
    case engine::MarkShape::BottomBar: {
      const SDL_Rect bar{r.x + static_cast<int>(std::lround(w * 0.22f)), r.y + static_cast<int>(std::lround(h * 0.8f)),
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
      const float s = side * 0.34f;
      const float inset = side * 0.1f;
      const SDL_Vertex v[3] = {vertex(x + w - inset, y + h - inset - s), vertex(x + w - inset, y + h - inset),
                               vertex(x + w - inset - s, y + h - inset)};
      SDL_RenderGeometry(renderer_, nullptr, v, 3, nullptr, 0);
      return;
    }
    case engine::MarkShape::Stripes: {
      // Bands at 45 degrees across the whole rectangle, cut at its edges by the clip.
      SDL_Rect inside;
      if (!SDL_IntersectRect(&r, &clip, &inside)) return;
      SDL_RenderSetClipRect(renderer_, &inside);
      const float period = std::max(4.0f, side / 3.0f);
      const float band = period * 0.38f;
      std::vector<SDL_Vertex> v;
      std::vector<int> index;
      for (float c = 0.0f; c - h < w; c += period) {
        const int first = static_cast<int>(v.size());
        v.push_back(vertex(x + c, y));
        v.push_back(vertex(x + c + band, y));
        v.push_back(vertex(x + c + band - h, y + h));
        v.push_back(vertex(x + c - h, y + h));
        for (int k : {0, 1, 2, 0, 2, 3}) index.push_back(first + k);
      }
      SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), index.data(), static_cast<int>(index.size()));
      SDL_RenderSetClipRect(renderer_, &clip);
      return;
    }
  }
}

}  // namespace digitfit::sdl
