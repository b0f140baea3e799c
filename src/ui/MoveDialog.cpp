#include "ui/MoveDialog.h"

#include <algorithm>

#include "board/GameScene.h"
#include "data/Common.h"
#include "data/StoreText.h"
#include "ui/AudioPlay.h"
#include "ui/CoinCounter.h"
#include "ui/ConfirmDialog.h"
#include "ui/Dialogs.h"
#include "ui/GameFace.h"
#include "board/SceneNames.h"

namespace digitfit {

namespace {

// The field shows a short text whole and a long one by its start.
constexpr size_t kFieldShown = 44;

// The level a store plays, as its title names it (1 to MAX_LEVEL), and its coins (never below 0).
std::string LevelAndCoins(const std::map<std::string, int>& values) {
  auto value = [&](const char* key) {
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
  };
  const int level = std::clamp(value(Common::KEY_CURR_LEVEL), 0, Common::MAX_LEVEL - 1) + 1;
  return "LEVEL " + std::to_string(level) + " AND " + CoinCounter::CoinText(value(Common::KEY_TOTAL_COIN)) + " COINS";
}

}  // namespace

void MoveProgress::Start() {
  btnCopy->AddListener([this] { CopyOnClick(); });
  btnExport->AddListener([this] { ExportOnClick(); });
  btnPaste->AddListener([this] { PasteOnClick(); });
  btnImport->AddListener([this] { ImportOnClick(); });
  btnClose->AddListener([this] { CloseOnClick(); });
}

void MoveProgress::Open() {
  txtCode->SetText(StoreText::MoveCode(engine().prefs().Values()));
  Paste("");
  object()->SetActive(true);
}

void MoveProgress::Notice(const std::string& text) {
  if (GameFace* face = GameFace::Inst.Get(); face && face->canvasAlert) face->canvasAlert->GetComponent<Alert>()->PostNotice(text);
}

void MoveProgress::CopyOnClick() {
  Common::ClickSound();
  engine::ITransfer* transfer = engine().transfer();
  Notice(transfer && transfer->CopyText(txtCode->text()) ? kCopied : kNotCopied);
}

void MoveProgress::ExportOnClick() {
  Common::ClickSound();
  engine::ITransfer* transfer = engine().transfer();
  const auto where = transfer ? transfer->SaveText(kFileName, StoreText::Format(engine().prefs().Values())) : std::nullopt;
  Notice(where ? kSavedTo + *where : std::string(kNotSaved));
}

void MoveProgress::PasteOnClick() {
  Common::ClickSound();
  engine::ITransfer* transfer = engine().transfer();
  if (!transfer) return;
  if (auto text = transfer->AskForText()) Paste(*text);
}

void MoveProgress::Paste(const std::string& text) {
  // No store is larger: a longer text is kept cut, which the import then refuses.
  field_ = text.substr(0, StoreText::kMaxBytes + 1);
  txtField->SetText(FieldText(field_));
}

std::string MoveProgress::FieldText(const std::string& text) {
  const StoreText::Reading reading = StoreText::Parse(text);
  if (reading.header) return "A SAVED GAME'S FILE";
  std::string shown;
  for (char c : text) shown.push_back(c == '\n' || c == '\r' || c == '\t' ? ' ' : c);
  const size_t first = shown.find_first_not_of(' ');
  if (first == std::string::npos) return kFieldEmpty;
  shown = shown.substr(first);
  if (shown.size() > kFieldShown) shown = shown.substr(0, kFieldShown - 3) + "...";
  return shown;
}

std::string MoveProgress::ReplaceQuestion(const std::map<std::string, int>& now,
                                          const std::map<std::string, int>& imported) {
  return "REPLACE " + LevelAndCoins(now) + " WITH " + LevelAndCoins(imported) + "?";
}

void MoveProgress::ImportOnClick() {
  Common::ClickSound();
  if (field_.find_first_not_of(" \t\r\n") == std::string::npos) {
    Notice(kNothingPasted);
    return;
  }
  const StoreText::Move move = StoreText::ReadMove(field_);
  switch (move.verdict) {
    case StoreText::Move::Verdict::Damaged:
      Notice(kDamaged);
      return;
    case StoreText::Move::Verdict::NotAStore:
      Notice(kNotAStore);
      return;
    case StoreText::Move::Verdict::Newer:
      Notice(kNewer);
      return;
    case StoreText::Move::Verdict::Ok:
      break;
  }
  // A copy that saves nothing would take the progress in only to lose it.
  if (engine().prefs().access() != engine::PrefsAccess::Saving) {
    Notice(kNotSaving);
    return;
  }
  GameFace* face = GameFace::Inst.Get();
  if (!face || !face->canvasConfirm) return;
  object()->SetActive(false);
  const std::map<std::string, int> values = move.values;
  face->canvasConfirm->GetComponent<Confirm>()->Ask(
      ReplaceQuestion(engine().prefs().Values(), values), [this, values] { Replace(values); },
      [this] { object()->SetActive(true); });
}

// The whole store is replaced in one save, and the game starts again on what came in.
void MoveProgress::Replace(const std::map<std::string, int>& values) {
  engine::IPrefs& prefs = engine().prefs();
  // The board on screen belongs to the progress replaced: it keeps nothing more of itself.
  if (GameScene* scene = GameScene::Inst.Get()) scene->leaving = true;
  {
    StoreBatch batch;
    for (const auto& [key, value] : prefs.Values())
      if (!values.count(key)) prefs.DeleteKey(key);
    for (const auto& [key, value] : values) Common::SetInt(key, value);
    Common::SaveStore();
  }
  ++engine().Local<StoreImports>().count;
  // Posted to this scene's message dialog, the notice goes on to the next one with the load.
  Notice(kImported);
  engine().LoadScene(kGameScene);
}

void MoveProgress::CloseOnClick() {
  Common::ClickSound();
  object()->SetActive(false);
  // Taps stay refused: the Settings dialog that opened this one is on screen again.
  if (GameFace* face = GameFace::Inst.Get(); face && face->canvasSettings) face->canvasSettings->SetActive(true);
}

bool PasteText(engine::Engine& e, const std::string& text) {
  GameFace* face = GameFace::Inst.In(e);
  if (!face || !face->canvasMove || !face->canvasMove->activeInHierarchy()) return false;
  face->canvasMove->GetComponent<MoveProgress>()->Paste(text);
  return true;
}

}  // namespace digitfit
