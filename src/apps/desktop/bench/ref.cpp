// The least a window of the game's kind can do: open at the same size, draw one line of text with
// the same font and show it. The start-up benchmark measures digitfit against this. Built with
// DIGITFIT_REF_SCREENSHOT (and SDL2_image) it takes --screenshot FILE and does what
// `digitfit --screenshot FILE --after 0` does: waits for the window to be on screen, reads it back
// and writes it to a PNG file without alpha, then quits.
#include <SDL.h>
#include <SDL_ttf.h>
#ifdef DIGITFIT_REF_SCREENSHOT
#include <SDL_image.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  int w = 375;
  int h = 667;
  const char* shot = nullptr;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0 && std::sscanf(argv[i + 1], "%dx%d", &w, &h) != 2) return 2;
#ifdef DIGITFIT_REF_SCREENSHOT
    if (std::strcmp(argv[i], "--screenshot") == 0) shot = argv[i + 1];
#endif
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "ref: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Digit Fit reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, 0);
  std::string font = std::string(DIGITFIT_SYSTEM_FONT_DIR) + "/DejaVuSans.ttf";
  TTF_Font* f = TTF_OpenFont(font.c_str(), 48);
  if (!renderer || !f) {
    std::fprintf(stderr, "ref: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, "Digit Fit", SDL_Color{255, 255, 255, 255});
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
  // The window's pixels can be read once it is on screen.
  for (bool shown = shot == nullptr; !shown;) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 20) && e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN))
      shown = true;
  }
  SDL_SetRenderDrawColor(renderer, 24, 32, 58, 255);
  SDL_RenderClear(renderer);
  SDL_Rect dst{(w - s->w) / 2, h / 3, s->w, s->h};
  SDL_RenderCopy(renderer, t, nullptr, &dst);
  int status = EXIT_SUCCESS;
#ifdef DIGITFIT_REF_SCREENSHOT
  if (shot != nullptr) {
    int ow = 0;
    int oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    std::vector<unsigned char> pixels(static_cast<size_t>(ow) * static_cast<size_t>(oh) * 4);
    SDL_Surface* rgba = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), ow * 4) == 0
                            ? SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), ow, oh, 32, ow * 4, SDL_PIXELFORMAT_RGBA32)
                            : nullptr;
    SDL_Surface* rgb = rgba ? SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    if (rgb == nullptr || IMG_SavePNG(rgb, shot) != 0) {
      std::fprintf(stderr, "ref: %s: %s\n", shot, SDL_GetError());
      status = EXIT_FAILURE;
    }
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(rgba);
  }
#endif
  SDL_RenderPresent(renderer);
  SDL_FreeSurface(s);
  SDL_DestroyTexture(t);
  TTF_CloseFont(f);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return status;
}
