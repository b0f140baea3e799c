#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "backends/sdl/Painter.h"
#include "engine/Services.h"

namespace digitfit::sdl {

// Paints through an SDL renderer (the desktop's OpenGL or software one). The picture is kept in a
// target texture and copied whole to the renderer's output at each present: after a present, SDL
// leaves the output's contents undefined. A renderer without target textures paints every pixel of
// every frame.
class RendererPainter final : public Painter {
 public:
  // Paints on a renderer it owns.
  static std::unique_ptr<RendererPainter> Open(SDL_Window* window, Uint32 flags, engine::ILog& log,
                                               const std::string& cannotDraw);
  // Paints on the renderer, which outlives it.
  explicit RendererPainter(SDL_Renderer* renderer) : renderer_(renderer) {}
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
  bool targets_ = true;  // the renderer keeps a picture in a target texture
  PixelRect clip_{0, 0, -1, -1};
  SDL_BlendMode blend_ = SDL_BLENDMODE_INVALID;
};

}  // namespace digitfit::sdl
