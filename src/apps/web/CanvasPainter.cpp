#include "apps/web/CanvasPainter.h"

#include <emscripten.h>

namespace digitfit::web {

namespace {

// clang-format off
// The painter's state on the page: the canvas's 2D context, whether the canvas still holds the last
// frame's pixels, and the labels' pictures by number, one for each colour.
EM_JS(void, canvas_painter_init, (), {
  var canvas = Module.canvas;
  var p = Module.digitfitPainter = { canvas: canvas, ctx: null, w: -1, h: -1, cleared: true, images: new Map(), fill: -1,
                                     nextId: 1, labels: new Map() };
  // A canvas loses its pixels whenever its size is set, even to the size it has.
  var proto = HTMLCanvasElement.prototype;
  ['width', 'height'].forEach(function (name) {
    var d = Object.getOwnPropertyDescriptor(proto, name);
    Object.defineProperty(canvas, name, { configurable: true, enumerable: true,
      get: function () { return d.get.call(this); },
      set: function (v) { p.cleared = true; d.set.call(this, v); } });
  });
  // A context the browser dropped (to save memory) comes back blank.
  canvas.addEventListener('contextlost', function () { p.cleared = true; });
  canvas.addEventListener('contextrestored', function () { p.cleared = true; Module._digitfit_redraw(); });
  // A picture of the scratch canvas's size; where the browser can, an ImageBitmap taken off the one
  // scratch canvas, which costs a small part of a canvas of its own.
  p.scratch = function (w, h) {
    var c;
    if (typeof OffscreenCanvas === 'function' && OffscreenCanvas.prototype.transferToImageBitmap) {
      c = p.offscreen || (p.offscreen = new OffscreenCanvas(w, h));
      if (c.width !== w || c.height !== h) {
        c.width = w;
        c.height = h;
      } else {
        c.getContext('2d').clearRect(0, 0, w, h);
      }
    } else {
      c = document.createElement('canvas');
      c.width = w;
      c.height = h;
    }
    return c;
  };
  p.picture = function (c) { return c.transferToImageBitmap ? c.transferToImageBitmap() : c; };
  // A label drawn white by the page (shell.js), kept as the image of a new number.
  p.adopt = function (white) {
    var id = p.nextId++;
    p.labels.set(id, white);
    return id;
  };
  // The image's picture in a colour, kept beside its others. A label is seen in a few colours (a chip
  // picked out, then used): older ones go. A shape's small image (a rounded corner) is drawn in every
  // colour of the tiles it rounds.
  p.keep = function (id, rgb, tinted, w, h) {
    var image = p.images.get(id);
    if (!image) p.images.set(id, (image = new Map()));
    if (image.size >= (w * h <= 64 * 64 ? 16 : 4)) {
      var oldest = image.keys().next().value;
      if (image.get(oldest).close) image.get(oldest).close();
      image.delete(oldest);
    }
    image.set(rgb, tinted);
    return tinted;
  };
  // A white label in a colour: its coverage kept, its white become the colour.
  p.tint = function (id, rgb) {
    var white = p.labels.get(id);
    if (!white) return null;
    var c = p.scratch(white.width, white.height);
    var g = c.getContext('2d');
    g.drawImage(white, 0, 0);
    g.globalCompositeOperation = 'source-in';
    g.fillStyle = 'rgb(' + (rgb >> 16) + ',' + ((rgb >> 8) & 255) + ',' + (rgb & 255) + ')';
    g.fillRect(0, 0, white.width, white.height);
    g.globalCompositeOperation = 'source-over';
    return p.keep(id, rgb, p.picture(c), white.width, white.height);
  };
});
EM_JS(int, canvas_painter_new_image, (), { return Module.digitfitPainter.nextId++; });
EM_JS(void, canvas_painter_open, (), {
  var p = Module.digitfitPainter;
  if (!p.ctx) p.ctx = p.canvas.getContext('2d', { alpha: false });
  // The browser makes the canvas's pixels at the first drawing: one pixel, under the page's title
  // screen, and the first frame paints every pixel anyway.
  p.ctx.fillRect(0, 0, 1, 1);
});
EM_JS(int, canvas_painter_begin, (int w, int h), {
  var p = Module.digitfitPainter;
  if (!p.ctx) p.ctx = p.canvas.getContext('2d', { alpha: false });
  var kept = !p.cleared && p.w === w && p.h === h;
  p.cleared = false;
  p.w = w;
  p.h = h;
  p.ctx.save();
  p.fill = -1;
  return kept ? 1 : 0;
});
EM_JS(void, canvas_painter_clip, (int x, int y, int w, int h), {
  var p = Module.digitfitPainter;
  var c = p.ctx;
  c.restore();
  c.save();
  c.beginPath();
  c.rect(x, y, w, h);
  c.clip();
  p.fill = -1;
});
EM_JS(void, canvas_painter_fill, (int x, int y, int w, int h, int r, int g, int b, int a), {
  var p = Module.digitfitPainter;
  var key = ((r << 24) | (g << 16) | (b << 8) | a) >>> 0;
  if (p.fill !== key) {
    p.ctx.fillStyle = a === 255 ? 'rgb(' + r + ',' + g + ',' + b + ')' : 'rgba(' + r + ',' + g + ',' + b + ',' + a / 255 + ')';
    p.fill = key;
  }
  p.ctx.fillRect(x, y, w, h);
});
// False when the image has no picture in that colour yet and none can be made on the page.
EM_JS(int, canvas_painter_draw, (int id, int rgb, int x, int y, int a), {
  var p = Module.digitfitPainter;
  var image = p.images.get(id);
  var tinted = (image && image.get(rgb)) || p.tint(id, rgb);
  if (!tinted) return 0;
  var c = p.ctx;
  if (a !== 255) c.globalAlpha = a / 255;
  c.drawImage(tinted, x, y);
  if (a !== 255) c.globalAlpha = 1;
  return 1;
});
EM_JS(int, canvas_painter_has, (int id, int rgb), {
  var image = Module.digitfitPainter.images.get(id);
  return image && image.has(rgb) ? 1 : 0;
});
// A label the page drew, made in a colour there; false for an image whose coverage the program keeps.
EM_JS(int, canvas_painter_tint_on_page, (int id, int rgb), { return Module.digitfitPainter.tint(id, rgb) ? 1 : 0; });
// The image's picture in a colour: RGBA bytes, row after row.
EM_JS(void, canvas_painter_tint, (int id, int rgb, const unsigned char* rgba, int w, int h), {
  var p = Module.digitfitPainter;
  var c = p.scratch(w, h);
  c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + w * h * 4)), w, h), 0, 0);
  p.keep(id, rgb, p.picture(c), w, h);
});
EM_JS(void, canvas_painter_end, (), { Module.digitfitPainter.ctx.restore(); });
EM_JS(void, canvas_painter_lost, (), { Module.digitfitPainter.cleared = true; });
EM_JS(void, canvas_painter_free_image, (int id), {
  var p = Module.digitfitPainter;
  var image = p.images.get(id);
  if (image) {
    image.forEach(function (tinted) {
      if (tinted.close) tinted.close();
    });
    p.images.delete(id);
  }
  var white = p.labels.get(id);
  if (white && white.close) white.close();
  p.labels.delete(id);
});
// clang-format on

}  // namespace

CanvasPainter::CanvasPainter(SDL_Window* window) : window_(window) { canvas_painter_init(); }

CanvasPainter::~CanvasPainter() = default;

void CanvasPainter::OutputSize(int& width, int& height) { SDL_GetWindowSize(window_, &width, &height); }

bool CanvasPainter::Begin() {
  int w = 0;
  int h = 0;
  OutputSize(w, h);
  return canvas_painter_begin(w, h) != 0;
}

void CanvasPainter::SetClip(const sdl::PixelRect& clip) { canvas_painter_clip(clip.x, clip.y, clip.w, clip.h); }

void CanvasPainter::Fill(const sdl::PixelRect& rect, sdl::Rgba c) {
  canvas_painter_fill(rect.x, rect.y, rect.w, rect.h, c.r, c.g, c.b, c.a);
}

void CanvasPainter::Draw(Image image, const sdl::PixelRect& rect, sdl::Rgba c) {
  const int id = static_cast<int>(image);
  const int rgb = (c.r << 16) | (c.g << 8) | c.b;
  if (canvas_painter_draw(id, rgb, rect.x, rect.y, c.a) != 0) return;
  if (Tint(id, rgb, c)) canvas_painter_draw(id, rgb, rect.x, rect.y, c.a);
}

bool CanvasPainter::Prepare(Image image, sdl::Rgba c) {
  const int id = static_cast<int>(image);
  const int rgb = (c.r << 16) | (c.g << 8) | c.b;
  if (canvas_painter_has(id, rgb) != 0) return false;
  if (masks_.count(id) == 0) return canvas_painter_tint_on_page(id, rgb) != 0;
  return Tint(id, rgb, c);
}

void CanvasPainter::OpenContext() { canvas_painter_open(); }

bool CanvasPainter::Tint(int id, int rgb, sdl::Rgba c) {
  auto it = masks_.find(id);
  if (it == masks_.end()) return false;
  const Mask& mask = it->second;
  tinted_.resize(mask.alpha.size() * 4);
  for (size_t i = 0; i < mask.alpha.size(); ++i) {
    tinted_[i * 4] = c.r;
    tinted_[i * 4 + 1] = c.g;
    tinted_[i * 4 + 2] = c.b;
    tinted_[i * 4 + 3] = mask.alpha[i];
  }
  canvas_painter_tint(id, rgb, tinted_.data(), mask.width, mask.height);
  return true;
}

// The browser shows the canvas as it stands at the end of the frame.
void CanvasPainter::Present(const std::vector<sdl::PixelRect>&) { canvas_painter_end(); }

void CanvasPainter::Lost() { canvas_painter_lost(); }

sdl::Painter::Image CanvasPainter::MakeImage(SDL_Surface* label) {
  // Only the label's coverage is kept; its pictures are made in the colours it is drawn in. A label
  // of 32-bit pixels with alpha (the page's canvas gives RGBA) is read as it is: a title's largest
  // label is a quarter of a million pixels, a conversion of its own on a phone.
  SDL_Surface* argb = label;
  if (label->format->BytesPerPixel != 4 || label->format->Amask == 0) {
    argb = SDL_ConvertSurfaceFormat(label, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) return 0;
  }
  const Uint32 shift = argb->format->Ashift;
  Mask mask;
  mask.width = argb->w;
  mask.height = argb->h;
  mask.alpha.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    Uint8* out = mask.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(argb->w);
    for (int x = 0; x < argb->w; ++x) out[x] = static_cast<Uint8>(row[x] >> shift);
  }
  if (argb != label) SDL_FreeSurface(argb);
  const int id = canvas_painter_new_image();
  masks_.emplace(id, std::move(mask));
  return static_cast<Image>(id);
}

void CanvasPainter::FreeImage(Image image) {
  if (image == 0) return;
  masks_.erase(static_cast<int>(image));
  canvas_painter_free_image(static_cast<int>(image));
}

}  // namespace digitfit::web
