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
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() { Restore(); }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
  void Restore() {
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

MixerAudio::~MixerAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, sound] : sounds_)
    if (sound.chunk) Mix_FreeChunk(sound.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::Open() {
  if (tried_) return;
  tried_ = true;
  // Without a sound card the ALSA library prints a page of its own errors; this one line is enough.
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    quiet.Restore();
    log_.Write(engine::LogLevel::Info, std::string("no sound: ") + SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    quiet.Restore();
    log_.Write(engine::LogLevel::Info, std::string("no sound: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  quiet.Restore();
  Mix_AllocateChannels(16);
  Mix_QuerySpec(&rate_, &format_, &channels_);
  open_ = true;
}

Mix_Chunk* MixerAudio::ChunkFor(const engine::AudioClip& clip) {
  if (auto it = sounds_.find(clip.name); it != sounds_.end()) return it->second.chunk;
  Sound& sound = sounds_[clip.name];
  if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, format_, static_cast<Uint8>(channels_), rate_) < 0) {
    log_.Write(engine::LogLevel::Warning, "sound " + clip.name + ": " + SDL_GetError());
    return nullptr;
  }
  const size_t bytes = clip.samples.size() * sizeof(int16_t);
  cvt.len = static_cast<int>(bytes);
  sound.bytes.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  SDL_memcpy(sound.bytes.data(), clip.samples.data(), bytes);
  if (cvt.needed) {
    cvt.buf = sound.bytes.data();
    if (SDL_ConvertAudio(&cvt) != 0) {
      log_.Write(engine::LogLevel::Warning, "sound " + clip.name + ": " + SDL_GetError());
      return nullptr;
    }
    sound.bytes.resize(static_cast<size_t>(cvt.len_cvt));
  }
  sound.chunk = Mix_QuickLoad_RAW(sound.bytes.data(), static_cast<Uint32>(sound.bytes.size()));
  return sound.chunk;
}

void MixerAudio::PlayOneShot(const engine::AudioClip& clip, float volume) {
  Open();
  if (!open_) return;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (chunk == nullptr) return;
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel >= 0)
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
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
  std::string pasted = text ? text : "";
  SDL_free(text);
  return pasted;
}

}  // namespace digitfit::sdl
