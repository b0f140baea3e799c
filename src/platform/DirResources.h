#pragma once

#include <optional>
#include <string>

#include "engine/Services.h"
#include "platform/FileOps.h"

namespace platform {

// Text resources as files under a folder: "Data/lst_3" is DIR/Data/lst_3.txt. Only a regular file is
// read, and no more of it than engine::kMaxResourceBytes and one byte.
class DirResources : public engine::IResources {
 public:
  // The file calls go through files; the POSIX ones when it is null.
  explicit DirResources(std::string dir, FileOps* files = nullptr);
  std::optional<std::string> LoadText(const std::string& path) override;
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  FileOps& files_;
};

}  // namespace platform
