#include "foundation/angle_reduction.h"

#include <cmath>

namespace zefa {

double RemainderInPeriod(double value, double period) {
  if (!std::isfinite(value)) return value;
  double r = std::fmod(value, period);
  if (r < 0) {
    r += period;
    if (r >= period) r = 0;  // a negative remainder smaller than the period's last bit
  }
  return r;
}

double DegreesInTurn(double degrees) { return RemainderInPeriod(degrees, 360); }

double DegreesWithinHalfTurn(double degrees) {
  if (!std::isfinite(degrees)) return degrees;
  const double r = std::fmod(degrees, 360);  // the sign of degrees, exact
  if (r > 180) return r - 360;
  if (r < -180) return r + 360;
  return r;
}

}  // namespace zefa
