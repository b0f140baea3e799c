/*
 * Ties the button, its sign and the two edge bars to the board's zoom view. OnClick toggles the
 * zoom, and the view's zoomChanged callback runs Show, so the sign also follows a zoom made
 * without the button.
 */
#include "ui/ZoomControl.h"

#include "board/GameScene.h"
#include "engine/ZoomView.h"

namespace digitfit {

namespace {

constexpr const char* kZoomIn = "+";
constexpr const char* kZoomOut = "\u2212";

}  // namespace

void ZoomControl::Start() {
  if (button) button->AddListener([this] { OnClick(); });
  GameScene* scene = GameScene::Inst.Get();
  engine::ZoomView* zoom = scene ? scene->BoardZoom() : nullptr;
  if (zoom) {
    zoom->trackAcross = trackAcross;
    zoom->trackDown = trackDown;
    zoom->zoomChanged = [this] { Show(); };
  }
  Show();
}

void ZoomControl::OnClick() {
  GameScene* scene = GameScene::Inst.Get();
  engine::ZoomView* zoom = scene ? scene->BoardZoom() : nullptr;
  if (!zoom) return;
  // About the selected slot, which then stands whole in the view where it fits.
  std::vector<Coord> slot;
  // An index outside the list leaves the slot empty, and the zoom then centres on the middle of
  // the view.
  if (scene->selectedIdx >= 0 && scene->selectedIdx < static_cast<int>(scene->numberLst.size()))
    slot = scene->numberLst[static_cast<size_t>(scene->selectedIdx)].cells;
  const engine::Rect view = engine().WorldRect(zoom->object());
  engine::Vec2 at{view.x + view.w * 0.5f, view.y + view.h * 0.5f};
  if (!slot.empty()) {
    engine::Rect first = engine().WorldRect(scene->mapInfo.at(slot.front()).cellBtn);
    engine::Rect last = engine().WorldRect(scene->mapInfo.at(slot.back()).cellBtn);
    // The middle of the box from the first cell to the last: with x of 0 and 3 and a width of 1,
    // it is (0 + 3 + 1) / 2 = 2.
    at = {(first.x + last.x + last.w) * 0.5f, (first.y + first.h + last.y) * 0.5f};
  }
  zoom->ToggleAt(at);
  scene->KeepCellsInView(slot);
}

void ZoomControl::Show() {
  GameScene* scene = GameScene::Inst.Get();
  engine::ZoomView* zoom = scene ? scene->BoardZoom() : nullptr;
  const bool zoomed = zoom && zoom->zoom() > 1.0f;
  if (sign) sign->SetText(zoomed ? kZoomOut : kZoomIn);
  if (trackAcross) trackAcross->SetActive(zoomed);
  if (trackDown) trackDown->SetActive(zoomed);
}

}  // namespace digitfit
