#pragma once
// The program's path table: directories, folders and default file names that
// start-up builds (see startup_paths.h) and every subsystem uses. Entries are
// texts of gPaths at fixed indexes, which other code addresses by number; the
// named references below are the same texts. An empty text is an absent entry.
// Directories end with '/'; folders are directories without it.

#include <array>
#include <string>

namespace zefa {

inline constexpr int kPathTableSize = 100;

enum PathEntry : int {
  kProgramDirPath = 0,
  kWedgeProfileFilePath = 1,
  kCustomShapeFilePath = 2,
  kSecondHelpFilePath = 3,
  kIonizationFilePath = 4,
  kPrintoutFolderPath = 5,
  kDegraderFolderPath = 6,
  kEfficiencyFolderPath = 7,
  kCatcherCrossSectionFolderPath = 8,
  kConfigFolderPath = 9,
  kOptionsFolderPath = 10,
  kBinFolderPath = 11,
  kFilesFolderPath = 12,
  kSpectraFolderPath = 13,
  kCrossSectionFolderPath = 14,
  kWorkDirectoryPath = 15,
  kMoterFolderPath = 16,
  kTwinsolFilePath = 17,
  kCatcherFilePath = 18,
  kIsomerGammaFilePath = 19,
  kEvaporationSettingsFilePath = 20,
  kHelpFilePath = 21,
  kFoilFilePath = 22,
  kMoterIntersectionFilePath = 23,
  kMoterTraceFilePath = 24,
  kExternalMassFilePath = 25,
  kInitialFissileFilePath = 26,
  kLastDirectoryPath = 27,
  kErrorMeanFilePath = 29,
  kMechanismFilePath = 30,
  kPrintoutFilePath = 31,
  kNuclideChartFilePath = 32,
  kDecayModeListFilePath = 33,
  kDefaultConfigNamePath = 34,
  kDefaultOptionsNamePath = 35,
  kDocumentCommentPath = 36,
  kCalibrationFolderPath = 37,
  kDefaultConfigFilePath = 38,
  kDefaultOptionsFilePath = 39,
  kMassTableFilePath = 40,
  kIsomerDatabaseFilePath = 41,
  kUserDatabaseFilePath = 42,
  kFitResultsFolderPath = 43,
  kDataFitLogFilePath = 44,
  kBatchResultsFolderPath = 45,
  kDataFitMinLogFilePath = 46,
  kDataFitMinLevLogFilePath = 47,
  kOptimisationResultsFolderPath = 48,
  kBatchFilePath = 49,
  kBeamListFilePath = 50,
  kTargetWedgeFitFilePath = 51,
  kTransportInputFilePath = 52,
  kRfOptimisationFilePath = 68,
  kExcitationFunctionFilePath = 74,
  kMonteCarloRaysFilePath = 75,
  kMcIsotopeListFilePath = 79,
  kMcInputRaysFilePath = 80,
  kRadiationFilePath = 82,
  kBatchInputListPath = 84,
  kBatchOutputPath = 85,
  kExperimentTitlePath = 90,
};

inline std::array<std::string, kPathTableSize> gPaths;

inline std::string& gProgramDir = gPaths[kProgramDirPath];
inline std::string& gWorkDir = gPaths[kWorkDirectoryPath];
inline std::string& gWedgeProfileFile = gPaths[kWedgeProfileFilePath];
inline std::string& gCustomShapeFile = gPaths[kCustomShapeFilePath];
inline std::string& gHelpFile = gPaths[kHelpFilePath];
inline std::string& gSecondHelpFile = gPaths[kSecondHelpFilePath];
inline std::string& gIonizationFile = gPaths[kIonizationFilePath];
// The folder of the file last opened or saved through a file dialog.
inline std::string& gLastDirectory = gPaths[kLastDirectoryPath];
inline std::string& gPrintoutFolder = gPaths[kPrintoutFolderPath];
inline std::string& gDegraderFolder = gPaths[kDegraderFolderPath];
inline std::string& gCalibrationFolder = gPaths[kCalibrationFolderPath];
inline std::string& gEfficiencyFolder = gPaths[kEfficiencyFolderPath];
inline std::string& gCatcherCrossSectionFolder = gPaths[kCatcherCrossSectionFolderPath];
inline std::string& gConfigFolder = gPaths[kConfigFolderPath];
inline std::string& gOptionsFolder = gPaths[kOptionsFolderPath];
inline std::string& gBinFolder = gPaths[kBinFolderPath];
inline std::string& gFilesFolder = gPaths[kFilesFolderPath];
inline std::string& gSpectraFolder = gPaths[kSpectraFolderPath];
inline std::string& gCrossSectionFolder = gPaths[kCrossSectionFolderPath];
inline std::string& gFitResultsFolder = gPaths[kFitResultsFolderPath];
inline std::string& gBatchResultsFolder = gPaths[kBatchResultsFolderPath];
inline std::string& gOptimisationResultsFolder = gPaths[kOptimisationResultsFolderPath];
inline std::string& gMoterFolder = gPaths[kMoterFolderPath];
inline std::string& gTwinsolFile = gPaths[kTwinsolFilePath];
inline std::string& gCatcherFile = gPaths[kCatcherFilePath];
inline std::string& gIsomerGammaFile = gPaths[kIsomerGammaFilePath];
inline std::string& gEvaporationSettingsFile = gPaths[kEvaporationSettingsFilePath];
inline std::string& gExcitationFunctionFile = gPaths[kExcitationFunctionFilePath];
inline std::string& gMonteCarloRaysFile = gPaths[kMonteCarloRaysFilePath];
inline std::string& gFoilFile = gPaths[kFoilFilePath];
inline std::string& gMoterIntersectionFile = gPaths[kMoterIntersectionFilePath];
inline std::string& gMoterTraceFile = gPaths[kMoterTraceFilePath];
inline std::string& gMcIsotopeListFile = gPaths[kMcIsotopeListFilePath];
inline std::string& gMcInputRaysFile = gPaths[kMcInputRaysFilePath];
inline std::string& gExternalMassFile = gPaths[kExternalMassFilePath];
inline std::string& gRadiationFile = gPaths[kRadiationFilePath];
inline std::string& gInitialFissileFile = gPaths[kInitialFissileFilePath];
inline std::string& gErrorMeanFile = gPaths[kErrorMeanFilePath];
inline std::string& gMechanismFile = gPaths[kMechanismFilePath];
inline std::string& gPrintoutFile = gPaths[kPrintoutFilePath];
inline std::string& gNuclideChartFile = gPaths[kNuclideChartFilePath];
inline std::string& gDecayModeListFile = gPaths[kDecayModeListFilePath];
inline std::string& gDefaultConfigName = gPaths[kDefaultConfigNamePath];
inline std::string& gDefaultOptionsName = gPaths[kDefaultOptionsNamePath];
inline std::string& gDocumentComment = gPaths[kDocumentCommentPath];
inline std::string& gDefaultConfigFile = gPaths[kDefaultConfigFilePath];
inline std::string& gDefaultOptionsFile = gPaths[kDefaultOptionsFilePath];
inline std::string& gMassTableFile = gPaths[kMassTableFilePath];
inline std::string& gIsomerDatabaseFile = gPaths[kIsomerDatabaseFilePath];
// The user nuclide database, relative to the work directory's "bin"; empty when none.
inline std::string& gUserDatabaseFile = gPaths[kUserDatabaseFilePath];
inline std::string& gDataFitLogFile = gPaths[kDataFitLogFilePath];
inline std::string& gDataFitMinLogFile = gPaths[kDataFitMinLogFilePath];
inline std::string& gDataFitMinLevLogFile = gPaths[kDataFitMinLevLogFilePath];
inline std::string& gBatchFile = gPaths[kBatchFilePath];
inline std::string& gBeamListFile = gPaths[kBeamListFilePath];
inline std::string& gTargetWedgeFitFile = gPaths[kTargetWedgeFitFilePath];
inline std::string& gRfOptimisationFile = gPaths[kRfOptimisationFilePath];
inline std::string& gTransportInputFile = gPaths[kTransportInputFilePath];
inline std::string& gExperimentTitle = gPaths[kExperimentTitlePath];

// The two files of the two-fragment efficiency batch.
inline std::array<std::string, 2> gEfficiencyBatchFiles;
// Pictures of the picture window, by picture index.
inline std::array<std::string, 12> gPictureFiles;
// Beta and alpha half-lives and the branching-ratio base.
inline std::array<std::string, 3> gHalfLifeTableFiles;
inline std::array<std::string, 4> gFissionBarrierFiles;

// The program's base directory followed by "calibrations".
inline std::string gCalibrationsDirectory;

// Name of the program settings file in the program and work directories.
inline constexpr const char* kSettingsFileName = "zefapp.ini";

// Start-up flags of the work-directory decision.
inline int gWorkInRoot = 0;                 // the program works in gProgramDir
inline bool gProgramDirWritable = false;    // gProgramDir's settings file could be opened for appending
inline bool gUserSettingsAbsent = false;    // gWorkDir had no settings file at start
inline bool gPackageFilesOutdated = false;  // gWorkDir's settings file names an older version

}  // namespace zefa
