#pragma once
// Where the program works and the path table built from it. The program works
// in its installation directory when that directory's settings file can be
// opened for appending and its [Version] "WorkInROOT" is not 0; otherwise in
// the folder "ZEFA" of the user's documents folder, into which the package
// files are copied (only where missing) when its settings file names an older
// program version.

#include <string>
#include <vector>

namespace zefa {

class TMyRecentFiles;

// Decides gWorkDir, sets the start-up flags, builds the path table and gives
// the recent-files list the work directory's settings file. programDir is the
// installation directory. Returns -1 when no documents folder exists (gWorkDir
// is then gProgramDir), else the number of package files copied.
int StartupPaths(const std::string& programDir, TMyRecentFiles& recentFiles);

// Creates gWorkDir and copies the package files from gProgramDir into it,
// replacing existing files only with overwrite. Returns the number copied.
int CopyPackageFiles(bool overwrite);

// Creates gWorkDir and every work folder in it that the program writes into;
// returns those that do not exist afterwards. StartupPaths reports them once.
std::vector<std::string> CreateWorkFolders();
void ReportMissingWorkFolders(const std::vector<std::string>& missing);

// Empties the path table.
void FreePathTable();

// What the program does when StartupPaths found no work directory: tells the
// user and gives the exit code, -101.
inline constexpr int kNoWorkDirectoryExitCode = -101;
int ReportNoWorkDirectory();

}  // namespace zefa
