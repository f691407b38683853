#pragma once
// TKickerDlg: the RF separator dialog (resource 18514, family 5): field or
// voltage with the gap (mm), the drifts and the electrode length, the RF
// frequency and phase shift, the separation plane, how the block tunes itself,
// and for the setting fragment at three energies the time of flight, the RF
// phase met, the position after the block and the dispersion. "Tune the RF
// separator" tunes the block; a button plots the positions over the phase
// shift; the intensity and purity optimisation runs the
// dialog registered as 9200 with the optimisation block's slits fully open.

#include "beamline/rf_separator_block.h"
#include "editors/blocks/rf_block_dialog.h"
#include "views/block_dialog_resources.h"

namespace zefa::ui {

inline constexpr int kRfOptimizationDialog = 9200;
inline constexpr int kCmRfFitLogName = 19058;
inline constexpr int kCmRfSeparatorScan = 19059;

enum RfSeparatorControl : int {
  kKickerGapCell = 18552,
  kKickerHorizontalRadio = 17488,
  kKickerVerticalRadio = 17489,
  kFindPositionRadio = 2808,
  kFindPhaseRadio = 2809,
  kTargetRadioFirst = 2821,  // + TuneOnPosition
  kAutoSlitsBox = 2831,
  kOptimizationBlockCombo = 2832,
  kKickerDispersionField = 598,
  kSlitCentreField = 2800,
  kSlitSizeField = 2801,
  kOptimizationButton = 2830,
  kPhaseScanPlotButton = 14527,
};

class TKickerDlg : public RfBlockDialog<BLOCK_Kicker, &BLOCK_Kicker::rfMode> {
  Q_OBJECT

 public:
  TKickerDlg(QWidget* parent, BLOCK_Kicker& kicker, int resourceId = kRfSeparatorDialog);

  // The largest deflection (mm) of the setting fragment at (E, T) over the
  // phase shift (91 points); the block keeps its phase shift.
  static double MaximumDeflection(BLOCK_Kicker& kicker, double energy, double time);

 protected:
  void SetupWindow() override;
  void UpdateMatrixControls() override;
  void SectionElementChanged() override;
  void TuneFromPrevious() override;
  void CmCancel() override;
  void CmHelp() override;
  double RfFrequency() const override { return rf_.RFFrequency(); }

 private:
  void GapChanged();
  void GeometryChanged();
  void PlaneChanged();
  void TuningModeChanged();
  void TuningPositionChanged();
  void EnableAutoSlits();
  void OptimizationBlockChanged();
  void CmOptimization();
  BLOCK* OptimizationCandidate(int index) const;

  struct Saved {
    int plane = 0;
    double gap = 0, before = 0, electrode = 0, after = 0;
    int seMethod = 0, tuningMode = 0, tuningTarget = 0, autoSlits = 0;
    SlitRange x, y;
    BLOCK* optimizationBlock = nullptr;
  } saved_;
};

}  // namespace zefa::ui
