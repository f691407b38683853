#pragma once
// TOpticsFitDlg (11055): the window of the optics fit on gOpticsFit. Lists the
// varied block settings (3101) and the active constraints (3102), runs the fit
// and the initial-conditions report and shows their logs, puts back the values
// of the last rebuild, and opens the optics, beam and solver editors; the lists
// are rebuilt after the optics editor and after OK in the beam editor.

#include <functional>
#include <string>

#include "platform/ui/command_target.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialogs.h"

namespace zefa::ui {

inline constexpr int kOpticsFitDialog = 11055;
inline constexpr int kCmOpticsFit = 19906;

enum OpticsFitControl : int {
  kOpticsFitRun = 1,
  kOpticsFitExit = 2,
  kOpticsFitOptions = 3100,
  kOpticsFitParameterList = 3101,
  kOpticsFitConstraintList = 3102,
  kOpticsFitRestore = 3110,
  kOpticsFitNotReady = 3111,
  kOpticsFitBrowseLog = 3112,
  kOpticsFitLogName = 3113,
  kOpticsFitMatrixPlot = 3115,
  kOpticsFitSigmaPlot = 3116,
  kOpticsFitOpticsSettings = 3118,
  kOpticsFitShowInitial = 3119,
  kOpticsFitBeamSigmaEdit = 3120,
  kOpticsFitIterations = 3014,
};

class TOpticsFitDlg : public Dialog {
  Q_OBJECT

 public:
  // documentPath "" for an unnamed document; refreshSetupPanel runs after each
  // fit, restore and report.
  TOpticsFitDlg(QWidget* parent, const std::string& documentPath, std::function<void()> refreshSetupPanel);
  ~TOpticsFitDlg() override;

  const std::string& LogPath() const { return logPath_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;  // FIT
  void CmCancel() override;  // Exit
  void CmHelp() override;

 private:
  void BuildFitLists();
  void UpdateTexts();
  void CmFit();
  void CmShowInitial();
  void CmRestore();
  void CmFitOptions();
  void CmOpticsSettings();
  void CmBeamSigmaEdit();
  void CmBrowseLog();
  void ShowLog(const std::string& path);

  std::string logPath_;
  FileDialogData logDialog_;
  std::function<void()> refreshSetupPanel_;
};

// Binds 19906 of the main window: the optics fit dialog, modal.
void BindOpticsFitCommand(CommandTarget& target, QWidget* parent, std::function<std::string()> documentPath,
                          std::function<void()> refreshSetupPanel);

}  // namespace zefa::ui
