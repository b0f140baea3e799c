#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Services.h"

namespace platform {
class FileOps;
}

namespace digitfit::sim {

struct Options {
  std::string assetsDir;
  std::string prefsPath;  // empty: an in-memory store that starts empty
  uint64_t seed = 1;
  std::string start = "title";
  int screenWidth = 750;  // the screen's size in pixels
  int screenHeight = 1334;
  // The calendar's date; nothing: the machine's local date.
  std::optional<engine::CalendarDate> date;
  platform::FileOps* files = nullptr;  // the store file's calls; the POSIX ones when null (tests put in faults)
};

struct ParsedOptions {
  Options options;
  bool help = false;
  bool version = false;
  std::string error;  // empty when the line was understood
};

// args excludes the program name.
ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string UsageLine();
std::string HelpText();

}  // namespace digitfit::sim
