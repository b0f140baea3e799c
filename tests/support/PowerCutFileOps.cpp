/*
 * Mirrors the files under one root as a tree of nodes, each with a current state and a state as of
 * its last fsync. Calls go to the real files first, and the mirror follows when they succeed.
 * Writes and changes of names touch only the current state; Fsync copies it to the synced one, for
 * a file's bytes or a folder's names separately. Durable reads only the synced side, which is what
 * a power cut would leave.
 */
#include "PowerCutFileOps.h"

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestFiles.h"

namespace support {

namespace fs = std::filesystem;

// Nodes are shared: after a rename the same node can stand under its new name in names and its old
// one in syncedNames, and an open descriptor keeps it alive after an unlink.
struct PowerCutFileOps::Node {
  bool folder = false;
  std::string bytes;                  // a file's bytes now
  std::optional<std::string> synced;  // a file's bytes as of its last fsync
  std::map<std::string, NodePtr> names;        // a folder's names now
  std::map<std::string, NodePtr> syncedNames;  // a folder's names as of its last fsync
};

PowerCutFileOps::PowerCutFileOps(std::string root, platform::FileOps* base)
    : ForwardingFileOps(base), root_(std::move(root)) {
  std::function<NodePtr(const fs::path&)> take = [&](const fs::path& at) {
    auto node = std::make_shared<Node>();
    // symlink_status does not follow links, so a link to a folder is not walked into and cannot
    // make the recursion loop.
    node->folder = fs::is_directory(fs::symlink_status(at));
    if (node->folder) {
      for (const auto& entry : fs::directory_iterator(at)) node->names[entry.path().filename().string()] = take(entry.path());
      node->syncedNames = node->names;
    } else {
      node->bytes = ReadFile(at);
      node->synced = node->bytes;
    }
    return node;
  };
  top_ = take(root_);
}

PowerCutFileOps::~PowerCutFileOps() = default;

PowerCutFileOps::NodePtr PowerCutFileOps::Find(const std::string& path) const {
  if (path == root_) return top_;
  // The slash keeps out neighbours that merely begin alike: with root /t/a, the path /t/ab/x is
  // outside.
  if (path.rfind(root_ + "/", 0) != 0) return nullptr;
  NodePtr at = top_;
  std::stringstream parts(path.substr(root_.size() + 1));
  for (std::string part; at && std::getline(parts, part, '/');) {
    if (part.empty() || part == ".") continue;
    auto it = at->folder ? at->names.find(part) : at->names.end();
    at = it == at->names.end() ? nullptr : it->second;
  }
  return at;
}

// The last part need not exist, so this also serves names about to be made: /t/a/new gives the
// node of /t/a and the name "new".
PowerCutFileOps::NodePtr PowerCutFileOps::FolderOf(const std::string& path, std::string& name) const {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return nullptr;
  name = path.substr(slash + 1);
  NodePtr folder = Find(path.substr(0, slash));
  return folder && folder->folder ? folder : nullptr;
}

void PowerCutFileOps::Told(const char* call) {
  if (onCall) onCall(call);
}

int PowerCutFileOps::Open(const std::string& path, int flags, mode_t mode) {
  // Asked before the mirror gains the new name below, or a file just made would seem to have
  // existed.
  const bool existed = Find(path) != nullptr;
  const int fd = base().Open(path, flags, mode);
  if (fd < 0) return fd;
  NodePtr node = Find(path);
  std::string name;
  if (!node && (flags & O_CREAT) != 0) {
    if (NodePtr folder = FolderOf(path, name)) node = folder->names[name] = std::make_shared<Node>();
  }
  // Only the current bytes are emptied; the synced ones still survive a cut until the next fsync.
  if (node && !node->folder && (flags & O_TRUNC) != 0) node->bytes.clear();
  // The node is null for a path outside root, which Write and Fsync check for. Folders are kept
  // too, so that an fsync of a folder's descriptor finds its node.
  open_[fd] = {node, 0};
  if (!existed && node) Told("open");
  return fd;
}

int PowerCutFileOps::MakeTemp(std::string& pathTemplate, int flags) {
  const int fd = base().MakeTemp(pathTemplate, flags);
  if (fd < 0) return fd;
  std::string name;
  NodePtr node;
  if (NodePtr folder = FolderOf(pathTemplate, name)) node = folder->names[name] = std::make_shared<Node>();
  open_[fd] = {node, 0};
  Told("mkostemp");
  return fd;
}

ssize_t PowerCutFileOps::Write(int fd, const void* data, size_t size) {
  const ssize_t n = base().Write(fd, data, size);
  auto it = open_.find(fd);
  if (n > 0 && it != open_.end() && it->second.node && !it->second.node->folder) {
    std::string& bytes = it->second.node->bytes;
    const size_t at = it->second.at;
    // With the position at 4 in a file of 5 bytes, writing 3 grows it to 7 and replaces bytes 4 to
    // 6. Only the n bytes the base accepted count, so a short write is mirrored as short.
    if (bytes.size() < at + static_cast<size_t>(n)) bytes.resize(at + static_cast<size_t>(n));
    bytes.replace(at, static_cast<size_t>(n), static_cast<const char*>(data), static_cast<size_t>(n));
    it->second.at += static_cast<size_t>(n);
    Told("write");
  }
  return n;
}

int PowerCutFileOps::Fsync(int fd) {
  const int result = base().Fsync(fd);
  auto it = open_.find(fd);
  if (result == 0 && it != open_.end() && it->second.node) {
    Node& node = *it->second.node;
    // Syncing a file does not make its name durable, and syncing a folder does not make its files'
    // bytes durable; a new file needs both.
    if (node.folder)
      node.syncedNames = node.names;
    else
      node.synced = node.bytes;
    Told("fsync");
  }
  return result;
}

int PowerCutFileOps::Close(int fd) {
  open_.erase(fd);
  return base().Close(fd);
}

int PowerCutFileOps::Rename(const std::string& from, const std::string& to) {
  const int result = base().Rename(from, to);
  if (result != 0) return result;
  std::string fromName;
  std::string toName;
  NodePtr fromFolder = FolderOf(from, fromName);
  NodePtr toFolder = FolderOf(to, toName);
  if (fromFolder && toFolder && fromFolder->names.count(fromName)) {
    NodePtr node = fromFolder->names[fromName];
    // Erased before the new name is set, so that renaming a file onto itself keeps its entry. The
    // synced names of both folders stay as they were, so a cut still finds the old layout until
    // the folders are synced.
    fromFolder->names.erase(fromName);
    toFolder->names[toName] = node;
  }
  Told("rename");
  return result;
}

int PowerCutFileOps::Unlink(const std::string& path) {
  const int result = base().Unlink(path);
  std::string name;
  // The name stays in syncedNames, so the file comes back after a cut until its folder is synced.
  if (result == 0)
    if (NodePtr folder = FolderOf(path, name)) folder->names.erase(name);
  Told("unlink");
  return result;
}

int PowerCutFileOps::Mkdir(const std::string& path, mode_t mode) {
  const int result = base().Mkdir(path, mode);
  std::string name;
  if (result == 0) {
    if (NodePtr folder = FolderOf(path, name)) {
      auto node = std::make_shared<Node>();
      node->folder = true;
      folder->names[name] = node;
    }
  }
  Told("mkdir");
  return result;
}

// Follows synced names from the top, with paths relative to root. If folder d is synced into its
// parent but d itself is not, a file d/f is absent even when its own bytes were synced.
PowerCutFileOps::Tree PowerCutFileOps::Durable() const {
  Tree tree;
  std::function<void(const Node&, const std::string&)> walk = [&](const Node& folder, const std::string& at) {
    for (const auto& [name, node] : folder.syncedNames) {
      const std::string path = at.empty() ? name : at + "/" + name;
      if (node->folder) {
        tree[path] = std::nullopt;
        walk(*node, path);
      } else {
        // A name that outlived the cut whose bytes were never synced holds none of them.
        tree[path] = node->synced.value_or("");
      }
    }
  };
  walk(*top_, "");
  return tree;
}

void PowerCutFileOps::LayOut(const Tree& tree, const std::string& folder) {
  fs::create_directories(folder);
  // The map's order puts "d" before "d/f", so a folder exists before the files in it are opened.
  for (const auto& [path, bytes] : tree) {
    const fs::path at = fs::path(folder) / path;
    if (!bytes) {
      fs::create_directories(at);
    } else {
      std::ofstream(at, std::ios::binary) << *bytes;
    }
  }
}

}  // namespace support
