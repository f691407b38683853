/*
 * Gives the variance that the energy loss gains per unit thickness, summed over the material's
 * components. EnergyStragglingRate takes the enlost rates when that method is chosen and the
 * empirical formula when it is chosen or an element has no enlost rate. EnergyLossVariance
 * multiplies the outcome by a thickness.
 */
#include "matter/straggling_rate.h"

#include <cmath>

#include "matter/charge_state_settings.h"
#include "matter/component_sum.h"
#include "matter/energy_loss_options.h"
#include "foundation/nucleus.h"
#include "foundation/numeric_helpers.h"
#include "platform/energyloss/straggling_rates.h"

namespace zefa {

namespace {

constexpr double kInverseFwhmFactor = 0.42462845010615713;  // 1 / 2.355
constexpr double kEmpiricalLowestEnergy = 0.001;             // MeV/u

}  // namespace

double StragglingRateOfElement(int zIon, int zTarget, double mTarget, double energy) {
  if (!(energy > kEmpiricalLowestEnergy)) return 0.0;
  const double s = kInverseFwhmFactor * (gStragglingCoefficientK1 * std::log(energy) +
                                         gStragglingCoefficientK2) * zIon *
                   std::sqrt(0.001 * zTarget / mTarget);
  return Square(s);
}

double EnergyStragglingRate(const Celement& ion, double energy, const Compound& material,
                            int method) {
  method = MethodOrOption(method, EnergyLossOptions().EnergyStraggling);
  if (method == kStragglingAtima) {
    const double mIon = ion.GetNuclearMass();
    bool missing = false;
    const double sum = SumByMassFraction(material, [&](int z, double m) {
      const double rate = enlost(ion.GetZ(), mIon, z, m, energy);
      // The flag is needed because the weighted sum would hide one component's zero among the
      // others; it is set while SumByMassFraction runs and read afterwards.
      missing = missing || rate == 0.0;
      return rate;
    });
    if (!missing) return sum;
    method = kStragglingEmpirical;
  }
  if (method != kStragglingEmpirical) return 0.0;
  return SumByMassFraction(material, [&](int z, double m) {
    return StragglingRateOfElement(ion.GetZ(), z, m, energy);
  });
}

double EnergyLossVariance(const Celement& ion, double energy, const Compound& material,
                          double thickness, int method) {
  // The rate is held at the given energy over the whole thickness, which is why
  // IntegratedEnergyStraggling calls this slice by slice. A rate of 0.2 over 5 mg/cm2 gives 1
  // MeV^2.
  return EnergyStragglingRate(ion, energy, material, method) * thickness;
}

}  // namespace zefa
