/*
 * Feeds standard input, line by line, to one simulated game session and prints the output lines
 * each command returns. A line that is not understood does not stop the run, but turns the exit
 * status from 0 to 2, which an unusable command line gives too.
 */
#include <iostream>
#include <string>
#include <vector>

#include "frontend/sim/SimSession.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      std::cout << "usage: digitfit-sim [--assets DIR] [--prefs FILE] [--seed N] [--start title|game]\n"
                   "Reads one command a line from standard input and answers in JSON.\n";
      return 0;
    }
  std::string error;
  auto options = digitfit::sim::ParseArgs(args, error);
  if (!options) {
    std::cerr << "digitfit-sim: " << error << "\n"
              << "usage: digitfit-sim [--assets DIR] [--prefs FILE] [--seed N] [--start title|game]\n";
    return 2;
  }
  digitfit::sim::SimSession session(*options);
  bool allUnderstood = true;
  std::string line;
  for (int lineNo = 1; std::getline(std::cin, line); ++lineNo) {
    auto result = session.Execute(line, lineNo);
    for (const auto& out : result.output) std::cout << out << '\n';
    // Flushed per command, so a program driving this through a pipe can read the answer before
    // sending more.
    std::cout.flush();
    allUnderstood = allUnderstood && result.understood;
    if (result.quit) break;
  }
  return allUnderstood ? 0 : 2;
}
