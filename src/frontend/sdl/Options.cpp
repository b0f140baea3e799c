/*
 * Turns the command line into Options, or into a message saying what is wrong with it.
 * ParseOptions looks each argument up in two tables, one of plain flags and one of names with a
 * setter that checks and stores the value, and stops at the first problem. A setter answers with
 * an empty string when it accepts the value. The usage and help texts at the end are written by
 * hand, so a new option has to be added there as well as in the tables.
 */
#include "frontend/sdl/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace digitfit::sdl {

namespace {

// The whole string has to be the number: "12x", "+5", an empty string and a value too large for an
// int all fail.
bool ParseInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ParseSeconds(const std::string& s, double& out) {
  if (s.empty()) return false;
  size_t used = 0;
  try {
    // stod throws when there is no number or it is out of range; the catch turns both into a plain
    // refusal.
    out = std::stod(s, &used);
  } catch (...) {
    return false;
  }
  // used catches trailing text such as "5s", and isfinite catches "inf" and "nan", which stod
  // reads. out may have been written even when the answer is false.
  return used == s.size() && std::isfinite(out) && out >= 0.0 && out <= 86400.0;
}

// Ignores the case of s only; tail has to be lower case.
bool EndsWith(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char c = s[s.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions result;
  Options& o = result.options;
  // Kept apart from the value, so that an explicit --after 0 also counts as given.
  bool afterGiven = false;
  using Setter = std::function<std::string(const std::string&)>;
  // The setters capture o and afterGiven by reference, so the table must not outlive this call.
  const std::map<std::string, Setter> withValue = {
      {"--prefs", [&](const std::string& v) { o.prefsPath = v; return v.empty() ? "--prefs needs a file" : ""; }},
      {"--assets", [&](const std::string& v) { o.assetsDir = v; return v.empty() ? "--assets needs a folder" : ""; }},
      {"--window",
       [&](const std::string& v) -> std::string {
         // Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" leaves "600x2",
         // which is no integer. The sizes are stored before the range test, so the options can
         // hold a refused size when error is set.
         auto x = v.find_first_of("xX");
         if (x == std::string::npos || !ParseInt(v.substr(0, x), o.windowWidth) ||
             !ParseInt(v.substr(x + 1), o.windowHeight) || o.windowWidth < 64 || o.windowHeight < 64 ||
             o.windowWidth > 16384 || o.windowHeight > 16384)
           return "--window wants WIDTHxHEIGHT, each from 64 to 16384, not '" + v + "'";
         return "";
       }},
      {"--screenshot",
       [&](const std::string& v) -> std::string {
         o.screenshotPath = v;
         if (!EndsWith(v, ".png") && !EndsWith(v, ".bmp")) return "--screenshot writes a .png or .bmp file";
         return "";
       }},
      {"--after",
       [&](const std::string& v) -> std::string {
         afterGiven = true;
         if (!ParseSeconds(v, o.screenshotAfter)) return "--after wants seconds (0 to 86400), not '" + v + "'";
         return "";
       }},
      {"--start",
       [&](const std::string& v) -> std::string {
         o.start = v;
         return v == "title" || v == "game" ? "" : "--start wants title or game, not '" + v + "'";
       }},
      {"--seed",
       [&](const std::string& v) -> std::string {
         // Parsed into a local first, so the option is set only by a good value. As the type is
         // unsigned, "-1" is refused.
         uint64_t seed = 0;
         auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
         if (ec != std::errc() || ptr != v.data() + v.size()) return "--seed wants a whole number, not '" + v + "'";
         o.seed = seed;
         return "";
       }},
      {"--bench-redraw",
       [&](const std::string& v) -> std::string {
         if (!ParseInt(v, o.benchRedraws) || o.benchRedraws < 1 || o.benchRedraws > 100000)
           return "--bench-redraw wants a count from 1 to 100000, not '" + v + "'";
         return "";
       }},
  };
  const std::map<std::string, bool*> flags = {
      {"--help", &o.help}, {"-h", &o.help}, {"--version", &o.version}, {"--bench-first-frame", &o.benchFirstFrame}};

  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Only the first "=" splits, so "--prefs=a=b" names the file "a=b". A single-dash name is not
    // split, which makes "-h=1" an unknown argument.
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (auto f = flags.find(name); f != flags.end()) {
      // Even an empty value, as in "--help=", is refused.
      if (value) {
        result.error = name + " takes no value";
        return result;
      }
      *f->second = true;
      continue;
    }
    auto s = withValue.find(name);
    if (s == withValue.end()) {
      result.error = "unknown argument '" + args[i] + "'";
      return result;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        result.error = name + " needs a value";
        return result;
      }
      // The next argument is taken as the value whatever it looks like: after "--prefs", a
      // "--help" becomes the file's name. Advancing i keeps it from being read again as an option.
      value = args[++i];
    }
    if (std::string why = s->second(*value); !why.empty()) {
      result.error = why;
      return result;
    }
  }
  // Checked after the loop so that the two options can come in either order.
  if (afterGiven && o.screenshotPath.empty()) result.error = "--after goes with --screenshot";
  return result;
}

std::string UsageLine(const std::string& program) {
  return "usage: " + program +
         " [--help] [--version] [--prefs FILE] [--assets DIR] [--window WxH] [--start title|game] [--seed N]"
         " [--screenshot FILE.png|FILE.bmp [--after SECONDS]] [--bench-first-frame] [--bench-redraw N]";
}

// Begins with the usage line, so the short and the long text agree on the syntax.
std::string HelpText(const std::string& program) {
  return UsageLine(program) +
         "\n\n"
         "Digit Fit: place the numbers of the list into the grid's slots.\n"
         "Click a cell to select its slot, click it again for the crossing slot, then click a number.\n"
         "Drag or turn the mouse wheel over the number panel to scroll it; Escape closes a dialog,\n"
         "and quits on the title screen.\n\n"
         "  --prefs FILE          keep the progress in FILE (default: the user's data folder)\n"
         "  --assets DIR          read the levels from DIR/Data\n"
         "  --window WxH          open a window of that size (default: fitted to the display)\n"
         "  --start title|game    the first screen (default: title)\n"
         "  --seed N              deal the same game every time (default: a new one each run)\n"
         "  --screenshot FILE     after --after SECONDS (default 0) of play, write the window to FILE\n"
         "                        (.png or .bmp) and quit\n"
         "  --bench-first-frame   quit as soon as the first frame is on screen\n"
         "  --bench-redraw N      after the first frame, draw the scene N more times, print the time\n"
         "                        of one full redraw and quit\n"
         "  --version             print the version\n";
}

}  // namespace digitfit::sdl
