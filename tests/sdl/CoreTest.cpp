// The desktop front end's parts that need no window: the command line, the canvas's placement in
// the window, the loop's clock and the screenshot files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/sdl/CanvasMap.h"
#include "TestEnv.h"
#include "frontend/sdl/ImageFile.h"
#include "frontend/sdl/LoopClock.h"
#include "frontend/sdl/Options.h"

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
      {"--prefs", "--prefs needs a value"},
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

uint32_t Be32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; }
uint32_t Le(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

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

// Reads the PNG back as a strict reader would: checks every CRC, the zlib header and Adler-32,
// and undoes the stored blocks. Returns the RGB rows with their filter bytes.
std::vector<uint8_t> DecodeStoredPng(const std::vector<uint8_t>& png, uint32_t& w, uint32_t& h) {
  const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_EQ(std::memcmp(png.data(), sig, 8), 0);
  std::vector<uint8_t> idat;
  std::vector<std::string> types;
  size_t at = 8;
  while (at + 12 <= png.size()) {
    uint32_t len = Be32(&png[at]);
    std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
    types.push_back(type);
    EXPECT_EQ(Be32(&png[at + 8 + len]), digitfit::sdl::Crc32(&png[at + 4], len + 4)) << type;
    if (type == "IHDR") {
      w = Be32(&png[at + 8]);
      h = Be32(&png[at + 12]);
      EXPECT_EQ(png[at + 16], 8);  // bit depth
      EXPECT_EQ(png[at + 17], 2);  // RGB
    }
    if (type == "IDAT") idat.insert(idat.end(), png.begin() + static_cast<long>(at + 8), png.begin() + static_cast<long>(at + 8 + len));
    at += 12 + len;
  }
  EXPECT_EQ(at, png.size());
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_EQ((idat[0] * 256 + idat[1]) % 31, 0);
  EXPECT_EQ(idat[0] & 0x0F, 8);  // deflate
  std::vector<uint8_t> raw;
  size_t p = 2;
  bool last = false;
  while (!last) {
    last = idat[p] & 1;
    EXPECT_EQ(idat[p] & 6, 0);  // stored
    uint32_t n = Le(&idat[p + 1], 2);
    EXPECT_EQ(Le(&idat[p + 3], 2), (~n) & 0xFFFFu);
    raw.insert(raw.end(), idat.begin() + static_cast<long>(p + 5), idat.begin() + static_cast<long>(p + 5 + n));
    p += 5 + n;
  }
  EXPECT_EQ(Be32(&idat[p]), digitfit::sdl::Adler32(raw.data(), raw.size()));
  EXPECT_EQ(p + 4, idat.size());
  return raw;
}

TEST(ImageFile, PngHoldsEveryPixelAcrossManyStoredBlocks) {
  // 200 x 150 RGB is 90,150 bytes of rows: two stored blocks.
  for (auto [w, h] : {std::pair{1, 1}, std::pair{200, 150}}) {
    RgbaImage img = Pattern(w, h);
    uint32_t pw = 0;
    uint32_t ph = 0;
    std::vector<uint8_t> raw = DecodeStoredPng(digitfit::sdl::EncodePng(img), pw, ph);
    ASSERT_EQ(pw, static_cast<uint32_t>(w));
    ASSERT_EQ(ph, static_cast<uint32_t>(h));
    ASSERT_EQ(raw.size(), static_cast<size_t>(h) * (1 + 3 * static_cast<size_t>(w)));
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = &raw[static_cast<size_t>(y) * (1 + 3 * static_cast<size_t>(w))];
      ASSERT_EQ(row[0], 0);
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(row[1 + 3 * x + c], img.pixels[(static_cast<size_t>(y * w + x)) * 4 + static_cast<size_t>(c)]);
    }
  }
}

TEST(ImageFile, ChecksumsMatchKnownValues) {
  const auto* text = reinterpret_cast<const uint8_t*>("123456789");
  EXPECT_EQ(digitfit::sdl::Crc32(text, 9), 0xCBF43926u);
  EXPECT_EQ(digitfit::sdl::Adler32(reinterpret_cast<const uint8_t*>("Wikipedia"), 9), 0x11E60398u);
  // Long runs of 0xFF: the sums are reduced before they can overflow.
  std::vector<uint8_t> ff(100000, 0xFF);
  uint32_t a = 1;
  uint32_t b = 0;
  for (uint8_t v : ff) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(digitfit::sdl::Adler32(ff.data(), ff.size()), (b << 16) | a);
}

TEST(ImageFile, BmpRowsArePaddedAndStoredBottomUp) {
  RgbaImage img = Pattern(3, 2);  // 9 bytes a row, padded to 12
  std::vector<uint8_t> bmp = digitfit::sdl::EncodeBmp(img);
  ASSERT_EQ(bmp.size(), 54u + 2 * 12);
  EXPECT_EQ(Le(&bmp[2], 4), bmp.size());
  EXPECT_EQ(Le(&bmp[18], 4), 3u);
  EXPECT_EQ(Le(&bmp[22], 4), 2u);
  EXPECT_EQ(Le(&bmp[28], 2), 24u);
  // The first stored row is the image's bottom row, in B, G, R order.
  const uint8_t* bottomLeft = &img.pixels[3 * 4];
  EXPECT_EQ(bmp[54], bottomLeft[2]);
  EXPECT_EQ(bmp[55], bottomLeft[1]);
  EXPECT_EQ(bmp[56], bottomLeft[0]);
  EXPECT_EQ(bmp[54 + 9], 0);

  std::string error;
  EXPECT_FALSE(digitfit::sdl::WriteImageFile("/nonexistent-folder/x.png", img, error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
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

}  // namespace
