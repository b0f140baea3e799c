/*
 * Defines the static members of AdSettings from build macros, giving a macro its fallback here
 * only when the build left it undefined.
 */
#include "ads/AdSettings.h"

// The build gives every value; these fallbacks only keep a stray compile of this file working.
#ifndef DIGITFIT_AD_BANNER_UNIT_ID
#define DIGITFIT_AD_BANNER_UNIT_ID ""
#endif
#ifndef DIGITFIT_AD_REWARDED_UNIT_ID
#define DIGITFIT_AD_REWARDED_UNIT_ID ""
#endif
#ifndef DIGITFIT_AD_INTERSTITIAL_UNIT_ID_0
#define DIGITFIT_AD_INTERSTITIAL_UNIT_ID_0 ""
#endif
#ifndef DIGITFIT_AD_INTERSTITIAL_UNIT_ID_1
#define DIGITFIT_AD_INTERSTITIAL_UNIT_ID_1 ""
#endif
#ifndef DIGITFIT_AD_SECOND_GAME_ID
#define DIGITFIT_AD_SECOND_GAME_ID ""
#endif
#ifndef DIGITFIT_AD_SECOND_TEST_MODE
#define DIGITFIT_AD_SECOND_TEST_MODE 0
#endif
#ifndef DIGITFIT_AD_REWARDED_PLACEMENT
#define DIGITFIT_AD_REWARDED_PLACEMENT "rewardedVideo"
#endif

namespace digitfit {

// The macro must expand to a quoted literal. These strings are built during static initialisation,
// so initialisers of globals in other source files must not read them.
const std::string AdSettings::bannerAdUnitId = DIGITFIT_AD_BANNER_UNIT_ID;
const std::string AdSettings::rewardedAdUnitId = DIGITFIT_AD_REWARDED_UNIT_ID;
const std::string AdSettings::interstitialAdUnitId0 = DIGITFIT_AD_INTERSTITIAL_UNIT_ID_0;
const std::string AdSettings::interstitialAdUnitId1 = DIGITFIT_AD_INTERSTITIAL_UNIT_ID_1;
const std::string AdSettings::secondNetworkGameId = DIGITFIT_AD_SECOND_GAME_ID;
// Any non-zero number turns test mode on: 1 gives true, the fallback 0 gives false. A macro
// defined as empty skips the fallback and fails to compile here.
const bool AdSettings::secondNetworkTestMode = DIGITFIT_AD_SECOND_TEST_MODE != 0;
const std::string AdSettings::rewardedPlacementId = DIGITFIT_AD_REWARDED_PLACEMENT;

}  // namespace digitfit
