/*
 * Turns key presses into clicks on the buttons a finger would use, so the game's rules stay in
 * those buttons' own handlers. It keeps two independent positions: a cursor over the board's
 * cells, and a focus on a panel number or another button. Each is marked by a ring that is a child
 * of the object it marks. Typed digits form a prefix that belongs to one selected slot and picks
 * the focused number. Before a click, Reaches asks the engine whether a tap at the button's centre
 * would land on it.
 */
#include "ui/Keyboard.h"

#include <algorithm>
#include <cstdlib>

#include "board/GameScene.h"
#include "data/Common.h"
#include "engine/WidgetBuilders.h"
#include "ui/GameFace.h"
#include "ui/GameWidgets.h"

namespace digitfit {

namespace {

constexpr Color32 kRingColour{255, 64, 160, 255};
constexpr float kRingWidth = 6.0f;

// A frame drawn just inside the object's edges, over what it shows; it takes no taps.
engine::Object* AddRing(engine::Object* parent) {
  return ui::AddFrame(parent, "KeyRing", engine::Stretch(), kRingColour, kRingWidth);
}

// The ring's parent tells where it is, so a ring already on the target is left alone. Otherwise
// the old one is destroyed and a new one built; a null target only removes it.
void MoveRing(engine::Ref<engine::Object>& ring, engine::Object* to) {
  if (engine::Object* old = ring.Get(); old && old->parent() == to) return;
  if (engine::Object* old = ring.Get()) old->engine().Destroy(old);
  ring = to ? AddRing(to) : nullptr;
}

// A failed or empty board counts as none, so the handlers given this scene can rely on a grid with
// at least one row.
GameScene* Board() {
  GameScene* scene = GameScene::Inst.Get();
  return scene && !scene->levelFailed && scene->mapInfo.rows() > 0 ? scene : nullptr;
}

engine::Button* ButtonOf(engine::Object* o) { return o ? o->GetComponent<engine::Button>() : nullptr; }

}  // namespace

void Keyboard::OnKey(const engine::KeyPress& key) {
  GameScene* scene = Board();
  using engine::Key;
  // Enter and Tab run without a board, which lets them work on the title; the other keys do
  // nothing there.
  switch (key.key) {
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
      if (scene)
        MoveCursor(*scene, key.key == Key::Up ? -1 : key.key == Key::Down ? 1 : 0,
                   key.key == Key::Left ? -1 : key.key == Key::Right ? 1 : 0);
      break;
    case Key::Space:
      if (scene) TapCursorCell(*scene);
      break;
    case Key::Digit:
      if (scene) Type(*scene, key.symbol);
      break;
    case Key::Backspace:
      if (scene) Untype(*scene);
      break;
    case Key::Enter:
      Enter();
      break;
    case Key::Tab:
      Tab(key.shift);
      break;
    case Key::Letter: {
      GameFace* face = GameFace::Inst.Get();
      if (!scene || !face) break;
      engine::Button* button = key.symbol == 'h' ? face->btnHint : key.symbol == 's' ? face->btnScan : nullptr;
      if (Reaches(button)) button->Click();
      break;
    }
  }
}

// The hit test at the centre is what makes dialogs block keys: if something else takes the tap
// there, the button is refused. A rectangle at x = 100 and 40 wide is tested at x = 120. Null and
// hidden buttons are refused first.
bool Keyboard::Reaches(const engine::Button* button) const {
  if (button == nullptr || !engine().IsShown(button->object())) return false;
  const engine::Rect r = engine().WorldRect(button->object());
  return engine().HitTest({r.x + r.w * 0.5f, r.y + r.h * 0.5f}) == button;
}

// ---------------------------------------------------------------- the cell cursor

void Keyboard::ShowCursor(GameScene& scene) {
  const Grid& grid = scene.mapInfo;
  // A tap on the board moves the cursor to the tapped cell.
  if (!(scene.touchedCoord == lastTouched_) && grid.Contains(scene.touchedCoord.row, scene.touchedCoord.col)) {
    // Remembering the tap makes it count once. Without this, a cursor moved on by the arrows would
    // be pulled back to the old tap at the next call.
    lastTouched_ = scene.touchedCoord;
    cursor_ = scene.touchedCoord;
  }
  // True at first, as the cursor starts at {-1, -1}, and again if the cursor lies outside the
  // present grid. The loop over the numbers does not stop early, so of several filled entries the
  // last one decides.
  if (!grid.Contains(cursor_.row, cursor_.col)) {
    // From the given number's first cell, else the first open one.
    for (const auto& entry : scene.numberLst)
      if (entry.isFilled && !entry.cells.empty()) cursor_ = entry.cells.front();
    for (int r = 0; r < grid.rows() && !grid.Contains(cursor_.row, cursor_.col); ++r)
      for (int c = 0; c < grid.cols(); ++c)
        if (grid(r, c).digit >= 0) {
          // The break leaves only the column loop; the row loop then ends because the cursor is
          // now inside the grid.
          cursor_ = {r, c};
          break;
        }
  }
  if (!grid.Contains(cursor_.row, cursor_.col)) return;
  MoveRing(cursorRing_, grid.at(cursor_).cellBtn);
  scene.KeepCellsInView({cursor_});
}

void Keyboard::MoveCursor(GameScene& scene, int dRow, int dCol) {
  // Both values are taken before ShowCursor, which may create the ring and move the cursor;
  // afterwards the two cases could not be told apart.
  const bool shown = cursorShown();
  const Coord before = cursor_;
  ShowCursor(scene);
  const Grid& grid = scene.mapInfo;
  if (!grid.Contains(cursor_.row, cursor_.col) || !Reaches(ButtonOf(grid.at(cursor_).cellBtn))) return;
  // The first key shows where the cursor is; a tap elsewhere moved it, so that one shows too.
  if (!shown || !(before == cursor_)) return;
  // The next open cell that way, over blank ones; with none in line, the nearest beyond the cursor's
  // row or column that way, so that no part of a board is out of the cursor's reach.
  Coord next = cursor_;
  for (Coord c{cursor_.row + dRow, cursor_.col + dCol}; grid.Contains(c.row, c.col); c = {c.row + dRow, c.col + dCol})
    if (grid.at(c).digit >= 0) {
      next = c;
      break;
    }
  if (next == cursor_) {
    int best = -1;
    for (int r = 0; r < grid.rows(); ++r)
      for (int c = 0; c < grid.cols(); ++c) {
        // Steps in the direction of the key; zero or less means level with the cursor or behind
        // it.
        const int ahead = (r - cursor_.row) * dRow + (c - cursor_.col) * dCol;
        if (ahead <= 0 || grid(r, c).digit < 0) continue;
        const int aside = dRow != 0 ? std::abs(c - cursor_.col) : std::abs(r - cursor_.row);
        // Distance ahead outweighs distance aside as long as the latter stays below 1000. Going
        // right from row 2, column 3, the cell at (0, 4) costs 1 * 1000 + 2 = 1002 and the one at
        // (3, 5) costs 2001, so (0, 4) wins. On a tie the first in row order is kept.
        const int cost = ahead * 1000 + aside;
        if (best < 0 || cost < best) {
          best = cost;
          next = {r, c};
        }
      }
  }
  cursor_ = next;
  ShowCursor(scene);
}

void Keyboard::TapCursorCell(GameScene& scene) {
  ShowCursor(scene);
  const Grid& grid = scene.mapInfo;
  if (!grid.Contains(cursor_.row, cursor_.col)) return;
  engine::Button* cell = ButtonOf(grid.at(cursor_).cellBtn);
  if (!Reaches(cell)) return;
  cell->Click();
  // Whatever cell the click leaves in touchedCoord is marked as seen, so ShowCursor does not take
  // it for a new tap.
  lastTouched_ = scene.touchedCoord;
}

// ---------------------------------------------------------------- typed digits and the focus

TxtInput* Keyboard::FirstNumberStartingWith(GameScene& scene, const std::string& digits) const {
  if (scene.selectedIdx < 0 || scene.selectedIdx >= static_cast<int>(scene.numberLst.size())) return nullptr;
  // The length must match exactly, not just the prefix: for a slot of 4 cells and the digits "12",
  // 1234 fits but 123 does not. Panel rows are searched in order, passing over hidden and already
  // chosen numbers.
  const size_t length = scene.numberLst[static_cast<size_t>(scene.selectedIdx)].cells.size();
  for (int r = 0; r < scene.PanelRowCount(); ++r)
    for (TxtInput* w : scene.PanelRow(r)->rowLst)
      if (w->object()->activeSelf() && !w->isChosen && w->originalStr.size() == length &&
          w->originalStr.compare(0, digits.size(), digits) == 0)
        return w;
  return nullptr;
}

void Keyboard::Type(GameScene& scene, char digit) {
  if (scene.selectedIdx < 0) return;
  // Digits typed for another slot must not run on into this one.
  if (typedFor_ != scene.selectedIdx) typed_.clear();
  typedFor_ = scene.selectedIdx;
  const std::string wanted = typed_ + digit;
  // A digit that no number goes on with is not taken; nor is one while a dialog covers the panel.
  TxtInput* number = FirstNumberStartingWith(scene, wanted);
  if (!number) return;
  engine::Scrollbar* bar = scene.scrView->GetComponent<engine::ScrollRect>()->horizontalScrollbar;
  // The number has to be scrolled into view before Reaches can test it, so the old position is
  // kept and put back if the number turns out to be covered. The typed digits then stay as they
  // were too.
  const float scrolled = bar ? bar->value() : 0.0f;
  RevealNumber(scene, *number);
  if (!Reaches(ButtonOf(number->object()))) {
    if (bar) bar->SetValue(scrolled);
    return;
  }
  typed_ = wanted;
  Focus(number->object());
}

void Keyboard::Untype(GameScene& scene) {
  if (typed_.empty()) return;
  typed_.pop_back();
  // The shorter prefix is searched afresh, so the focus may go back to an earlier number. With no
  // digits left, the focus is removed.
  TxtInput* number = typed_.empty() ? nullptr : FirstNumberStartingWith(scene, typed_);
  if (number) RevealNumber(scene, *number);
  Focus(number ? number->object() : nullptr);
}

void Keyboard::RevealNumber(GameScene& scene, TxtInput& number) {
  auto* scroll = scene.scrView->GetComponent<engine::ScrollRect>();
  engine::Object* row = number.object()->parent();
  if (!scroll || !scroll->horizontalScrollbar || !row) return;
  const float view = engine().WorldRect(scroll->viewport).w;
  // How far the content can move under the view. At zero or less everything fits, and the division
  // below must not be reached.
  const float travel = scene.scrviewContent->size().x - view;
  if (travel <= 0.0f) return;
  const float left = row->anchoredPosition().x - row->size().x * 0.5f;
  // The scrollbar's value is a fraction of the travel. With content 1000 wide and a view of 400,
  // travel is 600; a row from 500 to 600 seen from offset 0 ends past 400, so the offset becomes
  // 200 and the value 200 / 600, about 0.33.
  float offset = scroll->horizontalScrollbar->value() * travel;
  if (left < offset) offset = left;
  if (left + row->size().x > offset + view) offset = left + row->size().x - view;
  scroll->horizontalScrollbar->SetValue(offset / travel);
}

void Keyboard::Focus(engine::Object* target) {
  focus_ = target;
  MoveRing(focusRing_, target);
}

void Keyboard::Enter() {
  engine::Object* target = focus_.Get();
  engine::Button* button = ButtonOf(target);
  // Also covers having no focus: ButtonOf gives null and Reaches refuses it, so target is not null
  // below.
  if (!Reaches(button)) return;
  // A number is placed as a tap on it would; the digits typed for it are done with.
  if (target->GetComponent<TxtInput>()) {
    // Cleared before the click, so the click's handler runs with no prefix or ring left over.
    // Other buttons keep the focus, and Enter can press them again.
    typed_.clear();
    Focus(nullptr);
  }
  button->Click();
}

// ---------------------------------------------------------------- Tab through the buttons

std::vector<engine::Button*> Keyboard::TabStops() const {
  // Read directly rather than through Board(), so that buttons can still be reached when the level
  // failed or there is no scene.
  GameScene* scene = GameScene::Inst.Get();
  std::vector<engine::Button*> stops;
  engine().VisitDrawOrder([&](engine::Object& o, const engine::Rect&) {
    engine::Button* button = o.GetComponent<engine::Button>();
    // The board's cells and the panel's numbers have keys of their own.
    if (!button || o.GetComponent<TxtInput>() || (scene && o.parent() == scene->frameOfCellBtns)) return;
    if (Reaches(button)) stops.push_back(button);
  });
  return stops;
}

void Keyboard::Tab(bool backwards) {
  const std::vector<engine::Button*> stops = TabStops();
  if (stops.empty()) return;
  // The focus is leaving the typed number, so its digits go too. Panel numbers are not among the
  // stops, so Tab from one starts at the first stop, or at the last when going backwards.
  typed_.clear();
  auto at = std::find(stops.begin(), stops.end(), ButtonOf(focus_.Get()));
  size_t next = 0;
  if (at != stops.end()) {
    const size_t i = static_cast<size_t>(at - stops.begin());
    // Adding the size first keeps the unsigned index from wrapping below zero: of 5 stops,
    // backwards from 0 gives (0 + 5 - 1) % 5 = 4.
    next = backwards ? (i + stops.size() - 1) % stops.size() : (i + 1) % stops.size();
  } else if (backwards) {
    next = stops.size() - 1;
  }
  Focus(stops[next]->object());
}

}  // namespace digitfit
