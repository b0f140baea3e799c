#pragma once

#include <string>
#include <vector>

namespace digitfit::sdl {

// The first folder of the list that holds the file (a path relative to it), or nothing.
std::string FirstFolderWith(const std::vector<std::string>& folders, const std::string& file);

// Where the game that runs from executableDir looks for its data, in order. Run from its build
// folder it reads the build's own: the fonts copied beside it, the levels of its source tree. Any
// other copy is an installed one and reads only the data of its own install, found from its folder
// so that a moved prefix still works: never a build's, nor another install's.
std::vector<std::string> DataFolders(const std::string& executableDir);

}  // namespace digitfit::sdl
