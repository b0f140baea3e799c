// websmoke: the smallest program that shows the web toolchain works end to end. It opens the
// canvas through SDL2, draws a coloured rectangle and two lines of text with SDL2_ttf, changes the
// colour on each touch or click, keeps the tap count in IndexedDB through IDBFS, and pauses the
// browser's main loop while nothing changes. Its state is mirrored into `window.smoke` for the
// browser test.
//
// Query options: `?highdpi=1` creates the window the usual SDL way (CSS size plus
// SDL_WINDOW_ALLOW_HIGHDPI), which the software renderer draws wrongly; `?nopause=1` keeps the
// loop running.
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kFont = "/fonts/DejaVuSans-Bold.ttf";
constexpr const char* kSaveDir = "/save";
constexpr const char* kTapsFile = "/save/taps";
constexpr const char* kTapsTemp = "/save/taps.tmp";

struct Colour {
  Uint8 r, g, b;
};
constexpr Colour kColours[] = {{220, 40, 40}, {40, 200, 60}, {40, 90, 230}};

struct Smoke {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  TTF_Font* font = nullptr;
  std::string rendererName;
  int width = 0;  // the window, in the canvas' device pixels
  int height = 0;
  double pixelRatio = 1;
  bool highDpi = false;
  bool pauses = true;

  int colour = 0;
  int taps = 0;
  bool loaded = false;  // IDBFS has been read
  bool dirty = true;
  bool paused = false;

  int frames = 0;  // main-loop iterations
  int draws = 0;
  int fingerDowns = 0;
  int mouseDowns = 0;       // real mouse presses
  int touchMouseDowns = 0;  // presses SDL synthesised from a finger
  int saves = 0;            // FS.syncfs writes finished
  int saveErrors = 0;
};

Smoke smoke;

EM_JS(int, query_flag, (const char* name), { return new URLSearchParams(location.search).get(UTF8ToString(name)) == "1"; });

EM_JS(void, publish_state,
      (const char* renderer, int width, int height, int colour, int taps, int loaded, int paused, int frames,
       int draws, int fingerDowns, int mouseDowns, int touchMouseDowns, int saves, int saveErrors),
      {
        window.smoke = {
          renderer : UTF8ToString(renderer),
          width : width,
          height : height,
          colour : colour,
          taps : taps,
          loaded : loaded != 0,
          paused : paused != 0,
          frames : frames,
          draws : draws,
          fingerDowns : fingerDowns,
          mouseDowns : mouseDowns,
          touchMouseDowns : touchMouseDowns,
          saves : saves,
          saveErrors : saveErrors
        };
      });

// The save folder lives in IndexedDB; the program starts before it is read and waits for
// websmoke_loaded.
EM_JS(void, mount_save_dir, (const char* dir), {
  var path = UTF8ToString(dir);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  FS.syncfs(true, function(err) {
    if (err) console.warn('websmoke: loading failed: ' + err);
    Module._websmoke_loaded();
  });
});

// One FS.syncfs at a time (emscripten warns about overlapping ones): a save asked for while one is
// on its way goes with the next.
EM_JS(void, sync_save_dir, (), {
  var sync = Module.smokeSync || (Module.smokeSync = {busy : false, again : false});
  if (sync.busy) {
    sync.again = true;
    return;
  }
  sync.busy = true;
  var run = function() {
    FS.syncfs(false, function(err) {
      if (err) console.warn('websmoke: saving failed: ' + err);
      Module._websmoke_saved(err ? 0 : 1);
      if (sync.again) {
        sync.again = false;
        run();
      } else {
        sync.busy = false;
      }
    });
  };
  run();
});

void Publish() {
  publish_state(smoke.rendererName.c_str(), smoke.width, smoke.height, smoke.colour, smoke.taps, smoke.loaded,
                smoke.paused, smoke.frames, smoke.draws, smoke.fingerDowns, smoke.mouseDowns, smoke.touchMouseDowns,
                smoke.saves, smoke.saveErrors);
}

// Write to a temporary file and rename it, so that a tab closed mid-save keeps the last whole file.
void SaveTaps() {
  if (FILE* f = std::fopen(kTapsTemp, "w")) {
    std::fprintf(f, "%d\n", smoke.taps);
    bool ok = std::fclose(f) == 0 && std::rename(kTapsTemp, kTapsFile) == 0;
    if (!ok) ++smoke.saveErrors;
  } else {
    ++smoke.saveErrors;
  }
  sync_save_dir();
}

void Wake() {
  if (smoke.paused) {
    smoke.paused = false;
    emscripten_resume_main_loop();
  }
}

// SDL calls this from the browser's own event handler, while the main loop may be paused.
int WakeOnEvent(void*, SDL_Event* e) {
  switch (e->type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_WINDOWEVENT:
      Wake();
      break;
    default:
      break;
  }
  return 0;
}

void Tap() {
  smoke.colour = (smoke.colour + 1) % 3;
  ++smoke.taps;
  smoke.dirty = true;
  if (smoke.loaded) SaveTaps();
}

void DrawText(const std::string& text, int centreX, int top) {
  SDL_Surface* surface = TTF_RenderUTF8_Blended(smoke.font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return;
  if (SDL_Texture* texture = SDL_CreateTextureFromSurface(smoke.renderer, surface)) {
    SDL_Rect dst{centreX - surface->w / 2, top, surface->w, surface->h};
    SDL_RenderCopy(smoke.renderer, texture, nullptr, &dst);
    SDL_DestroyTexture(texture);
  }
  SDL_FreeSurface(surface);
}

void Draw() {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(smoke.renderer, &w, &h);
  SDL_SetRenderDrawColor(smoke.renderer, 24, 32, 58, 255);
  SDL_RenderClear(smoke.renderer);
  const Colour& c = kColours[smoke.colour];
  SDL_SetRenderDrawColor(smoke.renderer, c.r, c.g, c.b, 255);
  SDL_Rect rect{w / 5, h / 3, w * 3 / 5, h / 3};
  SDL_RenderFillRect(smoke.renderer, &rect);
  int line = TTF_FontLineSkip(smoke.font);
  DrawText("Digit Fit 0123456789", w / 2, h / 3 - 3 * line);
  DrawText(smoke.loaded ? "taps: " + std::to_string(smoke.taps) : std::string("loading"), w / 2,
           h / 3 - 2 * line);
  SDL_RenderPresent(smoke.renderer);
  ++smoke.draws;
}

void Frame() {
  ++smoke.frames;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_FINGERDOWN:
        ++smoke.fingerDowns;
        Tap();
        break;
      case SDL_MOUSEBUTTONDOWN:
        // A finger also arrives as a mouse press that SDL made from it: count the finger once.
        if (e.button.which == SDL_TOUCH_MOUSEID) {
          ++smoke.touchMouseDowns;
        } else {
          ++smoke.mouseDowns;
          Tap();
        }
        break;
      case SDL_WINDOWEVENT:
        smoke.dirty = true;
        break;
      default:
        break;
    }
  }
  if (smoke.dirty) {
    smoke.dirty = false;
    Draw();
  } else if (smoke.pauses) {
    // Nothing changed: no work until the next input wakes the loop.
    smoke.paused = true;
    emscripten_pause_main_loop();
  }
  Publish();
}

bool Init() {
  smoke.highDpi = query_flag("highdpi") != 0;
  smoke.pauses = query_flag("nopause") == 0;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "websmoke: SDL_Init: %s\n", SDL_GetError());
    return false;
  }
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "websmoke: TTF_Init: %s\n", TTF_GetError());
    return false;
  }
  double cssWidth = 0;
  double cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  smoke.pixelRatio = emscripten_get_device_pixel_ratio();
  Uint32 flags = 0;
  if (smoke.highDpi) {
    // SDL scales the canvas' backing store by the pixel ratio, but its software framebuffer
    // keeps the CSS size, so without WebGL only the top-left part of the canvas is drawn.
    smoke.width = static_cast<int>(cssWidth);
    smoke.height = static_cast<int>(cssHeight);
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  } else {
    // The window is the canvas in device pixels and CSS sizes the canvas: every renderer, WebGL
    // or software, then draws the whole canvas at full resolution.
    smoke.width = static_cast<int>(std::lround(cssWidth * smoke.pixelRatio));
    smoke.height = static_cast<int>(std::lround(cssHeight * smoke.pixelRatio));
  }
  smoke.window = SDL_CreateWindow("websmoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, smoke.width,
                                  smoke.height, flags);
  if (smoke.window == nullptr) {
    std::fprintf(stderr, "websmoke: SDL_CreateWindow: %s\n", SDL_GetError());
    return false;
  }
  // No flags: SDL tries WebGL (opengles2) first and falls back to its software renderer.
  smoke.renderer = SDL_CreateRenderer(smoke.window, -1, 0);
  if (smoke.renderer == nullptr) {
    std::fprintf(stderr, "websmoke: SDL_CreateRenderer: %s\n", SDL_GetError());
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(smoke.renderer, &info) == 0) smoke.rendererName = info.name;
  // Text is rasterised at device pixels: 28 CSS pixels tall, whatever the pixel ratio.
  smoke.font = TTF_OpenFont(kFont, static_cast<int>(std::lround(28 * smoke.pixelRatio)));
  if (smoke.font == nullptr) {
    std::fprintf(stderr, "websmoke: %s: %s\n", kFont, TTF_GetError());
    return false;
  }
  // As the desktop game draws: FreeType's light hinting, which needs none of the font's own.
  TTF_SetFontHinting(smoke.font, TTF_HINTING_LIGHT);
  SDL_AddEventWatch(WakeOnEvent, nullptr);

  mount_save_dir(kSaveDir);
  return true;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void websmoke_loaded() {
  if (FILE* f = std::fopen(kTapsFile, "r")) {
    int taps = 0;
    if (std::fscanf(f, "%d", &taps) == 1 && taps >= 0) smoke.taps = taps;
    std::fclose(f);
  }
  smoke.loaded = true;
  smoke.dirty = true;
  Wake();
  Publish();
}

EMSCRIPTEN_KEEPALIVE void websmoke_saved(int ok) {
  if (ok != 0) {
    ++smoke.saves;
  } else {
    ++smoke.saveErrors;
  }
  Publish();
}

}  // extern "C"

int main() {
  if (!Init()) return 1;
  // 0 frames a second: the browser's requestAnimationFrame paces the loop; main never returns.
  emscripten_set_main_loop(Frame, 0, 1);
  return 0;
}
