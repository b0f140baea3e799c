#pragma once

#include "engine/Engine.h"
#include "engine/Singleton.h"

namespace digitfit {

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
  engine::Button* btnHint = nullptr;
  engine::Button* btnSettings = nullptr;
  engine::Button* btnScan = nullptr;
  engine::Text* txtLevel = nullptr;

  void Awake() override;
  void Start() override;

  void HintOnClick();
  void ScanOnClick();
  void SettingsOnClick();
  void HintRequest();
  void ScanRequest();
  void MoreCoinRequest();

 private:
  void RequestHelp(void (GameFace::*request)());
};

}  // namespace digitfit
