#pragma once
// TOplotDlg: the plot options (1025): how plots split charge states and
// reactions, the yield gate, the dispersive blocks of the rigidity and wedge
// selection plots, the detector blocks and times of flight of the
// identification plots, the Monte Carlo plot granularity, the print and screen
// title modes and the default detector resolutions. OK stores everything;
// Cancel, or OK refused by a range check, stores nothing.

#include "platform/ui/dialog.h"

namespace zefa::ui {

enum PlotOptionsControl : int {
  kPlotChargeStatesFirst = 7042,  // 7042..7044: "ChargeStates" 0..2
  kPlotReactionFirst = 7047,      // 7047..7049: "Reaction" 0..2
  kOneIsotopeCheck = 8647,
  kYieldGateCheck = 7053,
  kYieldGateList = 7052,
  kDistributionCountCell = 7024,
  kPlotThresholdCell = 7025,
  kBrhoPlotList = 5660,
  kWedgePlotList = 5661,
  kXDetectorList = 7082,
  kX2DetectorList = 7084,
  kYDetectorList = 7083,
  kDeDetectorList = 7020,
  kDe2DetectorList = 7081,
  kTkeDetectorList = 8646,
  kAcquisitionStartList = 7021,
  kTofStartList = 7022,
  kTofStopList = 7023,
  kCompressionList = 7032,
  kPixelList = 7031,
  kTransPixelList = 7035,
  kTofShiftCell = 7033,
  kRfFractionCell = 7034,
  kPrintUpperRateCheck = 17204,
  kPrintTurnTitleCheck = 17205,
  kScreenTurnTitleCheck = 17209,
  kTimeResolutionCell = 3651,
  kXResolutionCell = 3653,
  kYResolutionCell = 3654,
  kPlotEnergyPercentRadio = 8642,
  kPlotEnergyMeVRadio = 8643,
  kPlotEnergyPercentCell = 8644,
  kPlotEnergyMeVCell = 8645,
  kPlotDefectPercentRadio = 8634,
  kPlotDefectMicronRadio = 8635,
  kPlotDefectPercentCell = 8637,
  kPlotDefectMicronCell = 8636,
  kTkeCalibrationButton = 8640,
  kPlotOptionsMakeDefault = 8638,
};

class TOplotDlg : public Dialog {
  Q_OBJECT

 public:
  TOplotDlg(QWidget* parent, int resourceId);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;

 private:
  void AcquisitionStartChanged();
  void DefectModeChanged();
  void EnergyModeChanged();
  void UseConditionChanged();
  void CmTkeCalibration();
  void ShowNumbers();
  void ShowBlockLists();
  void StoreNumbers();
  void StoreBlockCodes();

  int useCondition_ = 0;
  int defectMode_ = 0;
};

// Registers the dialog as resourceId (1025) for the launchers and the preferences.
void RegisterPlotOptionsDialog(int resourceId);

}  // namespace zefa::ui
