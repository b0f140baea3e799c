// The browser's levels come from one packed file: every shipped level reads back byte for byte as
// its text file, and a damaged pack or entry is refused, never read past its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LevelPackBytes.h"
#include "TestFiles.h"
#include "data/LevelPack.h"

namespace {

namespace fs = std::filesystem;

using support::Pack;
using support::Varint;

// A line's head: its first cell and its shape.
std::string Line(int row, int col, int cells, bool vertical) {
  // Writes row, column and then one byte that holds the length in its low bits and the direction
  // in its top bit. Three cells down give 0x83, three cells across 0x03.
  return Varint(static_cast<uint64_t>(row)) + Varint(static_cast<uint64_t>(col)) +
         static_cast<char>(cells | (vertical ? 0x80 : 0));
}

// 3 x 3: "519" across row 1 from column 0, "793" down column 2; they share (1, 2).
const std::string kCrossing =
    "\x03\x03\x02" + Line(1, 0, 3, false) + Line(0, 2, 3, true) + std::string("\x05\x01\x09\x07\x03", 5);
// The entry holds rows, columns and line count, then the two heads, then five values. The first
// line takes 5, 1, 9 and the second takes 7 and 3, because its middle cell (1, 2) already has the
// 9. The text names that cell in both lines.
const std::string kCrossingText = "3,3\n1,0,5,0|1,1,1,0|1,2,9,0\n0,2,7,0|1,2,9,0|2,2,3,0";

TEST(LevelPack, EveryShippedLevelReadsBackAsItsFile) {
  digitfit::LevelPack pack;
  std::string error;
  ASSERT_TRUE(pack.Open(support::ReadFile(DIGITFIT_TEST_LEVEL_PACK), error)) << error;

  size_t count = 0;
  for (const auto& file : fs::directory_iterator(fs::path(DIGITFIT_TEST_ASSETS) / "Data")) {
    // Other kinds of file in the folder are neither compared nor counted.
    if (file.path().extension() != ".txt") continue;
    const std::string name = "Data/" + file.path().stem().string();
    ++count;
    EXPECT_EQ(pack.LoadText(name), support::ReadFile(file.path())) << name;
  }
  // Without a lower bound an empty folder would pass, as the loop would compare nothing. The equal
  // count below then shows that the pack has no entry beyond the files.
  EXPECT_GE(count, 300u);
  EXPECT_EQ(pack.size(), count);
  EXPECT_FALSE(pack.LoadText("Data/lst_100000"));
  EXPECT_FALSE(pack.LoadText("lst_0")) << "a resource goes by its whole name";
}

TEST(LevelPack, ALevelEntryWritesEachSharedCellFromItsFirstLineAndATextEntryComesAsItIs) {
  digitfit::LevelPack pack;
  std::string error;
  // The middle field is the entry's kind: 1 is a level to be decoded, 0 is text handed back
  // unchanged, here with its carriage returns and final line end.
  ASSERT_TRUE(pack.Open(Pack({{"Data/a", 1, kCrossing}, {"Data/b", 0, "12,12\r\n1,1,1,0|1,2,2,0\r\n"}}), error)) << error;
  EXPECT_EQ(pack.LoadText("Data/a"), kCrossingText);
  EXPECT_EQ(pack.LoadText("Data/b"), "12,12\r\n1,1,1,0|1,2,2,0\r\n");
  // Opened again, a pack forgets the one before.
  ASSERT_TRUE(pack.Open(Pack({{"Data/c", 0, "x"}}), error));
  EXPECT_FALSE(pack.LoadText("Data/a"));
  EXPECT_EQ(pack.LoadText("Data/c"), "x");
}

TEST(LevelPack, ADamagedPackIsRefusedWithItsReason) {
  // A sound pack of both kinds, from which several cases below are cut, extended or given another
  // version byte, so the one change is what gets refused.
  const std::string whole = Pack({{"Data/a", 1, kCrossing}, {"Data/b", 0, "text"}});
  struct Case {
    std::string bytes;
    std::string reason;
  };
  // The last case claims an entry of 2^64 - 1 bytes. Adding such a length to a position would wrap
  // round and seem to fit, so the reader has to compare it with the bytes that remain.
  const std::vector<Case> cases = {
      {"", "not a pack of resources"},
      {"PK\x03\x04 a zip file", "not a pack of resources"},
      {"DFLP\x02" + whole.substr(5), "a pack of version 2, not 1"},
      {whole.substr(0, 9), "the pack's index is cut short"},
      {"DFLP\x01\xff\xff\xff\xff\x0f", "the pack's index is cut short"},
      {whole.substr(0, whole.size() - 1), "the pack is cut short"},
      {whole + "!", "the pack has bytes after its last entry"},
      {Pack({{"Data/a", 7, "x"}}), "the pack's entry Data/a is of an unknown kind"},
      {std::string("DFLP\x01\x01\x06") + "Data/a" + std::string(1, '\0') + std::string(9, '\xff') + "\x01",
       "the pack is cut short"},
  };
  for (const Case& c : cases) {
    digitfit::LevelPack pack;
    std::string error;
    EXPECT_FALSE(pack.Open(c.bytes, error)) << c.reason;
    EXPECT_EQ(error, c.reason);
  }
}

TEST(LevelPack, ADamagedLevelEntryLoadsNothing) {
  // Three rows, three columns and two lines, the same start as the sound entry, so these cases
  // differ in their heads or values.
  const std::string head = "\x03\x03\x02";
  // Each case pairs the entry's bytes with a name for the damage, which is printed on a failure.
  // The one-cell line comes with four values, just what 1 + 3 unshared cells need, so its length
  // alone is at fault.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {kCrossing.substr(0, kCrossing.size() - 1), "a cell's value missing"},
      {kCrossing + std::string(1, '\x01'), "a value left over"},
      {head + Line(1, 1, 3, false) + Line(0, 2, 3, true) + std::string("\x05\x01\x09\x07\x03", 5), "a line running off the grid"},
      {head + Line(3, 0, 3, false) + Line(0, 2, 3, true) + std::string("\x05\x01\x09\x07\x03", 5), "a line below the grid"},
      {head + Line(1, 0, 1, false) + Line(0, 2, 3, true) + std::string("\x05\x07\x09\x03", 4), "a line of one cell"},
      {head + Line(1, 0, 3, false) + Line(0, 2, 3, true) + std::string("\x05\x01\x14\x07\x03", 5), "a value past 19"},
      {std::string("\x00\x03\x00", 3), "no rows"},
      {Varint(256) + "\x03" + std::string(1, '\0'), "a side past 255"},
      {"\x03\x03\x7f", "more lines than the bytes hold"},
  };
  for (const auto& [data, what] : cases) {
    std::string text;
    EXPECT_FALSE(digitfit::LevelPack::DecodeLevel(data, text)) << what;
    digitfit::LevelPack pack;
    std::string error;
    // Opening succeeds although the level is damaged: the pack checks its index and sizes, and a
    // level is decoded when it is loaded. One bad level therefore doesn't keep the others from
    // opening.
    ASSERT_TRUE(pack.Open(Pack({{"Data/a", 1, data}}), error)) << error;
    EXPECT_FALSE(pack.LoadText("Data/a")) << what;
  }
}

}  // namespace
