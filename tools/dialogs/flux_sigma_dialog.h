#pragma once
// TFluxSigmaDlg: the Gaussian sigma of a beam of which a given percentage passes
// through a given interaction area.

#include "foundation/absorbed_dose.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kFluxSigmaDialog = 10603;
inline constexpr int kInteractionAreaEdit = 9506;
inline constexpr int kAreaPercentEdit = 9507;
inline constexpr int kFluxSigmaValue = 9574;

class TFluxSigmaDlg : public Dialog {
  Q_OBJECT

 public:
  // sigma receives the result and percent the percentage when the apply button (id 1)
  // closes the dialog; percent is also the starting percentage.
  TFluxSigmaDlg(QWidget* parent, double& sigma, double& percent, int resourceId = kFluxSigmaDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void Recalculate();

  GaussianEnclosingRadius radius_;
  double sigma_ = 1.0;
  double& sigmaTarget_;
  double& percentTarget_;
  double percent_;
};

}  // namespace zefa::ui
