#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Services.h"

// The game's services on a desktop: sound through SDL2_mixer, the browser for links, the window's
// pixels for the screen and standard error for the log.
namespace digitfit::sdl {

class StderrLog : public engine::ILog {
 public:
  void Write(engine::LogLevel level, const std::string& line) override;
};

// The device opens on first use or when Open is called (after the first frame, so that the
// window does not wait for it). Without a device the game stays silent: one log line, no error.
class MixerAudio : public engine::IAudio {
 public:
  explicit MixerAudio(engine::ILog& log) : log_(log) {}
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void Open();
  bool open() const { return open_; }
  void PlayOneShot(const engine::AudioClip& clip, float volume) override;

 private:
  struct Sound {
    std::vector<Uint8> bytes;  // in the device's format; the chunk points into it
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* ChunkFor(const engine::AudioClip& clip);

  engine::ILog& log_;
  bool tried_ = false;
  bool open_ = false;
  int rate_ = 0;
  Uint16 format_ = 0;
  int channels_ = 0;
  std::unordered_map<std::string, Sound> sounds_;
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
