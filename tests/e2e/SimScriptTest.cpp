// Runs each script of tests/e2e/scripts through digitfit-sim.
//
// A script is protocol lines plus checks:
//   #! ARGS...            command-line arguments (the first line; the fixture levels by default)
//   expect POINTER VALUE  after the lines above it, the state's JSON pointer holds the JSON value
//   expect-error N        line N of the script printed the protocol's error
//   expect-exit N         the run ends with exit status N (0 unless said)
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <map>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Check {
  // Kept for the failure message, so that it points into the script and not at the program's
  // output.
  int scriptLine;
  std::string pointer;
  json value;
};

std::vector<fs::path> Scripts() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(DIGITFIT_E2E_SCRIPTS))
    if (e.path().extension() == ".sim") out.push_back(e.path());
  // A directory is listed in no fixed order; sorting keeps the order of the tests the same from
  // run to run.
  std::sort(out.begin(), out.end());
  return out;
}

class SimScript : public ::testing::TestWithParam<fs::path> {};

TEST_P(SimScript, ReachesTheStatesItExpects) {
  std::ifstream in(GetParam());
  std::string args = std::string("--assets ") + DIGITFIT_TEST_FIXTURES + "/levels";
  std::string input;
  std::vector<Check> checks;
  std::vector<int> errorsExpected;
  int exitExpected = 0;
  int inputLine = 0;
  std::map<int, int> scriptLineOfInput;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (n == 1 && line.rfind("#! ", 0) == 0) {
      args = line.substr(3);
      // The marker is ten characters long, which is the count given to replace. The search starts
      // again from the beginning each time, so the fixture path must not contain the marker
      // itself.
      for (size_t at; (at = args.find("@FIXTURES@")) != std::string::npos;)
        args.replace(at, 10, DIGITFIT_TEST_FIXTURES);
    }
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "expect") {
      std::string pointer;
      words >> pointer;
      std::string rest;
      std::getline(words, rest);
      // The rest of the line is parsed as JSON, so a text value needs its quotes in the script,
      // and a malformed value throws.
      checks.push_back({n, pointer, json::parse(rest)});
      // The check becomes a request for the state at this very point, so the nth state printed
      // answers the nth check.
      line = "state";
    } else if (first == "expect-error") {
      int k = 0;
      words >> k;
      errorsExpected.push_back(k);
      // An empty line takes its place, so the lines after it keep their numbers.
      line = "";
    } else if (first == "expect-exit") {
      words >> exitExpected;
      line = "";
    }
    input += line + "\n";
    scriptLineOfInput[++inputLine] = n;
  }
  // The process id keeps test processes that run at the same time from sharing an input file.
  fs::path inputFile = fs::temp_directory_path() / ("digitfit-e2e-" + std::to_string(::getpid()) + ".in");
  // The stream is a temporary, closed at the end of this statement, so the input is complete on
  // disk before the command reads it.
  std::ofstream(inputFile) << input;
  std::string command = std::string(DIGITFIT_SIM) + " " + args + " < " + inputFile.string();
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<json> states;
  std::vector<int> errorLines;
  char buffer[1 << 16];
  std::string out;
  while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
  // The output has been read to its end by now, so the program can't be stuck writing to a full
  // pipe while this waits for it.
  int status = ::pclose(pipe);
  fs::remove(inputFile);
  std::istringstream outLines(out);
  while (std::getline(outLines, line)) {
    json j = json::parse(line);
    if (j.contains("error"))
      errorLines.push_back(scriptLineOfInput[j["line"].get<int>()]);
    else if (j.contains("scene"))
      states.push_back(j);
  }
  // Stops the test here on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(states.size(), checks.size()) << out;
  for (size_t i = 0; i < checks.size(); ++i) {
    const Check& c = checks[i];
    json::json_pointer ptr(c.pointer);
    ASSERT_TRUE(states[i].contains(ptr)) << GetParam().filename() << ":" << c.scriptLine << " no " << c.pointer;
    EXPECT_EQ(states[i][ptr], c.value) << GetParam().filename() << ":" << c.scriptLine << " " << c.pointer;
  }
  // Compares the whole lists in order, so an error that no line expects fails too, and
  // expect-error lines must follow the order in which the errors are printed.
  EXPECT_EQ(errorLines, errorsExpected) << out;
  EXPECT_EQ(WEXITSTATUS(status), exitExpected);
}

// The script's name without its extension becomes the test's name, so it must be unique and made
// of letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Scripts, SimScript, ::testing::ValuesIn(Scripts()),
                         [](const auto& p) { return p.param.stem().string(); });

}  // namespace
