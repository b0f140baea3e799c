#include "apps/sim/Options.h"

#include "apps/shared/cli/CommandLine.h"

#ifndef DIGITFIT_ASSETS_DIR
#define DIGITFIT_ASSETS_DIR "assets"
#endif

namespace digitfit::sim {

namespace {

// The headless game's command line, read into o.
cli::CommandLine Declared(Options& o, bool& version) {
  cli::CommandLine line("digitfit-sim", "Reads one command a line from standard input and answers in JSON.\n");
  line.Value("--assets", "DIR", "the folder of the resources, a level is DIR/Data/NAME.txt\n(default: the game's own)",
             [&o](const std::string& v) {
               o.assetsDir = v;
               return "";
             });
  line.Value("--prefs", "FILE", "the store file, read at start and written at every save\n(default: in memory, empty)",
             [&o](const std::string& v) {
               o.prefsPath = v;
               return "";
             });
  line.Seed("the seed of the game's random numbers (default: 1)", [&o](uint64_t seed) { o.seed = seed; });
  line.Start("the first scene: the title, or the game at once (default: title)", o.start);
  line.Size("--screen", "the screen's size in pixels (default: 750x1334)", o.screenWidth, o.screenHeight);
  line.Value("--date", "YYYY-MM-DD", "the calendar's date, for the daily puzzle (default: the machine's local date)",
             [&o](const std::string& v) -> std::string {
               o.date = engine::ParseIsoDate(v);
               return o.date ? "" : "--date: " + v + " is no date YYYY-MM-DD";
             });
  line.Version(version);
  return line;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions result;
  result.options.assetsDir = DIGITFIT_ASSETS_DIR;
  cli::CommandLine line = Declared(result.options, result.version);
  result.error = line.Parse(args);
  result.help = line.HelpAsked();
  return result;
}

std::string UsageLine() {
  Options unused;
  bool version = false;
  return Declared(unused, version).Usage();
}

std::string HelpText() {
  Options unused;
  bool version = false;
  return Declared(unused, version).Help();
}

}  // namespace digitfit::sim
