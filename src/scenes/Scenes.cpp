#include "scenes/Scenes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ads/Ads.h"
#include "board/GameScene.h"
#include "board/LevelMaker.h"
#include "data/Common.h"
#include "scenes/DialogTable.h"
#include "scenes/SceneData.h"
#include "ui/AudioPlay.h"
#include "ui/CoinCounter.h"
#include "ui/Dialogs.h"
#include "ui/GameFace.h"

namespace digitfit {

void CreateLevelMaker(engine::Engine& e) { e.CreateObject("LevelMaker")->AddComponent<LevelMaker>(); }

void CreateSoundPlayer(engine::Engine& e) {
  auto* player = e.CreateObject("AudioPlay")->AddComponent<AudioPlay>();
  player->clickClip = MakeClickClip();
}

void InstallRewardHandler(engine::Engine& e) {
  e.Local<RewardHandler>().granted = [] {
    if (GameScene* scene = GameScene::Inst.Get()) scene->RewardSuccess();
  };
}

void InstallCoinWatch(engine::Engine& e) {
  e.Local<StoreWriteHandler>().changed = [](const std::string& key, int before, int after) {
    if (key != Common::KEY_TOTAL_COIN) return;
    if (GameFace* face = GameFace::Inst.Get(); face && face->coinCounter) face->coinCounter->Changed(before, after);
  };
}

namespace {

class WaitingNoticesPoster : public engine::Component {
 public:
  void Start() override {
    auto& waiting = engine().Local<WaitingNotices>().texts;
    const std::vector<std::string> texts = std::move(waiting);
    waiting.clear();
    for (const std::string& text : texts) PostNotice(engine(), text);
  }
};

void BuildGameSceneWithNotices(engine::Engine& e) {
  BuildGameScene(e);
  e.CreateObject("WaitingNotices")->AddComponent<WaitingNoticesPoster>();
}

}  // namespace

void PostNotice(engine::Engine& e, const std::string& text) {
  GameFace* face = GameFace::Inst.In(e);
  if (face && face->canvasAlert) {
    face->canvasAlert->GetComponent<Alert>()->PostNotice(text);
  } else {
    e.Local<WaitingNotices>().texts.push_back(text);
  }
}

void WithdrawNotice(engine::Engine& e, const std::string& text) {
  auto& waiting = e.Local<WaitingNotices>().texts;
  waiting.erase(std::remove(waiting.begin(), waiting.end(), text), waiting.end());
  GameFace* face = GameFace::Inst.In(e);
  if (face && face->canvasAlert) face->canvasAlert->GetComponent<Alert>()->Withdraw(text);
}

namespace {

// What the player is told of a store that does not save, or of one whose save failed.
const char* AccessNotice(engine::PrefsAccess access) {
  switch (access) {
    case engine::PrefsAccess::Refused:
      return Common::STORE_REFUSED;
    case engine::PrefsAccess::InUse:
      return Common::STORE_IN_USE;
    case engine::PrefsAccess::NoFolder:
      return Common::STORE_NO_FOLDER;
    case engine::PrefsAccess::Saving:
      break;
  }
  return Common::SAVE_FAILED;
}

std::string DamageNotice(const engine::PrefsDamage& damage) {
  const std::string kept = damage.keptAs.empty() ? "" : std::string(Common::STORE_KEPT_AS) + damage.keptAs;
  switch (damage.kind) {
    case engine::PrefsDamage::Kind::SetAside:
      return Common::STORE_SET_ASIDE + kept;
    case engine::PrefsDamage::Kind::LinesDropped:
      return Common::STORE_LINES_DROPPED + kept;
    case engine::PrefsDamage::Kind::None:
      break;
  }
  return "";
}

}  // namespace

void InstallStoreNotices(engine::Engine& e) {
  // A store can stop saving mid-game (another copy took it): its first failed save says which.
  e.Local<SaveFailureHandler>().failed = [&e] { PostNotice(e, AccessNotice(e.prefs().access())); };
  if (e.prefs().access() != engine::PrefsAccess::Saving) PostNotice(e, AccessNotice(e.prefs().access()));
  if (const std::string damaged = DamageNotice(e.prefs().damage()); !damaged.empty()) PostNotice(e, damaged);
}

void InstallGame(engine::Engine& e, ads::FirstNetworkSdk& first, ads::SecondNetworkSdk& second) {
  e.RegisterScene(kTitleScene, BuildTitleScene);
  e.RegisterScene(kGameScene, BuildGameSceneWithNotices);
  InstallRewardHandler(e);
  InstallCoinWatch(e);
  InstallStoreNotices(e);
  e.RunEvent([&] {
    CreateSoundPlayer(e);
    CreateLevelMaker(e);
    CreateAdWrappers(e, first, second);
  });
}

engine::Button* BackButton(engine::Engine& e) {
  const SceneDialogs scene = DialogsOf(e);
  if (!scene) return nullptr;
  // The topmost dialog first: the message dialog can stand over the others.
  const std::vector<DialogRow>& dialogs = *scene.table;
  for (auto row = dialogs.rbegin(); row != dialogs.rend(); ++row)
    if (!row->close.empty() && row->Shown(*scene.face)) return row->Button(*scene.face, row->close);
  return nullptr;
}

BackResult Back(engine::Engine& e) {
  // A level being made for the player: the back key gives up waiting for it.
  if (LevelMaker* maker = LevelMaker::Inst.In(e); maker && maker->CancelWaiting()) return BackResult::Done;
  if (engine::Button* close = BackButton(e)) {
    close->Click();
    return BackResult::Done;
  }
  if (e.sceneName() == kTitleScene) return BackResult::Quit;
  // The board, the level-completed dialog (the completion is stored already) or a level that could
  // not be loaded: every change of the board is in the store, so leaving loses nothing. The banner
  // belongs to the board; the next game scene's check shows it again.
  Common::HideBanner();
  e.LoadScene(kTitleScene);
  return BackResult::Done;
}

}  // namespace digitfit
