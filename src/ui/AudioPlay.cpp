#include "ui/AudioPlay.h"

#include <cmath>

#include "data/Common.h"
#include "engine/Singleton.h"

namespace digitfit {

std::shared_ptr<engine::AudioClip> MakeClickClip() {
  // 25 ms: a falling 2.2 kHz tone with a fast decay, loud enough to hear, soft enough to repeat.
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = "click";
  clip->sampleRate = 44100;
  const int n = clip->sampleRate * 25 / 1000;
  clip->samples.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / clip->sampleRate;
    const double envelope = std::exp(-t * 220.0);
    const double tone = std::sin(2.0 * M_PI * (2200.0 - 12000.0 * t) * t);
    clip->samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(tone * envelope * 12000.0));
  }
  return clip;
}

void AudioPlay::Awake() {
  engine::RegisterSingleton(Inst, this, true);
}

void AudioPlay::Start() { myAudio = &engine().audio(); }

void AudioPlay::PlayOnce(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!clip || !Common::SoundOn()) return;
  engine::IAudio* source = myAudio ? myAudio : &engine().audio();
  source->PlayOneShot(*clip, volume);
}

void AudioPlay::PlayClick() { PlayOnce(clickClip); }
void AudioPlay::PlayCellTouchSound() { PlayOnce(cellTouchClip); }
void AudioPlay::PlayTxtTouchSound() { PlayOnce(txtTouchClip); }

// ---------------------------------------------------------------- Common: sound and the store page

void Common::ClickSound() {
  if (AudioPlay* player = AudioPlay::Inst.Get()) player->PlayClick();
}

void Common::CellTouchSound() {}

bool Common::SoundOn() { return GetInt(KEY_SOUND_OFF) == 0; }

void Common::SetSoundOn(bool on) { SetInt(KEY_SOUND_OFF, on ? 0 : 1); }

void Common::Rate() { engine::Engine::Get().urls().Open(aUrl); }

}  // namespace digitfit
