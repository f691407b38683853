/*
 * Derives a dipole's bend angle, radius and length from its platform inclination and half lengths,
 * which are plain public fields, so UpdateGeometry must be called after changing them.
 */
#include "beamline/compensating_dipole_block.h"

#include <cmath>

#include "foundation/kinematics.h"

namespace zefa {

BLOCK_D6::BLOCK_D6(const char* label, BLOCK* after)
    : BLOCK_D(label, after, kCompDipBlock), ClassCalculateForBlock(this) {
  BLOCK_Optic::SetLengthMode(kElementMethod);
  SetQuadrupoles(0, 0);
  BLOCK::SetLength(firstHalf + secondHalf);
  UpdateGeometry();
}

BLOCK* BLOCK_D6::Clone() const {
  auto* copy = new BLOCK_D6(*this);
  copy->SetOwner(copy);
  return copy;
}

void BLOCK_D6::UpdateGeometry() {
  double theta = inclination;
  // Keeps the angle off zero, because the radius is divided by s, the sine of half of it; an
  // inclination of -0.0004 becomes -0.001.
  if (std::fabs(theta) < 0.001) theta = theta < 0 ? -0.001 : 0.001;
  SetAngle(theta);
  const double radians = DegToRad(theta);
  const double t = std::fabs(std::tan(radians)), s = std::fabs(std::sin(radians / 2));
  const double x = faceShape == kRectangularFace ? secondHalf : std::cos(radians) * secondHalf;
  // The chord from (0, 0) to (L1 + X, X tan theta) subtends theta.
  SetRadius(0.5 * std::sqrt(x * t * x * t + (firstHalf + x) * (firstHalf + x)) / s);
  GeometricLength();
}

}  // namespace zefa
