/*
 * Gives the desktop its log, sound, links and text exchange, on top of SDL, standard error and the
 * file system. PlayOneShot opens the device on demand, gets the clip in the device's format from
 * SoundFor and queues a Voice; SDL's audio thread then calls Mix, which adds the voices together
 * and drops the finished ones. Both threads touch voices_, so PlayOneShot changes it under the
 * device's lock. Converted sounds stay in sounds_, because voices point into it.
 */
#include "apps/desktop/Platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "platform/TextFiles.h"

namespace digitfit::sdl {

namespace {

// Sends standard error to /dev/null until restored (or destroyed).
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Without a saved copy there would be no way back, so a failed dup leaves standard error as it
    // was.
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() { Restore(); }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
  void Restore() {
    // A second call does nothing, as saved_ is -1 after the first, so the destructor can follow an
    // early Restore.
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }

 private:
  int saved_ = -1;
};

}  // namespace

void StderrLog::Write(engine::LogLevel level, const std::string& line) {
  const char* tag = level == engine::LogLevel::Error ? "error: " : level == engine::LogLevel::Warning ? "warning: " : "";
  std::cerr << "digitfit: " << tag << line << '\n';
}

DeviceAudio::~DeviceAudio() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DeviceAudio::Open() {
  if (tried_) return;
  // Set before the attempt, so a failure is neither tried nor logged again at the next sound.
  tried_ = true;
  // Without a sound card the ALSA library prints a page of its own errors; this one line is enough.
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // A log that writes to standard error, as StderrLog does, would lose this line while quiet.
    quiet.Restore();
    log_.Write(engine::LogLevel::Info, std::string("no sound: ") + SDL_GetError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Mix;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  quiet.Restore();
  if (device_ == 0) {
    log_.Write(engine::LogLevel::Info, std::string("no sound: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // Done before the device starts, so push_back in PlayOneShot does not reallocate while it holds
  // the lock.
  voices_.reserve(kVoices);
  SDL_PauseAudioDevice(device_, 0);
}

const DeviceAudio::Sound* DeviceAudio::SoundFor(const engine::AudioClip& clip) {
  if (auto it = sounds_.find(clip.name); it != sounds_.end()) return it->second.bytes.empty() ? nullptr : &it->second;
  // The entry is made first and stays empty if a step below fails, so that clip is not converted
  // or warned about again. A rehash of the map does not move its elements, so the pointers held by
  // voices stay valid.
  Sound& sound = sounds_[clip.name];
  if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, spec_.format, spec_.channels, spec_.freq) < 0) {
    log_.Write(engine::LogLevel::Warning, "sound " + clip.name + ": " + SDL_GetError());
    return nullptr;
  }
  const size_t bytes = clip.samples.size() * sizeof(int16_t);
  cvt.len = static_cast<int>(bytes);
  // The conversion works in place and needs room for its largest step. 100 mono samples at 22050
  // Hz are 200 bytes and end as about 800 in 44100 Hz stereo; len_cvt then gives the true length.
  sound.bytes.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  SDL_memcpy(sound.bytes.data(), clip.samples.data(), bytes);
  if (cvt.needed) {
    cvt.buf = sound.bytes.data();
    if (SDL_ConvertAudio(&cvt) != 0) {
      log_.Write(engine::LogLevel::Warning, "sound " + clip.name + ": " + SDL_GetError());
      sound.bytes.clear();
      return nullptr;
    }
    sound.bytes.resize(static_cast<size_t>(cvt.len_cvt));
  }
  return sound.bytes.empty() ? nullptr : &sound;
}

void DeviceAudio::PlayOneShot(const engine::AudioClip& clip, float volume) {
  Open();
  if (device_ == 0) return;
  const Sound* sound = SoundFor(clip);
  if (sound == nullptr) return;
  // 0.5 gives 64 of SDL's 128, and 1.5 is clamped to 128.
  const int level = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * SDL_MIX_MAXVOLUME));
  SDL_LockAudioDevice(device_);
  // Every voice busy: this one is not heard, as a mixer with no free channel does.
  if (voices_.size() < kVoices) voices_.push_back({sound, 0, level});
  SDL_UnlockAudioDevice(device_);
}

void DeviceAudio::Mix(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<DeviceAudio*>(self);
  SDL_memset(stream, audio->spec_.silence, static_cast<size_t>(length));
  auto& voices = audio->voices_;
  for (Voice& v : voices) {
    // With 4096 bytes a call, a sound of 10000 bytes gives 4096, 4096 and 1808, then is erased
    // below.
    const size_t n = std::min(static_cast<size_t>(length), v.sound->bytes.size() - v.at);
    SDL_MixAudioFormat(stream, v.sound->bytes.data() + v.at, audio->spec_.format, static_cast<Uint32>(n), v.volume);
    v.at += n;
  }
  voices.erase(std::remove_if(voices.begin(), voices.end(), [](const Voice& v) { return v.at >= v.sound->bytes.size(); }),
               voices.end());
}

void BrowserUrlOpener::Open(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0)
    log_.Write(engine::LogLevel::Warning, "cannot open " + url + ": " + SDL_GetError());
}

bool DesktopTransfer::CopyText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  log_.Write(engine::LogLevel::Warning, std::string("cannot copy to the clipboard: ") + SDL_GetError());
  return false;
}

std::optional<std::string> DesktopTransfer::SaveText(const std::string& name, const std::string& text) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return std::nullopt;
  std::error_code ec;
  const std::string downloads = std::string(home) + "/Downloads";
  const std::string folder = std::filesystem::is_directory(downloads, ec) ? downloads : std::string(home);
  std::string error;
  auto path = platform::SaveNewFile(folder, name, text, error);
  if (!path) log_.Write(engine::LogLevel::Warning, "cannot save " + name + " in " + folder + ": " + error);
  return path;
}

std::optional<std::string> DesktopTransfer::AskForText() {
  char* text = SDL_GetClipboardText();
  // The text is copied before SDL_free releases it; null becomes an empty string, so the result
  // holds a value even then.
  std::string pasted = text ? text : "";
  SDL_free(text);
  return pasted;
}

}  // namespace digitfit::sdl
