#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/FilePrefs.h"
#include "engine/MemoryServices.h"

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
  EXPECT_FALSE(fs::exists(path + ".tmp"));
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
  Write(path + ".tmp", "# digitfit preferences\nCURRENT_LEVEL=250\n");  // a save cut short before its rename
  platform::FilePrefs prefs(path, &log);
  EXPECT_EQ(prefs.GetInt("CURRENT_LEVEL", 0), 4);
  EXPECT_FALSE(fs::exists(path + ".tmp"));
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

}  // namespace
