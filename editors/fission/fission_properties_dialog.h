#pragma once
// TFissionPropertiesDlg (resource 3300): the options of the fission-fragment
// model in gOptions. Shell cells are stored while they are typed (when valid)
// and undone by Cancel; every other field is stored on OK, and only when all
// cells are valid. TFissionCS_SuppressionDlg (resource 6800): the two
// thresholds below which fission fragments are dropped.

#include <array>

#include "platform/ui/dialog.h"
#include "settings/program_options.h"

namespace zefa::ui {

inline constexpr int kFissionPropertiesDialog = 3300;
inline constexpr int kFissionSuppressionDialog = 6800;
// The potential-energy plot of the barrier, opened through the dialog registry.
inline constexpr int kBarrierPotentialPlot = 3398;

enum FissionPropertiesControl : int {
  kFisOddEvenBox = 3352,
  kFisPostScissionBox = 3353,
  kShellNCell = 3390,   // 3390, 3391
  kShellDUCell = 3393,  // 3393, 3394
  kShellCCell = 3396,   // 3396, 3397
  kOriginalShellsButton = 3399,
  kShells2005Button = 3400,
  kPotentialPlotButton = 3398,
  kSuppressionButton = 3384,
  kTxeDissipated = 3476,
  kTxeQValue = 3477,
  kFisFCell = 3479,
  kFisSigmaCell = 3851,
  kAngIsotropic = 3311,
  kAngAnisotropic = 3312,
  kMomCutFirst = 3316,  // 3316..3318
  kBetaManual = 3341,
  kBetaFit = 3342,
  kTkeDistanceCell = 3343,
  kBetaLightCell = 3388,
  kBetaHeavyCell = 3389,
  kSuppressionGlobalCell = 6804,
  kSuppressionTkeCell = 6805,
  kFissionMakeDefault = 10519,
};

class TFissionPropertiesDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TFissionPropertiesDlg(QWidget* parent, int resourceId = kFissionPropertiesDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;

 private:
  void UpdateFCell();
  void ReadShellCells();
  void PutShells(const std::array<FissionShell, 2>& shells);
  void RunSuppressionDialog();
  void NotifyParent();

  std::array<FissionShell, 2> savedShells_{};
  bool shellInvalid_ = false;
};

class TFissionCS_SuppressionDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TFissionCS_SuppressionDlg(QWidget* parent, int resourceId = kFissionSuppressionDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
};

// Puts both dialogs into the dialog registry.
void RegisterFissionPropertiesDialogs();

}  // namespace zefa::ui
