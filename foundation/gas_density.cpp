/*
 * Applies the ideal gas law, density = M P / (R T), at the given pressure and at 760 Torr.
 */
#include "foundation/gas_density.h"

#include <algorithm>

namespace zefa {

GasDensities IdealGasDensities(double gramsPerMole, double kelvin, double torr) {
  // The negated comparison also turns away a NaN molar mass.
  if (!(gramsPerMole >= kLowestMolarMass)) return {};
  // g/L per Torr; g/L = mg/cm3.
  const double perTorr = gramsPerMole / kGasConstantTorr / std::max(kelvin, kLowestGasTemperature);
  return {true, torr * perTorr * 0.001, 760 * perTorr * 0.001};
}

}  // namespace zefa
