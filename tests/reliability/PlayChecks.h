#pragma once

#include <string>

#include "board/GameScene.h"
#include "engine/Engine.h"

namespace reliability {

// What must hold after every step of play, whatever the taps and waits were: indices in range,
// placed strings that are numbers of the level and that the board spells, struck widgets for
// exactly the placed numbers, a wallet and a level that move only by the game's own amounts, a
// touch gate that opens again once nothing is on screen and nothing waits, and then a board in its
// resting colours.
struct PlayRules {
  // Off where the store can be written behind the game's back with values it never writes itself.
  bool gateReopens = true;
  // At rest no cell keeps the red or the orange of a routine.
  bool coloursSettle = true;
  // At rest the cells of the selected slot, and only they, are green.
  bool selectionShows = true;
};

class PlayChecker {
 public:
  using Rules = PlayRules;
  explicit PlayChecker(engine::Engine& engine, Rules rules = {});

  void SetRules(Rules rules) { rules_ = rules; }

  // Takes the store as it stands as the point the wallet and the level move from.
  void Rebase();

  // Checks the game after one more protocol line ran; the first broken rule, or "" when all hold.
  std::string AfterStep(const std::string& line);

  // Checks of the board alone, for any moment.
  std::string CheckBoard();

  int completions() const { return completions_; }
  // How often the wallet moved by each amount: a hint, a scan, a reward (completions above).
  int hints() const { return hints_; }
  int scans() const { return scans_; }
  int rewards() const { return rewards_; }

 private:
  std::string CheckWalletAndLevel(bool rebaseOnly);
  std::string CheckGate();
  std::string CheckColoursAtRest();

  engine::Engine& engine_;
  Rules rules_;
  int coins_ = 0;
  int level_ = 0;
  int imports_ = 0;  // the store's imports seen
  // The scene whose completion was counted.
  engine::Ref<digitfit::GameScene> completedScene_;
  int completions_ = 0;
  int hints_ = 0;
  int scans_ = 0;
  int rewards_ = 0;
  // Whether the scene's level has the shape the shipped levels have (straight slots, one slot per
  // direction through a cell, no number twice, the cells shown from the start exactly the given
  // number's); the board's spelling, the panel's marks and the resting colours are only defined
  // for those.
  engine::Ref<digitfit::GameScene> shapeOf_;
  bool wellShaped_ = true;
};

// True when the line writes the store directly (the sim's pref command).
bool WritesStore(const std::string& line);

}  // namespace reliability
