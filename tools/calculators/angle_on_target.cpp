/*
 * Derives both bending angles from the target angle, then each field from rigidity over bending
 * radius and each current from a quadratic fit.
 */
#include "tools/calculators/angle_on_target.h"

#include <algorithm>

namespace zefa {

namespace {

// Below this field of DP2 (kG) its first current fit holds.
constexpr double kDp2FitBoundary = 14.9;

double Dp2Current(double field) {
  if (field < kDp2FitBoundary) return -0.057552 * field * field + 56.206913 * field - 25.124;
  return 79.26568 * field * field - 2291.50675 * field + 17346.1061;
}

}  // namespace

AngleOnTarget ComputeAngleOnTarget(double brho, double angleOnTarget) {
  AngleOnTarget r;
  r.angleDp2 = 0.395 * angleOnTarget + 30;
  r.angle22 = 1.395 * angleOnTarget;
  // Brho 3 at target angle 0 gives 30 degrees, radius 60 / 30 = 2 and field 15, so the second fit
  // applies.
  r.fieldDp2 = 10 * brho / (60 / std::max(r.angleDp2, 1.0));
  r.currentDp2 = Dp2Current(r.fieldDp2);
  const double radius22 = (0.452961 - 0.067 * brho) / std::max(r.angle22 * 0.017453292519943, 1e-6);
  r.magnet22Valid = radius22 > 0;
  // The field and current of magnet 22 then stay 0.
  if (!r.magnet22Valid) return r;
  r.field22 = 10 * brho / radius22;
  r.current22 = 30.38395 * r.field22 - 0.76498 + 0.108544 * r.field22 * r.field22;
  return r;
}

}  // namespace zefa
