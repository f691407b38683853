/*
 * Settles the program and work folders at start-up, refreshes the packaged files after an upgrade
 * and fills the global path strings from the two folders. StartupPaths drives the rest in a fixed
 * order: gProgramDir, then gWorkDir, then the version check with its copying, the sweep of
 * abandoned temporaries, the path table and the work folders. The steps share their results
 * through globals, so the helpers that read gWorkDir or gProgramDir give wrong paths if called
 * before these are set. One table of folders serves both the creating and the copying.
 */
#include "settings/startup_paths.h"

#include <cstdio>
#include <filesystem>
#include <initializer_list>

#include "foundation/paths.h"
#include "platform/system/atomic_file_writer.h"
#include "platform/system/file_system.h"
#include "platform/system/profile.h"
#include "platform/system/user_channel.h"
#include "settings/program_paths.h"
#include "settings/recent_files.h"
#include "settings/version_number.h"

namespace zefa {

namespace {

// One folder of the package, relative to gProgramDir as the source and to gWorkDir as the target,
// with the files copied from the one to the other.
struct PackageFolder {
  const char* folder;
  std::initializer_list<const char*> files;  // empty: the folder is only created
};

constexpr const char* kPackageTopFiles[] = {kSettingsFileName};

// CreateWorkFolders walks this table from top to bottom, so a parent must stand before its
// sub-folders, as "files" does before "files/examples" and "files/MOTER". A file added here is
// copied by the next CopyPackageFiles; a folder added here is also created at each start that
// finds a work directory.
const PackageFolder kPackageFolders[] = {
    {"bin", {"table2016.iso", "discovery.iso", "decay_mode2017.isolist", "AME2016.zme"}},
    {"calibrations", {}},
    {"config", {}},
    {"CrossSections", {}},
    {"degrader", {}},
    {"files", {"twinsol_origin.twnsl", "catcher_origin.isol"}},
    {"files/examples", {}},
    {"files/MOTER", {}},
    {"options", {"R2700_2019.zopt"}},
    {"printouts", {}},
    {"spectra", {}},
    {"results", {}},
};

// Tests access by really opening the file, so the mode matters: "r" leaves the disk as it is,
// while "a" keeps existing content but creates a file that is missing.
bool CanOpen(const std::string& path, const char* mode) {
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// The path table is built by plain concatenation, so its base folders must end in a slash:
// "C:/zefa" becomes "C:/zefa/", and a directory that already ends in one is returned unchanged.
std::string WithSlash(std::string directory) {
  if (directory.empty() || directory.back() != '/') directory += '/';
  return directory;
}

// Needs gProgramDir and gWorkDir set and ending in a slash. Pictures, help files and tables come
// from the program folder, while most folders the user's files go into lie under the work folder.
// Entries without either prefix are bare names or relative paths, not full paths.
void CreatePathTable() {
  const std::string& program = gProgramDir;
  const std::string& work = gWorkDir;
  // Here and in gEvaporationSettingsFile below, the entry holds a plain text in place of a path.
  gWedgeProfileFile = "no attached file!";
  gCustomShapeFile = "no attached file!";
  gHelpFile = program + "Zefa.hlp";
  gSecondHelpFile = program + "Bi.hlp";
  const char* pictures[] = {"zefa.bmp",    "m5678.bmp", "r2700.bmp",          "RIPS.bmp",
                            "mars.bmp",    "frs.bmp",   "ribf.bmp",           "GraphTwinsol.bmp",
                            "levels4.bmp", "ed.bmp",    "FitConstraints.bmp", "PT.bmp"};
  // The loop runs to the size of gPictureFiles, not of the list above, so the list must hold at
  // least as many names as the array. The same holds for the half-life tables below.
  for (std::size_t i = 0; i < gPictureFiles.size(); ++i) gPictureFiles[i] = program + "bin/" + pictures[i];
  const char* halfLives[] = {"beta_halflives.ztime", "alpha_halflives.ztime", "branching_ratio.zbase"};
  for (std::size_t i = 0; i < gHalfLifeTableFiles.size(); ++i)
    gHalfLifeTableFiles[i] = program + "bin/" + halfLives[i];
  gIonizationFile = program + "bin/ionization.csv";
  gPrintoutFolder = work + "printouts";
  gDegraderFolder = work + "degrader";
  gCalibrationFolder = work + "calibrations";
  gEfficiencyFolder = work + "calibrations";
  gCatcherCrossSectionFolder = work + "CrossSections";
  gConfigFolder = work + "config";
  gOptionsFolder = work + "options";
  gBinFolder = program + "bin";
  gFilesFolder = work + "files";
  gSpectraFolder = work + "spectra";
  gCrossSectionFolder = work + "CrossSections";
  gFitResultsFolder = work + "results";
  gBatchResultsFolder = work + "results";
  gOptimisationResultsFolder = work + "results";
  gMoterFolder = work + "files/MOTER";
  gTwinsolFile = "twinsol_origin.twnsl";
  gCatcherFile = "catcher_origin.isol";
  gIsomerGammaFile = "isomer_gamma_ray.gamma";
  gEvaporationSettingsFile = "no file";
  gExcitationFunctionFile = "exfunc.zexf";
  gMonteCarloRaysFile = "MC_ZEFA.ray";
  gFoilFile = "empty.foil";
  gMoterIntersectionFile = ".motsec";
  gMoterTraceFile = ".motrace";
  // The list holds pointers so that the loop clears the globals themselves; a list of std::string
  // would hold copies.
  for (std::string* empty : {&gMcIsotopeListFile, &gMcInputRaysFile, &gExternalMassFile, &gRadiationFile,
                             &gInitialFissileFile, &gErrorMeanFile, &gMechanismFile, &gPrintoutFile,
                             &gUserDatabaseFile, &gDefaultConfigName, &gDefaultOptionsName, &gDocumentComment})
    empty->clear();
  for (std::string& file : gEfficiencyBatchFiles) file.clear();
  gNuclideChartFile = "table2016.iso";
  gDecayModeListFile = "decay_mode2017.isolist";
  gDefaultConfigFile = "VOTH/R2700_2019.zcn";
  gDefaultOptionsFile = "R2700_2019.zopt";
  gMassTableFile = "AME2016.zme";
  gIsomerDatabaseFile = "isomer.dbf";
  gFissionBarrierFiles = {"fis-barrier-user.dat", "fis-barrier-etfsi.dat", "fis-barrier-Moller08.dat",
                          "fis-barrier-Moller15.dat"};
  gDataFitLogFile = "ZEFA_net.fit";
  gDataFitMinLogFile = "ZEFA_min.fit";
  gDataFitMinLevLogFile = "ZEFA_minlev.mfit";
  gBatchFile = "batch_file.txt";
  gBeamListFile = "BeamListFile.batch";
  gTargetWedgeFitFile = "target_wedge.fit";
  gRfOptimisationFile = "RF_optimization.fit";
  gTransportInputFile = "for001.dat";
  gCalibrationsDirectory = program + "calibrations";
}

// Temporary files that saves killed before completion left in the work folder
// and its sub-folders (such as spectra/run1/some_folder), and in the program's
// own folders (bin/, where the databases and tables are written) when the work
// folder is elsewhere. A file another running copy holds is left alone.
void RemoveAbandonedSaves() {
  constexpr int kSubFolderLevels = 3;
  RemoveAbandonedTemporaries(gWorkDir, kSubFolderLevels);
  std::error_code error;
  // With the error_code overload a failed comparison does not throw but returns false, so the
  // program folder is then swept too. When both names lead to the same folder the second sweep is
  // skipped.
  if (!std::filesystem::equivalent(gWorkDir, gProgramDir, error))
    RemoveAbandonedTemporaries(gProgramDir, kSubFolderLevels);
}

}  // namespace

// The two early settings, gUserSettingsAbsent and gProgramDirWritable, are taken from the program
// folder's settings file; the first is decided anew once the work folder is known. On the return
// of -1 neither the path table nor the work folders are made, and recentFiles gets no profile.
int StartupPaths(const std::string& programDir, TMyRecentFiles& recentFiles) {
  gProgramDir = WithSlash(programDir);
  gWorkInRoot = 0;
  gPackageFilesOutdated = false;
  const std::string programSettings = gProgramDir + kSettingsFileName;
  // This read test must come before the append test below, which would create a missing file and
  // so make it look present.
  gUserSettingsAbsent = !CanOpen(programSettings, "r");
  gProgramDirWritable = CanOpen(programSettings, "a");
  // A settings file without the key gives 1, hence work in the program folder. If the file cannot
  // be appended to, gWorkInRoot keeps its 0 and the documents folder is used.
  if (gProgramDirWritable) gWorkInRoot = GetPrivateProfileInt("Version", "WorkInROOT", 1, programSettings);

  if (gWorkInRoot != 0) {
    gWorkDir = gProgramDir;
  } else {
    const std::string documents = GetMyDocumentsDir();
    if (documents.empty()) {
      gWorkDir = gProgramDir;
      return -1;
    }
    gWorkDir = JoinPath(documents, "ZEFA/");
    // The result can be ignored here, because CreateWorkFolders tries the same folder again below
    // and a failure is reported then.
    MyCreateDirectory(gWorkDir);
  }

  // From here the flag speaks of the work folder's settings file; the value found for the program
  // folder survives only on the early return above.
  gUserSettingsAbsent = false;
  const std::string userSettings = gWorkDir + kSettingsFileName;
  if (CanOpen(userSettings, "r")) {
    // A missing or empty version counts as the program's own.
    std::string version = GetPrivateProfileString("Version", "ZEFA", kProgramVersionText, userSettings, 48);
    if (version.empty()) version = kProgramVersionText;
    VersionNumber own, stored;
    own.Parse(kProgramVersionText);
    stored.Parse(version);
    // The build number takes no part, so a new build of the same version copies nothing. A version
    // taken as the program's own compares equal and copies nothing either.
    gPackageFilesOutdated = own.CodeWithoutBuild() > stored.CodeWithoutBuild();
  } else {
    gUserSettingsAbsent = true;
  }
  // Passing false keeps the files the user already has, which may have been edited. Without a
  // settings file in the work folder the flag is still false, so nothing is copied.
  const int copied = gPackageFilesOutdated ? CopyPackageFiles(false) : 0;
  RemoveAbandonedSaves();
  CreatePathTable();
  // CopyPackageFiles also creates the folders but drops the list of failures, so this second call
  // is the one that tells the user. It runs when nothing was copied as well.
  if (const std::vector<std::string> missing = CreateWorkFolders(); !missing.empty()) ReportMissingWorkFolders(missing);
  recentFiles.SetProfile(userSettings);
  return copied;
}

// A failure does not stop the loop, so the caller gets the whole list of missing folders. If
// gWorkDir itself fails, its sub-folders are still tried and can each add an entry.
std::vector<std::string> CreateWorkFolders() {
  std::vector<std::string> missing;
  if (!MyCreateDirectory(gWorkDir)) missing.push_back(gWorkDir);
  for (const PackageFolder& folder : kPackageFolders) {
    const std::string path = JoinPath(gWorkDir, folder.folder);
    if (!MyCreateDirectory(path)) missing.push_back(path);
  }
  return missing;
}

void ReportMissingWorkFolders(const std::vector<std::string>& missing) {
  std::string text = "These work folders could not be created:\n";
  for (const std::string& path : missing) text += "\n" + path;
  text += "\n\nOptions, results and logs written into them cannot be saved.";
  User().MessageBox(text, "Work folders", mb::kIconWarning);
}

// The folders are created first, since a file cannot be copied into a folder that does not exist.
// A copy for which MyCopyFile returns false is left out of the count and not reported.
int CopyPackageFiles(bool overwrite) {
  CreateWorkFolders();
  int copied = 0;
  auto copy = [&](const std::string& name) {
    if (MyCopyFile(JoinPath(gProgramDir, name), JoinPath(gWorkDir, name), overwrite)) ++copied;
  };
  for (const char* name : kPackageTopFiles) copy(name);
  for (const PackageFolder& folder : kPackageFolders)
    for (const char* name : folder.files) copy(JoinPath(folder.folder, name));
  return copied;
}

void FreePathTable() {
  for (std::string& path : gPaths) path.clear();
  for (std::string& path : gEfficiencyBatchFiles) path.clear();
  for (std::string& path : gPictureFiles) path.clear();
  for (std::string& path : gHalfLifeTableFiles) path.clear();
  for (std::string& path : gFissionBarrierFiles) path.clear();
  gCalibrationsDirectory.clear();
}

// For use after StartupPaths returned -1; it needs nothing from the path table, which is not built
// in that case.
int ReportNoWorkDirectory() {
  User().MessageBox("It is impossible to create\n\r%profile%\\ZEFA directory!\n\rContact to ZEFA++'s authors",
                    "Error!", mb::kIconError);
  return kNoWorkDirectoryExitCode;
}

}  // namespace zefa
