#include <iostream>
#include <vector>

#include "apps/sim/Options.h"
#include "apps/sim/SimSession.h"
#include "data/Version.h"

int main(int argc, char** argv) {
  using namespace digitfit::sim;
  ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << "digitfit-sim: " << parsed.error << "\n" << UsageLine() << "\n";
    return 2;
  }
  if (parsed.help) {
    std::cout << HelpText();
    return 0;
  }
  if (parsed.version) {
    std::cout << "digitfit-sim " << digitfit::GameVersion() << '\n';
    return 0;
  }
  SimSession session(parsed.options);
  return session.Run(std::cin, std::cout);
}
