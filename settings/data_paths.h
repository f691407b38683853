#pragma once
// Folders and data files of the path table that the nuclear data read. The
// application shell sets them at start-up; an empty folder is the current one.

#include <array>
#include <string>

namespace zefa {

inline std::string gProgramDir;     // the installation; its "bin" folder holds the data files
inline std::string gWorkDir;        // the user's data folder (the program folder when there is none)
inline std::string gLastDirectory;  // folder of the last file chosen
inline std::string gIonizationFile = "bin/ionization.csv";
inline std::string gMassTableFile = "AME2016.zme";  // the user's mass-excess file, in "bin"
inline std::array<std::string, 3> gHalfLifeTableFiles = {
    "bin/beta_halflives.ztime", "bin/alpha_halflives.ztime", "bin/branching_ratio.zbase"};

}  // namespace zefa
