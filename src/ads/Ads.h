#pragma once

namespace digitfit {

// Whether the banner is on screen.
bool IsBannerVisible();

}  // namespace digitfit
