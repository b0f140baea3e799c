/*
 * Shares the levels out over threads that each take the next index from an atomic counter. Every
 * result goes to its own place in a vector sized beforehand, so the order holds without a lock;
 * the mutex only keeps progress calls from overlapping.
 */
#include "levelgen/batch.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace levelgen {

std::vector<Generated> GenerateLevels(std::uint64_t seed, int first, int count, int threads,
                                      const std::function<void(int, int)>& progress) {
  std::vector<Generated> out(static_cast<std::size_t>(count));
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::mutex report;
  auto work = [&] {
    for (int i = next++; i < count; i = next++) {
      out[static_cast<std::size_t>(i)] = GenerateLevel(seed, first + i);
      // Counted before the lock is taken, so progress may see 6 before 5.
      const int d = ++done;
      if (progress) {
        std::lock_guard<std::mutex> lock(report);
        progress(d, count);
      }
    }
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too: 4 threads means 3 started here.
  for (int k = 1; k < std::max(1, threads); ++k) pool.emplace_back(work);
  work();
  for (auto& th : pool) th.join();
  return out;
}

}  // namespace levelgen
