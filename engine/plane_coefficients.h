#pragma once
// The first-order coefficients that carry the transverse contributions of the
// transport into a plane's exit angle. Plane 0 is X (x, a), plane 1 is Y (y, b).
// Angles in mrad, positions in mm (a matrix kept in cm is converted), delta in percent.

#include <array>

#include "numerics/phase_space_set.h"

namespace zefa {

class OPTICAL_MATRIX;

// The contributions to a plane's exit angle, in the order the transport keeps them.
enum AngleContribution : int {
  kOwnAngle = 0,
  kOtherAngle = 1,
  kOwnPosition = 2,
  kOtherPosition = 3,
  kMomentumContribution = 4,
};
inline constexpr int kAngleContributions = 5;

// (a|a), (a|b), (a|x), (a|y) for X; (b|b), (b|a), (b|y), (b|x) for Y.
std::array<double, 4> ExitAngleCoefficients(const OPTICAL_MATRIX& m, int plane);
// (a|delta) or (b|delta), mrad per percent.
double ExitAngleDispersion(const OPTICAL_MATRIX& m, int plane);
// (x|x), (x|a), (x|y), (x|b) for X; (y|y), (y|b), (y|x), (y|a) for Y; mm per mrad.
std::array<double, 4> PositionCoefficients(const OPTICAL_MATRIX& m, int plane);
// (x|delta) or (y|delta), mm per percent.
double PositionDispersion(const OPTICAL_MATRIX& m, int plane);

// The phase-space coordinates of a plane's angle and position.
inline int AngleCoordinate(int plane) { return plane == 0 ? kAngleXCoordinate : kAngleYCoordinate; }
inline int PositionCoordinate(int plane) { return plane == 0 ? kXCoordinate : kYCoordinate; }

}  // namespace zefa
