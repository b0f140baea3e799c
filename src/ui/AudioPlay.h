#pragma once

#include <memory>

#include "engine/Engine.h"
#include "engine/Singleton.h"

namespace digitfit {

// The sound and store-page operations of the game's shared namespace.
namespace Common {
void ClickSound();
void CellTouchSound();
void Rate();
// Whether sound plays, kept in the store; on unless the player turned it off.
bool SoundOn();
void SetSoundOn(bool on);
}  // namespace Common

// The one sound player of the run; it survives scene loads. With the sound off it plays nothing.
class AudioPlay : public engine::Component {
 public:
  static constexpr engine::Instance<AudioPlay> Inst{};

  std::shared_ptr<engine::AudioClip> clickClip;
  std::shared_ptr<engine::AudioClip> cellTouchClip;
  std::shared_ptr<engine::AudioClip> txtTouchClip;
  // The source of the player's own object: the engine's one-shot audio at this volume.
  engine::IAudio* myAudio = nullptr;
  float volume = 1.0f;

  void Awake() override;
  void Start() override;
  void PlayClick();
  void PlayCellTouchSound();
  void PlayTxtTouchSound();

 private:
  void PlayOnce(const std::shared_ptr<engine::AudioClip>& clip);
};

// A short click, made here rather than shipped as a file.
std::shared_ptr<engine::AudioClip> MakeClickClip();

}  // namespace digitfit
