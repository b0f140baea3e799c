/*
 * Runs the preferences store against real files in a folder made for each test, against a wrapper
 * that injects disk faults, and against files held in memory. A store reads its file and takes a
 * lock when it is built, keeps values in memory, and writes them through a temporary file that is
 * renamed over the old one. Its access tells whether it saves, is refused or finds the store in
 * use. Since the lock lasts as long as the object, many tests close one store before they open the
 * next.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "engine/MemoryServices.h"
#include "FaultyFileOps.h"
#include "platform/FilePrefs.h"
#include "TestFiles.h"
#include "platform/MemoryFileOps.h"

namespace fs = std::filesystem;

namespace {

using support::ReadFile;

using Origin = platform::FilePrefs::Origin;
using engine::PrefsAccess;

// What sits at a path, as text to compare: its kind and identity, and its bytes, link or entries.
std::string Snapshot(const fs::path& p) {
  // lstat describes a link itself and opens nothing, so a FIFO or a device can be looked at
  // without blocking.
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return "nothing";
  // The inode number tells a file from a new one renamed over it, even when their bytes are equal.
  std::string s = std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " + std::to_string(st.st_rdev);
  // From 4096 bytes on only the size is recorded, which spares reading the very large files of
  // some cases.
  if (S_ISREG(st.st_mode)) s += " " + std::to_string(st.st_size) + (st.st_size < 4096 ? " [" + ReadFile(p) + "]" : "");
  if (S_ISLNK(st.st_mode)) s += " -> " + fs::read_symlink(p).string();
  if (S_ISDIR(st.st_mode)) {
    std::vector<std::string> entries;
    // The call goes down into subfolders, so a change at any depth shows in the text of the top
    // folder.
    for (const auto& entry : fs::directory_iterator(p))
      entries.push_back(entry.path().filename().string() + ": " + Snapshot(entry.path()));
    // A folder is listed in no fixed order; without the sort, two snapshots of an unchanged folder
    // could differ.
    std::sort(entries.begin(), entries.end());
    for (const auto& e : entries) s += " {" + e + "}";
  }
  return s;
}

// Gives each test an empty folder, a store path inside it that does not exist yet, and a log. The
// log is shared by the stores a test opens, so a test that counts lines has to clear it or know
// what was logged before.
class FilePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep test runs at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("digitfit-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left.
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "prefs.txt").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary, so the file is flushed and closed when the statement ends.
  void Write(const std::string& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  std::string Read(const std::string& p) { return ReadFile(p); }
  // The names in the test's folder other than the store and its lock.
  std::vector<std::string> Others() {
    // A temporary file left behind or a damaged copy set aside shows up here, so an empty list
    // means that the store left nothing else in the folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name != "prefs.txt" && name != "prefs.txt.lock") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
  std::string path;
  engine::MemoryLog log;
};

TEST_F(FilePrefsTest, ValuesSurviveAReopen) {
  {
    // The inner block ends the first store and frees its lock before the path is opened again.
    platform::FilePrefs prefs(path, &log);
    EXPECT_FALSE(prefs.HasKey("TOTAL_COIN"));
    EXPECT_EQ(prefs.GetInt("TOTAL_COIN", 0), 0);
    prefs.SetInt("TOTAL_COIN", 190);
    // A negative value must come back with its sign.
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
  // The file holds one KEY=value on a line, so an equals sign or a line break inside a key would
  // be read back as something else. A key with a space is refused on reading as well.
  for (const char* bad : {"", "A B", "A=B", "A\nB"}) EXPECT_FALSE(prefs.SetInt(bad, 1)) << bad;
  EXPECT_TRUE(prefs.SetInt("ALERT_TYPE", 2));
}

TEST_F(FilePrefsTest, DamagedFileIsKeptAsideAndTheGameStartsAfresh) {
  // In turn: bytes without a header, a number with a letter after it, a number too large for a
  // 32-bit int, and an empty file. The second and third have a good header and lose just the one
  // line.
  for (const std::string& damaged :
       {std::string("garbage\x01\x02"), std::string("# digitfit preferences\nTOTAL_COIN=12x\n"),
        std::string("# digitfit preferences\nTOTAL_COIN=99999999999\n"), std::string("")}) {
    Write(path, damaged);
    // Cleared in each round, so that the single line expected below belongs to this file.
    log.Clear();
    platform::FilePrefs prefs(path, &log);
    EXPECT_FALSE(prefs.HasKey("TOTAL_COIN")) << damaged;
    ASSERT_FALSE(prefs.setAside().empty()) << damaged;
    EXPECT_EQ(Read(prefs.setAside()), damaged) << "the damaged bytes are kept as they were";
    EXPECT_EQ(log.lines().size(), 1u);
    prefs.SetInt("TOTAL_COIN", 5);
    prefs.Save();
    // The store above is still open and holds the lock; this second one can read the saved value
    // all the same.
    EXPECT_EQ(platform::FilePrefs(path, &log).GetInt("TOTAL_COIN", 0), 5);
    // The next round then starts without a copy set aside by this one.
    fs::remove(prefs.setAside());
  }
}

// A save cut short leaves a temporary file whose rename did not happen: the next start removes it.
// Only names that the game itself makes are removed; the older versions' names (NAME.tmp,
// NAME.tmp.XXXXXX) only beside the game's own file, since beside a file the player named, such
// names may be the player's own.
TEST_F(FilePrefsTest, AStrayTemporaryFileIsIgnored) {
  // Both origins run through the same files; they differ only in which strays may be removed.
  for (Origin origin : {Origin::GameDefault, Origin::Named}) {
    SCOPED_TRACE(origin == Origin::Named ? "named" : "the game's own");
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
      // Leaves a real store with level 4 behind and frees the lock before the strays are planted.
      platform::FilePrefs prefs(path, &log, origin);
      prefs.SetInt("CURRENT_LEVEL", 4);
      prefs.Save();
    }
    // The strays are well-formed stores with level 250, so reading one by mistake would show in
    // the level below.
    for (const char* temp : {".tmp", ".tmp.v2a9Qz", ".digitfit-save-a1B2c3"})
      Write(path + temp, "# digitfit preferences\nCURRENT_LEVEL=250\n");
    // These two names resemble temporary ones. The ending "backup" has six characters and so fits
    // the older pattern NAME.tmp.XXXXXX; it goes beside the game's own file and stays beside a
    // named one. The ending "notes" has five, fits no pattern and stays in both rounds.
    Write(path + ".tmp.backup", "the player's");
    Write(path + ".digitfit-save-notes", "the player's");
    platform::FilePrefs prefs(path, &log, origin);
    EXPECT_EQ(prefs.GetInt("CURRENT_LEVEL", 0), 4);
    if (origin == Origin::Named) {
      // Beside a named file only the stray with the current save name and a six-character ending
      // is gone.
      EXPECT_EQ(Others(), (std::vector<std::string>{"prefs.txt.digitfit-save-notes", "prefs.txt.tmp", "prefs.txt.tmp.backup",
                                                   "prefs.txt.tmp.v2a9Qz"}));
    } else {
      EXPECT_EQ(Others(), (std::vector<std::string>{"prefs.txt.digitfit-save-notes"}));
    }
  }
}

// A name as long as a folder entry can be is saved, locked and set aside like any other: the files
// beside it take a name of fixed length when the store's name leaves no room for their suffix.
TEST_F(FilePrefsTest, ALongNameIsSavedLockedAndSetAside) {
  // A folder entry can have 255 bytes. With 250 characters the store's name still has room for
  // ".lock", which makes exactly 255, but not for ".damaged", which would make 258; with 254 even
  // the lock's suffix is too long. The suffix of a temporary file, 21 characters, fits none of
  // these lengths.
  for (size_t length : {244u, 245u, 250u, 254u, 255u}) {
    SCOPED_TRACE(length);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string at = (dir / std::string(length, 'n')).string();
    support::FaultyFileOps files;
    {
      platform::FilePrefs prefs(at, &log, Origin::Named, &files);
      prefs.SetInt("CURRENT_LEVEL", 7);
      EXPECT_TRUE(prefs.Save());
      // Both stores live in one process, and the lock still keeps the second one out.
      platform::FilePrefs second(at, &log, Origin::Named);
      EXPECT_EQ(second.access(), PrefsAccess::InUse) << "the lock is held";
    }
    EXPECT_EQ(platform::FilePrefs(at, &log).GetInt("CURRENT_LEVEL", 0), 7);
    ASSERT_FALSE(files.tempsMade.empty());
    // The limit holds for the last part of the path alone, so the folder's own length is left out.
    EXPECT_LE(fs::path(files.tempsMade.back()).filename().string().size(), 255u);
    // This replaces the saved store with text that has no header, once the block above has freed
    // the lock.
    Write(at, "not a store");
    platform::FilePrefs damaged(at, &log);
    ASSERT_EQ(damaged.damage().kind, engine::PrefsDamage::Kind::SetAside);
    // The name of the copy comes from the damage report, since for a long name it need not be the
    // store's name with a suffix.
    EXPECT_EQ(ReadFile(damaged.damage().keptAs), "not a store");
  }
}

TEST_F(FilePrefsTest, AFailedSaveIsLoggedOnceAndKeepsTheValues) {
  // The folder does not exist, and saving does not make it.
  platform::FilePrefs prefs((dir / "missing-folder" / "prefs.txt").string(), &log);
  prefs.SetInt("TOTAL_COIN", 3);
  prefs.Save();
  // A second failure right after the first adds no line to the log.
  prefs.Save();
  EXPECT_TRUE(prefs.lastSaveFailed());
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(prefs.GetInt("TOTAL_COIN", 0), 3);
}

// Whatever fails on the way, a save leaves the old file whole and takes nothing from memory; the
// next save writes everything again.
TEST_F(FilePrefsTest, AFailedSaveKeepsTheOldFileAndTheNextSaveLands) {
  // A case arms one fault on files that have worked so far. The faults follow the steps of a save:
  // making the temporary file, writing it, syncing it and renaming it.
  struct Case {
    const char* fault;
    std::function<void(support::FaultyFileOps&)> set;
  };
  // The header alone has 22 characters, so a room of 20 bytes ends the write inside the first
  // line.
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
    // The count of log lines below is for this case alone.
    log.Clear();
    support::FaultyFileOps files;
    platform::FilePrefs prefs(path, &log, platform::FilePrefs::Origin::GameDefault, &files);
    prefs.SetInt("CURRENT_LEVEL", 4);
    prefs.SetInt("TOTAL_COIN", 190);
    // This save goes through before any fault is set, so there is an old file that the failing
    // saves could harm.
    ASSERT_TRUE(prefs.Save());
    const std::string before = Read(path);

    c.set(files);
    // Kept as it was set, to compare with the bytes written later. It is empty in the cases that
    // do not limit the room, and a room of 0 still counts as a limit.
    const auto room = files.writeRoom;
    // The good save above has already been counted and must not add to the sum.
    files.bytesWritten = 0;
    prefs.SetInt("CURRENT_LEVEL", 5);
    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.Save()) << "a fault that holds fails every save";
    if (room) {
      // The count covers both failed saves. The first takes the whole room and the second finds
      // none left, so the sum equals the room and not twice the room.
      EXPECT_EQ(files.bytesWritten, *room) << "the temporary file took what room there was";
    }
    EXPECT_EQ(Read(path), before) << "the old file is whole";
    EXPECT_TRUE(Others().empty()) << "the temporary file is gone: " << (Others().empty() ? "" : Others()[0]);
    // The new value stays in memory although it never reached the disk.
    EXPECT_EQ(prefs.GetInt("CURRENT_LEVEL", 0), 5);
    EXPECT_TRUE(prefs.lastSaveFailed());
    EXPECT_EQ(log.lines().size(), 1u) << "one line for the spell of failures";

    files.Heal();
    // No value is set after the fault is lifted: the store still knows that its last change is
    // unsaved and writes level 5 together with the coins.
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.lastSaveFailed());
    platform::FilePrefs again(path, &log);
    EXPECT_EQ(again.GetInt("CURRENT_LEVEL", 0), 5);
    EXPECT_EQ(again.GetInt("TOTAL_COIN", 0), 190);
  }
}

// What sits at the store's path decides what the store does with it: only a regular file is read;
// anything else is left exactly as it was, and so is a file the player named that is no store; a
// link stays a link; a store keeps every good line.
TEST_F(FilePrefsTest, WhatSitsAtTheStorePath) {
  const std::string header = "# digitfit preferences";
  // A case builds one situation in an empty folder and tells what the store must make of it. The
  // expected access also chooses the checks at the end of the loop: a refused store must leave
  // everything untouched, any other must have saved.
  struct Case {
    const char* what;
    Origin origin;
    // Puts the thing into the folder; returns the path the store is given.
    std::function<std::string(const fs::path&)> place;
    PrefsAccess access;
    int coins;  // the TOTAL_COIN read
    // Further checks, after a save.
    std::function<void(const fs::path&, const platform::FilePrefs&, const support::FaultyFileOps&)> more;
  };
  // Writes the text and gives the path back, so that a case can return it directly as the store's
  // path.
  auto storeAt = [](const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  };
  const std::string stored = header + "\nTOTAL_COIN=12\n";
  // The good SUGGESTIONS line comes after three bad ones, so it is kept only if reading goes on
  // past them.
  const std::string badLines = header + "\nTOTAL_COIN=12\nCURRENT_LEVEL=ten\nLAST_PLAYED=2025-01-01\nA KEY=1\nSUGGESTIONS=1\n";
  const auto largeFile = [&](const fs::path& d) {
    std::string p = storeAt(d / "prefs.txt", header + "\n");
    // The header is valid, so the size alone decides. Growing the file to 200 MiB this way needs
    // no writing of the bytes, and on most file systems takes up hardly any disk space.
    fs::resize_file(p, 200u << 20);
    return p;
  };
  // Shared by both link cases. The save has to land in the target, and a rename onto the link's
  // own name would replace the link by a plain file.
  const auto linkKept = [](const fs::path& d, const platform::FilePrefs&, const support::FaultyFileOps& files) {
    EXPECT_TRUE(fs::is_symlink(d / "prefs.txt")) << "the link stays a link";
    EXPECT_NE(ReadFile(d / "elsewhere" / "store.txt").find("CURRENT_LEVEL=9\n"), std::string::npos) << "its target holds the save";
    ASSERT_FALSE(files.tempsMade.empty());
    // A rename works only within one file system, so the temporary file belongs in the target's
    // folder and not in the link's.
    EXPECT_EQ(fs::path(files.tempsMade.back()).parent_path(), d / "elsewhere") << "the temporary file was made beside the target";
  };
  // The coins expected are 12 where the stored lines are read and 0 where nothing could be taken
  // from the file.
  const Case cases[] = {
      {"a folder with the player's files in it", Origin::GameDefault,
       [&](const fs::path& d) {
         fs::create_directories(d / "prefs.txt");
         // The letter is part of the folder's snapshot, so losing or changing it fails the case.
         storeAt(d / "prefs.txt" / "letter.txt", "dear");
         return (d / "prefs.txt").string();
       },
       PrefsAccess::Refused, 0, nullptr},
      {"a device (the system's /dev/null)", Origin::Named, [](const fs::path&) { return std::string("/dev/null"); },
       PrefsAccess::Refused, 0,
       [](const fs::path&, const platform::FilePrefs&, const support::FaultyFileOps&) {
         // A lock or a damaged copy would otherwise have been put into the system's device folder.
         EXPECT_FALSE(fs::exists("/dev/null.lock"));
         EXPECT_FALSE(fs::exists("/dev/null.damaged"));
       }},
      {"a FIFO, which must not block the game", Origin::GameDefault,
       [](const fs::path& d) {
         // Opening a FIFO for reading waits for a writer, and here none ever comes; a store that
         // opened it plainly would hang the test.
         EXPECT_EQ(::mkfifo((d / "prefs.txt").c_str(), 0600), 0);
         return (d / "prefs.txt").string();
       },
       PrefsAccess::Refused, 0, nullptr},
      {"a socket", Origin::Named,
       [](const fs::path& d) {
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         const std::string p = (d / "prefs.txt").string();
         std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", p.c_str());
         // Binding creates the socket's entry in the folder, and the entry stays after the
         // descriptor is closed.
         int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
         ::close(fd);
         return p;
       },
       PrefsAccess::Refused, 0, nullptr},
      {"a file of the player's named for the store", Origin::Named,
       [&](const fs::path& d) { return storeAt(d / "prefs.txt", "shopping: milk, eggs\n"); }, PrefsAccess::Refused, 0,
       nullptr},
      {"a file far too large, named", Origin::Named,
       largeFile,
       PrefsAccess::Refused, 0,
       [](const fs::path&, const platform::FilePrefs&, const support::FaultyFileOps& files) {
         EXPECT_EQ(files.bytesRead, 0u) << "its size was enough";
       }},
      {"a file far too large, as the game's own file", Origin::GameDefault,
       largeFile,
       PrefsAccess::Saving, 0,
       [](const fs::path& d, const platform::FilePrefs& prefs, const support::FaultyFileOps& files) {
         // Unlike the named file above, the game's own file may be moved out of the way, so the
         // store starts afresh and can save.
         EXPECT_EQ(files.bytesRead, 0u) << "set aside without being read";
         EXPECT_EQ(prefs.setAside(), (d / "prefs.txt.damaged").string());
         EXPECT_EQ(fs::file_size(d / "prefs.txt.damaged"), 200u << 20);
       }},
      {"a link to a store elsewhere", Origin::Named,
       [&](const fs::path& d) {
         fs::create_directories(d / "elsewhere");
         storeAt(d / "elsewhere" / "store.txt", stored);
         // A relative target is resolved from the folder that holds the link, not from the working
         // directory.
         fs::create_symlink("elsewhere/store.txt", d / "prefs.txt");
         return (d / "prefs.txt").string();
       },
       PrefsAccess::Saving, 12, linkKept},
      {"a link to where the store is to be", Origin::GameDefault,
       [&](const fs::path& d) {
         fs::create_directories(d / "elsewhere");
         // The target does not exist yet, so the first save has to create it through the link.
         fs::create_symlink(d / "elsewhere" / "store.txt", d / "prefs.txt");
         return (d / "prefs.txt").string();
       },
       PrefsAccess::Saving, 0, linkKept},
      {"a link planted at the temporary name that older versions used", Origin::GameDefault,
       [&](const fs::path& d) {
         storeAt(d / "victim.txt", "precious");
         // Writing through this link would change the file it points to, which the check below
         // would notice.
         fs::create_symlink(d / "victim.txt", d / "prefs.txt.tmp");
         return storeAt(d / "prefs.txt", stored);
       },
       PrefsAccess::Saving, 12,
       [](const fs::path& d, const platform::FilePrefs&, const support::FaultyFileOps&) {
         EXPECT_EQ(ReadFile(d / "victim.txt"), "precious");
       }},
      {"lines that end in a lone carriage return", Origin::Named,
       [&](const fs::path& d) { return storeAt(d / "prefs.txt", header + "\rTOTAL_COIN=12\rSUGGESTIONS=1\r"); },
       PrefsAccess::Saving, 12, nullptr},
      {"a byte-order mark and CR LF line ends", Origin::Named,
       [&](const fs::path& d) { return storeAt(d / "prefs.txt", "\xEF\xBB\xBF" + header + "\r\nTOTAL_COIN=12\r\n"); },
       PrefsAccess::Saving, 12, nullptr},
      {"a header with more after it, named", Origin::Named,
       [&](const fs::path& d) { return storeAt(d / "prefs.txt", header + "XYZ\nTOTAL_COIN=12\n"); },
       PrefsAccess::Refused, 0, nullptr},
      {"a header with more after it, as the game's own file", Origin::GameDefault,
       [&](const fs::path& d) { return storeAt(d / "prefs.txt", header + "XYZ\nTOTAL_COIN=12\n"); },
       PrefsAccess::Saving, 0,
       [](const fs::path& d, const platform::FilePrefs& prefs, const support::FaultyFileOps&) {
         // The whole file is set aside here, not just single lines: without an exact header none
         // of its values are taken, and the coins read as 0.
         EXPECT_EQ(prefs.damage().kind, engine::PrefsDamage::Kind::SetAside);
         EXPECT_EQ(prefs.damage().keptAs, (d / "prefs.txt.damaged").string());
       }},
      {"a store of a newer version, as the game's own file", Origin::GameDefault,
       [&](const fs::path& d) { return storeAt(d / "prefs.txt", header + " version 2\nTOTAL_COIN=12\n"); },
       PrefsAccess::Refused, 0, nullptr},
      {"a key given twice", Origin::Named,
       [&](const fs::path& d) { return storeAt(d / "prefs.txt", header + "\nTOTAL_COIN=12\nTOTAL_COIN=900\n"); },
       PrefsAccess::Saving, 12,
       [](const fs::path& d, const platform::FilePrefs& prefs, const support::FaultyFileOps&) {
         EXPECT_EQ(prefs.damage().kind, engine::PrefsDamage::Kind::LinesDropped);
         EXPECT_EQ(prefs.damage().keptAs, (d / "prefs.txt.damaged").string());
       }},
      // What sits at the lock's name: the store is read, and never saved without the lock.
      {"a FIFO at the lock's name, which must not block the game", Origin::GameDefault,
       [&](const fs::path& d) {
         // The store itself is good, so its 12 coins are read, but without a lock its access is
         // refused.
         EXPECT_EQ(::mkfifo((d / "prefs.txt.lock").c_str(), 0600), 0);
         return storeAt(d / "prefs.txt", stored);
       },
       PrefsAccess::Refused, 12, nullptr},
      {"a link at the lock's name", Origin::GameDefault,
       [&](const fs::path& d) {
         // The linked file lies in the test's folder, so the folder's snapshot would also show a
         // change made through the link.
         storeAt(d / "victim.txt", "precious");
         fs::create_symlink(d / "victim.txt", d / "prefs.txt.lock");
         return storeAt(d / "prefs.txt", stored);
       },
       PrefsAccess::Refused, 12, nullptr},
      {"a folder at the lock's name", Origin::Named,
       [&](const fs::path& d) {
         fs::create_directories(d / "prefs.txt.lock");
         return storeAt(d / "prefs.txt", stored);
       },
       PrefsAccess::Refused, 12, nullptr},
      {"bad lines among good ones", Origin::Named, [&](const fs::path& d) { return storeAt(d / "prefs.txt", badLines); },
       PrefsAccess::Saving, 12,
       [&](const fs::path& d, const platform::FilePrefs& prefs, const support::FaultyFileOps&) {
         EXPECT_EQ(prefs.GetInt("SUGGESTIONS", 0), 1) << "every good line is kept";
         EXPECT_EQ(prefs.setAside(), (d / "prefs.txt.damaged").string());
         EXPECT_EQ(ReadFile(d / "prefs.txt.damaged"), badLines) << "the file as it was is copied aside";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    log.Clear();
    // The snapshots are taken after the thing is in place and before the store is built, so
    // anything that opening or saving does counts as a change.
    const std::string at = c.place(dir);
    const std::string before = Snapshot(at);
    const std::string folderBefore = Snapshot(dir);
    support::FaultyFileOps files;
    // Held by pointer so that it can be closed further down, before the path is opened again.
    auto prefs = std::make_unique<platform::FilePrefs>(at, &log, c.origin, &files);
    EXPECT_EQ(prefs->access(), c.access);
    EXPECT_EQ(prefs->GetInt("TOTAL_COIN", 0), c.coins);
    // Setting a value works in every case, whether or not it can be saved later.
    prefs->SetInt("CURRENT_LEVEL", 9);
    // A refused store also reports success, because it has nothing to save; a false would mean a
    // save that was tried and failed.
    EXPECT_TRUE(prefs->Save());
    if (c.more) c.more(dir, *prefs, files);
    if (c.access == PrefsAccess::Refused) {
      EXPECT_EQ(log.lines().size(), 1u) << "it says so once";
      EXPECT_EQ(prefs->GetInt("CURRENT_LEVEL", 0), 9) << "the game goes on in memory";
      EXPECT_EQ(Snapshot(at), before) << "it is left as it was";
      // This covers lock files, temporary files and copies set aside, whatever their names.
      EXPECT_EQ(Snapshot(dir), folderBefore) << "nothing is put beside it";
    } else {
      // The old store has to go first: while it holds the lock, the new one would be in use and
      // not saving.
      prefs.reset();
      prefs = std::make_unique<platform::FilePrefs>(at, &log, c.origin, &files);
      EXPECT_EQ(prefs->GetInt("CURRENT_LEVEL", 0), 9) << "the save landed";
      // The save wrote the earlier values along with the new level, so the coins are unchanged
      // after the reopen.
      EXPECT_EQ(prefs->GetInt("TOTAL_COIN", 0), c.coins);
      EXPECT_EQ(prefs->access(), PrefsAccess::Saving);
    }
  }
}

TEST_F(FilePrefsTest, BadLinesAreNamedInTheLogAndWrittenOut) {
  Write(path, "# digitfit preferences\nTOTAL_COIN=12\nCURRENT_LEVEL=ten\nLAST_PLAYED=2025-01-01\nA KEY=1\n");
  platform::FilePrefs prefs(path, &log);
  ASSERT_EQ(log.lines().size(), 1u);
  for (const char* named : {"line 3 (CURRENT_LEVEL)", "line 4 (LAST_PLAYED)", "line 5 has a bad key"})
    EXPECT_NE(log.lines()[0].find(named), std::string::npos) << named << " in: " << log.lines()[0];
  // No save is called here: the constructor has already written the cleaned store.
  EXPECT_EQ(Read(path), "# digitfit preferences\nTOTAL_COIN=12\n") << "the store is written again without them";
  log.Clear();
  // No file exists at this other path. A first start is no damage and logs nothing.
  platform::FilePrefs again(path + "x", &log);
  EXPECT_TRUE(log.lines().empty());
}

// A disk that returns a changed byte or none at all: the store keeps what it can read, and never
// writes over a file it could not read.
TEST_F(FilePrefsTest, ADamagedReadKeepsTheGoodLinesAndAFailedReadTouchesNothing) {
  const std::string text = "# digitfit preferences\nCURRENT_LEVEL=4\nTOTAL_COIN=190\n";
  Write(path, text);
  support::FaultyFileOps files;
  // The fault changes the byte at this offset, the 1 of 190. What is read is no longer a number,
  // so that one line is dropped and the level is kept.
  files.damageAt = text.find("190");
  {
    platform::FilePrefs prefs(path, &log, Origin::GameDefault, &files);
    EXPECT_EQ(prefs.GetInt("CURRENT_LEVEL", 0), 4);
    EXPECT_FALSE(prefs.HasKey("TOTAL_COIN"));
    // Only the sizes can match, since the copy holds the changed byte as it was read.
    EXPECT_EQ(Read(prefs.setAside()).size(), text.size()) << "what was read is copied aside";
  }
  files.Heal();
  // Opening the damaged store above has changed the file, so the good text is put back before the
  // next fault.
  Write(path, text);
  log.Clear();
  files.failReadWith = EIO;
  platform::FilePrefs prefs(path, &log, Origin::GameDefault, &files);
  EXPECT_EQ(prefs.access(), PrefsAccess::Refused);
  prefs.SetInt("CURRENT_LEVEL", 5);
  // The store is refused after the failed read, so the save does nothing, and the file keeps level
  // 4.
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(Read(path), text);
  EXPECT_EQ(log.lines().size(), 1u);
}

// A lock file removed while the game runs lets another copy take a new one: the first copy finds
// out before its next save, saves nothing from then on and says so (its save fails once); with no
// other copy about, it takes the lock again and goes on.
TEST_F(FilePrefsTest, ALockFileRemovedUnderTheGameIsNoticedBeforeTheNextSave) {
  auto first = std::make_unique<platform::FilePrefs>(path, &log);
  first->SetInt("CURRENT_LEVEL", 3);
  ASSERT_TRUE(first->Save());
  // With the name gone, another copy could make and lock a new file, so the lock held so far no
  // longer keeps others out.
  fs::remove(path + ".lock");
  first->SetInt("CURRENT_LEVEL", 4);
  EXPECT_TRUE(first->Save()) << "nobody else took the store: the lock is taken again";
  platform::FilePrefs blocked(path, &log);
  // Shows that the first copy really holds the new lock file, and did not merely save without one.
  EXPECT_EQ(blocked.access(), PrefsAccess::InUse);

  fs::remove(path + ".lock");
  // This time the second copy opens before the first saves again, so it gets the lock.
  platform::FilePrefs second(path, &log);
  ASSERT_EQ(second.access(), PrefsAccess::Saving) << "the second copy took the new lock file";
  EXPECT_EQ(second.GetInt("CURRENT_LEVEL", 0), 4);
  first->SetInt("CURRENT_LEVEL", 1);
  // The failure is reported once, at the save that finds the lock lost. After that the access is
  // in use, and a save has nothing to do.
  EXPECT_FALSE(first->Save()) << "the first copy no longer holds the store";
  EXPECT_EQ(first->access(), PrefsAccess::InUse);
  EXPECT_TRUE(first->Save()) << "and then saves nothing";
  second.SetInt("TOTAL_COIN", 5);
  ASSERT_TRUE(second.Save());
  // Opened only to read what is on the disk, with no log, while the second copy still holds the
  // store.
  platform::FilePrefs read(path, nullptr);
  // Level 4 is from the first copy's last good save; the 1 it set later stayed in its memory.
  EXPECT_EQ(read.GetInt("CURRENT_LEVEL", 0), 4) << "the first copy wrote nothing over the second's";
  EXPECT_EQ(read.GetInt("TOTAL_COIN", 0), 5);
}

// The second copy of the game on one store reads it and saves nothing, so that closing it cannot
// put back what the first copy has played since; once the first is gone, the store is free.
TEST_F(FilePrefsTest, ASecondCopyOnTheStoreReadsItAndSavesNothing) {
  auto first = std::make_unique<platform::FilePrefs>(path, &log);
  first->SetInt("CURRENT_LEVEL", 3);
  ASSERT_TRUE(first->Save());
  platform::FilePrefs second(path, &log);
  EXPECT_EQ(second.access(), PrefsAccess::InUse);
  EXPECT_EQ(second.GetInt("CURRENT_LEVEL", 0), 3);
  // The second copy has read level 3 and now holds an outdated value, which must not reach the
  // file when it saves.
  first->SetInt("CURRENT_LEVEL", 4);
  ASSERT_TRUE(first->Save());
  second.SetInt("CURRENT_LEVEL", 1);
  EXPECT_TRUE(second.Save()) << "nothing to save is no failure";
  EXPECT_EQ(platform::FilePrefs(path, nullptr).GetInt("CURRENT_LEVEL", 0), 4);
  // Closing the first copy frees the lock. The second stays open but does not hold it, so a third
  // can take it.
  first.reset();
  platform::FilePrefs third(path, &log);
  EXPECT_EQ(third.access(), PrefsAccess::Saving);
  EXPECT_EQ(third.GetInt("CURRENT_LEVEL", 0), 4);
}

// The store on files held in memory (the browser's) behaves as on a disk: values survive a reopen,
// a save leaves no temporary file, a damaged store is set aside, a stray temporary file goes.
TEST_F(FilePrefsTest, TheStoreOnFilesHeldInMemoryKeepsItsPromises) {
  platform::MemoryFileOps memory;
  memory.AddFolder("/store");
  const std::string at = "/store/store.txt";
  {
    platform::FilePrefs prefs(at, &log, Origin::GameDefault, &memory);
    prefs.SetInt("TOTAL_COIN", 190);
    ASSERT_TRUE(prefs.Save());
    // The second save has to replace a file that exists already, where the first one created it.
    prefs.SetInt("TOTAL_COIN", 240);
    ASSERT_TRUE(prefs.Save());
  }
  ASSERT_NE(memory.Contents(at), nullptr);
  EXPECT_EQ(*memory.Contents(at), "# digitfit preferences\nTOTAL_COIN=240\n");
  // The lock file stays in the folder after the store is closed; its presence alone does not mean
  // that the store is in use.
  EXPECT_EQ(memory.List("/store"), (std::vector<std::string>{"store.txt", "store.txt.lock"}));
  EXPECT_EQ(platform::FilePrefs(at, &log, Origin::GameDefault, &memory).GetInt("TOTAL_COIN", 0), 240);

  // An older temporary name with six characters at its end. It is removed because the store is
  // opened as the game's own.
  memory.Put(at + ".tmp.a1B2c3", "# digitfit preferences\nTOTAL_COIN=1\n");
  memory.Put(at, "garbage\x01");
  log.Clear();
  platform::FilePrefs damaged(at, &log, Origin::GameDefault, &memory);
  EXPECT_FALSE(damaged.HasKey("TOTAL_COIN"));
  ASSERT_FALSE(damaged.setAside().empty());
  // Contents gives a null pointer for a path without a file, so this is checked before the text is
  // compared.
  ASSERT_NE(memory.Contents(damaged.setAside()), nullptr);
  EXPECT_EQ(*memory.Contents(damaged.setAside()), "garbage\x01");
  EXPECT_EQ(memory.Contents(at + ".tmp.a1B2c3"), nullptr) << "the stray temporary file goes";
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace

// A side text sits in a file of its own beside the store, replaced whole and read back as written;
// only the copy that holds the store writes it, the values' file is left as it was, and a name that
// could lead elsewhere is refused.
TEST_F(FilePrefsTest, ASideTextIsKeptBesideTheStoreByTheCopyThatHoldsIt) {
  auto first = std::make_unique<platform::FilePrefs>(path, &log);
  // A text never written reads as no value, which differs from an empty text.
  EXPECT_EQ(first->SideText("made"), std::nullopt);
  ASSERT_TRUE(first->SetSideText("made", "one\nline two\n"));
  // The new text is shorter than the first, so anything left over from "line two" would show when
  // it is read back.
  ASSERT_TRUE(first->SetSideText("made", "two\n"));
  // The name becomes part of a file name beside the store. A slash could lead into another folder;
  // an empty name and one that starts with a dot are refused too.
  for (const char* name : {"", "../x", "a/b", ".lock"}) EXPECT_FALSE(first->SetSideText(name, "x")) << name;
  EXPECT_EQ(first->SideText("made"), "two\n");
  EXPECT_FALSE(fs::exists(path)) << "no values were saved";
  // The file is named after the store, with a dot and the text's name behind it.
  EXPECT_TRUE(fs::is_regular_file(path + ".made"));
  platform::FilePrefs second(path, &log);
  ASSERT_EQ(second.access(), PrefsAccess::InUse);
  EXPECT_EQ(second.SideText("made"), "two\n") << "read while another copy holds the store";
  // Unlike a save of the values, which reports success when there is nothing to do, this returns
  // false: the caller must know that its text was not kept.
  EXPECT_FALSE(second.SetSideText("made", "three\n"));
  first.reset();
  // The refused "three" never reached the file.
  EXPECT_EQ(platform::FilePrefs(path, &log).SideText("made"), "two\n");
}
