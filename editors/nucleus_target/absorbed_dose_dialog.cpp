/*
 * Estimates the dose in a target for the chosen beam spot shape and redraws the results after each
 * change. A shape click or an edit first updates the stored inputs, then Recalculate builds a spot
 * from them, calls EstimateDose and fills the cells. Shape, beam share and exposure live in
 * globals and so carry over to the next opening, while sigma is derived from the beam again each
 * time.
 */
#include "editors/nucleus_target/absorbed_dose_dialog.h"

#include <cmath>
#include <optional>
#include <string>

#include "beamline/beam.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "foundation/text_format.h"

namespace zefa::ui {

namespace {

constexpr int kShapeCount = 3;
// The controls of the Gaussian's interaction area.
constexpr int kGaussianControls[] = {7375, 7376, 7377, 7378, 7379, 7380, 7381, 7382,
                                     kSigmaEdit, kBeamPercentEdit, kInteractionAreaValue};

}  // namespace

TAbsorbedDoseDlg::TAbsorbedDoseDlg(QWidget* parent, Compound& target, double lostKilowatts, int resourceId)
    : Dialog(parent, resourceId), target_(target), lostKilowatts_(lostKilowatts) {
  SetButtonGlyphs(*this, {{kIdCancel, 18594}});
  SetNumberField(kBeamPercentEdit, "Beam", {0, 100, true, true, "%"});
  SetNumberField(kSigmaEdit, "Sigma", kNonNegativeRange);
  SetNumberField(kExposureEdit, "Exposure", InUnit(kNonNegativeRange, "hours"));
  for (int id : {kBeamPercentEdit, kSigmaEdit, kExposureEdit}) {
    // The limits and ranges are set before SetupWindow puts the first texts into these edits.
    SetTextLimit(id, 30);
    OnChange(id, [this] { EvValueEdited(); });
  }
  for (int k = 0; k < kShapeCount; ++k) OnCommand(kFirstShapeRadio + k, [this] { EvShapeChosen(); });
}

void TAbsorbedDoseDlg::SetupWindow() {
  SetChecked(kFirstShapeRadio + gDoseShape);
  ShowGaussianControls();
  halfX_ = gBeam[kX];
  halfY_ = gBeam[kY];
  const double product = halfX_ * halfY_;
  // The starting sigma is the geometric mean of the two half sizes: 4 and 9 give 6. If the product
  // is not positive, sigma is 0 and no root is taken.
  sigma_ = product > 0 ? std::sqrt(product) : 0;
  SetText(kBeamPercentEdit, TidyNumber("%.3g", gDoseBeamPercent));
  SetText(kExposureEdit, TidyNumber("%.3g", gDoseExposureHours));
  SetText(kSigmaEdit, TidyNumber("%.3g", sigma_));
  Recalculate();
}

// The Gaussian needs a single size, so the first size row is hidden and Recalculate uses the
// second one for sigma.
void TAbsorbedDoseDlg::ShowGaussianControls() {
  for (int id : kGaussianControls) ShowControl(id, gDoseShape == kDoseGaussian);
  for (int id : {kFirstSizeValue, kFirstSizeLabel, kFirstSizeUnit}) ShowControl(id, gDoseShape != kDoseGaussian);
}

void TAbsorbedDoseDlg::EvShapeChosen() {
  for (int k = 0; k < kShapeCount; ++k)
    if (IsChecked(kFirstShapeRadio + k)) gDoseShape = k;
  ShowGaussianControls();
  Recalculate();
}

void TAbsorbedDoseDlg::EvValueEdited() {
  // An edit without a readable number keeps the last good value, so the calculation goes on while
  // the user is still typing.
  gDoseBeamPercent = FieldNumber(kBeamPercentEdit).value_or(gDoseBeamPercent);
  gDoseExposureHours = FieldNumber(kExposureEdit).value_or(gDoseExposureHours);
  sigma_ = FieldNumber(kSigmaEdit).value_or(sigma_);
  Recalculate();
}

void TAbsorbedDoseDlg::Recalculate() {
  const DoseSpot spot{gDoseShape, halfX_, halfY_, sigma_, gDoseBeamPercent};
  const DoseEstimate dose =
      EstimateDose(spot, target_.GetEffectiveMassThickness(), lostKilowatts_, gDoseExposureHours, radius_);
  switch (gDoseShape) {
    case kDoseGaussian:
      // The share returned by the estimate replaces the stored one, and the area label shows that
      // same share.
      gDoseBeamPercent = dose.beamPercent;
      SetText(kSecondSizeLabel, "\nSigma =");
      SetText(kAreaLabel, Format("Area (%.1f%%) =", dose.beamPercent));
      SetText(kSecondSizeValue, TidyNumber("%.2f", sigma_));
      break;
    case kDoseEllipse:
      SetText(kFirstSizeLabel, "\nseminor axis \"x\" =");
      SetText(kSecondSizeLabel, "\nseminor axis \"y\" =");
      SetText(kAreaLabel, "Area =");
      SetText(kFirstSizeValue, TidyNumber("%.2f", halfX_));
      SetText(kSecondSizeValue, TidyNumber("%.2f", halfY_));
      break;
    // The spot holds half sizes and a rectangle is shown by its full sides, so a half width of 3
    // appears as 6. The ellipse above shows the halves as they are.
    default:
      SetText(kFirstSizeLabel, "\nWidth \"W\" =");
      SetText(kSecondSizeLabel, "\nHeight \"H\" =");
      SetText(kAreaLabel, "Area =");
      SetText(kFirstSizeValue, TidyNumber("%.2f", 2 * halfX_));
      SetText(kSecondSizeValue, TidyNumber("%.2f", 2 * halfY_));
      break;
  }
  // An estimate marked invalid shows dashes in the dose and area cells, so no number from an
  // earlier input stays behind.
  const std::string area = dose.valid ? TidyNumber("%.2f", dose.area) : std::string("---");
  SetText(kDoseValue, dose.valid ? Format("%.3e", dose.dose) : std::string("---"));
  SetText(kAreaValue, area);
  SetText(kInteractionAreaValue, area);
}

}  // namespace zefa::ui
