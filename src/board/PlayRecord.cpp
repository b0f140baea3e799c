// The record of a play of the level: the time it took, counted only while the board is in play,
// uncovered and in front of the player, and the hints and scans it used. Kept with the saved board;
// a finished play goes into the level's record (Completion.cpp).

#include <algorithm>
#include <limits>

#include "board/GameScene.h"
#include "board/SceneNames.h"
#include "data/Progress.h"

namespace digitfit {

bool GameScene::PlayTimeRuns() const {
  if (!started() || levelFailed || levelCompleted || leaving || levelLines.empty()) return false;
  if (!engine().inFront()) return false;
  const BoardFace* f = face.Get();
  return !(f && f->CoversBoard());
}

void GameScene::FollowPlayTime() {
  const int64_t now = engine().nowMicros();
  // Between two events nothing that decides it changes: the span since the last one counts as the
  // state it left.
  if (countingSince) playedMicros += now - *countingSince;
  countingSince.reset();
  if (PlayTimeRuns()) countingSince = now;
  // Going to the background keeps what was played so far: the game may not come back.
  const bool inFront = engine().inFront();
  if (wasInFront && !inFront) KeepPlayTime();
  wasInFront = inFront;
}

void GameScene::KeepPlayTime() {
  if (levelFailed || levelCompleted || leaving || levelLines.empty() || PlayedMs() == savedMs) return;
  // The board in the store is as the last step left it; only the record has moved on since.
  const BoardKeys keys = boardKeys();
  engine::IPrefs& prefs = engine().prefs();
  if (!prefs.HasKey(keys.level())) {
    SaveBoard();
    return;
  }
  SaveRecord(prefs, keys);
  Common::SaveStore();
}

int64_t GameScene::PlayedMicros() const {
  return playedMicros + (countingSince ? engine().nowMicros() - *countingSince : 0);
}

int GameScene::PlayedMs() const {
  return static_cast<int>(std::min<int64_t>(PlayedMicros() / 1000, std::numeric_limits<int32_t>::max()));
}

int GameScene::UnaccountedSeconds() const { return PlayedMs() / 1000 - accountedMs / 1000; }

void GameScene::SaveRecord(engine::IPrefs& prefs, const BoardKeys& keys) {
  const int ms = PlayedMs();
  prefs.SetInt(keys.time(), ms);
  prefs.SetInt(keys.usedHints(), hintsUsed);
  prefs.SetInt(keys.usedScans(), scansUsed);
  if (const int seconds = UnaccountedSeconds(); seconds > 0) {
    const int64_t total = int64_t{Progress::TimePlayedSeconds()} + seconds;
    prefs.SetInt(Progress::KEY_TIME_PLAYED, static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max())));
  }
  savedMs = accountedMs = ms;
}

void GameScene::RestoreRecord(const SavedProgress& saved) {
  playedMicros = int64_t{saved.timeMs} * 1000;
  hintsUsed = saved.hintsUsed;
  scansUsed = saved.scansUsed;
  savedMs = accountedMs = saved.timeMs;
}

void GameScene::ResetLevel() {
  FollowPlayTime();
  {
    StoreBatch batch;
    Progress::AddTimePlayed(UnaccountedSeconds());
    DropSavedBoard();
  }
  leaving = true;
  engine().LoadScene(kGameScene);
}

void GameScene::OnDestroy() {
  // Leaving the board (for the title, or a scene loaded over it) keeps the time it was played.
  if (Inst.Get() != this || !started()) return;
  FollowPlayTime();
  KeepPlayTime();
}

}  // namespace digitfit
