#pragma once

#include "engine/Engine.h"
#include "engine/Singleton.h"

namespace digitfit {

class CoinCounter;

// The heads-up display of the game scene: the level title, the hint, scan and settings buttons,
// and the four dialogs.
class GameFace : public engine::Component {
 public:
  static constexpr engine::Instance<GameFace> Inst{};

  engine::Object* canvasAlert = nullptr;
  engine::Object* canvasSettings = nullptr;
  engine::Object* canvasSuggestion = nullptr;
  engine::Object* canvasSS = nullptr;
  engine::Object* canvasHowTo = nullptr;  // the first level's guide
  // The question before a reset (ConfirmDialog.h).
  engine::Object* canvasConfirm = nullptr;
  engine::Button* btnHint = nullptr;
  engine::Button* btnSettings = nullptr;
  engine::Button* btnScan = nullptr;
  engine::Text* txtLevel = nullptr;
  // The coin counter (CoinCounter.h); a tap on it offers more coins.
  engine::Button* btnCoins = nullptr;
  CoinCounter* coinCounter = nullptr;

  void Awake() override;
  void Start() override;

  void HintOnClick();
  void ScanOnClick();
  void SettingsOnClick();
  void CoinsOnClick();
  void HintRequest();
  void ScanRequest();
  void MoreCoinRequest();

 private:
  void RequestHelp(void (GameFace::*request)());
};

}  // namespace digitfit
