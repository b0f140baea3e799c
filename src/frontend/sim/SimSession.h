#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "adsim/SimAdNetworks.h"
#include "engine/MemoryServices.h"
#include "platform/FileOps.h"

namespace digitfit::sim {

struct Options {
  std::string assetsDir;
  std::string prefsPath;  // empty: an in-memory store that starts empty
  uint64_t seed = 1;
  std::string start = "title";
  platform::FileOps* files = nullptr;  // the store file's calls; the POSIX ones when null (tests put in faults)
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
  engine::MemoryLog& log() { return services_.log; }

  // The widget a protocol name refers to, or nothing with the reason.
  engine::Object* ResolveWidget(const std::vector<std::string>& words, size_t first, std::string& error);
  // The close button that the back key presses: a playing video's, else the shown dialog's.
  engine::Button* BackButton();
  // An area that `where` reports beside the widgets: the panel's viewport, a dialog's body.
  engine::Object* ResolveArea(const std::vector<std::string>& words, size_t first);

 private:
  engine::MemoryServiceSet services_;
  std::unique_ptr<engine::IPrefs> filePrefs_;
  std::unique_ptr<engine::IResources> resources_;
  std::unique_ptr<engine::Engine> engine_;
  adsim::SimAdNetworks* networks_ = nullptr;
};

}  // namespace digitfit::sim
