#include "backends/sdl/DisplayList.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace digitfit::sdl {

namespace {

int64_t AreaOf(const PixelRect& r) { return Empty(r) ? 0 : static_cast<int64_t>(r.w) * r.h; }

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::min(a.x, b.x);
  const int y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w);
  const int y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Painting the box around both costs about what painting each does: a few cells of one slot, the
// chips of one panel row.
bool WorthJoining(const PixelRect& a, const PixelRect& b) {
  constexpr int64_t kSlack = 64 * 64;
  const int64_t apart = AreaOf(a) + AreaOf(b) - AreaOf(Intersect(a, b));
  return AreaOf(Union(a, b)) <= apart + std::max(kSlack, apart / 4);
}

struct Key {
  const void* owner;
  DrawItem::Kind kind;
  bool operator==(const Key&) const = default;
};
struct KeyHash {
  size_t operator()(const Key& k) const {
    return std::hash<const void*>()(k.owner) ^ static_cast<size_t>(k.kind);
  }
};

}  // namespace

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::max(a.x, b.x);
  const int y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w);
  const int y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const PixelRect& a, const PixelRect& b) { return !Empty(Intersect(a, b)); }

void DamageRegion::Add(const PixelRect& r) {
  if (Empty(r)) return;
  PixelRect box = r;
  // A joined box may now be worth joining with another.
  for (size_t i = 0; i < rects_.size();) {
    if (WorthJoining(rects_[i], box)) {
      box = Union(rects_[i], box);
      rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    } else {
      ++i;
    }
  }
  rects_.push_back(box);
  while (rects_.size() > kMaxRects) {
    size_t bestA = 0;
    size_t bestB = 1;
    int64_t least = std::numeric_limits<int64_t>::max();
    for (size_t a = 0; a < rects_.size(); ++a)
      for (size_t b = a + 1; b < rects_.size(); ++b) {
        const int64_t growth = AreaOf(Union(rects_[a], rects_[b])) - AreaOf(rects_[a]) - AreaOf(rects_[b]);
        if (growth < least) {
          least = growth;
          bestA = a;
          bestB = b;
        }
      }
    Join(bestA, bestB);
  }
}

void DamageRegion::Join(size_t a, size_t b) {
  const PixelRect joined = Union(rects_[a], rects_[b]);
  rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(b));
  rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(a));
  Add(joined);
}

void DamageRegion::ClipTo(int width, int height) {
  std::vector<PixelRect> kept;
  for (const PixelRect& r : rects_)
    if (PixelRect in = Intersect(r, {0, 0, width, height}); !Empty(in)) kept.push_back(in);
  rects_.swap(kept);
}

int64_t DamageRegion::Area() const {
  int64_t sum = 0;
  for (const PixelRect& r : rects_) sum += AreaOf(r);
  return sum;
}

void AddChanges(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after, DamageRegion& damage) {
  // Pixels that only unchanged items cover look the same if those items keep their order among
  // themselves: so an item is unchanged only when its picture is the same and it comes after the
  // previous unchanged one in the old order too; everything else paints its old and new places.
  std::vector<bool> used(before.size(), false);
  size_t same = 0;  // the lists agree item by item up to here, as they do on most frames
  while (same < before.size() && same < after.size() && before[same].owner == after[same].owner &&
         before[same].kind == after[same].kind) {
    used[same] = true;
    if (!before[same].SamePicture(after[same])) {
      damage.Add(before[same].Bounds());
      damage.Add(after[same].Bounds());
    }
    ++same;
  }
  if (same < after.size()) {
    std::unordered_map<Key, size_t, KeyHash> where;
    where.reserve(before.size() - same);
    for (size_t i = same; i < before.size(); ++i) where.emplace(Key{before[i].owner, before[i].kind}, i);
    std::ptrdiff_t last = static_cast<std::ptrdiff_t>(same) - 1;
    for (size_t j = same; j < after.size(); ++j) {
      const DrawItem& item = after[j];
      auto it = where.find(Key{item.owner, item.kind});
      if (it == where.end() || used[it->second]) {
        damage.Add(item.Bounds());
        continue;
      }
      const size_t k = it->second;
      used[k] = true;
      if (static_cast<std::ptrdiff_t>(k) > last && before[k].SamePicture(item)) {
        last = static_cast<std::ptrdiff_t>(k);
      } else {
        damage.Add(before[k].Bounds());
        damage.Add(item.Bounds());
      }
    }
  }
  for (size_t i = same; i < before.size(); ++i)
    if (!used[i]) damage.Add(before[i].Bounds());
}

}  // namespace digitfit::sdl
