#pragma once
// TMechanismCoulombFissionDlg (resource 3301): how the de-excitation function
// of electromagnetic fission is represented (average energy, three points,
// manual Ex and CS), the normalization of the fission-fragment plots, and the
// doors to the fission properties, the evaporation settings and the Coulomb
// fission plots. Works directly on gOptions.

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kCoulombFissionSettingsDialog = 3301;
// The request dialog of the fission-fragment excitation functions.
inline constexpr int kExcitationFunctionsRequest = 11302;

// How the fission-fragment plots are normalized: 0 a total fission cross
// section of 1 mb at every excitation energy, 1 the fission channel of the EM
// excitation. Kept from run to run until the program ends.
inline int gCoulombFissionNormalization = 1;
// The answers of the excitation-functions request: 0 final results only / 1
// with intermediate ones; 0 all isotopes of the element / n isotopes.
inline int gExcitFunctionShowMode = 0;
inline int gExcitFunctionIsotopeCount = 0;

enum CoulombFissionControl : int {
  kFisAverageRadio = 3355,
  kFisThreePointsRadio = 3356,
  kFisManualRadio = 3357,
  kFisManualExCell = 3358,
  kFisManualCsCell = 3359,
  kFisPropertiesButton = 3385,
  kEvaporationSettingsButton = 16784,
  kEmExcitationPlotButton = 3320,
  kFissionSummaryPlotButton = 3321,
  kFissionPartialPlotButton = 3322,
  kExcitationFunctionPlotButton = 3323,
  kEmVersusEnergyPlotButton = 3324,
  kNormalizationConstantRadio = 3332,
  kNormalizationChannelRadio = 3333,
  kCoulombFissionMakeDefault = 10519,
};

class TMechanismCoulombFissionDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TMechanismCoulombFissionDlg(QWidget* parent, int resourceId = kCoulombFissionSettingsDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;

 private:
  void EnableManualCells();
  void RunExcitationFunctionPlot();
};

}  // namespace zefa::ui
