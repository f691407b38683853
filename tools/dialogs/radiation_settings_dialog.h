#pragma once
// TRadiationSettingsDlg: the integrator, grids, tolerances, shown isotopes,
// chart axes, half-life bounds and rate conservation of the radiation residue
// calculation (options of gOptions); "Make default" marks them for the options file.

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kRadiationSettingsDialog = 1035;

enum RadiationSettingsControl : int {
  kRadiationModelFirst = 3021,  // 3021 + model
  kRadiationNimplantEdit = 3010,
  kRadiationNfinalEdit = 3011,
  kRadiationAbsErrEdit = 3012,
  kRadiationRelErrEdit = 3013,
  kRadiationThresholdEdit = 3014,
  kRadiationNdistPlotEdit = 3015,
  kRadiationShownFirst = 3031,  // 3031 + IsotopesToPlot
  kRadiationAxesFirst = 23013,  // 23013 + plot2D
  kRadiationConservationCheck = 23016,
  kRadiationT12minEdit = 23010,
  kRadiationT12maxEdit = 23011,
  kRadiationMakeDefault = 10519,
};

class TRadiationSettingsDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TRadiationSettingsDlg(QWidget* parent);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  // The index of the checked radio of count from first; unchanged when none is.
  void ReadRadio(int first, int count, int& value) const;
};

}  // namespace zefa::ui
