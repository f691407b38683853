/*
 * Sums electronic and nuclear stopping, the electronic part passing from the scaled proton fit to
 * Bethe theory by the weight w, and evaluates each model only where w needs it.
 */
#include "platform/energyloss/ion_stopping.h"

#include "platform/energyloss/bethe_stopping.h"
#include "platform/energyloss/ion_velocity.h"
#include "platform/energyloss/low_energy_stopping.h"
#include "platform/energyloss/stopping_blend.h"
#include "platform/energyloss/target_element.h"

namespace zefa {

double dedx(int zIon, int zTarget, double mIon, double mTarget, double* chargeOut,
            double meanExcitation, double densityRatio, double energy, [[maybe_unused]] bool gas,
            int ls) {
  // The negated comparisons also turn NaN away.
  if (!(energy > 0.0) || zIon < 1 || zTarget < 1 || !(mIon > 0.0) || !(mTarget > 0.0)) return 0.0;
  const double w = BetheJoinWeight(energy);
  double electronic = 0.0;
  if (w < 1.0) {
    // The fit is per atom; it must be in mass units before joining the Bethe value.
    electronic = ZieglerFitStopping(zIon, energy, zTarget) * AtomicToMassStopping(mTarget);
  }
  if (w > 0.0) {
    const IonVelocity v = VelocityFromEnergy(energy);
    const double charge = PierceBlannCharge(zIon, v);
    // With w = 0 the caller's variable keeps its old value.
    if (chargeOut) *chargeOut = charge;
    const BetheOptions options{ls != 0, meanExcitation, densityRatio > 0.0 ? densityRatio : 1.0};
    const double bethe =
        BetheStopping(charge, zIon, mIon, TargetElementOf(zTarget), mTarget, v, options);
    electronic = JoinValues(electronic, bethe, w);
  }
  return electronic + NuclearStopping(zIon, mIon, zTarget, mTarget, energy);
}

}  // namespace zefa
