#pragma once

#include <vector>

#include "engine/Engine.h"
#include "scenes/DialogTable.h"
#include "scenes/ScreenLayout.h"

namespace digitfit {

// The number panel's measures: rows of four numbers, one above the other, side by side in a view
// that scrolls sideways, with the scrollbar under them.
inline constexpr float kPanelRowWidth = 170.0f;
inline constexpr float kPanelNumberHeight = 50.0f;
inline constexpr float kPanelNumberGap = 6.0f;
inline constexpr float PanelRowHeight(float numberHeight) { return 4 * numberHeight + 3 * kPanelNumberGap; }
inline constexpr float PanelHeight(float numberHeight) { return PanelRowHeight(numberHeight) + 32.0f; }

// A scene's dialogs fitted to the screen in hand, each by its window's flow: in the middle of the
// screen as built, or clear of the board (below it upright, beside it sideways) for those that talk
// about its cells.
class DialogsFit {
 public:
  // Reads the windows of a table's dialogs as they were built.
  void Read(const std::vector<DialogRow>& table, const DialogRoots& roots);
  // board: where the board stands, for the dialogs that keep clear of it.
  void Fit(const ScreenShape& shape, const Place& board) const;

 private:
  struct Window {
    Flow flow;
    bool clearOfBoard;
    // As built: how far its middle stood from the reference canvas's middle, or its bottom from the
    // canvas's bottom when it stands clear of the board.
    float anchor;
    engine::Object* shade;
  };
  std::vector<Window> windows_;
};

// The game scene laid out for the screen in hand. Upright, from the top: the level's title, the board,
// the number panel and the heads-up display, with the banner's room below them. Sideways, the board
// takes the left side at the height the banner leaves, and the title, the panel and the display stand
// beside it. Whatever the shape, what a finger presses is at least a finger's size: the panel's
// numbers and the display's buttons grow out of the board's share, the dialogs fit their room. Turning
// the screen moves the widgets and keeps everything they show.
class GameLayout : public engine::ScreenFit {
 public:
  engine::Text* title = nullptr;
  engine::Object* board = nullptr;
  engine::Object* zoomControl = nullptr;
  engine::Object* trackAcross = nullptr;  // where the zoomed board's view is
  engine::Object* trackDown = nullptr;
  engine::Object* panel = nullptr;
  engine::Object* scrollbar = nullptr;
  engine::Object* hud = nullptr;
  std::vector<engine::Object*> hudButtons;  // left to right (top to bottom when they stand in a column)
  engine::Object* face = nullptr;  // the GameFace's object: the dialogs' screen objects

  void Start() override;
  void Fit() override;

  // The band of the level's title, above the board (upright) or the panel (sideways).
  static constexpr float kTitleBand = 110.0f;
  static constexpr float kBannerRoom = 110.0f;  // the banner and the gap above it

 private:
  DialogsFit dialogs_;
};

}  // namespace digitfit
