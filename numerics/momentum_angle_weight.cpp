/*
 * Evaluates one closed formula after replacing widths that cannot be divided by.
 */
#include "numerics/momentum_angle_weight.h"

#include <cmath>

#include "foundation/constants.h"

namespace zefa {

double MomentumAngleWeight(double m, double a, double b, double c, double t) {
  // The negated test also catches NaN, which a <= 0 would let through.
  if (!(a > 0)) a = 1;
  if (!(b > 0)) b = 1;
  const double u = m * kAtomicMassUnitMeV * c;
  const double parallel = 1 - std::cos(t), transverse = std::sin(t);
  return std::sqrt(u) * std::exp(-u * (parallel * parallel / a + transverse * transverse / b));
}

}  // namespace zefa
