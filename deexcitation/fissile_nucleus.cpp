#include "deexcitation/fissile_nucleus.h"

#include <algorithm>

#include "deexcitation/fission_barrier.h"
#include "deexcitation/level_density.h"
#include "foundation/constants.h"
#include "settings/program_options.h"

namespace zefa {

FissileNucleus::FissileNucleus(const Celement& nucleus, double excitation, double crossSection, bool)
    : Celement(nucleus), excitation_(excitation), crossSection_(std::max(crossSection, 0.0)) {
  barrier_ = FissionBarrier(GetA(), GetZ(), 0, -1, -1, false);
  const double x = static_cast<double>(GetZ()) * GetZ() / std::max(GetA(), 1);
  const double barrierShift = std::max(0.0, 3.53 * (x - 34.25));
  defaultTotalExcitation_ = excitation_ - barrier_ + barrierShift;
  computed_ = excitation_ > 0 && excitation_ - barrier_ >= 0;
}

double FissileNucleus::MeanEvaporatedNucleons(const Celement&) const { return 0.0; }

double FissileNucleus::MeanEvaporatedNeutrons(const Celement&) const { return 0.0; }

double FissileNucleus::TotalExcitationEnergy(const FissileNucleus& fissile, const Celement& fragment,
                                             const Celement& partner) {
  if (gOptions->FisTXEmethod == 0) return fissile.DefaultTotalExcitation();
  const double Q =
      (fissile.GetNuclearMass() - fragment.GetNuclearMass() - partner.GetNuclearMass()) * kAtomicMassUnitMeV;
  const double fQ = gOptions->FisF * Q;
  return fQ * fQ * (LevelDensityParameter(fragment, 0, false, true) + LevelDensityParameter(partner, 0, false, true)) +
         fissile.GetExcitationEnergy();
}

}  // namespace zefa
