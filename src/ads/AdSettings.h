#pragma once

#include <string>

namespace digitfit {

// Deployment settings of the two ad networks, fixed at build time (CMake cache variables).
// They go to the SDKs as they stand and are not written to the log.
struct AdSettings {
  static const std::string bannerAdUnitId;
  static const std::string rewardedAdUnitId;
  static const std::string interstitialAdUnitId0;
  static const std::string interstitialAdUnitId1;
  static const std::string secondNetworkGameId;
  static const bool secondNetworkTestMode;
  static const std::string rewardedPlacementId;
};

}  // namespace digitfit
