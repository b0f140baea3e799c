// Costs of a frame of the game scene on a phone's 1170 x 2532 pixels: what the drawer itself spends
// (listing what the tree shows and finding what changed) with a painter that only counts, and the
// same frames painted by SDL's software renderer; a frame that changed nothing, one after a tap on a
// cell, one after a number placed and back, and one painted whole, on the smallest and largest boards.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "apps/shared/session/GameSession.h"
#include "backends/sdl/RendererPainter.h"
#include "backends/sdl/SceneDrawer.h"
#include "backends/sdl/TextCache.h"
#include "backends/sdl/TtfText.h"
#include "board/GameScene.h"
#include "engine/MemoryServices.h"
#include "scenes/Scenes.h"

using namespace digitfit;

namespace {

constexpr int kWidth = 1170;
constexpr int kHeight = 2532;

std::string ReadLevel(int index) {
  std::ifstream in(std::string(DIGITFIT_LEVELS_DIR) + "/lst_" + std::to_string(index) + ".txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Paints nothing: the calls and the pixels they would cover are counted.
class CountingPainter final : public sdl::Painter {
 public:
  std::string Name() const override { return "counting"; }
  void OutputSize(int& width, int& height) override {
    width = kWidth;
    height = kHeight;
  }
  bool Begin() override { return true; }
  void SetClip(const sdl::PixelRect&) override {}
  void Fill(const sdl::PixelRect& r, sdl::Rgba) override {
    ++calls;
    pixels += static_cast<double>(r.w) * r.h;
  }
  void Draw(Image, const sdl::PixelRect& r, sdl::Rgba) override {
    ++calls;
    pixels += static_cast<double>(r.w) * r.h;
  }
  void Present(const std::vector<sdl::PixelRect>&) override {}
  Image MakeImage(SDL_Surface*) override { return ++images; }
  void FreeImage(Image) override {}
  double calls = 0;
  double pixels = 0;
  Image images = 0;
};

// The game on the board of one level, drawn by one painter.
struct World {
  World(int level, bool software) : services(7) {
    services.screen.Set(kWidth, kHeight, 480.0f);
    services.resources.Put("Data/lst_" + std::to_string(level), ReadLevel(level));
    services.prefs.SetInt(Common::KEY_CURR_LEVEL, level);
    services.prefs.SetInt("HOWTO_SEEN", 1);
    game = std::make_unique<session::GameSession>(services.services());
    scope.emplace(engine());
    game->Start(kGameScene);
    engine().AdvanceThrough(5.0);
    if (software) {
      surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
      renderer = SDL_CreateSoftwareRenderer(surface);
      painter = std::make_unique<sdl::RendererPainter>(renderer);
    } else {
      painter = std::make_unique<CountingPainter>();
    }
    fonts = std::make_unique<sdl::TtfText>(
        sdl::FontFiles{DIGITFIT_FONT_DIR "/DejaVuSans.ttf", DIGITFIT_FONT_DIR "/DejaVuSans-Bold.ttf"});
    std::string why;
    if (!fonts->Load(why)) throw std::runtime_error(why);
    texts = std::make_unique<sdl::TextCache>(*painter, *fonts);
    drawer = std::make_unique<sdl::SceneDrawer>(*painter, *texts);
    Frame();
    rasterisedAtStart = texts->rasterised();
    if (auto* c = dynamic_cast<CountingPainter*>(painter.get())) c->calls = c->pixels = 0;
  }
  ~World() {
    drawer.reset();
    texts.reset();
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  engine::Engine& engine() { return game->engine(); }
  void Frame() {
    drawer->Draw(engine());
    painter->Present(drawer->damage().rects());
  }
  engine::Vec2 Centre(engine::Object* o) {
    engine::Rect r = engine().WorldRect(o);
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  void Counters(benchmark::State& state, double frames) {
    state.counters["damage_px"] = static_cast<double>(drawer->damage().Area());
    state.counters["rasterised"] = static_cast<double>(texts->rasterised() - rasterisedAtStart) / frames;
    if (auto* c = dynamic_cast<CountingPainter*>(painter.get())) {
      state.counters["calls"] = c->calls / frames;
      state.counters["painted_px"] = c->pixels / frames;
    }
  }

  engine::MemoryServiceSet services;
  std::unique_ptr<session::GameSession> game;
  std::optional<engine::Engine::Scope> scope;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<sdl::Painter> painter;
  std::unique_ptr<sdl::TtfText> fonts;
  std::unique_ptr<sdl::TextCache> texts;
  std::unique_ptr<sdl::SceneDrawer> drawer;
  uint64_t rasterisedAtStart = 0;
};

void BM_Unchanged(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)), state.range(1) != 0);
  double frames = 0;
  for (auto _ : state) {
    w.Frame();
    ++frames;
  }
  w.Counters(state, frames);
}

void BM_Whole(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)), state.range(1) != 0);
  double frames = 0;
  for (auto _ : state) {
    w.drawer->Invalidate();
    w.Frame();
    ++frames;
  }
  w.Counters(state, frames);
}

// Taps on the first cells of two open slots of different lengths, in turn: each selects another slot
// and its panel row.
void BM_CellTap(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)), state.range(1) != 0);
  GameScene* s = GameScene::Inst.Get();
  std::vector<engine::Vec2> at;
  size_t firstLength = 0;
  for (const auto& e : s->numberLst) {
    if (e.isFilled || (!at.empty() && e.cells.size() == firstLength)) continue;
    at.push_back(w.Centre(s->mapInfo.at(e.cells[0]).cellBtn));
    firstLength = e.cells.size();
    if (at.size() == 2) break;
  }
  double frames = 0;
  size_t i = 0;
  for (auto _ : state) {
    // Two taps on one cell a moment apart are two taps, not a double tap.
    w.engine().AdvanceMicros(400000);
    w.engine().Tap(at[i++ % at.size()]);
    w.Frame();
    ++frames;
  }
  w.Counters(state, frames);
}

// DRAW_BENCH_ITERATIONS=N runs each benchmark N times exactly, once: for counting instructions.
void Register() {
  const char* fixed = std::getenv("DRAW_BENCH_ITERATIONS");
  auto unit = [fixed](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond);
    if (fixed != nullptr) b->Iterations(std::atoi(fixed));
  };
  for (int level : {0, 299})
    for (int software : {0, 1}) {
      const char* how = software ? "/software" : "/counting";
      unit(benchmark::RegisterBenchmark((std::string("Unchanged") + how).c_str(), BM_Unchanged)->Args({level, software}));
      unit(benchmark::RegisterBenchmark((std::string("CellTap") + how).c_str(), BM_CellTap)->Args({level, software}));
      unit(benchmark::RegisterBenchmark((std::string("Whole") + how).c_str(), BM_Whole)->Args({level, software}));
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (TTF_Init() != 0) return 1;
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TTF_Quit();
  return 0;
}
