#include "reliability/PlayChecks.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "adsim/SimAdNetworks.h"
#include "board/GameScene.h"
#include "data/Common.h"
#include "data/Progress.h"
#include "scenes/DialogTable.h"
#include "scenes/Scenes.h"
#include "ui/GameFace.h"
#include "ui/MoveDialog.h"

namespace reliability {

namespace Common = digitfit::Common;
using digitfit::GameFace;
using digitfit::GameScene;
using digitfit::NumberEntry;
using digitfit::TxtInput;

namespace {

GameScene* StartedScene(engine::Engine& e) {
  GameScene* scene = GameScene::Inst.Get();
  if (e.sceneName() != digitfit::kGameScene || !scene || !scene->started()) return nullptr;
  return scene;
}

bool AnyDialogShown() {
  GameFace* face = GameFace::Inst.Get();
  if (!face) return false;
  for (const digitfit::DialogRow& dialog : digitfit::GameDialogs())
    if (dialog.Shown(*face)) return true;
  return false;
}

template <class... Parts>
std::string Say(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

}  // namespace

bool WritesStore(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  return word == "pref";
}

PlayChecker::PlayChecker(engine::Engine& engine, Rules rules) : engine_(engine), rules_(rules) {
  Rebase();
}

namespace {

bool WellShaped(const std::vector<NumberEntry>& list, const digitfit::Grid& grid) {
  // The cells shown from the start are exactly the given number's: the board shows the given
  // number from them and takes it as placed.
  std::set<std::pair<int, int>> shown;
  for (int r = 0; r < grid.rows(); ++r)
    for (int c = 0; c < grid.cols(); ++c)
      if (grid(r, c).state == digitfit::EXPOSED_INITIALLY) shown.insert({r, c});
  for (const NumberEntry& e : list) {
    if (!e.isFilled) continue;
    std::set<std::pair<int, int>> cells;
    for (const auto& c : e.cells) cells.insert({c.row, c.col});
    if (cells != shown) return false;
  }
  std::set<std::string> seen;
  std::set<std::tuple<int, int, int>> taken;  // direction, row, col
  for (const NumberEntry& e : list) {
    if (!seen.insert(digitfit::Lowered(e.digits)).second) return false;
    for (size_t i = 0; i < e.cells.size(); ++i) {
      const auto& c = e.cells[i];
      const auto& first = e.cells[0];
      const int step = static_cast<int>(i);
      const bool straight = e.direction == digitfit::HOR ? (c.row == first.row && c.col == first.col + step)
                                                         : (c.col == first.col && c.row == first.row + step);
      if (!straight || !taken.insert({e.direction, c.row, c.col}).second) return false;
    }
  }
  return true;
}

}  // namespace

void PlayChecker::Rebase() {
  engine::Engine::Scope scope(engine_);
  coins_ = Common::GetInt(Common::KEY_TOTAL_COIN);
  level_ = Common::GetInt(Common::KEY_CURR_LEVEL);
  GameScene* scene = StartedScene(engine_);
  completedScene_ = scene && scene->levelCompleted ? scene : nullptr;
}

std::string PlayChecker::AfterStep(const std::string& line) {
  engine::Engine::Scope scope(engine_);
  if (std::string why = CheckBoard(); !why.empty()) return why;
  // A write of the protocol's own, or an import the player chose, moves the wallet and the level as
  // no play does.
  const int imports = engine_.Local<digitfit::StoreImports>().count;
  const bool replaced = imports != imports_;
  imports_ = imports;
  if (std::string why = CheckWalletAndLevel(WritesStore(line) || replaced); !why.empty()) return why;
  if (rules_.gateReopens)
    if (std::string why = CheckGate(); !why.empty()) return why;
  if (rules_.coloursSettle)
    if (std::string why = CheckColoursAtRest(); !why.empty()) return why;
  return "";
}

std::string PlayChecker::CheckBoard() {
  engine::Engine::Scope scope(engine_);
  GameScene* scene = StartedScene(engine_);
  if (!scene) return "";
  const auto& list = scene->numberLst;
  const int n = static_cast<int>(list.size());
  auto inRange = [n](int idx) { return idx >= -1 && idx < n; };
  if (!inRange(scene->selectedIdx)) return Say("selectedIdx ", scene->selectedIdx, " is outside -1..", n - 1);
  if (!inRange(scene->lastFilledIdx)) return Say("lastFilledIdx ", scene->lastFilledIdx, " is outside -1..", n - 1);
  if (!inRange(scene->rejectedIdx)) return Say("rejectedIdx ", scene->rejectedIdx, " is outside -1..", n - 1);
  for (int w : scene->wrongIdxLst)
    if (w < 0 || w >= n) return Say("wrongIdxLst holds ", w, ", outside 0..", n - 1);
  if (scene->levelFailed) return "";
  // A handle, not an address: a new scene can take the place of the old one.
  if (shapeOf_.Get() != scene) {
    shapeOf_ = scene;
    wellShaped_ = WellShaped(list, scene->mapInfo);
  }
  if (scene->selectedIdx >= 0 && list[static_cast<size_t>(scene->selectedIdx)].isFilled)
    return "the given number's slot is selected";

  // Each number of the level can sit in at most as many slots as the level has copies of it.
  std::map<std::string, int> copies;
  for (const NumberEntry& e : list) ++copies[digitfit::Lowered(e.digits)];
  std::set<const TxtInput*> struck;
  for (size_t i = 0; i < list.size(); ++i) {
    const NumberEntry& e = list[i];
    if (e.filledStr.empty()) continue;
    const std::string slot = Say("slot ", i, " (", e.digits, ")");
    if (e.filledStr.size() != e.cells.size())
      return Say(slot, " holds '", e.filledStr, "', not as long as its ", e.cells.size(), " cells");
    if (--copies[digitfit::Lowered(e.filledStr)] < 0)
      return Say(slot, " holds '", e.filledStr, "', which is no number of the level or is placed twice");
    const std::string spelled = GameScene::ReadSlotText(scene->mapInfo, e.cells);
    if (wellShaped_ && !digitfit::SameDigits(spelled, e.filledStr))
      return Say(slot, " holds '", e.filledStr, "' but its cells read '", spelled, "'");
    if (const TxtInput* w = scene->FindNumberWidget(e.filledStr)) struck.insert(w);
  }
  // A cell shows a digit exactly when it is no longer hidden.
  for (int r = 0; r < scene->mapInfo.rows(); ++r)
    for (int c = 0; c < scene->mapInfo.cols(); ++c) {
      const digitfit::CellInfo& cell = scene->mapInfo(r, c);
      const engine::Text* label = GameScene::CellLabel(cell);
      if (cell.digit < 0 || !label) continue;
      if (label->text().empty() != (cell.state == digitfit::HIDDEN))
        return Say("cell ", r, " ", c, " has state ", cell.state, " and shows '", label->text(), "'");
    }
  // The numbers still to place of the selected slot's length stand out; placed ones never do.
  const size_t lit = scene->selectedIdx >= 0 ? list[static_cast<size_t>(scene->selectedIdx)].cells.size() : 0;
  for (int r = 0; r < scene->PanelRowCount(); ++r)
    for (const TxtInput* w : scene->PanelRow(r)->rowLst) {
      if (!w->object()->activeSelf()) continue;
      const auto bg = digitfit::ToColor32(w->Background()->color());
      const auto fg = digitfit::ToColor32(w->txt->color());
      const bool shouldStandOut = !w->isChosen && w->originalStr.size() == lit;
      const bool standsOut = bg == Common::strBgHLColor && fg == Common::strHLColor;
      const bool plain = bg == Common::strBgNormalColor && fg == Common::strNormalColor;
      if (shouldStandOut ? !standsOut : !plain)
        return Say("panel widget '", w->originalStr, "' (row ", r, ") is ", standsOut ? "highlighted" : "not highlighted",
                   plain ? "" : " nor plain", " with slot ", scene->selectedIdx, " selected");
    }
  for (int r = 0; wellShaped_ && r < scene->PanelRowCount(); ++r) {
    for (const TxtInput* w : scene->PanelRow(r)->rowLst) {
      const bool marked = w->lineMark && w->lineMark->activeSelf();
      const bool placed = struck.count(w) != 0;
      if (w->isChosen != placed || marked != placed)
        return Say("panel widget '", w->originalStr, "' (row ", r, ") is ", w->isChosen ? "" : "not ", "chosen and ",
                   marked ? "" : "not ", "struck, but its number is ", placed ? "" : "not ", "placed");
    }
  }
  return "";
}

std::string PlayChecker::CheckWalletAndLevel(bool rebaseOnly) {
  const int coins = Common::GetInt(Common::KEY_TOTAL_COIN);
  const int level = Common::GetInt(Common::KEY_CURR_LEVEL);
  // A level is completed at the placement that fills the board: its coins and the next level are
  // stored then, the dialog follows later.
  GameScene* scene = StartedScene(engine_);
  const bool completed = scene && scene->levelCompleted && completedScene_.Get() != scene;
  if (completed) completedScene_ = scene;
  const int before = coins_;
  const int levelBefore = level_;
  coins_ = coins;
  level_ = level;
  if (completed) ++completions_;
  if (rebaseOnly) return "";

  // One step pays at most one of the table's amounts, besides a completion of the levels in order
  // or of a day's puzzle the first time (a level played again pays nothing); the total stops at the
  // ends of the int range.
  const digitfit::Play::Kind kind = completed ? scene->play.kind : digitfit::Play::Kind::Levels;
  const bool pays = completed && kind != digitfit::Play::Kind::Replay;
  const int allowed[] = {0, -Common::COIN_PER_HINT, -Common::COIN_PER_SCAN, Common::COIN_PER_REWARD};
  const int64_t base = int64_t{before} + (pays ? Common::COIN_PER_LEVEL_SUCCESS : 0);
  const int* paid = std::find_if(std::begin(allowed), std::end(allowed), [&](int amount) {
    return std::clamp<int64_t>(base + amount, INT_MIN, INT_MAX) == coins ||
           (kind == digitfit::Play::Kind::Daily && std::clamp<int64_t>(before + int64_t{amount}, INT_MIN, INT_MAX) == coins);
  });
  if (paid == std::end(allowed))
    return Say("the coin total went from ", before, " to ", coins, completed ? " with a level completed" : "");
  if (before >= 0 && coins < 0) return Say("the coin total went below 0: ", before, " to ", coins);
  hints_ += *paid == -Common::COIN_PER_HINT;
  scans_ += *paid == -Common::COIN_PER_SCAN;
  rewards_ += *paid == Common::COIN_PER_REWARD;

  // Only a completion of the levels in order moves the stored level: to the one after the level
  // played, which is the stored one brought into range; past the shipped levels play goes on.
  const bool moves = completed && kind == digitfit::Play::Kind::Levels;
  const int expected = moves ? scene->levelId.n + 1 : levelBefore;
  if (level != expected)
    return Say("the stored level went from ", levelBefore, " to ", level,
               completed ? " on a completion" : " with no level completed");
  if (levelBefore >= 0 && levelBefore <= digitfit::Progress::kLastLevelIndex &&
      (level < 0 || level > digitfit::Progress::kLastLevelIndex))
    return Say("the stored level left 0..", digitfit::Progress::kLastLevelIndex, ": ", level);
  return "";
}

std::string PlayChecker::CheckColoursAtRest() {
  engine::Engine& e = engine_;
  GameScene* scene = StartedScene(e);
  if (!scene || scene->levelFailed || AnyDialogShown() || e.SecondsToNextRoutine()) return "";
  // A cell listed twice in one number is saved and restored twice by a flash: only the shipped
  // shape of level says what the resting colours are.
  if (!wellShaped_) return "";
  const auto& grid = scene->mapInfo;
  for (int r = 0; r < grid.rows(); ++r)
    for (int c = 0; c < grid.cols(); ++c) {
      const engine::Image* bg = GameScene::CellBackground(grid(r, c));
      if (!bg) continue;
      const digitfit::Color32 colour = digitfit::ToColor32(bg->color());
      if (colour == Common::alertColor || colour == Common::combColor32)
        return Say("cell ", r, " ", c, " stays ", colour == Common::alertColor ? "red" : "orange",
                   " with nothing on screen and nothing waiting");
      if (rules_.selectionShows && grid(r, c).digit >= 0) {
        const bool selected = scene->selectedIdx >= 0 &&
            digitfit::BoardRules::ContainsCell(scene->numberLst[static_cast<size_t>(scene->selectedIdx)].cells, r, c);
        const bool green = colour == Common::hlCellColor;
        if (selected != green)
          return Say("cell ", r, " ", c,
                     selected ? " of the selected slot is not green" : " is green outside the selected slot");
      }
    }
  return "";
}

std::string PlayChecker::CheckGate() {
  engine::Engine& e = engine_;
  GameScene* scene = StartedScene(e);
  if (!scene || scene->levelFailed || scene->touchAllowed) return "";
  if (AnyDialogShown() || e.SecondsToNextRoutine()) return "";
  // A playing video stands over the board like a dialog.
  const auto* networks = digitfit::adsim::SimAdNetworks::Of(e);
  if (networks && networks->VideoNetwork() != digitfit::adsim::SimAdNetworks::Network::None) return "";
  return "taps stay refused with no dialog shown and nothing waiting: the game is locked";
}

}  // namespace reliability
