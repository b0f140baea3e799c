#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace digitfit::cli {

// A whole number in decimals, the whole of s: digits after an optional '-', nothing else.
bool ParseInt(const std::string& s, int& out);
// A screen's size in pixels, WIDTHxHEIGHT (or WIDTHXHEIGHT), each side from kLeastSide to kMostSide.
inline constexpr int kLeastSide = 64;
inline constexpr int kMostSide = 16384;
bool ParseSize(const std::string& s, int& width, int& height);

// A front end's command line, read by CLI11. Every option takes `--name value` and `--name=value`,
// a flag refuses a value, a later value of an option replaces an earlier one, and the usage line and
// the help name every option as it is declared here.
class CommandLine {
 public:
  // Takes an option's value; returns why it refuses it, empty when it takes it.
  using Take = std::function<std::string(const std::string& value)>;

  CommandLine(const std::string& program, const std::string& about);
  ~CommandLine();
  CommandLine(CommandLine&&) noexcept;
  CommandLine& operator=(CommandLine&&) noexcept;

  // An option with a value; type names the value in the usage line and the help.
  void Value(const std::string& name, const std::string& type, const std::string& help, Take take);
  void Flag(const std::string& name, bool& on, const std::string& help);

  // The options that more than one front end has, with one meaning and one wording.
  // WIDTHxHEIGHT in pixels (ParseSize).
  void Size(const std::string& name, const std::string& help, int& width, int& height);
  void Seed(const std::string& help, std::function<void(uint64_t)> set);
  // The first screen: "title" or "game".
  void Start(const std::string& help, std::string& start);
  void Version(bool& asked);

  // Reads the arguments, the program's name excluded: the first mistake, empty when every one was understood.
  std::string Parse(const std::vector<std::string>& args);
  bool Given(const std::string& name) const;
  bool HelpAsked() const { return helpAsked_; }

  std::string Usage() const;
  std::string Help() const;


 private:
  std::unique_ptr<CLI::App> app_;
  bool helpAsked_ = false;
};

}  // namespace digitfit::cli
