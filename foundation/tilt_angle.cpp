/*
 * Gives an angle in degrees, keeping the argument of acos in (0, 1].
 */
#include "foundation/tilt_angle.h"

#include <cmath>

namespace zefa {

double AngleFromRatio(double t0, double teff) {
  if (t0 <= 0) return 0;
  if (t0 > teff) return -1;
  return std::acos(t0 / teff) * 57.2957795130823;
}

}  // namespace zefa
