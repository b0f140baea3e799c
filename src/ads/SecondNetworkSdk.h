#pragma once

#include <string>

// What the wrapper of the second ad network needs of its SDK. A real binding implements these
// classes; src/adsim holds the simulated network. Callbacks must come on the engine's main thread.
namespace digitfit::ads {

// How a video ended; the values are the network's own codes.
enum class ShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

class SecondNetworkListener {
 public:
  virtual ~SecondNetworkListener() = default;
  virtual void OnRewardAdsReady(const std::string& placementId) = 0;
  virtual void OnRewardAdsDidError(const std::string& message) = 0;
  virtual void OnRewardAdsDidStart(const std::string& placementId) = 0;
  virtual void OnRewardAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

class SecondNetworkSdk {
 public:
  virtual ~SecondNetworkSdk() = default;
  virtual bool IsSupported() const = 0;
  virtual bool IsInitialized() const = 0;
  // May be called again at any time.
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual void AddListener(SecondNetworkListener* listener) = 0;
  virtual void RemoveListener(SecondNetworkListener* listener) = 0;
  virtual bool IsReady(const std::string& placementId) const = 0;
  virtual void Show(const std::string& placementId) = 0;
};

}  // namespace digitfit::ads
