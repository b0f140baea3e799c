// Any input as lines of digitfit-sim's protocol, run in a session on the small fixture levels (one
// of them broken, most of the 300 missing). Nothing may crash or throw, every answer must be one
// JSON object, and the rules of play must hold after every line.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/sim/SimSession.h"
#include "fuzz/FuzzCheck.h"
#include "reliability/PlayChecks.h"

namespace {

constexpr size_t kMaxLines = 200;
constexpr size_t kMaxLineLength = 256;
constexpr double kMaxWait = 60.0;

// Keeps one input short: a long wait is cut to kMaxWait.
std::string Bounded(std::string line) {
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  std::istringstream in(line);
  std::string word;
  std::string value;
  if (in >> word >> value && word == "wait") {
    try {
      if (std::stod(value) > kMaxWait) line = "wait " + std::to_string(static_cast<int>(kMaxWait));
    } catch (const std::exception&) {
      // Not a number: the session refuses it by itself.
    }
  }
  return line;
}

// A line that writes into the store a message type the game never writes itself: a value from
// behind the game's back (PlayRules::gateReopens).
bool WritesUnknownAlertType(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  std::string key;
  std::string value;
  if (!(in >> word >> key >> value) || word != "pref" || key != "ALERT_TYPE") return false;
  return value != "0" && value != "1" && value != "2";
}

std::string Transcript(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < size && lines.size() < kMaxLines; ++i) {
    if (data[i] == '\n') {
      lines.push_back(Bounded(current));
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty() && lines.size() < kMaxLines) lines.push_back(Bounded(current));

  digitfit::sim::Options options;
  options.assetsDir = std::string(DIGITFIT_FUZZ_FIXTURES) + "/levels";
  digitfit::sim::SimSession sim(options);
  reliability::PlayRules rules;
  reliability::PlayChecker checker(sim.engine(), rules);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (WritesUnknownAlertType(lines[i])) {
      rules.gateReopens = false;
      checker.SetRules(rules);
    }
    digitfit::sim::SimSession::Result result;
    try {
      result = sim.Execute(lines[i], static_cast<int>(i + 1));
    } catch (const std::exception& ex) {
      FuzzFailure(std::string("the line threw: ") + ex.what() + "\n" +
                  Transcript({lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(i + 1)}));
    }
    for (const std::string& out : result.output) {
      const auto parsed = nlohmann::json::parse(out, nullptr, false);
      FUZZ_REQUIRE(!parsed.is_discarded() && parsed.is_object(), "an answer is not one JSON object: " + out);
    }
    const std::string why = checker.AfterStep(lines[i]);
    if (!why.empty())
      FuzzFailure(why + "\nafter these lines:\n" +
                  Transcript({lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(i + 1)}));
    if (result.quit) break;
  }
  return 0;
}
