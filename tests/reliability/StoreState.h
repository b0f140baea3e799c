#pragma once

#include <string>

// The states that the store writer saves: sequence number s puts StoreValue(s, k) under every key.
namespace reliability {

inline constexpr const char* kSeqKey = "SEQ";
inline constexpr int kStoreKeys = 12;

inline std::string StoreKey(int k) { return "KEY_" + std::to_string(k); }
// Different in every key, so that a value written under the wrong key shows too.
inline int StoreValue(int seq, int k) { return seq * 100 + k; }

}  // namespace reliability
