#pragma once

#include <string>

#include "data/Common.h"
#include "engine/Engine.h"
#include "engine/WidgetBuilders.h"

// The engine's builders with the game's byte colours, and the game's palette: shared by the scene data
// and the components that draw something of their own (the keyboard's ring).
namespace digitfit::ui {

using engine::Between;
using engine::Box;
using engine::PinBottom;
using engine::PinMiddle;
using engine::Stretch;
using engine::TopLeft;

inline engine::Image* AddImage(engine::Object* object, Color32 colour, bool raycastTarget = true) {
  return engine::AddImage(object, ToColor(colour), raycastTarget);
}
inline engine::Text* AddLabel(engine::Object* parent, const std::string& name, const engine::RectTransform& rect,
                              const std::string& text, float fontSize, Color32 colour, bool bold = false,
                              engine::TextAlign align = engine::TextAlign::Center) {
  return engine::AddLabel(parent, name, rect, text, fontSize, ToColor(colour), bold, align);
}
// The corners of the game's shapes, in canvas units.
inline constexpr float kButtonRadius = 16.0f;
inline constexpr float kChipRadius = 10.0f;
inline constexpr float kCellRadius = 6.0f;
inline constexpr float kPanelRadius = 18.0f;
inline constexpr float kWindowRadius = 28.0f;

// A button of the game: its corners rounded.
inline engine::Button* AddButton(engine::Object* parent, const std::string& name, const engine::RectTransform& rect,
                                 const std::string& caption, Color32 background, Color32 captionColour,
                                 float fontSize = 36.0f) {
  engine::Button* button = engine::AddButton(parent, name, rect, caption, ToColor(background), ToColor(captionColour), fontSize);
  button->object()->GetComponent<engine::Image>()->cornerRadius = kButtonRadius;
  return button;
}
inline engine::Object* AddFrame(engine::Object* parent, const std::string& name, const engine::RectTransform& rect,
                                Color32 colour, float width) {
  return engine::AddFrame(parent, name, rect, ToColor(colour), width);
}

// The look of the game.
namespace palette {
inline constexpr Color32 kBackground{24, 32, 58, 255};
inline constexpr Color32 kBoardFrame{8, 12, 26, 255};
inline constexpr Color32 kPanel{38, 52, 92, 255};
inline constexpr Color32 kTitle{255, 255, 255, 255};
inline constexpr Color32 kSubtle{170, 184, 220, 255};
inline constexpr Color32 kBackdrop{0, 0, 0, 170};
inline constexpr Color32 kWindow{246, 247, 252, 255};
inline constexpr Color32 kInk{28, 32, 52, 255};
inline constexpr Color32 kPrimary{67, 170, 90, 255};
inline constexpr Color32 kSecondary{74, 108, 196, 255};
inline constexpr Color32 kClose{196, 70, 70, 255};
inline constexpr Color32 kHint{255, 196, 54, 255};
inline constexpr Color32 kScan{64, 196, 214, 255};
inline constexpr Color32 kSettings{148, 160, 196, 255};
inline constexpr Color32 kLineMark{255, 86, 86, 255};
inline constexpr Color32 kCoins{44, 62, 112, 255};
inline constexpr Color32 kGold{255, 210, 80, 255};
inline constexpr Color32 kTrack{8, 12, 26, 150};
inline constexpr Color32 kCoinInk{200, 140, 0, 255};  // a number of coins on a dialog
// The board's cues beside its colours (AddCellCues).
inline constexpr Color32 kSelectedMark{0, 70, 20, 230};
inline constexpr Color32 kWrongMark{60, 0, 0, 110};
inline constexpr Color32 kFilledMark{110, 50, 0, 220};
}  // namespace palette

}  // namespace digitfit::ui
