// The store must lose nothing to a crash: a writer saves again and again and is killed at random
// moments; after every kill the file reads back as one whole state, never older than the last save
// that returned, and never as a damaged file to set aside.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <thread>
#include <utility>

#include "data/StoreText.h"
#include "platform/FilePrefs.h"
#include "reliability/StoreState.h"

namespace {

namespace fs = std::filesystem;
using reliability::kSeqKey;
using reliability::kStoreKeys;

// A writer process. One that a failed check leaves running is killed with its object: it must not
// outlive the test, or it holds the test runner's output open.
struct Writer {
  pid_t pid = -1;
  int out = -1;  // the writer's standard output
  Writer(pid_t p, int o) : pid(p), out(o) {}
  Writer(Writer&& other) noexcept : pid(std::exchange(other.pid, -1)), out(std::exchange(other.out, -1)) {}
  Writer& operator=(Writer&&) = delete;
  ~Writer() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (out >= 0) ::close(out);
  }
};

Writer Spawn(const std::string& store) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {-1, -1};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::execl(DIGITFIT_STORE_WRITER, DIGITFIT_STORE_WRITER, store.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

// The last state the writer said it saved, 0 when none; reads what the pipe still holds.
int LastReported(int out) {
  int last = 0;
  int seq = 0;
  size_t got = 0;
  char* bytes = reinterpret_cast<char*>(&seq);
  for (;;) {
    ssize_t n = ::read(out, bytes + got, sizeof seq - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
    if (got == sizeof seq) {
      last = seq;
      got = 0;
    }
  }
  return last;
}

// Waits for the writer's first byte: 'r' when it read the store and writes it, 'i' when it found
// the store in use by another writer; 0 when it ended first.
char Started(const Writer& w) {
  pollfd p{w.out, POLLIN, 0};
  char byte = 0;
  return ::poll(&p, 1, 20000) == 1 && ::read(w.out, &byte, 1) == 1 ? byte : 0;
}

// Kills the writer; the last state it said it saved, 0 when none.
int Stop(Writer& w, int* status = nullptr) {
  ::kill(w.pid, SIGKILL);
  int ended = 0;
  ::waitpid(w.pid, &ended, 0);
  if (status) *status = ended;
  w.pid = -1;
  const int saved = LastReported(w.out);
  ::close(w.out);
  w.out = -1;
  return saved;
}

// Waits for the writer to report a save; its number, or 0 when none came (the writer ended).
int FirstSave(const Writer& w) {
  int seq = 0;
  size_t got = 0;
  pollfd p{w.out, POLLIN, 0};
  while (got < sizeof seq && ::poll(&p, 1, 20000) == 1) {
    ssize_t n = ::read(w.out, reinterpret_cast<char*>(&seq) + got, sizeof seq - got);
    if (n <= 0) return 0;
    got += static_cast<size_t>(n);
  }
  return got == sizeof seq ? seq : 0;
}

std::string Describe(int status) {
  if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "was killed by signal " + std::to_string(WTERMSIG(status));
  return "ended";
}

// The sequence number of the state the file holds, 0 when there is no file, or the fault.
std::string ReadState(const std::string& path, int& seq) {
  seq = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::stringstream text;
  text << in.rdbuf();
  const digitfit::StoreText::Reading reading = digitfit::StoreText::Parse(text.str());
  if (text.str().rfind("# digitfit preferences\n", 0) != 0) return "the file lost its header";
  if (!reading.dropped.empty()) return "the file does not parse: " + reading.dropped[0];
  std::map<std::string, int> values = reading.values;
  if (!values.count(kSeqKey)) return "the file has no " + std::string(kSeqKey);
  seq = values[kSeqKey];
  if (values.size() != static_cast<size_t>(kStoreKeys) + 1)
    return "the file holds " + std::to_string(values.size()) + " keys";
  for (int k = 0; k < kStoreKeys; ++k) {
    auto it = values.find(reliability::StoreKey(k));
    if (it == values.end() || it->second != reliability::StoreValue(seq, k))
      return reliability::StoreKey(k) + " is not from state " + std::to_string(seq) + ": a mixed state";
  }
  return "";
}

bool AnyFileNamed(const fs::path& dir, const std::string& part) {
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(part) != std::string::npos) return true;
  return false;
}

TEST(StoreCrash, EveryKillLeavesOneWholeStateNoOlderThanTheLastSave) {
  const fs::path dir = fs::current_path() / ("store-crash-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string store = (dir / "prefs.txt").string();
  std::mt19937 rng(20260101u);

  const int kills = 200;
  int lastSeq = 0;
  int advanced = 0;
  int tempLeft = 0;
  const auto began = std::chrono::steady_clock::now();
  for (int round = 0; round < kills; ++round) {
    // Now and then from no file at all, so that the very first save is cut short too.
    if (round % 50 == 0) {
      fs::remove(store);
      lastSeq = 0;
    }
    Writer w = Spawn(store);
    ASSERT_GT(w.pid, 0) << "cannot start the writer";
    const bool started = Started(w) == 'r';
    if (started) {
      // Mostly within the first saves, sometimes after hundreds of them.
      const int micros = (rng() % 4 == 0) ? static_cast<int>(rng() % 20000) : static_cast<int>(rng() % 1500);
      std::this_thread::sleep_for(std::chrono::microseconds(micros));
    }
    int status = 0;
    const int saved = Stop(w, &status);
    ASSERT_TRUE(started) << "round " << round << ": the writer " << Describe(status)
                         << " before writing (3: it found the store damaged)";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "round " << round << ": the writer " << Describe(status) << " before the kill";

    if (AnyFileNamed(dir, ".tmp.")) ++tempLeft;
    ASSERT_FALSE(AnyFileNamed(dir, ".damaged")) << "round " << round << ": a store file was set aside as damaged";
    int seq = 0;
    const std::string fault = ReadState(store, seq);
    ASSERT_EQ(fault, "") << "round " << round << " (last whole state " << lastSeq << ")";
    ASSERT_GE(seq, lastSeq) << "round " << round << ": the store went back to an older state";
    if (saved > 0) {
      ASSERT_GE(seq, saved) << "round " << round << ": a save that had returned was lost";
      ASSERT_LE(seq, saved + 1) << "round " << round << ": the file is ahead of the writer";
    }
    if (seq > lastSeq) ++advanced;
    lastSeq = seq;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::cout << "store crash: " << kills << " kills survived in " << seconds << " s; " << advanced
            << " rounds saved something, " << tempLeft << " left a half-written temporary file\n";
  // Kills that all land before the first save would prove nothing.
  EXPECT_GT(advanced, kills / 4);
  RecordProperty("kills", kills);
  RecordProperty("interrupted_saves", tempLeft);
  fs::remove_all(dir);
}

// Two copies of the game on one store: the first saves, the second reads the store and saves
// nothing, so no read ever finds a torn or mixed file and nothing that a save finished is lost;
// once the first is gone, a third copy takes the store over while the second still runs.
TEST(StoreCrash, TwoCopiesOnOneStoreNeverUndoEachOther) {
  const fs::path dir = fs::current_path() / ("store-two-copies-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string store = (dir / "prefs.txt").string();
  int lastSeq = 0;
  int reads = 0;
  for (int round = 0; round < 10; ++round) {
    Writer first = Spawn(store);
    ASSERT_EQ(Started(first), 'r') << "round " << round;
    Writer second = Spawn(store);
    ASSERT_EQ(Started(second), 'i') << "round " << round << ": the second copy did not find the store in use";
    auto readsWhole = [&](const char* when) {
      for (int k = 0; k < 100; ++k, ++reads) {
        int seq = 0;
        const std::string fault = ReadState(store, seq);
        ASSERT_EQ(fault, "") << "round " << round << ", " << when;
        ASSERT_GE(seq, lastSeq) << "round " << round << ", " << when << ": the store went back to an older state";
        lastSeq = seq;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
    };
    // However slowly the disk syncs, the first copy has saved before it goes.
    ASSERT_GT(FirstSave(first), 0) << "round " << round;
    ASSERT_NO_FATAL_FAILURE(readsWhole("both copies running"));
    const int firstSaved = Stop(first);
    Writer third = Spawn(store);
    ASSERT_EQ(Started(third), 'r') << "round " << round << ": the store stayed locked after its writer went";
    ASSERT_NO_FATAL_FAILURE(readsWhole("the second and a third copy running"));
    const int thirdSaved = Stop(third);
    Stop(second);
    int seq = 0;
    ASSERT_EQ(ReadState(store, seq), "");
    ASSERT_GE(seq, std::max(firstSaved, thirdSaved)) << "round " << round << ": a finished save was lost";
    ASSERT_FALSE(AnyFileNamed(dir, ".damaged"));
    lastSeq = seq;
  }
  RecordProperty("reads", reads);
  fs::remove_all(dir);
}

}  // namespace
