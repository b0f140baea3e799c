#include "data/Version.h"

namespace digitfit {

const char* GameVersion() { return DIGITFIT_VERSION; }

}  // namespace digitfit
