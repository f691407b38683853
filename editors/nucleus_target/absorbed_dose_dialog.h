#pragma once
// TAbsorbedDoseDlg: the dose the primary beam deposits in the target during an
// exposure, for a 2-D Gaussian spot (with the share of the beam inside the
// interaction area), a uniform ellipse or a uniform rectangle, with the spot sizes
// from the beam emittance. It only shows results.

#include "foundation/absorbed_dose.h"
#include "foundation/compound.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kAbsorbedDoseDialog = 10604;

// Kept for every opening of the dialog.
inline int gDoseShape = kDoseGaussian;
inline double gDoseBeamPercent = 68.0;
inline double gDoseExposureHours = 24.0;

inline constexpr int kFirstShapeRadio = 9516;
inline constexpr int kFirstSizeLabel = 9563;
inline constexpr int kFirstSizeValue = 9560;
inline constexpr int kFirstSizeUnit = 9570;
inline constexpr int kSecondSizeLabel = 9564;
inline constexpr int kSecondSizeValue = 9561;
inline constexpr int kAreaLabel = 9565;
inline constexpr int kAreaValue = 9562;
inline constexpr int kExposureEdit = 7360;
inline constexpr int kDoseValue = 7361;
inline constexpr int kSigmaEdit = 9574;
inline constexpr int kBeamPercentEdit = 9507;
inline constexpr int kInteractionAreaValue = 9506;

class TAbsorbedDoseDlg : public Dialog {
  Q_OBJECT

 public:
  // lostKilowatts: the beam power lost in the target.
  TAbsorbedDoseDlg(QWidget* parent, Compound& target, double lostKilowatts,
                   int resourceId = kAbsorbedDoseDialog);

 protected:
  void SetupWindow() override;

 private:
  void ShowGaussianControls();
  void EvShapeChosen();
  void EvValueEdited();
  void Recalculate();

  Compound& target_;
  double lostKilowatts_;
  double halfX_ = 0;
  double halfY_ = 0;
  double sigma_ = 0;
  GaussianEnclosingRadius radius_;
};

}  // namespace zefa::ui
