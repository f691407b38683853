#pragma once
// The program's table of path texts and the calibrations directory. The
// application shell fills them at start-up; an empty text is an absent entry.

#include <array>
#include <string>

namespace zefa {

inline constexpr int kPathTableSize = 100;
// Entry 15: the work directory.
inline constexpr int kWorkDirectoryPath = 15;

inline std::array<std::string, kPathTableSize> gPaths;

// The program's base directory followed by "calibrations".
inline std::string gCalibrationsDirectory;

}  // namespace zefa
