#pragma once

namespace digitfit {

// The release's version ("0.1.0"), the CMake project's: the one place it is set.
const char* GameVersion();

}  // namespace digitfit
