/*
 * Loads, saves and views the configuration and options files, and writes the results report for
 * viewing or printing. A load or save takes a name from a default or a file dialog, reads or
 * writes the file, and then has RecordName update the member, the name the document keeps and the
 * short name together before the host refreshes its views. Two flags, loadDefaultConfig_ and
 * loadDefaultOptions_, make a load take the default file instead of asking. Reports need a named
 * document and a writer installed beforehand.
 */
#include "app/configuration_commands.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/document_commands.h"
#include "foundation/paths.h"
#include "foundation/sounds.h"
#include "platform/system/atomic_file_writer.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_channel.h"
#include "documents/experiment_writer.h"
#include "settings/global_objects.h"
#include "documents/options_file.h"
#include "settings/program_ini.h"
#include "settings/program_paths.h"

namespace zefa {

namespace {

constexpr const char* kConfigurationFilter =
    "ZEFA++ Configurations (*.zcn)|*.zcn|ZEFA Configurations (*.zcf)|*.zcf|All files (*.*)|*.*";
constexpr const char* kOptionsFilter = "ZEFA++ Options (*.zopt)|*.zopt|ZEFA Options (*.opt)|*.opt|All files (*.*)|*.*";

// The local static is built on first use, so a writer can be installed at any point of start-up;
// until then it is empty and HasResultsReportWriter is false.
ResultsReportWriter& InstalledWriter() {
  static ResultsReportWriter writer;
  return writer;
}

// The record offers the name without extension in the folder.
void OfferName(ui::FileDialogData& dialog, std::string name, const std::string& folder) {
  // Works on a copy of the name, so the caller's stored name keeps its extension.
  MakeAbsolutePath(name, folder);
  RemoveExtension(name);
  dialog.fileName = name;
  dialog.initialFolder = folder;
}

// Records the companion file's name, relative to its folder when it lies there,
// as the current one and as the one the document names, with its short name.
void RecordName(std::string path, const std::string& folder, std::string& current, std::string& recorded,
                std::string& shortName) {
  // The path is a copy too: callers go on holding the absolute path while the relative one is
  // recorded.
  MakeRelativePath(path, folder);
  current = path;
  recorded = path;
  shortName = ExtractFileName(path, false);
}

}  // namespace

ResultsReportWriter InstallResultsReportWriter(ResultsReportWriter writer) {
  // After the swap the parameter holds the previous writer, which the caller can keep and install
  // again later.
  std::swap(InstalledWriter(), writer);
  return writer;
}

bool HasResultsReportWriter() { return static_cast<bool>(InstalledWriter()); }

std::string ResultsFileName(const std::string& documentFile) {
  const std::size_t slash = documentFile.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = documentFile.rfind('.');
  // Only a dot inside the file name counts as an extension. "runs/be11.x" gives "runs/be11.res";
  // in "runs.v2/be11" the dot at 4 lies before the name start at 8, so ".res" is appended;
  // "runs/.be" becomes "runs/.be.res".
  if (dot == std::string::npos || dot <= nameStart) return documentFile + ".res";
  return documentFile.substr(0, dot) + ".res";
}

void ConfigurationCommands::CmConfigurationLoad() {
  // Asked before anything changes, so a cancel leaves the default-load flag and the current name
  // as they were.
  if (documents_.AskSaveChanges() == kIdCancel) return;
  if (loadDefaultConfig_) {
    // Cleared before the existence check: a missing default is tried once, and the next load opens
    // the dialog.
    loadDefaultConfig_ = false;
    configFile_ = gDefaultConfigFile;
    // Without its default configuration the program starts on its built-in experiment.
    std::string path = configFile_;
    MakeAbsolutePath(path, gConfigFolder);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return;
  } else {
    configurations_.filter = kConfigurationFilter;
    if (!ui::ChooseFileToOpen(configurations_)) return;
    configFile_ = configurations_.fileName;
  }
  LoadConfiguration();
}

void ConfigurationCommands::LoadConfiguration() {
  std::string path = configFile_;
  MakeAbsolutePath(path, gConfigFolder);
  host_.ClosePhysicsCalculator();
  const int versionCode =
      ReadVersionedFile(path, true, "ZEFA++ doesn't support old\nZEFA version files!\nSorry.. Try to use the ZEFA \"classic\" code",
                        "This is not ZEFA's file!");
  // A negative code means the read failed; returning here keeps the recorded document names and
  // the views unchanged.
  if (versionCode < 0) {
    PlaySoundFile("blin.wav");
    return;
  }
  RecordName(path, gConfigFolder, configFile_, gConfigurationFileName, gDefaultConfigName);
  host_.ResetAndRefreshAll();
  host_.RefreshIsoTable();
  host_.ShowChargeStates();
  // The version code carries the major version in its hundred-thousands: 599999 / 100000 is 5 and
  // brings the question, 600000 gives 6 and does not. A yes goes through the normal save with its
  // own file dialog.
  if (versionCode / 100000 < 6 &&
      User().MessageBox("Do you want to convert the\n\rfile into ZEFA++ format ???", "This is \"classic\" ZEFA file",
                        mb::kYesNoCancel | mb::kIconQuestion) == kIdYes)
    CmConfigurationSave();
}

void ConfigurationCommands::CmConfigurationSave() {
  host_.EditComment();
  OfferName(configurations_, configFile_, gConfigFolder);
  configurations_.filter = "ZEFA++ Configurations (*.zcn)|*.zcn";
  if (!ui::ChooseFileToSave(configurations_)) return;
  std::string path = configurations_.fileName;
  MakeAbsolutePath(path, gConfigFolder);
  if (WriteExperimentFile(path, true).code < 0) User().MessageBox("Writing Error!", path, mb::kIconError);
  RecordName(path, gConfigFolder, configFile_, gConfigurationFileName, gDefaultConfigName);
  host_.RefreshSetupAndMenus();
}

void ConfigurationCommands::CmConfigurationView() {
  configurations_.filter = kConfigurationFilter;
  if (!ui::ChooseFileToOpen(configurations_)) return;
  configFile_ = configurations_.fileName;
  host_.ShowTextFile(configFile_);
  MakeRelativePath(configFile_, gConfigFolder);
}

void ConfigurationCommands::CmOptionsLoad() {
  // The flag stays set until the end of the load, because the failure branch and the clearing of
  // calculations both depend on whether this is the default load.
  if (loadDefaultOptions_) {
    optionsFile_ = gDefaultOptionsFile;
  } else {
    options_.filter = kOptionsFilter;
    if (!ui::ChooseFileToOpen(options_)) return;
    optionsFile_ = options_.fileName;
  }
  std::string path = optionsFile_;
  MakeAbsolutePath(path, gOptionsFolder);
  if (!IsReadableRegularFile(path)) {
    // At start-up the missing default file is made quietly.
    if (loadDefaultOptions_)
      CreateDefaultOptions();
    else
      User().MessageBox("Can't open file!", path, mb::kIconError);
    // Cleared on failure as well, so the next call asks for a file.
    loadDefaultOptions_ = false;
    return;
  }
  ReadOptionsFile(path);
  RecordName(path, gOptionsFolder, optionsFile_, gOptionsFileName, gDefaultOptionsName);
  // The default load leaves calculations alone; a file the user picks changes the options they
  // were made with, so they are cleared.
  if (loadDefaultOptions_)
    loadDefaultOptions_ = false;
  else
    host_.ClearCalculations();
  host_.RefreshSetupAndMenus();
  host_.RefreshIsoTable();
  host_.ShowChargeStates();
}

void ConfigurationCommands::CreateDefaultOptions() {
  std::error_code error;
  // Without an options folder nothing is created and the default file name stays as it was.
  if (!std::filesystem::is_directory(gOptionsFolder, error)) return;
  gDefaultOptionsFile = JoinPath(gOptionsFolder, "default.zopt");
  optionsFile_ = gDefaultOptionsFile;
  // Runs once gDefaultOptionsFile has its new value, and whether or not the options file can then
  // be written.
  WriteProgramIni();
  // The new file holds the options in force: the report and the document name it from now on.
  if (WriteOptionsFile(gDefaultOptionsFile, true))
    RecordName(gDefaultOptionsFile, gOptionsFolder, optionsFile_, gOptionsFileName, gDefaultOptionsName);
}

void ConfigurationCommands::CmOptionsSave() {
  OfferName(options_, optionsFile_, gOptionsFolder);
  options_.filter = "ZEFA++ Options (*.zopt)|*.zopt";
  if (!ui::ChooseFileToSave(options_)) return;
  std::string path = options_.fileName;
  // A failed write returns before RecordName, so the names still point to the previous options
  // file.
  if (!WriteOptionsFile(path, true)) return;
  RecordName(path, gOptionsFolder, optionsFile_, gOptionsFileName, gDefaultOptionsName);
  host_.RefreshSetupAndMenus();
}

void ConfigurationCommands::CmOptionsView() {
  options_.filter = kOptionsFilter;
  if (!ui::ChooseFileToOpen(options_)) return;
  // The chosen file is only shown; optionsFile_ and the recorded names are not touched.
  host_.ShowTextFile(options_.fileName);
}

bool ConfigurationCommands::MakeResultsFile(int kind) {
  if (documents_.DocumentUnnamed()) {
    User().MessageBox("It's necessary to Save the File before!", "Can't open transmission result file!",
                      mb::kIconError);
    documents_.CmFileSaveAs();
    // The user may leave the save dialog without naming the document, so the name is tested again
    // before a report path is derived from it.
    if (documents_.DocumentUnnamed()) return false;
  }
  resultsFile_ = ResultsFileName(documents_.DocumentFile());
  AtomicFileWriter file(resultsFile_);
  if (file.Failed() || !HasResultsReportWriter()) {
    // One message serves two causes, told apart by its title: the file's own error, or the report
    // path when no writer is installed.
    User().MessageBox("Can't open transmission result file!", file.Failed() ? file.Error() : resultsFile_,
                      mb::kIconError);
    return false;
  }
  // The report is composed in memory first, so the file receives it in one piece, and success is
  // returned only when Commit reports kWritten.
  std::ostringstream out;
  InstalledWriter()(out, documents_.DocumentFile(), kind);
  file.Write(out.str());
  if (file.Commit() != FileReplaceResult::kWritten) {
    User().MessageBox("Can't write transmission result file!", file.Error(), mb::kIconError);
    return false;
  }
  return true;
}

void ConfigurationCommands::CmResultsView(int kind) {
  // The viewer opens only after a successful write, so a failed run does not show an older report.
  if (MakeResultsFile(kind)) host_.ShowTextFile(resultsFile_);
}

void ConfigurationCommands::CmResultsPrint(int kind) {
  if (MakeResultsFile(kind)) host_.PrintTextFile(resultsFile_);
}

void ConfigurationCommands::CmSetRfOptimizationLog() {
  // An unnamed document leaves gRfOptimisationFile unchanged.
  if (!documents_.DocumentUnnamed()) gRfOptimisationFile = ExtractFileName(documents_.DocumentFile(), false) + "_RFopt.fit";
}

}  // namespace zefa
