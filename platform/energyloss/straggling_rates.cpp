#include "platform/energyloss/straggling_rates.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/numeric_helpers.h"
#include "platform/energyloss/bethe_stopping.h"
#include "platform/energyloss/ion_velocity.h"
#include "platform/energyloss/lindhard_sorensen.h"
#include "platform/energyloss/target_element.h"

namespace zefa {

namespace {

bool ValidArguments(int zIon, double mIon, int zTarget, double mTarget, double energy) {
  return energy > 0.0 && zIon >= 1 && zTarget >= 1 && mIon > 0.0 && mTarget > 0.0;
}

// Ratio of the straggling to Bohr's for slow ions, J. Lindhard, M. Scharff, K. Dan. Vidensk.
// Selsk. Mat. Fys. Medd. 27 no. 15 (1953): L(chi)/2 with L = 1.36 chi^1/2 - 0.016 chi^3/2,
// chi = v^2 / (Z_t v0^2) below 3; capped at 1, which it reaches near chi = 2.3.
double LindhardScharffFactor(const IonVelocity& v, int zTarget) {
  const double chi = v.beta2 / (Square(kFineStructureConstant) * zTarget);
  if (chi >= 3.0) return 1.0;
  const double root = std::sqrt(chi);
  return std::min(1.0, 0.5 * (1.36 * root - 0.016 * chi * root));
}

constexpr double kRossiGreisenEnergy = 14.1;  // MeV

}  // namespace

double enlost(int zIon, double mIon, int zTarget, double mTarget, double energy) {
  if (!ValidArguments(zIon, mIon, zTarget, mTarget, energy)) return 0.0;
  const IonVelocity v = VelocityFromEnergy(energy);
  const double charge = PierceBlannCharge(zIon, v);
  const double bohr = kBetheFactor * kElectronMassMeV * 1e-3 * zTarget / mTarget * charge * charge;
  const double fano = v.gamma * v.gamma * (1.0 - 0.5 * v.beta2);
  const double exact =
      LindhardSorensenStragglingFactor(static_cast<int>(std::lround(charge)), mIon, v.betaGamma);
  return bohr * fano * exact * LindhardScharffFactor(v, zTarget);
}

double omth(int zIon, double mIon, int zTarget, double mTarget, double energy) {
  if (!ValidArguments(zIon, mIon, zTarget, mTarget, energy)) return 0.0;
  const IonVelocity v = VelocityFromEnergy(energy);
  const TargetElement& target = TargetElementOf(zTarget);
  const double radiationLength = target.radiationLength * mTarget / target.atomicWeight;
  const double betaPc = mIon * kAtomicMassUnitMeV * v.betaGamma * v.beta;  // MeV
  const double projected = Square(kRossiGreisenEnergy * zIon / betaPc) / radiationLength;
  return 2.0 * projected;
}

}  // namespace zefa
