#pragma once
// The dialogs of the delay (efficiency) block. TDelayDlg (resource 18516) edits
// its three groups (time, efficiency, efficiency from rate), each split into
// three mass classes: use flags, bounds and files go into the block at once,
// the values at OK; Cancel restores all of it. TDelayFileDlg (resource 17496)
// chooses, shows and clears the efficiency file of one class and writes it
// into the class at OK only.

#include <array>
#include <string>

#include "beamline/block_kinds.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialogs.h"
#include "views/block_dialog_resources.h"

namespace zefa {
class TGraph;
}

namespace zefa::ui {

inline constexpr int kEfficiencyFileDialog = 17496;

// Controls of the delay dialog: group g (kSurvivalTable, kRegularEfficiencyTable,
// kRateEfficiencyTable) uses kDelayUse + 100 g and the offsets below.
enum DelayDialogControl : int {
  kDelayUse = 3100,
  kDelayBoundOffset = 1,       // edits of bounds 1 and 2
  kDelayBoundEchoOffset = 5,   // statics repeating them beside the next class
  kDelayValueOffset = 10,      // value edits or the rate group's File buttons, by class
  kDelayPlotOffset = 20,       // the rate group's Plot buttons, by class
  kDelayGroupStep = 100,
};

enum EfficiencyFileControl : int {
  kEfficiencyFileName = 17483,
  kEfficiencyRows = 17486,
  kEfficiencyXScale = 17498,
  kEfficiencyYScale = 17499,
  kEfficiencyOpen = 17481,
  kEfficiencyView = 17482,
  kEfficiencyClear = 17495,
};

// The plot of the class's efficiency curve, titled "Efficiency from rate";
// null when the file has no curve.
TGraph* PlotEfficiencyFromRate(QWidget* parent, const EfficiencyFile& file);

class TDelayDlg : public Dialog {
  Q_OBJECT

 public:
  TDelayDlg(QWidget* parent, BLOCK_Delay& block, int resourceId = kDelayDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  using Regions = std::array<EfficiencyRegion, kEfficiencyRegionCount>;

  void UseChanged(int group);
  void BoundChanged(int group, int bound);
  void ShowRateButtons();
  void ChooseFile(int region);

  BLOCK_Delay& block_;
  std::array<bool, 3> savedUse_{};
  std::array<Regions, 3> savedRegions_{};
};

class TDelayFileDlg : public Dialog {
  Q_OBJECT

 public:
  TDelayFileDlg(QWidget* parent, EfficiencyRegion& region, int resourceId = kEfficiencyFileDialog);

  bool HasFile() const { return hasFile_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void OpenFile();
  void ViewFile();
  void ClearFile();
  void ShowFile();

  EfficiencyRegion region_;
  EfficiencyRegion& target_;
  std::string folder_;
  std::string path_;  // absolute
  bool hasFile_;
  FileDialogData files_;
};

}  // namespace zefa::ui
