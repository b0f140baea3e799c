// The desktop's own files: the save folder where the environment puts it, made with every folder
// above it; a file the player keeps written new, never over one already there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/SaveFolder.h"
#include "platform/TextFiles.h"
#include "TestFiles.h"

namespace {

using support::ReadFile;

namespace fs = std::filesystem;

TEST(SaveFolder, IsWhereTheEnvironmentPutsItAndIsMadeWithItsParents) {
  std::string error;
  // The result ends in a slash, so a file name can be appended to it directly.
  EXPECT_EQ(platform::SaveFolderPath("/x/data", "/home/p", "digitfit", "DigitFit", error), "/x/data/digitfit/DigitFit/");
  // An empty data folder counts as unset, the same as the null below, and falls back to
  // .local/share under the home folder.
  EXPECT_EQ(platform::SaveFolderPath("", "/home/p", "digitfit", "DigitFit", error), "/home/p/.local/share/digitfit/DigitFit/");
  // The home folder's own trailing slash must not be doubled in the result.
  EXPECT_EQ(platform::SaveFolderPath(nullptr, "/home/p/", "digitfit", "DigitFit", error),
            "/home/p/.local/share/digitfit/DigitFit/");
  // An empty path is the failure signal, and the reason arrives through error.
  EXPECT_EQ(platform::SaveFolderPath(nullptr, nullptr, "digitfit", "DigitFit", error), "");
  EXPECT_EQ(error, "neither XDG_DATA_HOME nor HOME is set");

  // The process id keeps test processes running at once out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("digitfit-folders-" + std::to_string(::getpid()));
  // A failed ASSERT returns before the cleanup at the end, so a folder left under a reused id is
  // cleared first.
  fs::remove_all(dir);
  fs::create_directories(dir);
  ASSERT_TRUE(platform::MakeFolders((dir / "a/b/c/").string(), error)) << error;
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
  EXPECT_TRUE(platform::MakeFolders((dir / "a/b/c").string(), error)) << "a folder already there is no fault";
  fs::create_directories(dir / "elsewhere");
  // The link itself is not a directory entry, so the check has to follow it to its target.
  fs::create_directory_symlink(dir / "elsewhere", dir / "linked");
  EXPECT_TRUE(platform::MakeFolders((dir / "linked/d").string(), error)) << "a link to a folder is a folder";
  EXPECT_TRUE(fs::is_directory(dir / "elsewhere/d"));
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // next call.
  std::ofstream(dir / "file") << "x";
  EXPECT_FALSE(platform::MakeFolders((dir / "file/d").string(), error));
  // The message names the parent that blocks the way, not the folder asked for.
  EXPECT_EQ(error, (dir / "file").string() + " is not a folder");
  fs::remove_all(dir);
}

TEST(TextFiles, AFileThePlayerKeepsIsWrittenNewNeverOverAnother) {
  const fs::path dir = fs::temp_directory_path() / ("digitfit-textfiles-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "progress.txt") << "the player's";
  std::string error;
  auto path = platform::SaveNewFile(dir.string(), "progress.txt", "saved", error);
  ASSERT_TRUE(path) << error;
  // The number goes before the extension, and the caller learns the name chosen only from the
  // returned path.
  EXPECT_EQ(*path, (dir / "progress-2.txt").string());
  EXPECT_EQ(ReadFile(*path), "saved");
  EXPECT_EQ(ReadFile(dir / "progress.txt"), "the player's");
  EXPECT_EQ(platform::ReadRegularFile(*path, 100), "saved");
  // With a limit of 2, three of the five bytes come back, so a result longer than the limit tells
  // the caller the file is too big.
  EXPECT_EQ(platform::ReadRegularFile(*path, 2), "sav") << "one byte beyond the most a reader takes";
  // Unlike MakeFolders, saving does not create a missing folder: it returns no path and fills
  // error.
  EXPECT_FALSE(platform::SaveNewFile((dir / "missing").string(), "progress.txt", "saved", error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(dir);
}

}  // namespace
