#include "engine/MemoryServices.h"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace engine {

bool IsValidPrefKey(const std::string& key) {
  if (key.empty() || key.size() > 64) return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
  });
}

int PrefValues::Get(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool PrefValues::Set(const std::string& key, int value) {
  if (!IsValidPrefKey(key)) return false;
  values_[key] = value;
  return true;
}

void MemoryLog::Write(LogLevel level, const std::string& line) {
  lines_.push_back(line);
  if (echo_) {
    const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::cerr << tag << line << '\n';
  }
}

std::vector<std::string> MemoryLog::TakeNew() {
  std::vector<std::string> out = std::move(lines_);
  lines_.clear();
  return out;
}

bool MemoryLog::Contains(const std::string& line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

void MemoryLog::Clear() { lines_.clear(); }

Pcg32::Pcg32(uint64_t seed, uint64_t stream) {
  inc_ = (stream << 1u) | 1u;
  Next();
  state_ += seed;
  Next();
}

uint32_t Pcg32::Next() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Pcg32::Below(uint32_t bound) {
  if (bound <= 1) return 0;
  uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    uint32_t r = Next();
    if (r >= threshold) return r % bound;
  }
}

int Pcg32::Range(int min, int max) {
  if (max <= min) return min;
  auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  return static_cast<int>(static_cast<int64_t>(min) + Below(span));
}

std::optional<std::string> MemoryResources::LoadText(const std::string& path) {
  auto it = texts_.find(path);
  if (it == texts_.end()) return std::nullopt;
  return it->second;
}

bool IsSafeResourcePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  if (!std::all_of(path.begin(), path.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '/' || c == '.';
      }))
    return false;
  std::stringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/')) {
    if (part.empty() || part == "." || part == "..") return false;
  }
  return true;
}

void RecordingAudio::PlayOneShot(const AudioClip& clip, float) { ++counts_[clip.name]; }

int RecordingAudio::CountOf(const std::string& clipName) const {
  auto it = counts_.find(clipName);
  return it == counts_.end() ? 0 : it->second;
}

}  // namespace engine
