#pragma once
// TBuncherDlg: the RF buncher dialog (resource 18520, family 6): voltage or
// field with the gap, the drifts, the RF frequency and phase shift, the
// transit-time factor and the spread measure used for tuning; for the setting
// fragment at three energies the energy and time of flight before the gap,
// the time of flight and RF phase in the middle of the gap and the energy
// after the buncher ("stopped" when the ion stops in the gap). "Previous"
// tunes the phase shift to the valley of the chosen spread; two buttons open
// the phase-scan plots and the spread map over phase and voltage.

#include "beamline/rf_buncher_block.h"
#include "editors/blocks/rf_block_dialog.h"
#include "views/block_dialog_resources.h"

namespace zefa::ui {

enum RfBuncherControl : int {
  kCalculatedTtfRadio = 2834,
  kManualTtfRadio = 2835,
  kCalculatedTtfField = 2836,
  kManualTtfCell = 2837,
  kSpreadMeasureCombo = 2842,
  kBuncherPlotButton = 14527,
  kBuncherOptimizationButton = 2830,
  kUnusedOptimizationButton = 2843,
};

class TBuncherDlg : public RfBlockDialog<BLOCK_Buncher, &BLOCK_Buncher::frequencyMode> {
  Q_OBJECT

 public:
  TBuncherDlg(QWidget* parent, BLOCK_Buncher& buncher, int resourceId = kRfBuncherDialog);

 protected:
  void SetupWindow() override;
  void UpdateMatrixControls() override;
  void TuneFromPrevious() override;
  void CmCancel() override;
  void CmHelp() override;
  double RfFrequency() const override { return rf_.Frequency(); }
  const char* OtherFieldFormat() const override { return "%.2f"; }

 private:
  void GapChanged();
  void GeometryChanged();
  void TtfModeChanged();

  struct Saved {
    double gap = 0, before = 0, after = 0;
    int ttfMode = 0, tuningMode = 0;
    double ttf = 0;
  } saved_;
};

}  // namespace zefa::ui
