#include "backends/sdl/RendererPainter.h"

namespace digitfit::sdl {

std::unique_ptr<RendererPainter> RendererPainter::Open(SDL_Window* window, Uint32 flags, engine::ILog& log,
                                                       const std::string& cannotDraw) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
#if SDL_VERSION_ATLEAST(2, 26, 0)
  // A window surface with fewer pixels than the window has (a desktop that scales windows up) would
  // show blurred: another renderer draws at the window's own density.
  int surfaceW = 0;
  int pixelW = 0;
  SDL_GetWindowSizeInPixels(window, &pixelW, nullptr);
  if (renderer != nullptr && (flags & SDL_RENDERER_SOFTWARE) != 0 && SDL_GetRendererOutputSize(renderer, &surfaceW, nullptr) == 0 &&
      surfaceW < pixelW) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
#endif
  if (renderer == nullptr && flags != 0) renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) {
    log.Write(engine::LogLevel::Error, cannotDraw + ": " + SDL_GetError());
    return nullptr;
  }
  auto painter = std::make_unique<RendererPainter>(renderer);
  painter->owned_ = true;
  return painter;
}

RendererPainter::RendererPainter(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (software_) window_ = SDL_RenderGetWindow(renderer_);
}

RendererPainter::~RendererPainter() {
  DropPicture();
  if (owned_) SDL_DestroyRenderer(renderer_);
}

std::string RendererPainter::Name() const {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "?";
}

void RendererPainter::OutputSize(int& width, int& height) {
  width = height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
}

void RendererPainter::DropPicture() {
  if (picture_) SDL_DestroyTexture(picture_);
  picture_ = nullptr;
}

void RendererPainter::Lost() {
  DropPicture();
  kept_ = false;
}

bool RendererPainter::Begin() {
  int w = 0;
  int h = 0;
  OutputSize(w, h);
  if (software_) {
    const bool kept = kept_ && w == keptW_ && h == keptH_;
    kept_ = true;
    keptW_ = w;
    keptH_ = h;
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_ = {0, 0, -1, -1};
    blend_ = SDL_BLENDMODE_INVALID;
    return kept;
  }
  bool kept = picture_ != nullptr && w == pictureW_ && h == pictureH_;
  if (!kept && targets_) {
    DropPicture();
    if (SDL_RenderTargetSupported(renderer_)) {
      picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, std::max(w, 1),
                                   std::max(h, 1));
    }
    if (picture_ == nullptr) {
      targets_ = false;
    } else {
      SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
      pictureW_ = w;
      pictureH_ = h;
    }
  }
  if (picture_ != nullptr) SDL_SetRenderTarget(renderer_, picture_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  clip_ = {0, 0, -1, -1};
  blend_ = SDL_BLENDMODE_INVALID;
  return kept;
}

void RendererPainter::SetClip(const PixelRect& clip) {
  if (clip.x == clip_.x && clip.y == clip_.y && clip.w == clip_.w && clip.h == clip_.h) return;
  clip_ = clip;
  SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
  SDL_RenderSetClipRect(renderer_, &r);
}

void RendererPainter::Fill(const PixelRect& rect, Rgba c) {
  // Opaque fills skip blending: the same pixels, and the software renderer fills them far faster.
  const SDL_BlendMode mode = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (mode != blend_) {
    blend_ = mode;
    SDL_SetRenderDrawBlendMode(renderer_, mode);
  }
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRect(renderer_, &r);
}

void RendererPainter::Draw(Image image, const PixelRect& rect, Rgba c) {
  auto* texture = reinterpret_cast<SDL_Texture*>(image);
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_Rect dst{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderCopy(renderer_, texture, nullptr, &dst);
}

void RendererPainter::Present(const std::vector<PixelRect>& damage) {
  if (damage.empty()) return;
  if (software_) {
    SDL_RenderFlush(renderer_);
    if (window_ == nullptr) return;
    std::vector<SDL_Rect> rects;
    for (const PixelRect& r : damage) rects.push_back({r.x, r.y, r.w, r.h});
    // The window's surface is in its pixels: what changed goes to the screen, nothing else.
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    return;
  }
  if (picture_ != nullptr) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_ = {0, 0, -1, -1};
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
}

bool RendererPainter::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  OutputSize(width, height);
  if (picture_ != nullptr) {
    width = pictureW_;
    height = pictureH_;
    SDL_SetRenderTarget(renderer_, picture_);
  }
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
  if (picture_ != nullptr) SDL_SetRenderTarget(renderer_, nullptr);
  return ok;
}

Painter::Image RendererPainter::MakeImage(SDL_Surface* label) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, label);
  if (texture == nullptr) return 0;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return reinterpret_cast<Image>(texture);
}

void RendererPainter::FreeImage(Image image) {
  if (image != 0) SDL_DestroyTexture(reinterpret_cast<SDL_Texture*>(image));
}

}  // namespace digitfit::sdl
