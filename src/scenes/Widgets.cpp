#include "scenes/Widgets.h"

namespace digitfit::ui {

engine::RectTransform TopLeft(float x, float y, float w, float h) {
  engine::RectTransform rt;
  rt.anchorMin = rt.anchorMax = {0.0f, 1.0f};
  rt.pivot = {0.0f, 1.0f};
  rt.anchoredPosition = {x, -y};
  rt.sizeDelta = {w, h};
  return rt;
}

engine::RectTransform Stretch(float inset) {
  engine::RectTransform rt;
  rt.anchorMin = {0.0f, 0.0f};
  rt.anchorMax = {1.0f, 1.0f};
  rt.sizeDelta = {-2.0f * inset, -2.0f * inset};
  return rt;
}

engine::Object* Box(engine::Object* parent, const std::string& name, const engine::RectTransform& rect) {
  engine::Engine& e = parent ? parent->engine() : engine::Engine::Get();
  engine::Object* o = e.CreateObject(name, parent);
  o->SetRect(rect);
  return o;
}

engine::Image* AddImage(engine::Object* object, Color32 colour, bool raycastTarget) {
  auto* image = object->AddComponent<engine::Image>();
  image->SetColor(ToColor(colour));
  image->raycastTarget = raycastTarget;
  return image;
}

engine::Text* AddLabel(engine::Object* parent, const std::string& name, const engine::RectTransform& rect,
                       const std::string& text, float fontSize, Color32 colour, bool bold, engine::TextAlign align) {
  engine::Object* o = Box(parent, name, rect);
  auto* label = o->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetColor(ToColor(colour));
  label->fontSize = fontSize;
  label->bold = bold;
  label->align = align;
  return label;
}

engine::Button* AddButton(engine::Object* parent, const std::string& name, const engine::RectTransform& rect,
                          const std::string& caption, Color32 background, Color32 captionColour, float fontSize) {
  engine::Object* o = Box(parent, name, rect);
  AddImage(o, background);
  auto* button = o->AddComponent<engine::Button>();
  AddLabel(o, "Caption", Stretch(), caption, fontSize, captionColour, true);
  return button;
}

}  // namespace digitfit::ui
