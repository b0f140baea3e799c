/*
 * Holds the widget setters, which notify the engine only when a value really changes: colours and
 * text mark a change, while a scrollbar's value marks the layout dirty.
 */
#include "engine/Widgets.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

const ColourMark* MarkFor(const std::vector<ColourMark>& marks, const Color& shown) {
  // The first match wins when several marks name the same colour.
  for (const ColourMark& m : marks)
    if (m.when == shown) return &m;
  return nullptr;
}

void Image::SetColor(const Color& color) {
  if (color_ == color) return;
  color_ = color;
  engine().MarkChanged();
}

void Text::SetText(const std::string& text) {
  if (text_ == text) return;
  text_ = text;
  engine().MarkChanged();
}

void Text::SetColor(const Color& color) {
  if (color_ == color) return;
  color_ = color;
  engine().MarkChanged();
}

void Button::Click() {
  if (!interactable) return;
  // A listener may add listeners or destroy the scene; run the ones present at the tap.
  auto listeners = listeners_;
  for (auto& listener : listeners) listener();
}

void Scrollbar::SetValue(float value) {
  float clamped = std::clamp(value, 0.0f, 1.0f);
  // std::clamp passes NaN through, and NaN would differ from the stored value on every call.
  if (!(clamped == clamped)) clamped = 0.0f;  // NaN
  if (clamped == value_) return;
  value_ = clamped;
  engine().MarkLayoutDirty();
}

}  // namespace engine
