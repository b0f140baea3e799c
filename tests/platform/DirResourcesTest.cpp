// A folder of texts reads only regular files, never beyond what a reader takes, and a fault of the
// disk under it comes back as no resource.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "FaultyFileOps.h"
#include "platform/DirResources.h"

namespace {

namespace fs = std::filesystem;

TEST(DirResources, ReadsOnlyRegularFilesAndNoMoreThanAReaderTakes) {
  const fs::path dir = fs::temp_directory_path() / ("digitfit-resources-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "Data" / "lst_3.txt");
  std::ofstream(dir / "Data" / "lst_0.txt", std::ios::binary) << "2,2\n0,0,1,1|0,1,2,0";
  std::ofstream(dir / "Data" / "lst_1.txt", std::ios::binary) << "2,2\n";
  fs::resize_file(dir / "Data" / "lst_1.txt", 200u << 20);
  ASSERT_EQ(::mkfifo((dir / "Data" / "lst_2.txt").c_str(), 0600), 0);

  platform::DirResources resources(dir.string());
  EXPECT_EQ(resources.LoadText("Data/lst_0"), "2,2\n0,0,1,1|0,1,2,0");
  auto large = resources.LoadText("Data/lst_1");
  ASSERT_TRUE(large);
  EXPECT_EQ(large->size(), engine::kMaxResourceBytes + 1) << "cut one byte beyond the most a reader takes";
  EXPECT_FALSE(resources.LoadText("Data/lst_2")) << "a FIFO is no resource, and must not block";
  EXPECT_FALSE(resources.LoadText("Data/lst_3")) << "nor is a folder";
  EXPECT_FALSE(resources.LoadText("Data/lst_4"));
  EXPECT_FALSE(resources.LoadText("../Data/lst_0")) << "nothing outside the folder";

  // The fault wrapper over another wrapper: each layer's faults and records hold.
  support::FaultyFileOps disk;
  support::FaultyFileOps bad(&disk);
  platform::DirResources faulty(dir.string(), &bad);
  bad.damageAt = 2;
  EXPECT_EQ(faulty.LoadText("Data/lst_0"), std::string("2,") + static_cast<char>('2' ^ 0x5a) + "\n0,0,1,1|0,1,2,0");
  EXPECT_EQ(disk.bytesRead, bad.bytesRead);
  bad.Heal();
  disk.failReadWith = EIO;
  EXPECT_FALSE(faulty.LoadText("Data/lst_0")) << "a read that fails is no resource, not half of one";
  fs::remove_all(dir);
}

}  // namespace
