#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "adsim/SimAdNetworks.h"
#include "engine/MemoryServices.h"
#include "engine/Pointer.h"
#include "platform/LocalCalendar.h"
#include "apps/shared/inspect/Inspect.h"
#include "apps/shared/session/GameSession.h"
#include "apps/sim/Options.h"

namespace digitfit::sim {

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
  // Runs every line of the input, writing the answers as they come, up to the end or quit; the
  // exit status: 0 when every line was understood, 2 otherwise.
  int Run(std::istream& in, std::ostream& out);

  // No line of input is longer: a longer one is refused with an error and skipped, so that input
  // of any size keeps the driver's memory bounded.
  static constexpr size_t kMaxLineBytes = 64 * 1024;

  nlohmann::json State();
  // What the inspector's answers report beside the game: this session's own services.
  inspect::Outside outside();
  engine::Engine& engine() { return game_->engine(); }
  session::GameSession& game() { return *game_; }
  engine::MemoryLog& log() { return services_.log; }
  // What the game handed the player to keep: the codes copied, the files saved.
  engine::RecordingTransfer& transfer() { return services_.transfer; }
  adsim::SimAdNetworks& networks() { return game_->networks(); }
  inspect::Inspector& inspector() { return *inspector_; }
  // The screen becomes width x height pixels (`screen WxH`).
  void SetScreen(int width, int height);
  // The pointer that press, drag and pinch drive, as a finger or the mouse drives a front end's.
  engine::PointerInput& pointer() { return *pointer_; }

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
  platform::LocalCalendar localCalendar_;
  std::unique_ptr<session::GameSession> game_;
  std::unique_ptr<inspect::Inspector> inspector_;
  std::unique_ptr<engine::PointerInput> pointer_;
};

}  // namespace digitfit::sim
