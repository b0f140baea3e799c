// A power cut drops whatever was written since the last sync. Cut at every call of every save, from
// the first run's new folders on, the store the next start reads is the one the last save that
// returned left, or the one of the save under way: never older, never mixed, never gone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PowerCutFileOps.h"
#include "engine/MemoryServices.h"
#include "platform/FilePrefs.h"
#include "platform/SaveFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::FilePrefs;

// The values the store holds after the save numbered seq; every key follows seq, so that a store
// mixed from two saves shows.
std::map<std::string, int> ValuesOf(int seq) {
  std::map<std::string, int> values{{"SEQ", seq}, {"CURRENT_LEVEL", seq % 300}, {"TOTAL_COIN", seq * 5}};
  if (seq % 3 != 0) values["BOARD_SLOT_" + std::to_string(seq % 7)] = seq;
  return values;
}

struct Cut {
  support::PowerCutFileOps::Tree disk;
  int returned;  // the last save that returned; 0: none yet
  int underWay;  // the save being made
  std::string call;
};

// What the next start reads from the disk as the cut left it.
int SeqAfter(const Cut& cut, const fs::path& replay, const std::string& store, std::string& why) {
  fs::remove_all(replay);
  support::PowerCutFileOps::LayOut(cut.disk, replay.string());
  engine::MemoryLog log;
  FilePrefs prefs((replay / store).string(), &log);
  if (prefs.damage().kind != engine::PrefsDamage::Kind::None || prefs.access() != engine::PrefsAccess::Saving) {
    why = "the store was found damaged or refused: " + (log.lines().empty() ? std::string() : log.lines()[0]);
    return -1;
  }
  const int seq = prefs.HasKey("SEQ") ? prefs.GetInt("SEQ", 0) : 0;
  std::map<std::string, int> held;
  for (const auto& [key, value] : ValuesOf(seq))
    if (prefs.HasKey(key)) held[key] = prefs.GetInt(key, 0);
  if (seq > 0 && held != ValuesOf(seq)) why = "the store mixes saves";
  return seq;
}

TEST(PowerCut, AtEveryCallOfASaveNothingThatWasSavedIsLost) {
  const fs::path root = fs::temp_directory_path() / ("digitfit-power-cut-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "disk" / "home");
  const std::string store = "home/.local/share/digitfit/DigitFit/store.txt";
  const std::string folder = (root / "disk" / "home/.local/share/digitfit/DigitFit/").string();

  support::PowerCutFileOps disk((root / "disk").string());
  std::vector<Cut> cuts;
  int returned = 0;
  int underWay = 0;
  disk.onCall = [&](const char* call) { cuts.push_back({disk.Durable(), returned, underWay, call}); };
  std::string error;
  // The first run: the folders are made, then the first save lands in them.
  ASSERT_TRUE(platform::MakeFolders(folder, error, &disk)) << error;
  {
    engine::MemoryLog log;
    FilePrefs prefs(folder + "store.txt", &log, FilePrefs::Origin::GameDefault, &disk);
    for (int seq = 1; seq <= 24; ++seq) {
      underWay = seq;
      for (const auto& [key, value] : ValuesOf(seq - 1)) prefs.DeleteKey(key);
      for (const auto& [key, value] : ValuesOf(seq)) prefs.SetInt(key, value);
      ASSERT_TRUE(prefs.Save());
      returned = seq;
    }
  }
  ASSERT_GT(cuts.size(), 24u * 5);
  int checked = 0;
  for (size_t i = 0; i < cuts.size(); ++i) {
    const Cut& cut = cuts[i];
    std::string why;
    const int seq = SeqAfter(cut, root / "replay", store, why);
    const std::string where = "a cut after call " + std::to_string(i) + " (" + cut.call + ") in save " +
                              std::to_string(cut.underWay) + ", the last save that returned being " +
                              std::to_string(cut.returned);
    EXPECT_TRUE(why.empty()) << where << ": " << why;
    EXPECT_TRUE(seq == cut.returned || seq == cut.underWay) << where << ": the next start reads save " << seq;
    ++checked;
  }
  EXPECT_EQ(checked, static_cast<int>(cuts.size()));
  fs::remove_all(root);
}

}  // namespace
