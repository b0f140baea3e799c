/*
 * Rebuilds the list of finished levels from the store each time it is shown, and starts a replay
 * when a tile is tapped. Levels count from 1 here, while Play::Replay is given the level less one.
 */
#include "ui/LevelsList.h"

#include "board/GameScene.h"
#include "board/LevelMaker.h"
#include "data/Progress.h"
#include "ui/AudioPlay.h"

namespace digitfit {

void LevelsList::Start() {
  btnClose->AddListener([this] { CloseOnClick(); });
}

void LevelsList::Show() {
  // Going from the last child down keeps the remaining indexes valid if a removal shifts them. The
  // tile map is emptied as well, since its pointers belong to the old tiles.
  for (size_t i = content->childCount(); i-- > 0;) engine().Destroy(content->child(i));
  tiles_.clear();
  // The levels are played in order: every one before the stored level is finished.
  const int finished = GameScene::GetCurrentLevel();
  txtTitle->SetText(finished > 0 ? "FINISHED LEVELS" : "NO LEVEL FINISHED YET");
  engine::Object* column = nullptr;
  for (int level = 1; level <= finished; ++level) {
    // With 4 tiles to a column, level 5 gives (5 - 1) % 4 = 0 and so opens the second column.
    const int row = (level - 1) % kTilesPerColumn;
    if (row == 0) column = makeColumn(content);
    const Progress::LevelRecord record = Progress::RecordOf(level);
    const std::string best = record.bestMs ? Progress::ClockText(*record.bestMs / 1000) : "-";
    engine::Button* tile = makeTile(column, row, level, best);
    tile->AddListener([this, level] { TileOnClick(level); });
    tiles_[level] = tile;
  }
  if (auto* scroll = object()->GetComponentInChildren<engine::ScrollRect>(); scroll && scroll->horizontalScrollbar)
    scroll->horizontalScrollbar->SetValue(0.0f);
  object()->SetActive(true);
}

void LevelsList::CloseOnClick() {
  Common::ClickSound();
  object()->SetActive(false);
}

engine::Button* LevelsList::Tile(int level) const {
  auto at = tiles_.find(level);
  return at == tiles_.end() ? nullptr : at->second;
}

void LevelsList::TileOnClick(int level) {
  Common::ClickSound();
  StartPlay(engine(), Play::Replay(level - 1));
}

}  // namespace digitfit
