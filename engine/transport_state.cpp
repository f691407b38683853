/*
 * Tells whether a nucleus takes its kinematics from the target matrices, and replaces angle
 * distributions whose grid is degenerate.
 */
#include "engine/transport_state.h"

#include <cmath>

#include "foundation/calculated_fragment.h"
#include "foundation/mechanisms.h"
#include "numerics/distribution.h"
#include "settings/program_options.h"

namespace zefa {

bool IsKinematicFragment(const Ccalc& nucleus) {
  const int mechanism = gOptions->MainMechanism;
  // The range test relies on the mechanism constants from kFusionFission to kTwoBodyReaction being
  // consecutive.
  return mechanism >= kFusionFission && mechanism <= kTwoBodyReaction && !nucleus.IsSetting();
}

void ReplaceDegenerateAngles(distribution& angles) {
  constexpr double kDegenerateStep = 1e10, kSigma = 300.0, kHalfRange = 1000.0;  // mrad
  if (std::fabs(angles.GetStep()) > kDegenerateStep) angles.SetGaussian(-kHalfRange, kHalfRange, 0.0, kSigma);
}

}  // namespace zefa
