#include "scenes/Scenes.h"

#include <string>
#include <vector>

#include "ads/Ads.h"
#include "board/GameScene.h"
#include "data/Common.h"
#include "scenes/DialogTable.h"
#include "scenes/SceneData.h"
#include "ui/AudioPlay.h"
#include "ui/CoinCounter.h"
#include "ui/Dialogs.h"
#include "ui/GameFace.h"

namespace digitfit {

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

// Notices posted while no game scene is up (the title has no message dialog): the next game scene
// shows them once it has started.
struct WaitingNotices {
  std::vector<std::string> texts;
};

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

void InstallStoreNotices(engine::Engine& e) {
  e.Local<SaveFailureHandler>().failed = [&e] { PostNotice(e, Common::SAVE_FAILED); };
  switch (e.prefs().access()) {
    case engine::PrefsAccess::Refused:
      PostNotice(e, Common::STORE_REFUSED);
      break;
    case engine::PrefsAccess::InUse:
      PostNotice(e, Common::STORE_IN_USE);
      break;
    case engine::PrefsAccess::Saving:
      break;
  }
}

void InstallGame(engine::Engine& e, ads::FirstNetworkSdk& first, ads::SecondNetworkSdk& second) {
  e.RegisterScene(kTitleScene, BuildTitleScene);
  e.RegisterScene(kGameScene, BuildGameSceneWithNotices);
  InstallRewardHandler(e);
  InstallCoinWatch(e);
  InstallStoreNotices(e);
  e.RunEvent([&] {
    CreateSoundPlayer(e);
    CreateAdWrappers(e, first, second);
  });
}

engine::Button* BackButton(engine::Engine& e) {
  GameFace* face = GameFace::Inst.In(e);
  if (!face) return nullptr;
  // The topmost dialog first: the message dialog can stand over the others.
  const std::vector<DialogRow>& dialogs = GameDialogs();
  for (auto row = dialogs.rbegin(); row != dialogs.rend(); ++row)
    if (!row->close.empty() && row->Shown(*face)) return row->Button(*face, row->close);
  return nullptr;
}

BackResult Back(engine::Engine& e) {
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
