#pragma once
// TR2700printoutDlg (18301): brings the line into agreement with a real setting
// of the separator. The user chooses a settings printout, reads it, ticks the
// items to take over and applies them to the beam, the target, the wedge, the
// dipoles, the multipoles and the slits; the main window then recalculates the
// optics and offers to save the experiment under a new name. The choices are
// kept in the loader's program-wide settings (gPrintoutApplyMask ...) on Exit
// and on Apply; Quit keeps the earlier ones.

#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/file_dialogs.h"
#include "tools/setup/separator_printout.h"

namespace zefa::ui {

inline constexpr int kSettingsPrintoutDialog = 18301;

enum SettingsPrintoutControl : int {
  kPrintoutExampleButton = 18314,
  kPrintoutExampleNote = 18316,
  kPrintoutFolderEdit = 18315,
  kPrintoutBrowseButton = 18310,
  kPrintoutFileText = 18313,
  kPrintoutViewButton = 18311,
  kPrintoutReadButton = 18312,
  kPrintoutPicture = 18317,
  kPrintoutTitleGroup = 18375,
  kPrintoutFirstTitleLine = 18371,
  kPrintoutFirstItemCheck = 18321,  // item i: check box 18321 + i, value 18341 + i
  kPrintoutFirstItemValue = 18341,
  kPrintoutFieldFactorsCheck = 18318,
  kPrintoutManualFactorCheck = 18319,
  kPrintoutManualFactorEdit = 18320,
  kPrintoutApplyButton = 18382,
  kPrintoutReminder = 18383,
  kPrintoutMapPlotButton = 18384,
  kPrintoutScratchButton = 18385,
  kPrintoutHelpButton = 18381,
};

class TR2700printoutDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TR2700printoutDlg(QWidget* parent, int resourceId = kSettingsPrintoutDialog);

  const SeparatorPrintout& Printout() const { return printout_; }
  bool IsFileChosen() const { return fileChosen_; }
  bool IsDataRead() const { return dataRead_; }
  bool IsApplied() const { return applied_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;

 private:
  // The chosen printout made absolute against the printout folder.
  std::string PrintoutPath() const;
  void UpdateView();
  void ShowValues();
  void CmBrowse();
  void CmView();
  // A file that is no settings printout is named with the reason and changes nothing.
  void ReadPrintout();
  // What the ticked items change, with the question whether to load them.
  bool ConfirmChanges() const;
  void ApplyPrintout();
  void StoreControls();

  SeparatorPrintout printout_;
  bool fileChosen_ = false;
  bool dataRead_ = false;
  bool applied_ = false;
  // Items of the last Apply that the printout did not give.
  std::vector<std::string> notApplied_;
  FileDialogData fileDialog_;
};

// Registers the dialog for the command that opens it.
void RegisterSettingsPrintoutDialog();

}  // namespace zefa::ui
