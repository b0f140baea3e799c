#pragma once

#include <cstdint>

namespace levelgen {

// PCG32 (XSH RR). Levels must come out byte-identical on every machine and standard
// library, so nothing here goes through <random>'s distributions.
class Pcg32 {
 public:
  explicit Pcg32(std::uint64_t seed, std::uint64_t stream = 0xda3e39cb94b95bdbULL) {
    inc_ = (stream << 1u) | 1u;
    Next();
    state_ += seed;
    Next();
  }

  std::uint32_t Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  // Uniform in [0, bound); rejection keeps it free of modulo bias.
  int Below(int bound) {
    if (bound <= 1) return 0;
    const auto b = static_cast<std::uint32_t>(bound);
    const std::uint32_t threshold = (0u - b) % b;
    for (;;) {
      const std::uint32_t r = Next();
      if (r >= threshold) return static_cast<int>(r % b);
    }
  }

  // Uniform in [lo, hi], both ends included.
  int Range(int lo, int hi) { return lo + Below(hi - lo + 1); }

  // True with probability permille / 1000.
  bool Chance(int permille) { return Below(1000) < permille; }

  template <typename T>
  void Shuffle(T& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
      const int j = Below(i + 1);
      if (i != j) std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
    }
  }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

// SplitMix64 finaliser: turns (seed, level index, attempt) into well-spread sub-seeds.
inline std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b) {
  std::uint64_t z = a + 0x9e3779b97f4a7c15ULL * (b + 1);
  z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27u)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31u);
}

}  // namespace levelgen
