#include "deexcitation/fission_settings_record.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/fission_fragment_yields.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

bool Within(double value, double reference, double low, double high) {
  return value >= low * reference && value <= high * reference;
}

double TargetThickness() { return gTargetBlock ? gTargetBlock->MaterialThickness() : 0.0; }

}  // namespace

void FissionCompare::Store(const FissionCS* nucleus, bool withEnergy) {
  active_ = true;
  if (nucleus != nullptr) {
    fissileZ_ = nucleus->GetZ();
    fissileA_ = nucleus->GetA();
    crossSection_ = nucleus->GetCrossSection();
    excitation_ = nucleus->GetExcitationEnergy();
  }
  projectileZ_ = gProjectile ? gProjectile->GetZ() : 0;
  projectileA_ = gProjectile ? gProjectile->GetA() : 0;
  mechanism_ = gOptions->MainMechanism;
  targetThickness_ = TargetThickness();
  projectileEnergy_ = withEnergy && gProjectile ? gProjectile->GetEnergy() : -1;
  excitationSigma_ = gOptions->FisEXsigma;
}

bool FissionCompare::Compare(const FissionCS& nucleus) const {
  if (nucleus.GetZ() != fissileZ_ || nucleus.GetA() != fissileA_) return false;
  if (!Within(crossSection_, nucleus.GetCrossSection(), 0.99, 1.01)) return false;
  if (!Within(excitation_, nucleus.GetExcitationEnergy(), 0.99, 1.01)) return false;
  const int beamZ = gProjectile ? gProjectile->GetZ() : 0;
  const int beamA = gProjectile ? gProjectile->GetA() : 0;
  if (beamZ != projectileZ_ || beamA != projectileA_) return false;
  if (gOptions->FisEXsigma != excitationSigma_) return false;
  if (mechanism_ == kFusionFission || mechanism_ == kCoulombFission) {
    const double energy = gProjectile ? gProjectile->GetEnergy() : 0.0;
    if (!Within(energy, projectileEnergy_, 0.8, 1.2)) return false;
    if (!Within(TargetThickness(), targetThickness_, 0.8, 1.2)) return false;
  }
  return true;
}

bool FissionCompare::Matches(const FissionCS* nucleus, bool storeOnMismatch) {
  if (!active_) return true;
  if (nucleus == nullptr) return false;
  if (Compare(*nucleus)) return true;
  if (storeOnMismatch) Store(nucleus, true);
  return false;
}

}  // namespace zefa
