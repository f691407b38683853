/*
 * Builds an isotropic reference with the integral of the user's centre-of-mass distribution, then
 * carries both into the laboratory. The reference has to be filled first, because the laboratory
 * loop takes its constant level from it. Each laboratory angle is traced back to a centre-of-mass
 * angle on two branches, and the solid-angle weight there converts the values.
 */
#include "reactions/differential_cross_section_curves.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/differential_cross_section.h"
#include "reactions/two_body_tables.h"

namespace zefa {
namespace {

constexpr int kIntervals = 900;
constexpr int kParabolic = 3;

// Isotropic dCS/dOmega and dCS/dTheta whose integral is the user's.
void FillIsotropic(DifferentialCurves& curves, distribution2& userOmega, double total) {
  curves.isotropicOmega = std::make_unique<distribution2>(0.0, 180.0, kIntervals, "mb/sr");
  curves.isotropicTheta = std::make_unique<distribution2>(0.0, 180.0, kIntervals, "mb/rad");
  // A provisional level, since the scaling below fixes the final one. A level of 1 integrates to 4
  // pi, about 12.57, so a total of 25.13 mb ends at about 2 mb/sr.
  const double level = userOmega.MaxValue();
  for (int i = 0; i <= kIntervals; ++i) {
    const double theta = curves.isotropicOmega->GetXAt(i);
    curves.isotropicOmega->SetValue(i, level);
    curves.isotropicTheta->SetValue(i, 2 * kPi * std::sin(theta * kDegToRad) * level);
  }
  // The grid is in degrees but the curve is per radian, hence the factor on the integral.
  const double integral = curves.isotropicTheta->IntegralSimpson() * kDegToRad;
  if (integral <= 0) return;
  curves.isotropicOmega->ScaleValues(total / integral);
  curves.isotropicTheta->ScaleValues(total / integral);
}

}  // namespace

std::unique_ptr<DifferentialCurves> ComputeDifferentialCurves(DifCcross& differential,
                                                              ReactionCinematiqueDistribution& kinematics) {
  distribution2* userOmega = differential.GetOmegaDistribution();
  if (userOmega == nullptr || differential.GetTotal() <= 0) return nullptr;
  auto curves = std::make_unique<DifferentialCurves>();
  FillIsotropic(*curves, *userOmega, differential.GetTotal());
  curves->maxLabAngle = kinematics.maxFragAngle;
  curves->cmAngleAtMax = kinematics.cmAngleAtMaxFrag;
  // Ending just short of the maximum keeps the grid off the limiting angle, where the two branches
  // of a limited cone meet.
  const double labEnd = 0.999 * curves->maxLabAngle;
  for (int c = 0; c < 4; ++c) {
    curves->labOmega[c] = std::make_unique<distribution>(0.0, labEnd, kIntervals, "mb/sr");
    curves->labTheta[c] = std::make_unique<distribution>(0.0, labEnd, kIntervals, "mb/rad");
  }
  const double step = labEnd / kIntervals;
  const double isotropic = curves->isotropicOmega->GetValue(0);
  for (int i = 0; i <= kIntervals; ++i) {
    const double lab = i * step;
    for (int branch = 0; branch < 2; ++branch) {
      // The clamp keeps the angle a quarter step away from 0 and 180 degrees: a cone of 180 gives
      // a step of 0.1998 and a margin of about 0.05.
      const double cm = std::clamp(kinematics.CmAngleAtLabAngle(lab, 0, branch), step / 4, 180 - step / 4);
      const double weight = kinematics.SolidAngleWeight(cm, 0);
      const double values[2] = {userOmega->Interpolate(cm, kParabolic, false), isotropic};
      for (int k = 0; k < 2; ++k) {
        // This reproduces the LabCurve order: backward branch 1 with isotropic k = 1 gives 3.
        const int c = 2 * branch + k;
        curves->labOmega[c]->SetValue(i, weight * values[k]);
        curves->labTheta[c]->SetValue(i, weight * values[k] * 2 * kPi * std::sin(lab * kDegToRad));
      }
    }
  }
  return curves;
}

}  // namespace zefa
