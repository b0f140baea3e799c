#pragma once

#include <SDL.h>

#include <array>
#include <map>

#include "engine/Widgets.h"

namespace digitfit::sdl {

// The shapes the drawer fills besides plain rectangles: rectangles with rounded corners (their
// corners textures of an anti-aliased quarter disc, white, tinted when drawn) and the colour marks.
// Pixel rectangles here count down from the output's top.
class Shapes {
 public:
  explicit Shapes(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~Shapes();
  Shapes(const Shapes&) = delete;
  Shapes& operator=(const Shapes&) = delete;

  // A frame begins: the renderer blends as nothing was set.
  void BeginFrame();
  // Fills the rectangle in the colour, its corners rounded by radius pixels (a plain fill for none).
  void Fill(const SDL_Rect& r, int radius, SDL_Color colour);
  // Draws the mark over the rectangle, in the mark's ink.
  void Mark(const SDL_Rect& r, const engine::ColourMark& mark, const SDL_Rect& clip);
  // Drops every texture (the renderer lost them).
  void Clear();

 private:
  // The four corners of a disc of that radius: top left, top right, bottom right, bottom left.
  const std::array<SDL_Texture*, 4>* Corners(int radius);
  void SetBlend(SDL_BlendMode mode);

  SDL_Renderer* renderer_;
  SDL_BlendMode blend_ = SDL_BLENDMODE_NONE;
  std::map<int, std::array<SDL_Texture*, 4>> corners_;
};

}  // namespace digitfit::sdl
