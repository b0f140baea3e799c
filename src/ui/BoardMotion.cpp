#include "ui/BoardMotion.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ui/GameWidgets.h"

namespace digitfit {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kConfettiPieces = 28;
constexpr float kConfettiSide = 16.0f;
constexpr Color32 kConfettiColours[] = {ui::palette::kGold, ui::palette::kPrimary, ui::palette::kScan, ui::palette::kClose, ui::palette::kTitle};

// Over and a little past the end, then back: a digit that lands.
float EaseOutBack(float t) {
  constexpr float c = 1.4f;
  const float u = t - 1.0f;
  return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

float Share(double elapsed, double start, double span) {
  return static_cast<float>(std::clamp((elapsed - start) / span, 0.0, 1.0));
}

// The label of a cell, which is what moves: the cell itself stays where a tap finds it.
engine::Object* LabelOf(engine::Object* cell) {
  engine::Text* text = cell ? cell->GetComponentInChildren<engine::Text>() : nullptr;
  return text ? text->object() : nullptr;
}

}  // namespace

std::vector<float> BoardMotion::CellHeights(const std::vector<engine::Ref<engine::Object>>& labels) {
  // Read before any label moves: a move lays the whole tree out again at the next read.
  std::vector<float> heights(labels.size(), 0.0f);
  for (size_t i = 0; i < labels.size(); ++i)
    if (engine::Object* label = labels[i].Get()) heights[i] = engine().WorldRect(label->parent()).h;
  return heights;
}

void BoardMotion::Settle(const std::vector<engine::Object*>& cells) {
  std::vector<engine::Ref<engine::Object>> labels;
  for (engine::Object* c : cells) labels.emplace_back(LabelOf(c));
  const double span = kSettleSeconds + kSettleStagger * static_cast<double>(std::max<size_t>(1, labels.size()) - 1);
  Animate(span, [this, labels, span](float t) {
    const std::vector<float> heights = CellHeights(labels);
    for (size_t i = 0; i < labels.size(); ++i) {
      engine::Object* label = labels[i].Get();
      if (!label) continue;
      const float u = Share(t * span, kSettleStagger * static_cast<double>(i), kSettleSeconds);
      label->SetMotion({0.0f, 0.45f * heights[i] * (1.0f - EaseOutBack(u))});
    }
  });
}

void BoardMotion::Celebrate(const std::vector<engine::Object*>& cells, int cols) {
  std::vector<engine::Ref<engine::Object>> labels;
  for (engine::Object* c : cells) labels.emplace_back(LabelOf(c));
  cols = std::max(1, cols);
  const int rows = static_cast<int>((cells.size() + static_cast<size_t>(cols) - 1) / static_cast<size_t>(cols));
  const double span = kHopSeconds + kWaveStep * static_cast<double>(rows + cols - 2);
  Animate(span, [this, labels, span, cols](float t) {
    const std::vector<float> heights = CellHeights(labels);
    for (size_t i = 0; i < labels.size(); ++i) {
      engine::Object* label = labels[i].Get();
      if (!label) continue;
      const int diagonal = static_cast<int>(i) / cols + static_cast<int>(i) % cols;
      const float u = Share(t * span, kWaveStep * diagonal, kHopSeconds);
      label->SetMotion({0.0f, 0.3f * heights[i] * std::sin(kPi * u)});
    }
  });
  Confetti();
}

void BoardMotion::Confetti() {
  if (!board || !layer) return;
  const engine::Rect over = engine().WorldRect(board);
  engine::Object* fall = ui::Box(layer, "Confetti", engine::Stretch());
  std::vector<engine::Object*> pieces;
  for (int i = 0; i < kConfettiPieces; ++i) {
    // Spread by the golden ratio: the same fall every time, and no draw from the game's random numbers.
    const float across = std::fmod(0.5f + 0.618034f * static_cast<float>(i), 1.0f);
    engine::RectTransform at;
    at.anchorMin = at.anchorMax = {0.0f, 0.0f};
    at.pivot = {0.5f, 0.5f};
    at.anchoredPosition = {over.x + across * over.w, over.y + over.h + kConfettiSide};
    at.sizeDelta = {kConfettiSide, kConfettiSide * 0.6f};
    engine::Object* piece = ui::Box(fall, "Piece", at);
    ui::AddImage(piece, kConfettiColours[static_cast<size_t>(i) % std::size(kConfettiColours)], false);
    pieces.push_back(piece);
  }
  engine::Ref<engine::Object> held(fall);
  const float drop = over.h + 2 * kConfettiSide;
  Animate(kConfettiSeconds, [this, held, pieces, drop](float t) {
    engine::Object* o = held.Get();
    if (!o) return;
    if (t >= 1.0f) {
      engine().Destroy(o);
      return;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
      const float late = 0.25f * std::fmod(0.37f * static_cast<float>(i), 1.0f);
      const float u = std::clamp((t - late) / (1.0f - late), 0.0f, 1.0f);
      const float sway = 18.0f * std::sin(kPi * (3.0f * u + static_cast<float>(i)));
      pieces[i]->SetMotion({sway, -drop * u * (0.6f + 0.4f * u)});
    }
  });
}

}  // namespace digitfit
