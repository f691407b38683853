#include "deexcitation/fission_settings_record.h"

#include <cstdlib>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/abra_abla_run_key.h"
#include "deexcitation/fission_fragment_yields.h"
#include "beamline/optimum_target_run.h"
#include "foundation/compound.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "settings/evaporation_settings.h"

namespace zefa {
namespace {

bool Within(double value, double reference, double low, double high) {
  return value >= low * reference && value <= high * reference;
}

double TargetThickness() { return gTargetBlock ? gTargetBlock->MaterialThickness() : 0.0; }

bool SameShell(const FissionShell& a, const FissionShell& b) {
  return a.N == b.N && a.dU == b.dU && a.C == b.C && a.cpol == b.cpol;
}

std::array<FissionShell, 2> DefaultRecordShells() { return {FissionShell{}, FissionShell{}}; }

}  // namespace

FissionCompare::FissionCompare() : AF_FissileNucleus(0), shells_(DefaultRecordShells()) {
  PrefragmentSettings::SetDefaults(prefragment_);
}

FissionCompare::FissionCompare(const FissionCompare& other) : AF_FissileNucleus(other) { *this = other; }

FissionCompare& FissionCompare::operator=(const FissionCompare& other) {
  if (this == &other) return *this;
  std::unique_ptr<Compound> material = other.material_ ? std::make_unique<Compound>(*other.material_) : nullptr;
  CopyFrom(&other);
  projectileA_ = other.projectileA_;
  projectileZ_ = other.projectileZ_;
  material_ = std::move(material);
  mechanism_ = other.mechanism_;
  targetThickness_ = other.targetThickness_;
  projectileEnergy_ = other.projectileEnergy_;
  oddEven_ = other.oddEven_;
  postScission_ = other.postScission_;
  functionPoints_ = other.functionPoints_;
  excitationMethod_ = other.excitationMethod_;
  suppression_ = other.suppression_;
  fFactor_ = other.fFactor_;
  excitationSigma_ = other.excitationSigma_;
  manualExcitation_ = other.manualExcitation_;
  manualCrossSection_ = other.manualCrossSection_;
  shells_ = other.shells_;
  surfaceGamma_ = other.surfaceGamma_;
  massCode_ = other.massCode_;
  massTables_ = other.massTables_;
  geometricCorrection_ = other.geometricCorrection_;
  evaporationRadius_ = other.evaporationRadius_;
  excitationModel_ = other.excitationModel_;
  barrierFactor_ = other.barrierFactor_;
  pairingSaddle_ = other.pairingSaddle_;
  pairingEvaporation_ = other.pairingEvaporation_;
  beta1_ = other.beta1_;
  beta2_ = other.beta2_;
  tipDistance_ = other.tipDistance_;
  betaFit_ = other.betaFit_;
  frictionUse_ = other.frictionUse_;
  friction1_ = other.friction1_;
  friction2_ = other.friction2_;
  factor1_ = other.factor1_;
  factor2_ = other.factor2_;
  sigmaCoefficient_ = other.sigmaCoefficient_;
  holeDepth_ = other.holeDepth_;
  prefragment_ = other.prefragment_;
  active_ = other.active_;
  return *this;
}

FissionCompare::~FissionCompare() = default;

void FissionCompare::Store(const FissionCS* nucleus, bool withEnergy) {
  active_ = 1;
  if (nucleus != nullptr) CopyFrom(nucleus);
  const ProgramOptions& o = *gOptions;
  projectileZ_ = gProjectile ? gProjectile->GetZ() : 0;
  projectileA_ = gProjectile ? gProjectile->GetA() : 0;
  if (gTargetBlock) {
    if (material_) *material_ = gTargetBlock->Material();
    else material_ = std::make_unique<Compound>(gTargetBlock->Material());
  }
  mechanism_ = o.MainMechanism;
  targetThickness_ = TargetThickness();
  projectileEnergy_ = withEnergy && gProjectile ? gProjectile->GetEnergy() : -1;
  oddEven_ = o.FisOddEvenCorrections;
  postScission_ = o.FisPostScissionEvaporation;
  functionPoints_ = o.FisDeexcitFunctionPoints;
  excitationMethod_ = o.FisTXEmethod;
  suppression_ = o.FisCSGlobal;
  fFactor_ = o.FisF;
  excitationSigma_ = o.FisEXsigma;
  if (functionPoints_ == 2) {
    manualExcitation_ = o.FisEXmanually;
    manualCrossSection_ = o.FisCSmanually;
  }
  shells_ = o.FissionShells;
  surfaceGamma_ = gFireballSettings.surfaceCoefficient;
  massCode_ = gMassModel ? gMassModel->GetCode() : 0;
  massTables_ = MassTableChanges();
  geometricCorrection_ = gFireballSettings.geometricCorrection;
  evaporationRadius_ = gEvaporationSettings.R_Evaporation;
  excitationModel_ = gExcitationModelOptions.method;
  barrierFactor_ = o.FissionBarrierFactor;
  pairingSaddle_ = gEvaporationSettings.DeltaOddEvenFission;
  pairingEvaporation_ = gEvaporationSettings.DeltaOddEven;
  beta1_ = o.FisBeta1;
  beta2_ = o.FisBeta2;
  tipDistance_ = o.FisTKEd;
  betaFit_ = o.FisBetaFit;
  frictionUse_ = gFireballSettings.friction;
  friction1_ = gFireballSettings.frictionCoefficient1;
  friction2_ = gFireballSettings.frictionCoefficient2;
  factor1_ = gFireballSettings.factorCoefficient1;
  factor2_ = gFireballSettings.factorCoefficient2;
  sigmaCoefficient_ = gFireballSettings.sigmaCoefficient;
  holeDepth_ = gExcitationModelOptions.holeDepth;
  prefragment_ = gPrefragmentSettings;
}

bool FissionCompare::Compare(const FissionCS& nucleus) const {
  const ProgramOptions& o = *gOptions;
  if (mechanism_ < 0) return false;
  if (!nucleus.IsSameNucleus(*this)) return false;
  if (!Within(GetCrossSection(), nucleus.GetCrossSection(), 0.99, 1.01)) return false;
  if (!Within(GetExcitationEnergy(), nucleus.GetExcitationEnergy(), 0.99, 1.01)) return false;

  const int beamZ = gProjectile ? gProjectile->GetZ() : 0;
  const int beamA = gProjectile ? gProjectile->GetA() : 0;
  if (beamZ != projectileZ_ || beamA != projectileA_) return false;
  if (gTargetBlock && (!material_ || !material_->IsSame(gTargetBlock->Material()))) return false;

  if (o.FisOddEvenCorrections != oddEven_ || o.FisPostScissionEvaporation != postScission_) return false;
  if (mechanism_ == kCoulombFission && !gOptimumTargetRun && o.FisDeexcitFunctionPoints != functionPoints_)
    return false;
  if (o.FisCSGlobal != suppression_ || o.FisTXEmethod != excitationMethod_ || o.FisF != fFactor_ ||
      o.FisEXsigma != excitationSigma_)
    return false;

  const int massCode = gMassModel ? gMassModel->GetCode() : 0;
  if (massCode != massCode_ || MassTableChanges() != massTables_ || o.FisBeta1 != beta1_ || o.FisBeta2 != beta2_ || o.FisTKEd != tipDistance_ ||
      o.FisBetaFit != betaFit_ || o.FissionBarrierFactor != barrierFactor_ ||
      gEvaporationSettings.DeltaOddEvenFission != pairingSaddle_ ||
      gEvaporationSettings.DeltaOddEven != pairingEvaporation_)
    return false;

  if (mechanism_ == kFusionFission || mechanism_ == kCoulombFission) {
    const double energy = gProjectile ? gProjectile->GetEnergy() : 0.0;
    if (!Within(energy, projectileEnergy_, 0.8, 1.2)) return false;
    if (!Within(TargetThickness(), targetThickness_, 0.8, 1.2)) return false;
    if (o.FisDeexcitFunctionPoints == 2 && (!Within(manualExcitation_, o.FisEXmanually, 0.95, 1.05) ||
                                            !Within(manualCrossSection_, o.FisCSmanually, 0.95, 1.05)))
      return false;
  }

  const bool usesExcitationModel = mechanism_ == kProjectileFragmentation || mechanism_ == kFusionFission ||
                                   (mechanism_ >= kAbrasionFissionLow && mechanism_ <= kAbrasionFissionHigh);
  if (usesExcitationModel) {
    const FireballSettings& f = gFireballSettings;
    const int model = gExcitationModelOptions.method;
    if (gEvaporationSettings.R_Evaporation != evaporationRadius_ || f.surfaceCoefficient != surfaceGamma_ ||
        f.geometricCorrection != geometricCorrection_ || f.friction != frictionUse_ ||
        f.frictionCoefficient1 != friction1_ || f.frictionCoefficient2 != friction2_ ||
        f.factorCoefficient1 != factor1_ || f.factorCoefficient2 != factor2_ || model != excitationModel_)
      return false;
    if (model == 0 && f.sigmaCoefficient != sigmaCoefficient_) return false;
    if (model == 1 && gExcitationModelOptions.holeDepth != holeDepth_) return false;
    if (model == 2 && !SameExcitationBlock(gPrefragmentSettings, prefragment_)) return false;
  }
  return SameShell(o.FissionShells[0], shells_[0]) && SameShell(o.FissionShells[1], shells_[1]);
}

bool FissionCompare::Matches(const FissionCS* nucleus, bool storeOnMismatch) {
  if (!active_) return true;
  if (nucleus == nullptr) return false;
  if (Compare(*nucleus)) return true;
  if (storeOnMismatch) Store(nucleus, true);
  return false;
}

}  // namespace zefa
