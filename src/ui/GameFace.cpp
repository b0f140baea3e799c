/*
 * Sits between the HUD, the board and the dialogs. A tap on a HUD button is taken only while the
 * scene's touchAllowed is true, and taking it sets the flag to false; nothing in this file sets it
 * back. Help requests then compare the stored coin total with the price and open the suggestion
 * dialog with a matching offer, leaving its kind in the store; no coins are deducted here. In the
 * other direction, the board's calls fill and show dialogs, or gather cell buttons for the
 * animations.
 */
#include "ui/GameFace.h"

#include "ads/Ads.h"
#include "board/GameScene.h"
#include "data/Common.h"
#include "engine/Singleton.h"
#include "ui/AudioPlay.h"
#include "ui/BoardMotion.h"
#include "ui/CoinCounter.h"
#include "ui/Dialogs.h"

namespace digitfit {

namespace {

const std::string kVideoOffer =
    "BUT YOU CAN WATCH A QUICK VIDEO TO HAVE +" + std::to_string(Common::COIN_PER_REWARD) + " COINS IN REWARD.";

GameScene* Scene() { return GameScene::Inst.Get(); }

// The kind is stored before the dialog opens, so that an answer can be matched to the offer on
// screen. There is one slot for it, so a later offer replaces an earlier one.
void Offer(GameFace& face, SuggestionKind kind, const std::string& title, const std::string& content) {
  Common::SetInt(Common::KEY_SUGGESTION, static_cast<int>(kind));
  face.canvasSuggestion->GetComponent<Suggestion>()->SetInfo(title, content);
  face.canvasSuggestion->SetActive(true);
}

}  // namespace

void GameFace::Awake() {
  engine::RegisterSingleton(Inst, this, false);
}

void GameFace::Start() {
  // An instance that is not the registered one attaches no handlers.
  if (Inst.Get() != this) return;
  btnHint->AddListener([this] { HintOnClick(); });
  btnSettings->AddListener([this] { SettingsOnClick(); });
  btnScan->AddListener([this] { ScanOnClick(); });
  if (btnCoins) btnCoins->AddListener([this] { CoinsOnClick(); });
}

// The hint and scan buttons: accepted only while the gate is open, which they then close.
void GameFace::RequestHelp(void (GameFace::*request)()) {
  GameScene* scene = Scene();
  // Without a board there is nothing to help with, and nothing to pay for.
  if (!scene || !scene->touchAllowed || scene->levelFailed) return;
  Common::ClickSound();
  Common::HideBanner();
  // Closed before the request runs, so a second tap cannot raise another offer over the first.
  scene->touchAllowed = false;
  (this->*request)();
}

void GameFace::HintOnClick() { RequestHelp(&GameFace::HintRequest); }

void GameFace::ScanOnClick() { RequestHelp(&GameFace::ScanRequest); }

// The counter offers what Settings' more-coin button offers, behind the gate of the HUD's buttons.
void GameFace::CoinsOnClick() { RequestHelp(&GameFace::MoreCoinRequest); }

void GameFace::SettingsOnClick() {
  GameScene* scene = Scene();
  // Unlike RequestHelp, this does not look at levelFailed, so Settings can still be opened when a
  // level has failed.
  if (!scene || !scene->touchAllowed) return;
  scene->touchAllowed = false;
  Common::ClickSound();
  Common::HideBanner();
  // The coin total and the sound state are read again at each opening, before the dialog appears,
  // since both may have changed since the last one.
  canvasSettings->GetComponent<Settings>()->txtTotalCoin->SetText(CoinCounter::CoinText(Common::GetInt(Common::KEY_TOTAL_COIN)));
  canvasSettings->GetComponent<Settings>()->ShowSound();
  canvasSettings->SetActive(true);
}

void GameFace::HintRequest() {
  // A total equal to the price is enough. Below it, the offer becomes a video for coins, under
  // another kind.
  if (Common::GetInt(Common::KEY_TOTAL_COIN) >= Common::COIN_PER_HINT)
    Offer(*this, SuggestionKind::Hint, "NEED HELP ?",
          "COST " + std::to_string(Common::COIN_PER_HINT) + " COINS TO MAKE A NUMBER EXPOSED (IN BLUE).");
  else
    Offer(*this, SuggestionKind::MoreCoin, "NOT ENOUGH COIN!", kVideoOffer);
}

void GameFace::ScanRequest() {
  if (Common::GetInt(Common::KEY_TOTAL_COIN) >= Common::COIN_PER_SCAN)
    Offer(*this, SuggestionKind::ScanForWrongFill, "SCAN FOR WRONG ?!",
          "COST " + std::to_string(Common::COIN_PER_SCAN) + " COINS TO SPOT ANY WRONG FILL-INS. MARK THEM IN RED.");
  else
    Offer(*this, SuggestionKind::MoreCoin, "NOT ENOUGH " + std::to_string(Common::COIN_PER_SCAN) + " COINS!",
          kVideoOffer);
}

void GameFace::MoreCoinRequest() {
  // The request can come from Settings itself, which must make way for the offer; from the coin
  // counter, this changes nothing if Settings is already hidden.
  canvasSettings->SetActive(false);
  Offer(*this, SuggestionKind::MoreCoin, "WANT MORE COIN ?",
        "WATCH A QUICK VIDEO TO HAVE +" + std::to_string(Common::COIN_PER_REWARD) + " COINS IN REWARD.");
}

// ---------------------------------------------------------------- what the board asks

void GameFace::ShowLevelTitle(const std::string& title) {
  if (txtLevel) txtLevel->SetText(title);
}

void GameFace::ShowAlert(const std::string& text) {
  if (canvasAlert) canvasAlert->GetComponent<Alert>()->ShowAlert(text);
}

void GameFace::ShowNotice(const std::string& text) {
  if (canvasAlert) canvasAlert->GetComponent<Alert>()->ShowNotice(text);
}

void GameFace::ShowCompleted(const std::string& text, const std::string& time, int coins) {
  if (!canvasSS) return;
  auto* success = canvasSS->GetComponent<Success>();
  success->SetTxtContent(text);
  success->SetTime(time);
  success->SetCoins(coins);
  // A level played again, or a day's puzzle, has no next level: the button goes back to the title.
  const GameScene* scene = Scene();
  success->SetGoesOn(!scene || scene->play.kind == Play::Kind::Levels);
  canvasSS->SetActive(true);
}

bool GameFace::CoversBoard() const {
  // The alert is not in this list, so a message on screen does not count as covering the board.
  // Dialogs that were never set are skipped.
  for (engine::Object* dialog : {canvasSuggestion, canvasSettings, canvasSS, canvasConfirm, canvasHowTo, canvasStats})
    if (dialog && dialog->activeInHierarchy()) return true;
  return false;
}

void GameFace::HideOffer() {
  if (canvasSuggestion) canvasSuggestion->SetActive(false);
}

void GameFace::PlayCellSound() { Common::CellTouchSound(); }

void GameFace::DigitsPlaced(const std::vector<Coord>& cells) {
  GameScene* scene = Scene();
  if (!motion || !scene) return;
  std::vector<engine::Object*> buttons;
  // Coordinates outside the grid are dropped, so the list can be shorter than the one passed in.
  for (const Coord& c : cells)
    if (scene->mapInfo.Contains(c.row, c.col)) buttons.push_back(scene->mapInfo.at(c).cellBtn);
  motion->Settle(buttons);
}

void GameFace::LevelFinished() {
  GameScene* scene = Scene();
  if (!motion || !scene) return;
  std::vector<engine::Object*> cells;
  // Cells go in row by row, blank ones included, so with 9 columns the cell at row 2, column 3 has
  // index 2 * 9 + 3 = 21. The column count is passed along because the flat list does not tell it.
  for (int r = 0; r < scene->mapInfo.rows(); ++r)
    for (int c = 0; c < scene->mapInfo.cols(); ++c) cells.push_back(scene->mapInfo(r, c).cellBtn);
  motion->Celebrate(cells, scene->mapInfo.cols());
}

}  // namespace digitfit
