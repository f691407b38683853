#pragma once
// The File menu's commands on the two companion files of an experiment, the
// configuration (".zcn": the spectrometer without calculations) and the
// options file (".zopt"), the results files of the Results menu, and the
// name of the RF optimisation log. Names are kept relative to their folders
// when the file lies there.

#include <functional>
#include <iosfwd>
#include <string>

#include "platform/ui/file_dialogs.h"

namespace zefa {

class DocumentCommands;
class DocumentHost;

inline constexpr int kCmConfigurationLoad = 19020;
inline constexpr int kCmConfigurationSave = 19021;
inline constexpr int kCmConfigurationView = 19022;
inline constexpr int kCmOptionsLoad = 14260;
inline constexpr int kCmOptionsSave = 14261;
inline constexpr int kCmOptionsView = 14262;
inline constexpr int kCmResultsMakeFirst = 24350;
inline constexpr int kCmResultsViewFirst = 24355;
inline constexpr int kCmResultsPrintFirst = 24360;
inline constexpr int kResultsReportKinds = 4;
inline constexpr int kCmSetRfOptimizationLog = 19058;
inline constexpr int kCmComments = 24342;

// Writes the results report of the document (kind 0..3) to the stream.
using ResultsReportWriter = std::function<void(std::ostream& out, const std::string& documentFile, int kind)>;
// Installs the writer of results reports and returns the one it replaces;
// the results commands exist only while one is installed.
ResultsReportWriter InstallResultsReportWriter(ResultsReportWriter writer);
bool HasResultsReportWriter();

// The results file of a document: its extension replaced by "res" (a name
// without extension gets ".res").
std::string ResultsFileName(const std::string& documentFile);

class ConfigurationCommands {
 public:
  ConfigurationCommands(DocumentHost& host, DocumentCommands& documents, ui::FileDialogData& configurations,
                        ui::FileDialogData& options)
      : host_(host), documents_(documents), configurations_(configurations), options_(options) {}

  void CmConfigurationLoad();
  void CmConfigurationSave();
  void CmConfigurationView();
  // Reads the configuration ConfigFile names.
  void LoadConfiguration();
  void CmOptionsLoad();
  void CmOptionsSave();
  void CmOptionsView();
  // Writes the report of the given kind into the document's results file;
  // an unnamed document is saved first. False when no report was written.
  bool MakeResultsFile(int kind);
  // The report made and shown, or printed.
  void CmResultsView(int kind);
  void CmResultsPrint(int kind);
  void CmSetRfOptimizationLog();

  // While set, the next load takes the default file without a dialog (start-up).
  void SetLoadDefaultOptions(bool on) { loadDefaultOptions_ = on; }
  void SetLoadDefaultConfig(bool on) { loadDefaultConfig_ = on; }
  bool LoadDefaultOptions() const { return loadDefaultOptions_; }
  bool LoadDefaultConfig() const { return loadDefaultConfig_; }
  void SetConfigFile(const std::string& name) { configFile_ = name; }
  const std::string& ConfigFile() const { return configFile_; }
  const std::string& OptionsFile() const { return optionsFile_; }
  const std::string& ResultsFile() const { return resultsFile_; }

 private:
  // The default options file is missing at start-up: "default.zopt" in the
  // options folder (when there is one) is written with every group and recorded.
  void CreateDefaultOptions();

  DocumentHost& host_;
  DocumentCommands& documents_;
  ui::FileDialogData& configurations_;
  ui::FileDialogData& options_;
  std::string configFile_;
  std::string optionsFile_;
  std::string resultsFile_;
  bool loadDefaultOptions_ = false;
  bool loadDefaultConfig_ = false;
};

}  // namespace zefa
