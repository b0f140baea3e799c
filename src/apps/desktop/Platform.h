#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Services.h"

// The game's services on a desktop: sound through SDL's audio device, the browser for links, the
// window's pixels for the screen and standard error for the log.
namespace digitfit::sdl {

class StderrLog : public engine::ILog {
 public:
  void Write(engine::LogLevel level, const std::string& line) override;
};

// One-shot sounds mixed on SDL's own audio device, up to 16 at a time. The device opens at the first
// sound: a game that quits before it plays one (a screenshot, a player who has sound off) never
// starts SDL's audio thread, nor waits for it to end. Without a device the game stays silent: one
// log line, no error.
class DeviceAudio : public engine::IAudio {
 public:
  explicit DeviceAudio(engine::ILog& log) : log_(log) {}
  ~DeviceAudio() override;
  DeviceAudio(const DeviceAudio&) = delete;
  DeviceAudio& operator=(const DeviceAudio&) = delete;

  void PlayOneShot(const engine::AudioClip& clip, float volume) override;

 private:
  // A clip in the device's format, made on its first play.
  struct Sound {
    std::vector<Uint8> bytes;
  };
  struct Voice {
    const Sound* sound;
    size_t at;  // bytes played
    int volume;  // 0 to SDL_MIX_MAXVOLUME
  };
  static constexpr size_t kVoices = 16;

  void Open();
  const Sound* SoundFor(const engine::AudioClip& clip);
  static void Mix(void* self, Uint8* stream, int length);

  engine::ILog& log_;
  bool tried_ = false;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  std::unordered_map<std::string, Sound> sounds_;
  std::vector<Voice> voices_;  // what plays; the device's thread mixes them under its lock
};

class BrowserUrlOpener : public engine::IUrlOpener {
 public:
  explicit BrowserUrlOpener(engine::ILog& log) : log_(log) {}
  void Open(const std::string& url) override;

 private:
  engine::ILog& log_;
};

// Text to and from the player on a desktop: the clipboard, and a file kept in the Downloads folder
// (else the home folder). What the player chooses is a file dropped on the window (the App hands it
// over).
class DesktopTransfer : public engine::ITransfer {
 public:
  explicit DesktopTransfer(engine::ILog& log) : log_(log) {}
  bool CopyText(const std::string& text) override;
  std::optional<std::string> SaveText(const std::string& name, const std::string& text) override;
  // The clipboard's text.
  std::optional<std::string> AskForText() override;

 private:
  engine::ILog& log_;
};

}  // namespace digitfit::sdl
