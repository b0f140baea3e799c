// The board's zoom: how far the zoom control magnifies a board whose cells are too fine for a finger,
// and the selected slot kept in view while zoomed.

#include <algorithm>

#include "board/GameScene.h"
#include "engine/ZoomView.h"

namespace digitfit {

namespace {

// Cells already large enough still grow this much when zoomed, so that it always shows.
constexpr float kLeastTapZoom = 1.5f;

}  // namespace

engine::ZoomView* GameScene::BoardZoom() const {
  return frameOfCellBtns ? frameOfCellBtns->GetComponent<engine::ZoomView>() : nullptr;
}

void GameScene::SetUpBoardZoom() {
  engine::ZoomView* zoom = BoardZoom();
  if (!zoom) return;
  // Asked at each zoom: the window may have changed size since the board was built.
  zoom->tapZoom = [this] {
    engine::ZoomView* view = BoardZoom();
    if (!view || mapInfo.rows() == 0 || mapInfo.cols() == 0 || !mapInfo(0, 0).cellBtn) return kLeastTapZoom;
    auto& e = engine();
    const engine::Rect cell = view->Unzoomed(e.WorldRect(mapInfo(0, 0).cellBtn));
    const float pixels = cell.w * e.CanvasScale();
    if (pixels <= 0.0f) return kLeastTapZoom;
    // A pixel over the target, so that no rounding of the cell's edges to whole pixels leaves it short.
    return std::max(kLeastTapZoom, (e.TouchTargetPixels() + 1.0f) / pixels);
  };
}

void GameScene::KeepCellsInView(const std::vector<Coord>& cells) {
  engine::ZoomView* zoom = BoardZoom();
  if (!zoom || zoom->zoom() <= 1.0f || cells.empty()) return;
  auto& e = engine();
  bool any = false;
  engine::Rect box;
  for (const auto& c : cells) {
    if (!mapInfo.Contains(c.row, c.col) || !mapInfo.at(c).cellBtn) continue;
    const engine::Rect r = e.WorldRect(mapInfo.at(c).cellBtn);
    if (!any) {
      box = r;
    } else {
      const float x1 = std::max(box.x + box.w, r.x + r.w);
      const float y1 = std::max(box.y + box.h, r.y + r.h);
      box.x = std::min(box.x, r.x);
      box.y = std::min(box.y, r.y);
      box.w = x1 - box.x;
      box.h = y1 - box.y;
    }
    any = true;
  }
  if (any) zoom->Reveal(box);
}

}  // namespace digitfit
