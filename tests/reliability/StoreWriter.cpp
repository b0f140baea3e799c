// Writes the preference store again and again until it is killed: every save holds one sequence
// number in every key, so a reader can tell a whole state from a mixed or torn one. After each
// save it writes the number to standard output. A writer that finds another one on the store goes
// on setting and saving all the same, which must write nothing.
#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/FilePrefs.h"
#include "engine/MemoryServices.h"
#include "reliability/StoreState.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s STORE_FILE\n", argv[0]);
    return 2;
  }
  engine::MemoryLog log;
  platform::FilePrefs prefs(argv[1], &log);
  if (prefs.access() == engine::PrefsAccess::InUse) {
    // One byte tells the test that this copy found the store in use.
    if (::write(1, "i", 1) != 1) return 4;
    for (int seq = 1;; ++seq) {
      for (int k = 0; k < reliability::kStoreKeys; ++k) prefs.SetInt(reliability::StoreKey(k), -seq);
      if (!prefs.Save()) return 5;
      ::usleep(100);
    }
  }
  if (!prefs.setAside().empty() || !log.lines().empty()) {
    std::fprintf(stderr, "the store did not read back whole: %s\n", log.lines().empty() ? "" : log.lines()[0].c_str());
    return 3;
  }
  int seq = prefs.GetInt(reliability::kSeqKey, 0);
  // One byte tells the test that the store was read and writing begins.
  if (::write(1, "r", 1) != 1) return 4;
  for (;;) {
    ++seq;
    for (int k = 0; k < reliability::kStoreKeys; ++k) prefs.SetInt(reliability::StoreKey(k), reliability::StoreValue(seq, k));
    prefs.SetInt(reliability::kSeqKey, seq);
    if (!prefs.Save()) return 5;
    // Tells the test which state is now saved for good: a kill from here on must not lose it.
    if (::write(1, &seq, sizeof seq) != static_cast<ssize_t>(sizeof seq)) return 4;
  }
}
