#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace digitfit {

// A list of listeners without arguments, filled by scene data and invoked by the game.
class EventList {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  void Invoke() const {
    // A listener may add or remove listeners; this call serves the ones present when it began.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener();
  }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace digitfit
