#pragma once

#include <string>

#include "engine/Engine.h"

// Small builders for scene data: placing objects and making the common widgets.
namespace engine {

// A rectangle at (x, y) from the parent's top left, w by h, in canvas units.
RectTransform TopLeft(float x, float y, float w, float h);
// Fills the parent, less an inset on each side.
RectTransform Stretch(float inset = 0.0f);

// An object under parent (a root of the current engine's scene when parent is nothing).
Object* Box(Object* parent, const std::string& name, const RectTransform& rect);
Image* AddImage(Object* object, const Color& colour, bool raycastTarget = true);
Text* AddLabel(Object* parent, const std::string& name, const RectTransform& rect, const std::string& text,
               float fontSize, const Color& colour, bool bold = false, TextAlign align = TextAlign::Center);
// A coloured button with a centred caption.
Button* AddButton(Object* parent, const std::string& name, const RectTransform& rect, const std::string& caption,
                  const Color& background, const Color& captionColour, float fontSize = 36.0f);

}  // namespace engine
