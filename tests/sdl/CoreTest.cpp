// The desktop front end's parts that need no window: the command line, the canvas's placement in
// the window, the loop's clock and frame step, and the screenshot files.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/sdl/CanvasMap.h"
#include "TestEnv.h"
#include "apps/desktop/DataFolders.h"
#include "apps/desktop/ImageFile.h"
#include "backends/sdl/FrameStep.h"
#include "backends/sdl/LoopClock.h"
#include "apps/desktop/Options.h"

using digitfit::sdl::CanvasMap;
using digitfit::sdl::ParseOptions;
using digitfit::sdl::RgbaImage;

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < line.size()) {
    size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    if (end > at) out.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

TEST(Options, ValuesAreReadInBothSpellings) {
  auto p = ParseOptions(Words("--prefs /tmp/a.txt --window=375x667 --screenshot s.PNG --after 1.5 --start game "
                              "--seed 7 --assets=dir --bench-first-frame"));
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.prefsPath, "/tmp/a.txt");
  EXPECT_EQ(p.options.windowWidth, 375);
  EXPECT_EQ(p.options.windowHeight, 667);
  EXPECT_EQ(p.options.screenshotPath, "s.PNG");
  EXPECT_DOUBLE_EQ(p.options.screenshotAfter, 1.5);
  EXPECT_EQ(p.options.start, "game");
  EXPECT_EQ(p.options.seed, 7u);
  EXPECT_EQ(p.options.assetsDir, "dir");
  EXPECT_TRUE(p.options.benchFirstFrame);

  auto none = ParseOptions({});
  EXPECT_EQ(none.error, "");
  EXPECT_EQ(none.options.windowWidth, 0);
  EXPECT_FALSE(none.options.seed.has_value());
}

TEST(Options, EveryMistakeIsNamed) {
  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"--frobnicate", "unknown argument '--frobnicate'"},
      {"game", "unknown argument 'game'"},
      {"--prefs", "--prefs: 1 required FILE missing"},  // CLI11's own words
      {"--window 375", "--window wants"},
      {"--window 375x", "--window wants"},
      {"--window 10x10", "--window wants"},
      {"--window -5x600", "--window wants"},
      {"--window 375x667x2", "--window wants"},
      {"--screenshot shot.jpg", "--screenshot writes a .png or .bmp file"},
      {"--screenshot s.png --after -1", "--after wants seconds"},
      {"--screenshot s.png --after nan", "--after wants seconds"},
      {"--screenshot s.png --after 2s", "--after wants seconds"},
      {"--after 2", "--after goes with --screenshot"},
      {"--start menu", "--start wants title or game"},
      {"--seed -3", "--seed wants a whole number"},
      {"--bench-redraw 0", "--bench-redraw wants a count"},
      {"--help=yes", "--help takes no value"},
  };
  for (const auto& c : cases) {
    auto p = ParseOptions(Words(c.line));
    EXPECT_EQ(p.error.rfind(c.says, 0), 0u) << c.line << " gave: " << p.error;
  }
}

TEST(Options, HelpNamesEveryOption) {
  const std::string help = digitfit::sdl::HelpText("digitfit");
  for (const char* name : {"--help", "--version", "--prefs", "--assets", "--window", "--start", "--seed",
                           "--screenshot", "--after", "--bench-first-frame", "--bench-redraw"}) {
    const std::string n = name;
    EXPECT_TRUE(help.find("\n  " + n + " ") != std::string::npos || help.find("," + n + " ") != std::string::npos)
        << name << " has no line in:\n" << help;
    EXPECT_NE(digitfit::sdl::UsageLine("digitfit").find(std::string("[") + name), std::string::npos) << name;
  }
  EXPECT_TRUE(ParseOptions({"-h"}).options.help);
  EXPECT_TRUE(ParseOptions({"--help"}).options.help);
}

TEST(CanvasMap, WindowPointsMapToCanvasWithTheOriginAtTheBottomLeft) {
  // A 500 x 667 output: the canvas is 375 wide, centred between two 62.5-pixel bands.
  CanvasMap map{0.5f, {62.5f, 0.0f}, 667};
  engine::Vec2 p = map.ToCanvas(62.5f, 667.0f);
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_FLOAT_EQ(p.y, 0.0f);
  p = map.ToCanvas(437.5f, 0.0f);
  EXPECT_FLOAT_EQ(p.x, 750.0f);
  EXPECT_FLOAT_EQ(p.y, 1334.0f);

  // Neighbouring cells share their edge pixel: no gap and no overlap whatever the scale.
  CanvasMap odd{0.37f, {3.3f, 1.7f}, 500};
  auto a = odd.ToPixels({10.0f, 20.0f, 57.3f, 57.3f});
  auto b = odd.ToPixels({67.3f, 20.0f, 57.3f, 57.3f});
  auto above = odd.ToPixels({10.0f, 77.3f, 57.3f, 57.3f});
  EXPECT_EQ(a.x + a.w, b.x);
  EXPECT_EQ(above.y + above.h, a.y);
  EXPECT_EQ(a.y, b.y);
}

// ---- image files

RgbaImage Pattern(int w, int h) {
  RgbaImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      p[0] = static_cast<uint8_t>(x * 7 + y);
      p[1] = static_cast<uint8_t>(y * 3);
      p[2] = static_cast<uint8_t>(x ^ y);
      p[3] = 128;
    }
  return img;
}

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("digitfit-" + std::to_string(::getpid()) + "-" + name)).string();
}

// An installed game reads its own install's data wherever the prefix was moved, and nothing else when
// that is missing (neither the build's nor another install's); the build folder's game reads the build's.
TEST(DataFolders, AnInstalledGameReadsOnlyItsOwnInstallAndTheBuildsGameTheBuilds) {
  namespace fs = std::filesystem;
  using digitfit::sdl::DataFolders;
  using digitfit::sdl::FirstFolderWith;
  const fs::path bin = fs::path(TempPath("moved-prefix")) / "bin";
  const fs::path data = (bin / DIGITFIT_DATA_FROM_EXECUTABLE).lexically_normal();
  fs::create_directories(bin);
  fs::create_directories(data / "Data");
  std::ofstream(data / "Data/lst_0.txt") << "1,1\n";
  EXPECT_EQ(FirstFolderWith(DataFolders(bin.string()), "Data/lst_0.txt"), data.string());
  fs::remove(data / "Data/lst_0.txt");
  EXPECT_EQ(FirstFolderWith(DataFolders(bin.string()), "Data/lst_0.txt"), "");
  fs::remove_all(bin.parent_path());

  const auto built = DataFolders(DIGITFIT_GAME_DIR);
  EXPECT_EQ(FirstFolderWith(built, "Data/lst_0.txt"), DIGITFIT_TEST_ASSETS);
  EXPECT_EQ(FirstFolderWith(built, "fonts/DejaVuSans.ttf"), (fs::path(DIGITFIT_GAME_DIR) / "assets").string());
}

// Both formats read back, by SDL2_image, with every pixel's colour; the alpha is not written, and a
// PNG is compressed.
TEST(ImageFile, AWrittenFileReadsBackWithTheSamePixels) {
  for (const char* name : {"shot.png", "shot.bmp"}) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{750, 1334}}) {
      const RgbaImage img = Pattern(w, h);
      const std::string path = TempPath(name);
      std::string error;
      ASSERT_TRUE(digitfit::sdl::WriteImageFile(path, img, error)) << error;
      SDL_Surface* read = IMG_Load(path.c_str());
      ASSERT_NE(read, nullptr) << IMG_GetError();
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(read);
      ASSERT_NE(rgba, nullptr);
      EXPECT_EQ(rgba->w, w);
      EXPECT_EQ(rgba->h, h);
      int wrong = 0;
      for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < w; ++x) {
          const uint8_t* want = &img.pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
          const uint8_t* got = row + static_cast<ptrdiff_t>(x) * 4;
          if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2] || got[3] != 255) ++wrong;
        }
      }
      SDL_FreeSurface(rgba);
      EXPECT_EQ(wrong, 0) << name << " " << w << "x" << h;
      if (std::string(name) == "shot.png" && w == 750) {
        const auto raw = static_cast<std::uintmax_t>(w) * static_cast<std::uintmax_t>(h) * 3;
        EXPECT_LT(std::filesystem::file_size(path), raw / 10) << "a PNG is compressed";
      }
      std::filesystem::remove(path);
    }
  }
}

TEST(ImageFile, WhatCannotBeWrittenIsRefusedWithTheReason) {
  const RgbaImage img = Pattern(3, 2);
  std::string error;
  EXPECT_FALSE(digitfit::sdl::WriteImageFile("/nonexistent-folder/x.png", img, error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
  EXPECT_FALSE(digitfit::sdl::WriteImageFile("/nonexistent-folder/x.bmp", img, error));
  EXPECT_NE(error.find("/nonexistent-folder/x.bmp"), std::string::npos);
  // A device that takes no byte: libpng's own failure comes back as the reason.
  if (std::filesystem::exists("/dev/full")) {
    const std::string full = TempPath("full.png");
    std::filesystem::remove(full);
    std::filesystem::create_symlink("/dev/full", full);
    error.clear();
    EXPECT_FALSE(digitfit::sdl::WriteImageFile(full, Pattern(750, 1334), error));
    EXPECT_NE(error.find(full), std::string::npos);
    EXPECT_GT(error.size(), full.size() + 2) << "with the reason";
    std::filesystem::remove(full);
  }
  EXPECT_FALSE(digitfit::sdl::WriteImageFile("x.gif", img, error));
  EXPECT_FALSE(digitfit::sdl::WriteImageFile("x.png", RgbaImage{}, error));
}

// After a quiet spell the engine's clock is behind: an event is handled at the moment it arrived, so
// the routine it starts runs its whole time, and routines due during the spell ran at their deadlines.
TEST(LoopClock, AnEventAfterAQuietSpellIsHandledAtTheTimeItArrived) {
  int64_t real = 5'000'000;  // any origin
  digitfit::sdl::LoopClock clock([&] { return real; });
  TestEnv env;
  auto* owner = env.engine.CreateObject("Owner")->AddComponent<engine::Component>();
  std::vector<double> ran;
  owner->StartRoutine(4.0, [&] { ran.push_back(env.engine.now()); });  // due during the spell

  clock.CatchUp(env.engine);
  EXPECT_EQ(env.engine.nowMicros(), 0);
  real += 8'000'000;  // eight quiet seconds; the event arrived just before the loop woke
  clock.CatchUpTo(env.engine, 7'990'000);
  EXPECT_EQ(env.engine.nowMicros(), 7'990'000);
  EXPECT_EQ(ran, std::vector<double>{4.0}) << "the routine due in the spell ran at its own time";
  env.engine.RunEvent([&] { owner->StartRoutine(2.0, [&] { ran.push_back(env.engine.now()); }); });

  real += 600'000;
  clock.CatchUp(env.engine);
  EXPECT_EQ(ran.size(), 1u) << "0.6 s after the event its 2 s routine still waits";
  real += 1'400'000;
  clock.CatchUp(env.engine);
  ASSERT_EQ(ran.size(), 2u);
  EXPECT_DOUBLE_EQ(ran[1], 9.99);

  // An arrival stamped later than now (clocks of other grain) is taken as now; the clock never goes back.
  clock.CatchUpTo(env.engine, 60'000'000);
  EXPECT_EQ(env.engine.nowMicros(), 10'000'000);
  clock.CatchUpTo(env.engine, 1'000'000);
  EXPECT_EQ(env.engine.nowMicros(), 10'000'000);
}

// The loop's turn, as the desktop and the browser take it: a picture is drawn once for each visible
// change (or when the window asks), the loop sleeps until the next routine is due, rounded up so that
// it never wakes early, and an event's timestamp in SDL's milliseconds is the engine's time it arrived.
TEST(FrameStep, DrawsOnceForEachChangeAndSleepsUntilTheNextRoutine) {
  int64_t real = 0;
  TestEnv env;
  digitfit::sdl::FrameStep step(env.engine, digitfit::sdl::LoopClock([&] { return real; }), 1000);
  EXPECT_TRUE(step.NeedsDraw()) << "the first picture";
  step.Drawn();
  EXPECT_FALSE(step.NeedsDraw());
  EXPECT_EQ(step.SleepMillis(), -1) << "nothing waits: only input wakes the loop";
  EXPECT_FALSE(step.NextDeadline().has_value());

  auto* owner = env.engine.CreateObject("Owner")->AddComponent<engine::Component>();
  int ran = 0;
  env.engine.RunEvent([&] { owner->StartRoutine(0.2505, [&] { ++ran; env.engine.MarkChanged(); }); });
  step.Drawn();
  EXPECT_EQ(step.SleepMillis(), 251);
  EXPECT_EQ(step.NextDeadline(), 250'500);

  real = 250'000;
  step.CatchUp();
  EXPECT_EQ(ran, 0);
  EXPECT_FALSE(step.NeedsDraw()) << "time passing changes nothing on screen by itself";
  EXPECT_EQ(step.SleepMillis(), 1);
  EXPECT_EQ(step.NextDeadline(), 250'500) << "the deadline stays put while time passes";
  real = 400'000;
  step.Arrived(1000 + 260);  // an event stamped 260 ms after the loop's start
  EXPECT_EQ(env.engine.nowMicros(), 260'000);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(step.NextDeadline().has_value());
  EXPECT_TRUE(step.NeedsDraw());
  step.Drawn();
  step.Invalidate();
  EXPECT_TRUE(step.NeedsDraw()) << "the window resized or showed again";
}

}  // namespace
