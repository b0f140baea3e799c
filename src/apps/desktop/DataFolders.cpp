#include "apps/desktop/DataFolders.h"

#include <filesystem>

namespace digitfit::sdl {

std::string FirstFolderWith(const std::vector<std::string>& folders, const std::string& file) {
  std::error_code ec;
  for (const auto& folder : folders)
    if (!folder.empty() && std::filesystem::is_regular_file(std::filesystem::path(folder) / file, ec)) return folder;
  return {};
}

std::vector<std::string> DataFolders(const std::string& executableDir) {
  if (executableDir.empty()) return {DIGITFIT_INSTALLED_DATA_DIR};
  std::error_code ec;
  if (std::filesystem::equivalent(executableDir, DIGITFIT_BUILD_EXECUTABLE_DIR, ec))
    return {(std::filesystem::path(executableDir) / "assets").string(), DIGITFIT_BUILD_ASSETS_DIR};
  return {(std::filesystem::path(executableDir) / DIGITFIT_DATA_FROM_EXECUTABLE).lexically_normal().string()};
}

}  // namespace digitfit::sdl
