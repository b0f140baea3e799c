#pragma once

#include "board/BoardFace.h"
#include "ui/DialogRoots.h"
#include "engine/Engine.h"
#include "engine/Singleton.h"

namespace digitfit {

class BoardMotion;
class CoinCounter;

// The heads-up display of the game scene: the level title, the hint, scan and settings buttons,
// and the dialogs (DialogRoots). The board reaches it as its BoardFace.
class GameFace : public BoardFace, public DialogRoots {
 public:
  static constexpr engine::Instance<GameFace> Inst{};

  engine::Button* btnHint = nullptr;
  engine::Button* btnSettings = nullptr;
  engine::Button* btnScan = nullptr;
  engine::Text* txtLevel = nullptr;
  // The coin counter (CoinCounter.h); a tap on it offers more coins.
  engine::Button* btnCoins = nullptr;
  CoinCounter* coinCounter = nullptr;
  // The board's zoom control (ZoomControl.h), shown where the board's cells are too fine for a finger.
  engine::Button* btnZoom = nullptr;

  void Awake() override;
  void Start() override;

  void HintOnClick();
  void ScanOnClick();
  void SettingsOnClick();
  void CoinsOnClick();
  void HintRequest();
  void ScanRequest();
  void MoreCoinRequest();

  // ---- what the board asks of it
  void ShowLevelTitle(const std::string& title) override;
  void ShowAlert(const std::string& text) override;
  void ShowNotice(const std::string& text) override;
  void ShowCompleted(const std::string& text, const std::string& time, int coins) override;
  bool CoversBoard() const override;
  void HideOffer() override;
  void PlayCellSound() override;
  void DigitsPlaced(const std::vector<Coord>& cells) override;
  void LevelFinished() override;
  // The board's animations (BoardMotion.h).
  BoardMotion* motion = nullptr;

 private:
  void RequestHelp(void (GameFace::*request)());
};

}  // namespace digitfit
