#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/FileOps.h"

namespace platform {

// A regular file's text, no more of it than max bytes and one (so that a reader can tell that it is
// too long); nothing when it is no regular file or cannot be read. A FIFO at the path does not block.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t max, FileOps* files = nullptr);

// Writes the text as a new file named so in the folder, synced, and never over a file already there
// ("name-2.txt" and on, for "name.txt"); the path written, or nothing with the reason in error.
std::optional<std::string> SaveNewFile(const std::string& folder, const std::string& name, const std::string& text,
                                       std::string& error, FileOps* files = nullptr);

}  // namespace platform
