#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "engine/MemoryServices.h"
#include "platform/FaultyFileOps.h"
#include "platform/FilePrefs.h"

namespace fs = std::filesystem;

namespace {

class FilePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("digitfit-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "prefs.txt").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  std::string Read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The names in the test's folder other than the store itself.
  std::vector<std::string> Others() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename() != "prefs.txt") names.push_back(entry.path().filename().string());
    return names;
  }
  fs::path dir;
  std::string path;
  engine::MemoryLog log;
};

TEST_F(FilePrefsTest, ValuesSurviveAReopen) {
  {
    platform::FilePrefs prefs(path, &log);
    EXPECT_FALSE(prefs.HasKey("TOTAL_COIN"));
    EXPECT_EQ(prefs.GetInt("TOTAL_COIN", 0), 0);
    prefs.SetInt("TOTAL_COIN", 190);
    prefs.SetInt("CURRENT_LEVEL", -7);
    prefs.Save();
  }
  platform::FilePrefs again(path, &log);
  EXPECT_EQ(again.GetInt("TOTAL_COIN", 0), 190);
  EXPECT_EQ(again.GetInt("CURRENT_LEVEL", 0), -7);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(Others().empty()) << "no temporary file stays";
}

TEST_F(FilePrefsTest, KeysThatCannotBeWrittenAreRefused) {
  platform::FilePrefs prefs(path, &log);
  for (const char* bad : {"", "A B", "A=B", "A\nB"}) EXPECT_FALSE(prefs.SetInt(bad, 1)) << bad;
  EXPECT_TRUE(prefs.SetInt("ALERT_TYPE", 2));
}

TEST_F(FilePrefsTest, DamagedFileIsKeptAsideAndTheGameStartsAfresh) {
  for (const std::string& damaged :
       {std::string("garbage\x01\x02"), std::string("# digitfit preferences\nTOTAL_COIN=12x\n"),
        std::string("# digitfit preferences\nTOTAL_COIN=99999999999\n"), std::string("")}) {
    Write(path, damaged);
    log.Clear();
    platform::FilePrefs prefs(path, &log);
    EXPECT_FALSE(prefs.HasKey("TOTAL_COIN")) << damaged;
    ASSERT_FALSE(prefs.setAside().empty()) << damaged;
    EXPECT_EQ(Read(prefs.setAside()), damaged) << "the damaged bytes are kept as they were";
    EXPECT_EQ(log.lines().size(), 1u);
    prefs.SetInt("TOTAL_COIN", 5);
    prefs.Save();
    EXPECT_EQ(platform::FilePrefs(path, &log).GetInt("TOTAL_COIN", 0), 5);
    fs::remove(prefs.setAside());
  }
}

TEST_F(FilePrefsTest, AStrayTemporaryFileIsIgnored) {
  {
    platform::FilePrefs prefs(path, &log);
    prefs.SetInt("CURRENT_LEVEL", 4);
    prefs.Save();
  }
  // Saves cut short before their rename, by this version and by older ones.
  for (const char* temp : {".tmp", ".tmp.a1B2c3"}) Write(path + temp, "# digitfit preferences\nCURRENT_LEVEL=250\n");
  Write(path + ".tmp.notes", "kept");
  platform::FilePrefs prefs(path, &log);
  EXPECT_EQ(prefs.GetInt("CURRENT_LEVEL", 0), 4);
  EXPECT_EQ(Others(), std::vector<std::string>{"prefs.txt.tmp.notes"}) << "only the temporary files go";
}

TEST_F(FilePrefsTest, AFailedSaveIsLoggedOnceAndKeepsTheValues) {
  platform::FilePrefs prefs((dir / "missing-folder" / "prefs.txt").string(), &log);
  prefs.SetInt("TOTAL_COIN", 3);
  prefs.Save();
  prefs.Save();
  EXPECT_TRUE(prefs.lastSaveFailed());
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(prefs.GetInt("TOTAL_COIN", 0), 3);
}

// Whatever fails on the way, a save leaves the old file whole and takes nothing from memory; the
// next save writes everything again.
TEST_F(FilePrefsTest, AFailedSaveKeepsTheOldFileAndTheNextSaveLands) {
  struct Case {
    const char* fault;
    std::function<void(platform::FaultyFileOps&)> set;
  };
  const Case cases[] = {
      {"no temporary file (a read-only folder)", [](auto& f) { f.failTempWith = EROFS; }},
      {"the disk fills half-way through the text", [](auto& f) { f.writeRoom = 20; }},
      {"the disk fills before the first byte", [](auto& f) { f.writeRoom = 0; }},
      {"the sync fails", [](auto& f) { f.failFsyncWith = EIO; }},
      {"the rename fails", [](auto& f) { f.failRenameWith = EIO; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    fs::remove_all(dir);
    fs::create_directories(dir);
    log.Clear();
    platform::FaultyFileOps files;
    platform::FilePrefs prefs(path, &log, &files);
    prefs.SetInt("CURRENT_LEVEL", 4);
    prefs.SetInt("TOTAL_COIN", 190);
    ASSERT_TRUE(prefs.Save());
    const std::string before = Read(path);

    c.set(files);
    const auto room = files.writeRoom;
    files.bytesWritten = 0;
    prefs.SetInt("CURRENT_LEVEL", 5);
    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.Save()) << "a fault that holds fails every save";
    if (room) {
      EXPECT_EQ(files.bytesWritten, *room) << "the temporary file took what room there was";
    }
    EXPECT_EQ(Read(path), before) << "the old file is whole";
    EXPECT_TRUE(Others().empty()) << "the temporary file is gone: " << (Others().empty() ? "" : Others()[0]);
    EXPECT_EQ(prefs.GetInt("CURRENT_LEVEL", 0), 5);
    EXPECT_TRUE(prefs.lastSaveFailed());
    EXPECT_EQ(log.lines().size(), 1u) << "one line for the spell of failures";

    files.Heal();
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.lastSaveFailed());
    platform::FilePrefs again(path, &log);
    EXPECT_EQ(again.GetInt("CURRENT_LEVEL", 0), 5);
    EXPECT_EQ(again.GetInt("TOTAL_COIN", 0), 190);
  }
}

}  // namespace
