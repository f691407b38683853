#include "tools/calculators/detector_energy.h"

#include <cmath>

#include "foundation/constants.h"
#include "matter/residual_energy.h"

namespace zefa {

double EnergyAtDetector(const Celement& ion, double energy, double labAngle, const Compound& material,
                        double thicknessBefore, double thicknessAfter) {
  // sin(90 - theta) is exactly 0 at 90 degrees, where cos(theta) is not.
  const double c = std::fabs(std::sin((90 - labAngle) * kDegToRadPrecise));
  if (c <= 1e-20) return 0;
  return ResidualEnergy(ion, energy, material, (labAngle > 90 ? thicknessBefore : thicknessAfter) / c);
}

}  // namespace zefa
