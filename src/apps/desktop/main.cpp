/*
 * Turns the arguments into options and the outcome into an exit status: 2 for a bad command line,
 * 0 after the help or version text, 1 when the game throws a std::exception, else what App::Run
 * returns.
 */
#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "apps/desktop/App.h"
#include "apps/desktop/Options.h"
#include "data/Version.h"

int main(int argc, char** argv) {
  using namespace digitfit::sdl;
  // A closed standard error (digitfit 2>&1 | head -1) must not end the game at its next log line.
  std::signal(SIGPIPE, SIG_IGN);
  const std::string program = argc > 0 ? argv[0] : "digitfit";
  ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << "digitfit: " << parsed.error << '\n' << UsageLine(program) << '\n';
    return 2;
  }
  if (parsed.options.help) {
    std::cout << HelpText(program);
    return 0;
  }
  if (parsed.options.version) {
    std::cout << "digitfit " << digitfit::GameVersion() << '\n';
    return 0;
  }
  // The App is built inside the try, so a failure while it starts is reported like one while it
  // runs.
  try {
    App app(parsed.options);
    return app.Run();
  } catch (const std::exception& e) {
    std::cerr << "digitfit: error: " << e.what() << '\n';
    return 1;
  }
}
