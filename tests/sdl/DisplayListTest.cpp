// What a frame shows and what changed between two frames, without SDL: the damage that a frame
// paints again, checked against a picture painted whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backends/sdl/DisplayList.h"
#include "engine/MemoryServices.h"

using digitfit::sdl::AddChanges;
using digitfit::sdl::DamageRegion;
using digitfit::sdl::DrawItem;
using digitfit::sdl::PixelRect;
using digitfit::sdl::Rgba;

namespace {

int owners[64];

DrawItem Fill(int owner, PixelRect rect, Rgba color, PixelRect clip = {0, 0, 64, 64}) {
  DrawItem item;
  item.owner = &owners[owner];
  item.rect = rect;
  item.color = color;
  item.clip = clip;
  return item;
}

DrawItem Rounded(DrawItem item, int radius) {
  item.radius = radius;
  return item;
}
DrawItem Marked(DrawItem item, engine::MarkShape shape) {
  item.kind = DrawItem::Kind::FillMark;
  item.mark = shape;
  return item;
}

bool Inside(const PixelRect& outer, const PixelRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}
bool Covered(const DamageRegion& d, const PixelRect& r) {
  for (const PixelRect& x : d.rects())
    if (Inside(x, r)) return true;
  return false;
}

// Opaque items painted on a small picture, as the drawer paints them: the background, then each
// item in order inside its clip and the area.
using Picture = std::vector<uint32_t>;
constexpr int kSize = 64;
void Paint(Picture& p, const std::vector<DrawItem>& items, const PixelRect& area) {
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) p[static_cast<size_t>(y * kSize + x)] = 0;
  for (const DrawItem& item : items) {
    const PixelRect r = digitfit::sdl::Intersect(digitfit::sdl::Intersect(item.Bounds(), area), {0, 0, kSize, kSize});
    const uint32_t c = item.color.r | (item.color.g << 8) | (item.color.b << 16) | (item.kind == DrawItem::Kind::Label ? 1u << 24 : 0u);
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) p[static_cast<size_t>(y * kSize + x)] = c;
  }
}

TEST(DamageRegion, JoinsChangesNearEachOtherAndKeepsFarOnesApart) {
  DamageRegion d;
  d.Add({10, 10, 20, 20});
  d.Add({30, 10, 20, 20});  // beside it: one box
  d.Add({0, 2000, 20, 20});  // far below: a box of its own
  d.Add({5, 5, 0, 10});  // empty: nothing
  ASSERT_EQ(d.rects().size(), 2u);
  EXPECT_TRUE(Covered(d, {10, 10, 40, 20}));
  EXPECT_TRUE(Covered(d, {0, 2000, 20, 20}));
  EXPECT_EQ(d.Area(), 40 * 20 + 20 * 20);

  // However many changes, a few boxes hold them all.
  DamageRegion many;
  std::vector<PixelRect> added;
  for (int i = 0; i < 200; ++i) {
    const PixelRect r{(i * 37) % 1000, (i * 211) % 2400, 10 + i % 7, 12};
    added.push_back(r);
    many.Add(r);
  }
  EXPECT_LE(many.rects().size(), DamageRegion::kMaxRects);
  for (const PixelRect& r : added) EXPECT_TRUE(Covered(many, r)) << r.x << "," << r.y;

  many.ClipTo(500, 500);
  for (const PixelRect& r : many.rects()) EXPECT_TRUE(Inside({0, 0, 500, 500}, r));
}

TEST(AddChanges, DamagesWhatEachKindOfChangeTouches) {
  const Rgba red{255, 0, 0, 255};
  const Rgba green{0, 255, 0, 255};
  const std::vector<DrawItem> base = {Fill(0, {0, 0, 10, 10}, red), Fill(1, {20, 0, 10, 10}, red),
                                      Fill(2, {40, 0, 10, 10}, red)};
  const struct {
    const char* what;
    std::vector<DrawItem> after;
    std::vector<PixelRect> damaged;  // each inside one box of the damage
    int64_t most;                    // the damage's area at most
  } cases[] = {
      {"nothing changed", base, {}, 0},
      {"a colour", {base[0], Fill(1, {20, 0, 10, 10}, green), base[2]}, {{20, 0, 10, 10}}, 100},
      {"moved", {base[0], Fill(1, {20, 30, 10, 10}, red), base[2]}, {{20, 0, 10, 10}, {20, 30, 10, 10}}, 400},
      {"gone", {base[0], base[2]}, {{20, 0, 10, 10}}, 100},
      {"new", {base[0], base[1], Fill(5, {0, 40, 5, 5}, green), base[2]}, {{0, 40, 5, 5}}, 25},
      {"clipped", {base[0], Fill(1, {20, 0, 10, 10}, red, {0, 0, 25, 64}), base[2]}, {{25, 0, 5, 10}}, 100},
      {"rounded", {base[0], Rounded(Fill(1, {20, 0, 10, 10}, red), 3), base[2]}, {{20, 0, 10, 10}}, 100},
      {"a mark over it", {base[0], base[1], Marked(Fill(1, {20, 0, 10, 10}, green), engine::MarkShape::Stripes), base[2]},
       {{20, 0, 10, 10}}, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DamageRegion d;
    AddChanges(base, c.after, d);
    for (const PixelRect& r : c.damaged) EXPECT_TRUE(Covered(d, r));
    EXPECT_LE(d.Area(), c.most);
  }
}

// Random scenes changed at random: painting only the damage over the old picture gives the picture
// painted whole, pixel for pixel, whether items change, come, go, or move over and under others.
TEST(AddChanges, PaintingTheDamageGivesThePicturePaintedWhole) {
  engine::Pcg32 random(7);
  auto pick = [&](int n) { return random.Range(0, n); };
  auto item = [&](int owner) {
    DrawItem d = Fill(owner, {pick(56), pick(56), 1 + pick(24), 1 + pick(24)}, {static_cast<uint8_t>(pick(256)), 0, 0, 255},
                      {pick(20), pick(20), 30 + pick(34), 30 + pick(34)});
    if (pick(3) == 0) d.kind = DrawItem::Kind::Label;
    return d;
  };
  for (int round = 0; round < 500; ++round) {
    std::vector<DrawItem> before;
    for (int i = 0; i < 12; ++i) before.push_back(item(i));
    std::vector<DrawItem> after = before;
    for (int changes = 1 + pick(3); changes > 0; --changes) {
      const size_t at = static_cast<size_t>(pick(static_cast<int>(after.size())));
      switch (pick(5)) {
        case 0: after[at].color.r ^= 0x55; break;
        case 1: after[at].rect.x += pick(9) - 4; break;
        case 2: after.erase(after.begin() + static_cast<std::ptrdiff_t>(at)); break;
        case 3: after.insert(after.begin() + static_cast<std::ptrdiff_t>(at), item(20 + pick(40))); break;
        default: {  // another stacking order
          DrawItem moved = after[at];
          after.erase(after.begin() + static_cast<std::ptrdiff_t>(at));
          after.insert(after.begin() + pick(static_cast<int>(after.size()) + 1), moved);
        }
      }
      if (after.empty()) after.push_back(item(30));
    }
    Picture fast(kSize * kSize), whole(kSize * kSize);
    Paint(fast, before, {0, 0, kSize, kSize});
    DamageRegion d;
    AddChanges(before, after, d);
    d.ClipTo(kSize, kSize);
    for (const PixelRect& r : d.rects()) Paint(fast, after, r);
    Paint(whole, after, {0, 0, kSize, kSize});
    ASSERT_EQ(fast, whole) << "round " << round;
  }
}

}  // namespace
