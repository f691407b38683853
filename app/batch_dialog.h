#pragma once
// TBatchFileDlg: the settings of the batch rate calculation on a copy of
// gBatchSettings: the present beam once or every beam of the beam-list file
// (counted whenever the mode or the file changes), the rectangle of nuclei
// for the present beam, what is done for each nucleus and the upper Brho1
// limit. "Calculate" hands the copy back with the number of runs in
// beamCount (1 the present beam, the beams of the list, 0 nothing to do);
// Cancel hands nothing back.

#include <string>

#include "app/batch_rates.h"
#include "foundation/nucleus.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kBatchDialog = 11053;

enum BatchControl : int {
  kBatchListRadio = 8797,    // then 8798, the present beam
  kBatchFileLabel = 8799,
  kBatchFileText = 8774,
  kBatchBrowseButton = 8775,
  kBatchFirstCorner = 8791,  // then 8792
  kBatchMinZText = 8793,     // then min N, max Z, max N
  kBatchFirstOption = 8990,  // 8990..8995: optimum target .. Brho1 limit
  kBatchBrhoLimitBox = 8995,
  kBatchBrhoLimitEdit = 8989,
  kBatchTargetOptionsButton = 8782,
};

// The choose-nucleus command of the main window that the corner buttons send.
inline constexpr int kCmChooseCornerNucleus = 209;

class TBatchFileDlg : public Dialog {
  Q_OBJECT

 public:
  TBatchFileDlg(QWidget* parent, BatchSettings& settings, double& brhoLimit, int resourceId = kBatchDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;

 private:
  void CmBrowse();
  void ChooseCorner(int corner);
  void CmTargetOptions();
  void ShowCorners();
  void ShowFileState();
  // 0 the beam list, 1 the present beam.
  int Mode() const { return IsChecked(kBatchListRadio) ? 0 : 1; }
  // The text after the list's name: its counts, or why it cannot be read.
  std::string CountBeamList();

  BatchSettings& settings_;
  double& brhoLimit_;
  BatchSettings copy_;
  Celement corners_[2];
};

}  // namespace zefa::ui
