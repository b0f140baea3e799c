#pragma once

#include <string>

#include "engine/Engine.h"

// Small builders for scene data: placing objects and making the common widgets.
namespace engine {

// A rectangle at (x, y) from the parent's top left, w by h, in canvas units.
RectTransform TopLeft(float x, float y, float w, float h);
// The same rectangle as placed on the reference canvas (750 x 1334, from the top left), kept at its
// distance from the bottom (PinBottom) or the middle (PinMiddle) of its parent when the canvas is
// taller: the heads-up display stays within thumb reach, a dialog in the middle.
RectTransform PinBottom(float x, float y, float w, float h);
RectTransform PinMiddle(float x, float y, float w, float h);
// A rectangle w wide at x, from top units below the parent's top to bottom units above its bottom:
// it takes what a taller canvas adds.
RectTransform Between(float x, float top, float w, float bottom);
// Fills the parent, less an inset on each side.
RectTransform Stretch(float inset = 0.0f);

// An object under parent (a root of the current engine's scene when parent is nothing).
Object* Box(Object* parent, const std::string& name, const RectTransform& rect);
Image* AddImage(Object* object, const Color& colour, bool raycastTarget = true);
Text* AddLabel(Object* parent, const std::string& name, const RectTransform& rect, const std::string& text,
               float fontSize, const Color& colour, bool bold = false, TextAlign align = TextAlign::Center);
// A coloured button with a centred caption on one line, kept this far from the button's sides.
inline constexpr float kCaptionPadding = 12.0f;
Button* AddButton(Object* parent, const std::string& name, const RectTransform& rect, const std::string& caption,
                  const Color& background, const Color& captionColour, float fontSize = 36.0f);
// A box at rect with a frame of four bars, width thick, along the inside of its edges; it takes no taps.
Object* AddFrame(Object* parent, const std::string& name, const RectTransform& rect, const Color& colour, float width);

}  // namespace engine
