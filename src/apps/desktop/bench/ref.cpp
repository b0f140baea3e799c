// The least a window of the game's kind can do: open at the same size, draw one line of text with
// the same font and show it. The start-up benchmark measures digitfit against this.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  int w = 375;
  int h = 667;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--window") == 0 && std::sscanf(argv[i + 1], "%dx%d", &w, &h) != 2) return 2;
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
  SDL_SetRenderDrawColor(renderer, 24, 32, 58, 255);
  SDL_RenderClear(renderer);
  SDL_Rect dst{(w - s->w) / 2, h / 3, s->w, s->h};
  SDL_RenderCopy(renderer, t, nullptr, &dst);
  SDL_RenderPresent(renderer);
  SDL_FreeSurface(s);
  SDL_DestroyTexture(t);
  TTF_CloseFont(f);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return EXIT_SUCCESS;
}
