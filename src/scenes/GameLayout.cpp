#include "scenes/GameLayout.h"

#include <algorithm>

#include "data/Common.h"
#include "ui/GameFace.h"

namespace digitfit {

namespace {

constexpr float kGap = 16.0f;  // between the board, the panel and the heads-up display
constexpr float kTitleTop = 24.0f;
constexpr float kTitleHeight = 72.0f;
constexpr float kHudHeight = 92.0f;
constexpr float kHudGap = 10.0f;
// The heads-up display's buttons share its width as on the reference screen: 170, 170, 170 and 180.
constexpr float kHudShares[] = {170.0f, 170.0f, 170.0f, 180.0f};
constexpr float kHudSharesSum = 690.0f;
// Sideways, the column beside the board is at least this wide, and its heads-up display, when the
// column is too short for it below the panel, stands as a column of buttons this wide at its right.
constexpr float kColumnLeast = 480.0f;
constexpr float kHudColumnWidth = 180.0f;
constexpr float kTrack = 8.0f;  // the zoomed board's bars

// How many cells the board's grid lays out.
size_t CellCount(const engine::Object* board, const engine::GridLayout& grid) {
  size_t n = 0;
  for (const auto& child : board->children())
    if (child->activeSelf() && !child->destroyed() && child.get() != grid.backing) ++n;
  return n;
}

}  // namespace

void DialogsFit::Read(const std::vector<DialogRow>& table, const DialogRoots& roots) {
  windows_.clear();
  for (const DialogRow& row : table) {
    engine::Object* root = row.Root(roots);
    engine::Object* window = root ? root->Find(kDialogWindow) : nullptr;
    if (!window) continue;
    const engine::RectTransform& rt = window->rect();
    const float top = (1.0f - rt.anchorMin.y) * engine::kCanvasHeight - rt.anchoredPosition.y;
    const float h = rt.sizeDelta.y;
    const float anchor = row.clearOfBoard ? engine::kCanvasHeight - (top + h) : top + h * 0.5f - engine::kCanvasHeight * 0.5f;
    windows_.push_back({Flow(window), row.clearOfBoard, anchor, root->Find("Shade")});
  }
}

void GameLayout::Start() {
  if (const auto* gameFace = face ? face->GetComponent<GameFace>() : nullptr) dialogs_.Read(GameDialogs(), *gameFace);
  // The board has its cells now: the zoom control shows only where they are too fine for a finger.
  engine().RequestFit();
}

void GameLayout::Fit() {
  const ScreenShape shape = ShapeOf(engine());
  const float m = kScreenMargin;
  const float numberHeight = std::max(kPanelNumberHeight, shape.touch);
  const float panelHeight = PanelHeight(numberHeight);
  const float hudHeight = std::max(kHudHeight, shape.touch);
  bool hudInColumn = false;
  Place boardAt, panelAt, hudAt, band;  // band: the title's band, which the zoom control shares
  if (!shape.sideways()) {
    const float w = shape.width - 2 * m;
    hudAt = {m, shape.height - kBannerRoom - hudHeight, w, hudHeight};
    panelAt = {m, hudAt.y - kGap - panelHeight, w, panelHeight};
    boardAt = {m, kTitleBand, w, panelAt.y - kGap - kTitleBand};
    band = {0.0f, 0.0f, shape.width, kTitleBand};
  } else {
    const float room = shape.height - m - kBannerRoom;
    // The board's margin, the gap beside it and the column's margin leave the column its least width.
    const float side = std::max(0.0f, std::min(room, shape.width - 4 * m - kColumnLeast));
    boardAt = {m, m + (room - side) * 0.5f, side, side};
    const float x0 = boardAt.right() + 2 * m;
    const float w = shape.width - m - x0;
    band = {x0, 0.0f, w, kTitleBand};
    hudInColumn = kTitleBand + panelHeight + kGap + hudHeight + kBannerRoom > shape.height;
    if (!hudInColumn) {
      hudAt = {x0, shape.height - kBannerRoom - hudHeight, w, hudHeight};
      panelAt = {x0, hudAt.y - kGap - panelHeight, w, panelHeight};
    } else {
      hudAt = {x0 + w - kHudColumnWidth, kTitleTop, kHudColumnWidth, 4 * hudHeight + 3 * kHudGap};
      band.w = w - kHudColumnWidth - kGap;
      panelAt = {x0, shape.height - kBannerRoom - panelHeight, band.w, panelHeight};
    }
  }

  Put(board, boardAt);
  Put(panel, panelAt);
  Put(scrollbar, {6.0f, panelHeight - 14.0f, panelAt.w - 12.0f, 8.0f});
  if (auto* rows = panel->GetComponent<engine::ScrollRect>(); rows && rows->content)
    for (const auto& row : rows->content->children()) row->SetSize({kPanelRowWidth, PanelRowHeight(numberHeight)});
  Put(hud, hudAt);
  float x = 0.0f;
  for (size_t i = 0; i < hudButtons.size() && i < std::size(kHudShares); ++i) {
    if (hudInColumn) {
      Put(hudButtons[i], {0.0f, static_cast<float>(i) * (hudHeight + kHudGap), hudAt.w, hudHeight});
      continue;
    }
    const float bw = kHudShares[i] * ((hudAt.w - 3 * kHudGap) / kHudSharesSum);
    Put(hudButtons[i], {x, 0.0f, bw, hudHeight});
    x += bw + kHudGap;
  }

  // The zoom control stands in the title's band at the board's corner, where cells are too fine.
  const auto* grid = board->GetComponent<engine::GridLayout>();
  const size_t cells = grid ? CellCount(board, *grid) : 0;
  const bool fine = cells > 0 && grid->CellsIn({0.0f, 0.0f, boardAt.w, boardAt.h}, cells).cell < engine().TouchTarget();
  zoomControl->SetActive(fine);
  const float zoomSide = shape.touch;
  if (!fine) {
    Put(title->object(), {band.x, kTitleTop, band.w, kTitleHeight});
  } else if (!shape.sideways()) {
    Put(zoomControl, {boardAt.right() - zoomSide, (kTitleBand - zoomSide) * 0.5f, zoomSide, zoomSide});
    const float clear = shape.width - boardAt.right() + zoomSide + m;
    Put(title->object(), {clear, kTitleTop, shape.width - 2 * clear, kTitleHeight});
  } else {
    Put(zoomControl, {band.x, (kTitleBand - zoomSide) * 0.5f, zoomSide, zoomSide});
    Put(title->object(), {band.x + zoomSide + m, kTitleTop, band.w - 2 * (zoomSide + m), kTitleHeight});
  }
  Put(trackAcross, {boardAt.x + kTrack, boardAt.bottom() - 2 * kTrack, boardAt.w - 4 * kTrack, kTrack});
  Put(trackDown, {boardAt.right() - 2 * kTrack, boardAt.y + kTrack, kTrack, boardAt.h - 4 * kTrack});

  dialogs_.Fit(shape, boardAt);
}

void DialogsFit::Fit(const ScreenShape& shape, const Place& boardAt) const {
  const float m = kScreenMargin;
  const Place screen{m, m, shape.width - 2 * m, shape.height - 2 * m};
  for (const Window& w : windows_) {
    Place room = screen;
    float middle = 0.0f;
    engine::Vec2 size;
    if (!w.clearOfBoard) {
      size = w.flow.Fit(shape.touch, {room.w, room.h});
      middle = shape.height * 0.5f + w.anchor;
    } else {
      // Beside the board sideways, below it upright; the shade leaves the board clear.
      if (shape.sideways()) {
        room = {boardAt.right() + 2 * m, m, shape.width - boardAt.right() - 3 * m, shape.height - 2 * m};
        if (w.shade) Put(w.shade, {boardAt.right() + 2.0f, 0.0f, shape.width - boardAt.right() - 2.0f, shape.height});
      } else {
        room = {m, boardAt.bottom() + 10.0f, shape.width - 2 * m, shape.height - boardAt.bottom() - 10.0f - m};
        if (w.shade) Put(w.shade, {0.0f, boardAt.bottom() + 2.0f, shape.width, shape.height - boardAt.bottom() - 2.0f});
      }
      size = w.flow.Fit(shape.touch, {room.w, room.h});
      middle = shape.height - w.anchor - size.y * 0.5f;
    }
    Put(w.flow.window(), CentreIn(room, size, middle));
  }
}

}  // namespace digitfit
