#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ForwardingFileOps.h"

namespace support {

// File operations that also keep, beside the real files under one folder, what a disk would still
// hold if the power failed at that moment: a file's bytes only as of its last fsync, and a folder's
// names (a file made, renamed or removed, a folder made) only as of the last fsync of that folder.
// After every call, onCall may look at that durable state (Durable) and lay it out as files
// (LayOut) to see what the program would find when it starts again.
class PowerCutFileOps : public ForwardingFileOps {
 public:
  // What is under root now counts as durable. Calls go to base (the POSIX ones when it is null).
  explicit PowerCutFileOps(std::string root, platform::FileOps* base = nullptr);
  ~PowerCutFileOps() override;

  // Every path under root that would outlive a power cut now: a file's bytes, or nothing for a folder.
  using Tree = std::map<std::string, std::optional<std::string>>;
  Tree Durable() const;
  // Writes a tree into an empty folder.
  static void LayOut(const Tree& tree, const std::string& folder);

  // Called after every call that changed what is durable or could have, with the call's name.
  std::function<void(const char* call)> onCall;

  int Open(const std::string& path, int flags, mode_t mode = 0) override;
  int MakeTemp(std::string& pathTemplate, int flags) override;
  ssize_t Write(int fd, const void* data, size_t size) override;
  int Fsync(int fd) override;
  int Close(int fd) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Unlink(const std::string& path) override;
  int Mkdir(const std::string& path, mode_t mode) override;

 private:
  struct Node;
  using NodePtr = std::shared_ptr<Node>;
  NodePtr Find(const std::string& path) const;
  // The folder that holds the path, and the path's name in it; no folder outside root.
  NodePtr FolderOf(const std::string& path, std::string& name) const;
  void Told(const char* call);

  std::string root_;
  NodePtr top_;
  struct OpenFile {
    NodePtr node;
    size_t at = 0;
  };
  std::map<int, OpenFile> open_;
};

}  // namespace support
