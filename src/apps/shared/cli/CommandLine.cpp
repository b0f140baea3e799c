/*
 * Builds a command line on CLI11 and turns its exceptions into messages. Options are declared
 * first, through Value and Flag; Size, Seed and Start are Value calls with a checker of their own.
 * Parse then runs the checkers on the values given and returns the first complaint, or an empty
 * string. Declared options write to the caller's variables or call its functions during Parse, so
 * what they refer to must still exist then.
 */
#include "apps/shared/cli/CommandLine.h"

#include <charconv>

#include <CLI/CLI.hpp>

namespace digitfit::cli {

namespace {

// "usage: PROGRAM [--name VALUE] [--flag] ...", every option in the order it was declared.
std::string UsageOf(const CLI::App& app) {
  std::string out = "usage: " + app.get_name();
  for (const CLI::Option* o : app.get_options()) {
    out += " [" + o->get_name();
    // A flag expects no items and shows as [--version]; an option with a value shows as [--seed
    // N].
    if (o->get_items_expected_max() > 0) out += " " + o->get_type_name();
    out += "]";
  }
  return out;
}

// The help: the usage line, what the program does, then one line an option.
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
    return UsageOf(*app) + "\n\n" + app->get_description() + make_groups(app, mode);
  }
};

}  // namespace

bool ParseInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  // from_chars stops at the first character it cannot use: "12x" gives 12, but ptr is not at the
  // end, so it is refused. out may have changed by then.
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" fails on "600x2". width
// and height change only on success.
bool ParseSize(const std::string& s, int& width, int& height) {
  const auto x = s.find_first_of("xX");
  int w = 0;
  int h = 0;
  if (x == std::string::npos || !ParseInt(s.substr(0, x), w) || !ParseInt(s.substr(x + 1), h) || w < kLeastSide ||
      h < kLeastSide || w > kMostSide || h > kMostSide)
    return false;
  width = w;
  height = h;
  return true;
}

CommandLine::CommandLine(const std::string& program, const std::string& about)
    : app_(std::make_unique<CLI::App>(about, program)) {
  // CLI11 copies these defaults into an option as it is added, so they must be set before Value or
  // Flag is called.
  app_->option_defaults()->disable_flag_override()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app_->set_help_flag("-h,--help", "print this help and quit")->disable_flag_override();
  auto formatter = std::make_shared<HelpFormatter>();
  formatter->column_width(24);
  app_->formatter(formatter);
}

// Defined here because the header only declares CLI::App, and unique_ptr needs the whole type to
// delete it.
CommandLine::~CommandLine() = default;
CommandLine::CommandLine(CommandLine&&) noexcept = default;
CommandLine& CommandLine::operator=(CommandLine&&) noexcept = default;

void CommandLine::Value(const std::string& name, const std::string& type, const std::string& help, Take take) {
  app_->add_option_function<std::string>(
          name,
          [take = std::move(take)](const std::string& value) {
            // The reason travels through CLI11 as a ParseError and comes back from Parse as its
            // text.
            if (std::string why = take(value); !why.empty()) throw CLI::ValidationError(why);
          },
          help)
      ->type_name(type);
}

void CommandLine::Flag(const std::string& name, bool& on, const std::string& help) { app_->add_flag(name, on, help); }

void CommandLine::Size(const std::string& name, const std::string& help, int& width, int& height) {
  Value(name, "WxH", help, [name, &width, &height](const std::string& v) -> std::string {
    if (ParseSize(v, width, height)) return "";
    return name + " wants WIDTHxHEIGHT, each from " + std::to_string(kLeastSide) + " to " + std::to_string(kMostSide) +
           ", not '" + v + "'";
  });
}

void CommandLine::Seed(const std::string& help, std::function<void(uint64_t)> set) {
  Value("--seed", "N", help, [set = std::move(set)](const std::string& v) -> std::string {
    uint64_t n = 0;
    // No sign is taken, and the largest value is 18446744073709551615; one more is out of range.
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || ptr != v.data() + v.size()) return "--seed wants a whole number, not '" + v + "'";
    set(n);
    return "";
  });
}

void CommandLine::Start(const std::string& help, std::string& start) {
  Value("--start", "title|game", help, [&start](const std::string& v) -> std::string {
    start = v;
    return v == "title" || v == "game" ? "" : "--start wants title or game, not '" + v + "'";
  });
}

void CommandLine::Version(bool& asked) { Flag("--version", asked, "print the version and quit"); }

std::string CommandLine::Parse(const std::vector<std::string>& args) {
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // The specific exceptions come before ParseError, their base, which would otherwise catch them.
  try {
    app_->parse(reversed);
  } catch (const CLI::CallForHelp&) {
    helpAsked_ = true;
  } catch (const CLI::ExtrasError&) {
    return "unknown argument '" + app_->remaining().front() + "'";
  } catch (const CLI::ArgumentMismatch& e) {
    // CLI11 names a flag given a value without its dashes, as an "override": say it plainly.
    for (const std::string& a : args) {
      if (a == "--") break;
      const auto eq = a.find('=');
      if (a.rfind("--", 0) != 0 || eq == std::string::npos) continue;
      const CLI::Option* option = app_->get_option_no_throw(a.substr(0, eq));
      // "--version=1" is reported here as "--version takes no value"; "--seed=5" is passed over,
      // as --seed expects a value.
      if (option && option->get_items_expected_max() == 0) return a.substr(0, eq) + " takes no value";
    }
    return e.what();
  } catch (const CLI::ParseError& e) {
    return e.what();
  }
  return "";
}

// get_option throws for a name that was not declared.
bool CommandLine::Given(const std::string& name) const { return app_->get_option(name)->count() > 0; }

std::string CommandLine::Usage() const { return UsageOf(*app_); }

std::string CommandLine::Help() const { return app_->help(); }

}  // namespace digitfit::cli
