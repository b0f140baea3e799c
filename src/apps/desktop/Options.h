#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace digitfit::sdl {

struct Options {
  bool help = false;
  bool version = false;
  std::string prefsPath;    // empty: the user's data folder
  std::string assetsDir;    // empty: searched
  int windowWidth = 0;      // 0: fitted to the display
  int windowHeight = 0;
  std::string screenshotPath;
  double screenshotAfter = 0.0;
  std::string start = "title";  // "title" or "game"
  std::optional<uint64_t> seed;  // the game's random numbers; from the clock when not given
  bool benchFirstFrame = false;
  int benchRedraws = 0;
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the line was understood
};

// args excludes the program name.
ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string UsageLine(const std::string& program);
std::string HelpText(const std::string& program);

}  // namespace digitfit::sdl
