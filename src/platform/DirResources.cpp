/*
 * Maps a resource name to a .txt file under one folder and reads it, turning down names that fail
 * the path check before going to the disk.
 */
#include "platform/DirResources.h"

#include "engine/MemoryServices.h"
#include "platform/TextFiles.h"

namespace platform {

// A files object passed in is held by reference and must outlive this one.
DirResources::DirResources(std::string dir, FileOps* files)
    : dir_(std::move(dir)), files_(files ? *files : PosixFileOps::Shared()) {}

std::optional<std::string> DirResources::LoadText(const std::string& path) {
  if (!engine::IsSafeResourcePath(path)) return std::nullopt;
  return ReadRegularFile(dir_ + "/" + path + ".txt", engine::kMaxResourceBytes, &files_);
}

}  // namespace platform
