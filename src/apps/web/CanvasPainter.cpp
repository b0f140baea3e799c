#include "apps/web/CanvasPainter.h"

#include <emscripten.h>

namespace digitfit::web {

namespace {

// The commands' codes, as painter.js reads them; each is followed by its numbers.
enum Command : int32_t {
  kBegin = 1,  // width, height, kept
  kClip = 2,   // x, y, width, height
  kFill = 3,   // x, y, width, height, rgba
  kDraw = 4,   // image, rgb, x, y, alpha
  kFree = 5,   // image
  kEnd = 6,
};

// clang-format off
// The page's side of the painter is shell.js's Module.digitfitDraw: it knows whether the canvas still
// holds the last frame's pixels, and hands the frames on to painter.js.
EM_JS(void, canvas_painter_init, (), { Module.digitfitDraw.open(); });
EM_JS(void, canvas_painter_open, (), { Module.digitfitDraw.start(); });
EM_JS(int, canvas_painter_begin, (int w, int h), { return Module.digitfitDraw.begin(w, h) ? 1 : 0; });
// The frame's commands, copied out of the program's memory in one piece.
EM_JS(void, canvas_painter_send, (const int32_t* commands, int count), {
  Module.digitfitDraw.send(HEAP32.slice(commands >> 2, (commands >> 2) + count).buffer);
});
EM_JS(void, canvas_painter_lost, (), { Module.digitfitDraw.cleared = true; });
// A shape's coverage, one byte a pixel: the image's number.
EM_JS(int, canvas_painter_mask, (const unsigned char* alpha, int w, int h), {
  return Module.digitfitDraw.define({ width: w, height: h, alpha: HEAPU8.slice(alpha, alpha + w * h) });
});
// True when the picture in that colour was made here and now; false when it was there already, or is
// made by the worker.
EM_JS(int, canvas_painter_prepare, (int id, int rgb), { return Module.digitfitDraw.prepare(id, rgb) ? 1 : 0; });
// clang-format on

int32_t Rgb(sdl::Rgba c) { return (c.r << 16) | (c.g << 8) | c.b; }

}  // namespace

CanvasPainter::CanvasPainter(SDL_Window* window) : window_(window) { canvas_painter_init(); }

CanvasPainter::~CanvasPainter() = default;

void CanvasPainter::OutputSize(int& width, int& height) { SDL_GetWindowSize(window_, &width, &height); }

bool CanvasPainter::Begin() {
  int w = 0;
  int h = 0;
  OutputSize(w, h);
  const bool kept = canvas_painter_begin(w, h) != 0;
  commands_.insert(commands_.end(), {kBegin, w, h, kept ? 1 : 0});
  return kept;
}

void CanvasPainter::SetClip(const sdl::PixelRect& clip) { commands_.insert(commands_.end(), {kClip, clip.x, clip.y, clip.w, clip.h}); }

void CanvasPainter::Fill(const sdl::PixelRect& rect, sdl::Rgba c) {
  const auto rgba = static_cast<int32_t>((static_cast<uint32_t>(c.r) << 24) | (c.g << 16) | (c.b << 8) | c.a);
  commands_.insert(commands_.end(), {kFill, rect.x, rect.y, rect.w, rect.h, rgba});
}

void CanvasPainter::Draw(Image image, const sdl::PixelRect& rect, sdl::Rgba c) {
  commands_.insert(commands_.end(), {kDraw, static_cast<int32_t>(image), Rgb(c), rect.x, rect.y, c.a});
}

bool CanvasPainter::Prepare(Image image, sdl::Rgba c) { return canvas_painter_prepare(static_cast<int>(image), Rgb(c)) != 0; }

void CanvasPainter::OpenContext() { canvas_painter_open(); }

// The browser shows the canvas as it stands once the page's painter has replayed the frame.
void CanvasPainter::Present(const std::vector<sdl::PixelRect>&) {
  commands_.push_back(kEnd);
  canvas_painter_send(commands_.data(), static_cast<int>(commands_.size()));
  commands_.clear();
}

void CanvasPainter::Lost() { canvas_painter_lost(); }

sdl::Painter::Image CanvasPainter::MakeImage(SDL_Surface* label) {
  // Only the shape's coverage goes to the page; its pictures are made there in the colours it is
  // drawn in. A surface of 32-bit pixels with alpha is read as it is.
  SDL_Surface* argb = label;
  if (label->format->BytesPerPixel != 4 || label->format->Amask == 0) {
    argb = SDL_ConvertSurfaceFormat(label, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) return 0;
  }
  const Uint32 shift = argb->format->Ashift;
  alpha_.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    Uint8* out = alpha_.data() + static_cast<size_t>(y) * static_cast<size_t>(argb->w);
    for (int x = 0; x < argb->w; ++x) out[x] = static_cast<Uint8>(row[x] >> shift);
  }
  const int id = canvas_painter_mask(alpha_.data(), argb->w, argb->h);
  if (argb != label) SDL_FreeSurface(argb);
  return static_cast<Image>(id);
}

// In the frame's order: an image drawn earlier in the frame is still there to draw.
void CanvasPainter::FreeImage(Image image) {
  if (image == 0) return;
  commands_.insert(commands_.end(), {kFree, static_cast<int32_t>(image)});
}

}  // namespace digitfit::web
