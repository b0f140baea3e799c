#pragma once

#include <map>
#include <string>

#include "engine/Services.h"

namespace platform {

using engine::ILog;
using engine::IPrefs;
using engine::LogLevel;

// The preference store as one small text file of KEY=VALUE lines. Every save writes a temporary
// file in the same folder, syncs it and renames it over the old one, so a crash at any moment
// leaves either the old or the new values. A file that cannot be read is kept aside under another
// name and the store starts empty.
class FilePrefs : public IPrefs {
 public:
  FilePrefs(std::string path, ILog* log);

  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int fallback) const override;
  bool SetInt(const std::string& key, int value) override;
  void DeleteKey(const std::string& key) override { values_.erase(key); }
  void Save() override;

  const std::string& path() const { return path_; }
  // Where a damaged file was moved, when one was.
  const std::string& setAside() const { return setAside_; }
  bool lastSaveFailed() const { return lastSaveFailed_; }

  // Parses the text of a store file; false when any line breaks the format.
  static bool Parse(const std::string& text, std::map<std::string, int>& out, std::string& why);
  static std::string Format(const std::map<std::string, int>& values);

 private:
  void Load();
  void Report(LogLevel level, const std::string& line);

  std::string path_;
  ILog* log_;
  std::map<std::string, int> values_;
  std::string setAside_;
  bool lastSaveFailed_ = false;
};

}  // namespace platform
