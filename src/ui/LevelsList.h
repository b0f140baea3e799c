#pragma once

#include <map>

#include "engine/Engine.h"

namespace digitfit {

// The levels already finished, on the title: a tile for each with its best time, in columns that
// scroll sideways when there are many. A tile plays its level again, for its best time: no coins,
// and the stored level stays where it is.
class LevelsList : public engine::Component {
 public:
  // A tile: a builder of the scene data puts one under a column.
  using TileMaker = engine::Button* (*)(engine::Object* column, int row, int level, const std::string& best);
  static constexpr int kTilesPerColumn = 4;

  engine::Text* txtTitle = nullptr;
  engine::Button* btnClose = nullptr;
  engine::Object* content = nullptr;  // the scroll view's content, a row of columns
  engine::Object* (*makeColumn)(engine::Object* content) = nullptr;
  TileMaker makeTile = nullptr;

  void Start() override;
  // Lists the finished levels as the store has them and shows the list, scrolled to its start.
  void Show();
  void CloseOnClick();
  // The tile of a level (1-based), nothing when it is not listed.
  engine::Button* Tile(int level) const;
  void TileOnClick(int level);

 private:
  std::map<int, engine::Button*> tiles_;
};

}  // namespace digitfit
