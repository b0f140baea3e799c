/*
 * Makes rectangles and common widgets for scenes. The rectangle builders take distances measured
 * downward from the top left and turn them into anchors, pivot, position and size delta. Box
 * creates an object with such a rectangle, and the label, button and frame builders start from Box
 * and add components or child boxes to it.
 */
#include "engine/WidgetBuilders.h"

namespace engine {

RectTransform TopLeft(float x, float y, float w, float h) {
  RectTransform rt;
  rt.anchorMin = rt.anchorMax = {0.0f, 1.0f};
  rt.pivot = {0.0f, 1.0f};
  // Anchored positions grow upward, so 20 units down from the top becomes -20.
  rt.anchoredPosition = {x, -y};
  rt.sizeDelta = {w, h};
  return rt;
}

namespace {

// A rectangle of the reference canvas held by a horizontal line at height anchorY (0 bottom, 1 top).
RectTransform Pinned(float x, float y, float w, float h, float anchorY) {
  RectTransform rt = TopLeft(x, y, w, h);
  rt.anchorMin.y = rt.anchorMax.y = anchorY;
  // Gives the same place as TopLeft in a parent of the reference height. With a height of 1334 and
  // y = 1234, a bottom anchor puts the top edge 100 above the bottom, and a middle anchor puts it
  // 567 below the middle.
  rt.anchoredPosition.y = (1.0f - anchorY) * kCanvasHeight - y;
  return rt;
}

}  // namespace

RectTransform PinBottom(float x, float y, float w, float h) { return Pinned(x, y, w, h, 0.0f); }

RectTransform PinMiddle(float x, float y, float w, float h) { return Pinned(x, y, w, h, 0.5f); }

RectTransform Between(float x, float top, float w, float bottom) {
  RectTransform rt = TopLeft(x, top, w, 0.0f);
  rt.anchorMin = {0.0f, 0.0f};
  // With the anchors spanning the parent's height, the size delta is what to take off it: top 100
  // and bottom 50 give -150.
  rt.sizeDelta.y = -(top + bottom);
  return rt;
}

RectTransform Stretch(float inset) {
  RectTransform rt;
  rt.anchorMin = {0.0f, 0.0f};
  rt.anchorMax = {1.0f, 1.0f};
  rt.sizeDelta = {-2.0f * inset, -2.0f * inset};
  return rt;
}

Object* Box(Object* parent, const std::string& name, const RectTransform& rect) {
  Engine& e = parent ? parent->engine() : Engine::Get();
  Object* o = e.CreateObject(name, parent);
  o->SetRect(rect);
  return o;
}

Image* AddImage(Object* object, const Color& colour, bool raycastTarget) {
  auto* image = object->AddComponent<Image>();
  image->SetColor(colour);
  image->raycastTarget = raycastTarget;
  return image;
}

Text* AddLabel(Object* parent, const std::string& name, const RectTransform& rect, const std::string& text,
               float fontSize, const Color& colour, bool bold, TextAlign align) {
  Object* o = Box(parent, name, rect);
  auto* label = o->AddComponent<Text>();
  label->SetText(text);
  label->SetColor(colour);
  label->fontSize = fontSize;
  label->bold = bold;
  label->align = align;
  return label;
}

Button* AddButton(Object* parent, const std::string& name, const RectTransform& rect, const std::string& caption,
                  const Color& background, const Color& captionColour, float fontSize) {
  Object* o = Box(parent, name, rect);
  // The image keeps its default of being a raycast target, which lets the button's area take taps.
  AddImage(o, background);
  auto* button = o->AddComponent<Button>();
  AddLabel(o, "Caption", Stretch(), caption, fontSize, captionColour, true)->padding = kCaptionPadding;
  return button;
}

Object* AddFrame(Object* parent, const std::string& name, const RectTransform& rect, const Color& colour, float width) {
  Object* frame = Box(parent, name, rect);
  struct Side {
    Vec2 anchorMin, anchorMax, pivot, size;
  };
  // Top, bottom, left and right. Each bar is anchored along one whole edge with its pivot on that
  // edge, so its width grows inward, and the 0 adds nothing to the stretched length.
  const Side sides[] = {{{0, 1}, {1, 1}, {0.5f, 1}, {0, width}},
                        {{0, 0}, {1, 0}, {0.5f, 0}, {0, width}},
                        {{0, 0}, {0, 1}, {0, 0.5f}, {width, 0}},
                        {{1, 0}, {1, 1}, {1, 0.5f}, {width, 0}}};
  for (const Side& s : sides) {
    RectTransform rt;
    rt.anchorMin = s.anchorMin;
    rt.anchorMax = s.anchorMax;
    rt.pivot = s.pivot;
    rt.sizeDelta = s.size;
    AddImage(Box(frame, "Side", rt), colour, false);
  }
  return frame;
}

}  // namespace engine
