#pragma once

#include <string>

#include "platform/FileOps.h"

namespace platform {

// Where a desktop keeps the game's saves, as SDL's preference folder is on Linux: ORG/APP/ in the
// XDG data home ($XDG_DATA_HOME, or $HOME/.local/share when that is unset or empty). Empty, with the
// reason in error, when the environment names neither.
std::string SaveFolderPath(const char* xdgDataHome, const char* home, const std::string& org, const std::string& app,
                           std::string& error);

// Makes the folder and every folder above it that is missing. Each folder made is synced into the
// folder that holds it, so that a power cut soon after the first save cannot take the new folder,
// and the save in it, away. False, with the reason in error, when it cannot be made.
bool MakeFolders(const std::string& path, std::string& error, FileOps* files = nullptr);

}  // namespace platform
