#include "apps/desktop/Options.h"

#include <cmath>

#include "apps/shared/cli/CommandLine.h"

namespace digitfit::sdl {

namespace {

bool ParseSeconds(const std::string& s, double& out) {
  if (s.empty()) return false;
  size_t used = 0;
  try {
    out = std::stod(s, &used);
  } catch (...) {
    return false;
  }
  return used == s.size() && std::isfinite(out) && out >= 0.0 && out <= 86400.0;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char c = s[s.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

const char* const kAbout =
    "Digit Fit: place the numbers of the list into the grid's slots.\n"
    "Click a cell to select its slot, click it again for the crossing slot, then click a number.\n"
    "Drag or turn the mouse wheel over the number panel to scroll it. Escape closes a dialog,\n"
    "goes from the board back to the title (the board is kept), and quits on the title.\n"
    "Where the board's cells are small, its zoom button (or ctrl + wheel over it, or a pinch)\n"
    "zooms it in; drag to move it.\n"
    "Keys: the arrows move a cursor over the board and Space clicks its cell; digits pick a\n"
    "number and Enter places it; H asks for a hint, S for a scan; Tab and Enter press a button.\n"
    "Settings' MOVE PROGRESS copies a code of the progress or saves it as a file (in ~/Downloads);\n"
    "to take progress from elsewhere, copy its code and click the field, or drop its file on the window.\n";

// The desktop game's command line, read into o.
cli::CommandLine Declared(const std::string& program, Options& o) {
  cli::CommandLine line(program, kAbout);
  line.Version(o.version);
  // A file or a folder: an empty name is refused with whenEmpty.
  auto path = [](std::string& into, const char* whenEmpty) {
    return [&into, whenEmpty](const std::string& v) -> std::string {
      into = v;
      return v.empty() ? whenEmpty : "";
    };
  };
  line.Value("--prefs", "FILE", "keep the progress in FILE (default: the user's data folder)",
             path(o.prefsPath, "--prefs needs a file"));
  line.Value("--assets", "DIR", "read the levels from DIR/Data", path(o.assetsDir, "--assets needs a folder"));
  line.Size("--window", "open a window of that size (default: fitted to the display)", o.windowWidth,
            o.windowHeight);
  line.Start("the first screen (default: title)", o.start);
  line.Seed("deal the same game every time (default: a new one each run)", [&o](uint64_t seed) { o.seed = seed; });
  line.Value("--screenshot", "FILE", "after --after SECONDS of play, write the window to FILE\n(.png or .bmp) and quit",
             [&o](const std::string& v) -> std::string {
               o.screenshotPath = v;
               if (!EndsWith(v, ".png") && !EndsWith(v, ".bmp")) return "--screenshot writes a .png or .bmp file";
               return "";
             });
  line.Value("--after", "SECONDS", "the seconds of play before --screenshot (default 0)",
             [&o](const std::string& v) -> std::string {
               if (!ParseSeconds(v, o.screenshotAfter)) return "--after wants seconds (0 to 86400), not '" + v + "'";
               return "";
             });
  line.Flag("--bench-first-frame", o.benchFirstFrame, "quit as soon as the first frame is on screen");
  line.Value("--bench-redraw", "N",
             "after the first frame, draw the scene N more times, print the\ntime of one full redraw and quit",
             [&o](const std::string& v) -> std::string {
               if (!cli::ParseInt(v, o.benchRedraws) || o.benchRedraws < 1 || o.benchRedraws > 100000)
                 return "--bench-redraw wants a count from 1 to 100000, not '" + v + "'";
               return "";
             });
  return line;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions result;
  cli::CommandLine line = Declared("digitfit", result.options);
  result.error = line.Parse(args);
  result.options.help = line.HelpAsked();
  if (result.error.empty() && line.Given("--after") && result.options.screenshotPath.empty())
    result.error = "--after goes with --screenshot";
  return result;
}

std::string UsageLine(const std::string& program) {
  Options unused;
  return Declared(program, unused).Usage();
}

std::string HelpText(const std::string& program) {
  Options unused;
  return Declared(program, unused).Help();
}

}  // namespace digitfit::sdl
