// Any bytes as the preference store's file. What the store writes must read back exactly. A file with
// the store's header keeps every good line, and one with bad lines is copied aside whole and written
// again without them; as the game's own file, any other file is set aside whole and the game starts
// afresh, and as a file the player named, it is left as it is; a newer version's store is left as
// it is either way. Progress moved as a code or as a file comes back exactly. On a store, the game then plays a
// level through, with the rules of play checked after every line: whatever integers the file
// holds, nothing may crash, wrap or lock up.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "data/StoreText.h"
#include "platform/FilePrefs.h"
#include "engine/MemoryServices.h"
#include "apps/sim/SimSession.h"
#include "fuzz/FuzzCheck.h"
#include "reliability/PlayChecks.h"
#include "TestFiles.h"

namespace {

using support::ReadFile;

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
  using platform::FilePrefs;
  namespace StoreText = digitfit::StoreText;
  const StoreText::Reading reading = StoreText::Parse(text);
  for (const auto& [key, value] : reading.values) FUZZ_REQUIRE(engine::IsValidPrefKey(key), "a parsed key cannot be stored");
  for (const auto& why : reading.dropped) FUZZ_REQUIRE(why.rfind("line ", 0) == 0, "a dropped line is not named");
  const StoreText::Reading again = StoreText::Parse(StoreText::Format(reading.values));
  FUZZ_REQUIRE(again.header && again.dropped.empty() && again.values == reading.values,
               "the store does not read back what it writes");
  // Progress moved as a code or as the file comes back whole; anything else handed in is refused whole.
  for (const std::string& moved : {StoreText::MoveCode(reading.values), StoreText::Format(reading.values)}) {
    const StoreText::Move back = StoreText::ReadMove(moved);
    FUZZ_REQUIRE(back.verdict == StoreText::Move::Verdict::Ok && back.values == reading.values,
                 "moved progress does not come back as it left");
  }
  const StoreText::Move handed = StoreText::ReadMove(text);
  FUZZ_REQUIRE(handed.verdict == StoreText::Move::Verdict::Ok || handed.values.empty(), "a refused move kept values");
  const bool newer = reading.version > StoreText::kVersion;
  const bool store = reading.header && !newer && text.size() <= FilePrefs::kMaxBytes;

  const fs::path path = Folder() / "prefs.txt";
  auto fresh = [&] {
    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
    std::ofstream(path, std::ios::binary) << text;
  };
  auto holdsValues = [&](const FilePrefs& prefs) {
    for (const auto& [key, value] : reading.values)
      if (!prefs.HasKey(key) || prefs.GetInt(key, ~value) != value) return false;
    return true;
  };
  fresh();
  {
    engine::MemoryLog log;
    FilePrefs prefs(path.string(), &log);
    if (newer) {
      FUZZ_REQUIRE(prefs.access() == engine::PrefsAccess::Refused && ReadFile(path) == text,
                   "a newer version's store was not left as it is");
    } else if (store) {
      FUZZ_REQUIRE(holdsValues(prefs), "the store lost a good line");
      if (reading.dropped.empty()) {
        FUZZ_REQUIRE(prefs.setAside().empty() && log.lines().empty(), "a store file that reads was set aside");
        FUZZ_REQUIRE(ReadFile(path) == text, "a store that reads was written at start");
      } else {
        FUZZ_REQUIRE(!prefs.setAside().empty() && ReadFile(prefs.setAside()) == text,
                     "a store with bad lines was not copied aside as it was");
        FUZZ_REQUIRE(ReadFile(path) == StoreText::Format(reading.values), "the store was not written again without its bad lines");
        FUZZ_REQUIRE(!log.lines().empty(), "dropping a line must be logged");
      }
    } else {
      FUZZ_REQUIRE(!prefs.setAside().empty() && !fs::exists(path), "a damaged store file was not set aside");
      FUZZ_REQUIRE(ReadFile(prefs.setAside()) == text, "the damaged file was not kept as it was");
      FUZZ_REQUIRE(!log.lines().empty(), "setting a damaged file aside must be logged");
      for (const auto& [key, value] : reading.values) FUZZ_REQUIRE(!prefs.HasKey(key), "a damaged store left values behind");
    }
  }
  fresh();
  {
    engine::MemoryLog log;
    FilePrefs prefs(path.string(), &log, FilePrefs::Origin::Named);
    if (!store && !text.empty()) {
      FUZZ_REQUIRE(prefs.access() == engine::PrefsAccess::Refused && !log.lines().empty(),
                   "a named file that is no store was not refused");
      FUZZ_REQUIRE(ReadFile(path) == text && std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()) == 1,
                   "a named file that is no store was touched");
    } else {
      FUZZ_REQUIRE(prefs.access() == engine::PrefsAccess::Saving && holdsValues(prefs), "a named store was not read");
    }
  }
  if (store) {
    digitfit::sim::Options options;
    options.assetsDir = std::string(DIGITFIT_FUZZ_FIXTURES) + "/levels";
    options.prefsPath = path.string();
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
