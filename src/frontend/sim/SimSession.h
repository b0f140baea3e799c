#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/MemoryServices.h"

namespace digitfit::sim {

struct Options {
  std::string assetsDir;
  std::string prefsPath;  // empty: an in-memory store that starts empty
  uint64_t seed = 1;
  std::string start = "title";
};

// Parses the command line; nothing, with a message in error, when it cannot be understood.
std::optional<Options> ParseArgs(const std::vector<std::string>& args, std::string& error);

// The whole game, headless, on a virtual clock, driven one command line at a time.
class SimSession {
 public:
  explicit SimSession(const Options& options);
  ~SimSession();

  struct Result {
    bool understood = true;
    bool quit = false;
    std::vector<std::string> output;  // JSON lines
  };
  // Runs one line of the protocol; lineNo names it in an error.
  Result Execute(const std::string& line, int lineNo);

  nlohmann::json State();
  engine::Engine& engine() { return *engine_; }
  engine::MemoryLog& log() { return log_; }

  // The widget a protocol name refers to, or nothing with the reason.
  engine::Object* ResolveWidget(const std::vector<std::string>& words, size_t first, std::string& error);
  // An area that `where` reports beside the widgets: the panel's viewport, a dialog's body.
  engine::Object* ResolveArea(const std::vector<std::string>& words, size_t first);

 private:
  std::unique_ptr<engine::IPrefs> prefs_;
  engine::MemoryLog log_;
  engine::Pcg32 random_;
  std::unique_ptr<engine::IResources> resources_;
  engine::RecordingAudio audio_;
  engine::RecordingUrlOpener urls_;
  engine::FixedScreen screen_{750, 1334, 160.0f};
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace digitfit::sim
