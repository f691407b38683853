#pragma once
// TChargeStatesSuppressionDlg: the four probabilities below which charge
// states are not followed (gChargeStateSuppression), for fragments and for the
// primary beam. Works on the cells; OK stores all four only when each lies
// strictly between 0 and 1.

#include "platform/ui/dialog.h"

namespace zefa::ui {

enum ChargeSuppressionControl : int {
  kFragmentIndividualCell = 3470,
  kFragmentTotalCell = 3471,
  kBeamIndividualCell = 3472,
  kBeamTotalCell = 3473,
  kSuppressionMakeDefault = 10519,
};

class TChargeStatesSuppressionDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TChargeStatesSuppressionDlg(QWidget* parent);

 protected:
  void SetupWindow() override;
  void CmOk() override;
};

}  // namespace zefa::ui
