#include "scenes/ScreenLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/WidgetBuilders.h"

namespace digitfit {

namespace {

// A gap between two bands narrows to this at the least (a gap already narrower keeps its width).
constexpr float kLeastGap = 12.0f;
// Between two columns of a window.
constexpr float kColumnGap = 24.0f;

float Sum(const std::vector<float>& v) {
  float s = 0.0f;
  for (float x : v) s += x;
  return s;
}

}  // namespace

ScreenShape ShapeOf(const engine::Engine& e) {
  const engine::Vec2 size = e.CanvasSize();
  // Whole units, rounded up: a widget of that side is never under the finger's size.
  return {size.x, size.y, std::ceil(e.TouchTarget() - 1e-3f)};
}

void Put(engine::Object* object, const Place& p) { object->SetRect(engine::TopLeft(p.x, p.y, p.w, p.h)); }

Place CentreIn(const Place& room, engine::Vec2 size, float middle) {
  const float top = std::clamp(middle - size.y * 0.5f, room.y, std::max(room.y, room.bottom() - size.y));
  return {room.x + (room.w - size.x) * 0.5f, top, size.x, size.y};
}

Flow::Flow(engine::Object* window) : window_(window) {
  const engine::RectTransform& own = window->rect();
  size_ = own.sizeDelta;
  for (const auto& child : window->children()) {
    const engine::RectTransform& rt = child->rect();
    const Place p{rt.anchoredPosition.x, -rt.anchoredPosition.y, rt.sizeDelta.x, rt.sizeDelta.y};
    items_.push_back({child.get(), p, child->GetComponent<engine::Button>() != nullptr});
  }
  std::vector<size_t> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return items_[a].place.y < items_[b].place.y; });
  for (size_t i : order) {
    const Place& p = items_[i].place;
    if (!bands_.empty() && p.y < bands_.back().bottom) {
      bands_.back().bottom = std::max(bands_.back().bottom, p.bottom());
      bands_.back().items.push_back(i);
    } else {
      bands_.push_back({p.y, p.bottom(), {i}});
    }
  }
}

float Flow::BandHeight(const Band& band, float touch) const {
  float height = band.bottom - band.top;
  for (size_t i : band.items) {
    const Item& it = items_[i];
    if (it.pressable) height = std::max(height, it.place.y - band.top + std::max(it.place.h, touch));
  }
  return height;
}

Flow::Column Flow::Stack(size_t first, size_t last, float touch, float room) const {
  Column c{first, last, {}, 0.0f};
  // The gaps as built: above the window's first band its top margin, below its last its bottom one.
  for (size_t b = first; b < last; ++b)
    c.gaps.push_back(b == 0 ? bands_[0].top : first == b ? kLeastGap : std::max(0.0f, bands_[b].top - bands_[b - 1].bottom));
  c.gaps.push_back(last == bands_.size() ? std::max(0.0f, size_.y - bands_.back().bottom) : kLeastGap);
  float bands = 0.0f;
  for (size_t b = first; b < last; ++b) bands += BandHeight(bands_[b], touch);
  const float over = bands + Sum(c.gaps) - room;
  if (over > 0.0f) {
    float slack = 0.0f;
    for (float g : c.gaps) slack += std::max(0.0f, g - kLeastGap);
    const float share = slack > 0.0f ? std::min(1.0f, over / slack) : 0.0f;
    for (float& g : c.gaps) g -= std::max(0.0f, g - kLeastGap) * share;
  }
  c.height = bands + Sum(c.gaps);
  return c;
}

engine::Vec2 Flow::Fit(float touch, engine::Vec2 room) const {
  if (bands_.empty()) return size_;
  std::vector<Column> columns{Stack(0, bands_.size(), touch, room.y)};
  // A room narrower than the window narrows it: each widget keeps its middle where it was across it.
  float columnWidth = std::min(size_.x, room.x);
  // Too tall for one column: two side by side, split where the taller of them is least tall.
  if (columns[0].height > room.y && bands_.size() > 1 && room.x >= size_.x + kColumnGap) {
    std::vector<Column> best;
    for (size_t k = 1; k < bands_.size(); ++k) {
      std::vector<Column> two{Stack(0, k, touch, room.y), Stack(k, bands_.size(), touch, room.y)};
      if (best.empty() || std::max(two[0].height, two[1].height) < std::max(best[0].height, best[1].height)) best = two;
    }
    if (std::max(best[0].height, best[1].height) < columns[0].height) {
      columns = best;
      columnWidth = std::min(size_.x, (room.x - kColumnGap) * 0.5f);
    }
  }
  const float width = columns.size() == 1 ? columnWidth : 2.0f * columnWidth + kColumnGap;
  float height = 0.0f;
  for (const Column& column : columns) height = std::max(height, column.height);
  for (size_t c = 0; c < columns.size(); ++c) {
    const Column& column = columns[c];
    const float left = static_cast<float>(c) * (columnWidth + kColumnGap);
    const float squeeze = columnWidth / size_.x;
    // The shorter column stands in the middle of the taller one's height.
    float y = (height - column.height) * 0.5f;
    for (size_t b = column.first; b < column.last; ++b) {
      y += column.gaps[b - column.first];
      const Band& band = bands_[b];
      for (size_t i : band.items) {
        const Item& it = items_[i];
        Place p = it.place;
        p.y = y + (it.place.y - band.top);
        if (it.pressable) p.h = std::max(p.h, touch);
        // In a narrower column each widget keeps its middle where it was, across the column's width.
        if (squeeze < 1.0f || columns.size() > 1) {
          p.w = std::min(p.w, columnWidth);
          // Side by side, widgets narrow with the column, so that they stay apart.
          if (band.items.size() > 1) p.w = std::min(p.w, std::max(it.place.w * squeeze, it.pressable ? touch : 0.0f));
          p.x = std::clamp(left + (it.place.x + it.place.w * 0.5f) * squeeze - p.w * 0.5f, left, left + columnWidth - p.w);
        }
        Put(it.object, p);
      }
      y += BandHeight(band, touch);
    }
  }
  return {width, height};
}

}  // namespace digitfit
