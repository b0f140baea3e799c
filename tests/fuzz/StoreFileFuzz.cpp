// Any bytes as the preference store's file. A file the store can read must read back exactly, and
// write out as it read; any other file must be set aside whole, with the game starting afresh.
// On a file that reads, the game then plays a level through, with the rules of play checked after
// every line: whatever integers the file holds, nothing may crash, wrap or lock up.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/FilePrefs.h"
#include "engine/MemoryServices.h"
#include "frontend/sim/SimSession.h"
#include "fuzz/FuzzCheck.h"
#include "reliability/PlayChecks.h"

namespace {

namespace fs = std::filesystem;

// Saves sync the file each time: a folder in memory keeps that cheap.
fs::path Folder() {
  static const fs::path dir = [] {
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("digitfit-store-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fixture level solved, a hint and a scan bought, a video watched, the next level started.
const char* kPlay = R"(tap title.play
tap cell 0 0
tap number 1456
tap hud.hint
tap suggestion.ok
wait 2.6
tap cell 0 2
tap number 3789
tap cell 0 1
tap number 203
wait 3.1
tap hud.scan
tap suggestion.ok
tap alert.close
wait 1.1
tap hud.settings
tap settings.morecoin
tap suggestion.ok
wait 6
tap cell 3 3
tap number 6092
tap cell 4 3
tap number 2468
tap cell 6 4
tap number 812
tap cell 9 0
tap number 518
tap cell 9 5
tap number 201
tap cell 11 9
tap number 558
wait 5.1
tap success.next
tap alert.close)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, int> parsed;
  std::string why;
  const bool parses = platform::FilePrefs::Parse(text, parsed, why);
  FUZZ_REQUIRE(parses || !why.empty(), "a store text that does not parse must say why");
  if (parses) {
    for (const auto& [key, value] : parsed) FUZZ_REQUIRE(engine::IsValidPrefKey(key), "a parsed key cannot be stored");
    std::map<std::string, int> again;
    FUZZ_REQUIRE(platform::FilePrefs::Parse(platform::FilePrefs::Format(parsed), again, why) && again == parsed,
                 "the store does not read back what it writes");
  }
  std::string header = platform::FilePrefs::Format({});
  header.pop_back();
  const bool whole = parses && text.rfind(header, 0) == 0;

  const fs::path store = Folder() / "prefs.txt";
  for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
  std::ofstream(store, std::ios::binary) << text;
  {
    engine::MemoryLog log;
    platform::FilePrefs prefs(store.string(), &log);
    if (whole) {
      FUZZ_REQUIRE(prefs.setAside().empty() && log.lines().empty(), "a store file that reads was set aside");
      for (const auto& [key, value] : parsed)
        FUZZ_REQUIRE(prefs.HasKey(key) && prefs.GetInt(key, ~value) == value, "the store lost " + key);
    } else {
      FUZZ_REQUIRE(!prefs.setAside().empty() && !fs::exists(store), "a damaged store file was not set aside");
      FUZZ_REQUIRE(ReadFile(prefs.setAside()) == text, "the damaged file was not kept as it was");
      FUZZ_REQUIRE(!log.lines().empty(), "setting a damaged file aside must be logged");
      for (const auto& [key, value] : parsed) FUZZ_REQUIRE(!prefs.HasKey(key), "a damaged store left values behind");
    }
  }
  if (whole) {
    digitfit::sim::Options options;
    options.assetsDir = std::string(DIGITFIT_FUZZ_FIXTURES) + "/levels";
    options.prefsPath = store.string();
    digitfit::sim::SimSession sim(options);
    reliability::PlayChecker checker(sim.engine());
    std::istringstream lines(kPlay);
    int n = 0;
    std::string played;
    for (std::string line; std::getline(lines, line);) {
      played += line + "\n";
      sim.Execute(line, ++n);
      const std::string broken = checker.AfterStep(line);
      if (!broken.empty()) FuzzFailure(broken + "\nstore file:\n" + text.substr(0, 2000) + "\nafter:\n" + played);
    }
  }
  return 0;
}
