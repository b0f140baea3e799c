#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "backends/sdl/Painter.h"
#include "engine/Services.h"

namespace digitfit::sdl {

// Paints through an SDL renderer. SDL's software renderer paints straight into its surface, which
// keeps the picture: for a window, only the damage is sent to the screen. Any other renderer keeps
// the picture in a target texture and copies it whole to its output at each present (after a
// present, SDL leaves the output's contents undefined); one without target textures paints every
// pixel of every frame.
class RendererPainter final : public Painter {
 public:
  // Paints on a renderer it owns, of the kind the flags ask for, else any.
  static std::unique_ptr<RendererPainter> Open(SDL_Window* window, Uint32 flags, engine::ILog& log,
                                               const std::string& cannotDraw);
  // Paints on the renderer, which outlives it.
  explicit RendererPainter(SDL_Renderer* renderer);
  ~RendererPainter() override;
  RendererPainter(const RendererPainter&) = delete;
  RendererPainter& operator=(const RendererPainter&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }

  std::string Name() const override;
  void OutputSize(int& width, int& height) override;
  bool Begin() override;
  void SetClip(const PixelRect& clip) override;
  void Fill(const PixelRect& rect, Rgba color) override;
  void Draw(Image image, const PixelRect& rect, Rgba color) override;
  void Present(const std::vector<PixelRect>& damage) override;
  void Lost() override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  Image MakeImage(SDL_Surface* label) override;
  void FreeImage(Image image) override;

 private:
  void DropPicture();

  SDL_Renderer* renderer_;
  bool owned_ = false;
  SDL_Texture* picture_ = nullptr;
  int pictureW_ = 0;
  int pictureH_ = 0;
  bool software_ = false;  // the renderer's own surface keeps the picture
  SDL_Window* window_ = nullptr;  // the window that a software renderer's surface is
  bool kept_ = false;  // that surface holds the last frame
  int keptW_ = 0;
  int keptH_ = 0;
  bool targets_ = true;  // any other renderer keeps the picture in a target texture
  PixelRect clip_{0, 0, -1, -1};
  SDL_BlendMode blend_ = SDL_BLENDMODE_INVALID;
};

}  // namespace digitfit::sdl
