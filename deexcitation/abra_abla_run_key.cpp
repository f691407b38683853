#include "deexcitation/abra_abla_run_key.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/chart_tables.h"
#include "foundation/compound.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "settings/program_options.h"

namespace zefa {

bool SameExcitationBlock(const PrefragmentSettings& a, const PrefragmentSettings& b) {
  return a.mode == b.mode && a.zThreshold == b.zThreshold && a.aThreshold == b.aThreshold &&
         a.energyByPrefragmentMass == b.energyByPrefragmentMass && a.widthByPrefragmentMass == b.widthByPrefragmentMass &&
         a.energyByAbradedMass == b.energyByAbradedMass && a.widthByAbradedMass == b.widthByAbradedMass;
}

namespace {

bool Within2Percent(double now, double stored) { return now >= 0.98 * stored && now <= 1.02 * stored; }

}  // namespace

AbraAblaRunKey AbraAblaRunKey::Current(int lastZ) {
  AbraAblaRunKey key;
  key.lastZ_ = lastZ;
  key.mechanism_ = gOptions->MainMechanism;
  if (gProjectile != nullptr) {
    key.projectileA_ = gProjectile->GetA();
    key.projectileZ_ = gProjectile->GetZ();
    key.energy_ = gProjectile->GetEnergy();
  }
  if (gTargetBlock != nullptr) {
    Compound& material = gTargetBlock->Material();
    const int i = material.GetFusionComponent();
    key.targetA_ = material.GetComponentA(i);
    key.targetZ_ = material.GetComponentZ(i);
    key.fraction_ = material.GetComponentFraction(i);
    key.thickness_ = gTargetBlock->MaterialThickness();
  }
  key.massCode_ = gMassModel != nullptr ? gMassModel->GetCode() : 0;
  key.massTables_ = MassTableChanges();
  key.nuclideStates_ = NuclideStateChanges();
  key.fast_ = gOptions->AAFast;
  key.barrierFactor_ = gOptions->FissionBarrierFactor;
  key.evaporation_ = gEvaporationSettings;
  key.fireball_ = gFireballSettings;
  key.excitation_ = gExcitationModelOptions;
  key.prefragment_ = gPrefragmentSettings;
  key.channels_ = gEvaporationChannels;
  return key;
}

void AbraAblaRunKey::Store(int lastZ) { *this = Current(lastZ); }

bool AbraAblaRunKey::Matches(bool store, int askedLastZ) {
  const AbraAblaRunKey now = Current(lastZ_);
  if (Holds(now, askedLastZ)) return true;
  if (store) *this = Current(askedLastZ);
  return false;
}

bool AbraAblaRunKey::Holds(const AbraAblaRunKey& now, int askedLastZ) const {
  if (now.mechanism_ != mechanism_ || now.projectileA_ != projectileA_ || now.projectileZ_ != projectileZ_ ||
      now.targetA_ != targetA_ || now.targetZ_ != targetZ_)
    return false;
  const EvaporationSettings& e = evaporation_;
  const EvaporationSettings& n = now.evaporation_;
  if (!(mechanism_ == kProjectileFragmentation && now.fast_ != 0) &&
      (n.NPevaporation != e.NPevaporation || n.EvaporationVelocity != e.EvaporationVelocity))
    return false;
  if (n.StateDensityMode != e.StateDensityMode || n.TakeAccountUnstable != e.TakeAccountUnstable ||
      now.massCode_ != massCode_ || now.massTables_ != massTables_ || now.nuclideStates_ != nuclideStates_ ||
      n.Tunnelling != e.Tunnelling ||
      lastZ_ > askedLastZ)
    return false;
  // Which prefragments start a chain and the level densities along it.
  if (n.Mode_manual != e.Mode_manual || n.Auto_A_Bound != e.Auto_A_Bound || n.Auto_A_Pairing != e.Auto_A_Pairing ||
      n.AvoidUnboundCS != e.AvoidUnboundCS || n.Energy_in_T != e.Energy_in_T)
    return false;
  if (now.channels_ != channels_ || now.barrierFactor_ != barrierFactor_ ||
      n.DeltaOddEvenFission != e.DeltaOddEvenFission || n.DeltaOddEven != e.DeltaOddEven)
    return false;
  if (mechanism_ == kFusionResidue)
    return Within2Percent(now.energy_, energy_) && Within2Percent(now.thickness_, thickness_) &&
           now.fraction_ == fraction_;
  if (mechanism_ != kProjectileFragmentation) return true;

  const FireballSettings& f = fireball_;
  const FireballSettings& g = now.fireball_;
  const ExcitationModelOptions& x = excitation_;
  const ExcitationModelOptions& y = now.excitation_;
  if (y.abrasionFactor != x.abrasionFactor || now.fast_ != fast_ || n.R_Evaporation != e.R_Evaporation ||
      g.surfaceCoefficient != f.surfaceCoefficient || g.geometricCorrection != f.geometricCorrection ||
      g.friction != f.friction || g.frictionCoefficient1 != f.frictionCoefficient1 ||
      g.frictionCoefficient2 != f.frictionCoefficient2 || g.factorCoefficient1 != f.factorCoefficient1 ||
      g.factorCoefficient2 != f.factorCoefficient2 || g.sigmaCoefficient != f.sigmaCoefficient ||
      y.method != x.method || g.thermalization != f.thermalization || g.thermalizationTime != f.thermalizationTime)
    return false;
  if (x.method == 1 && y.holeDepth != x.holeDepth) return false;
  if (x.method == 2 && !SameExcitationBlock(now.prefragment_, prefragment_)) return false;
  return y.meanTemperature == x.meanTemperature && y.limitTemperature == x.limitTemperature;
}

}  // namespace zefa
