/*
 * Converts a fusion beam energy between six forms and evaluates the reaction at that energy by
 * briefly driving the global beam, target material and compound. FusionBeamEnergyFromForm turns
 * any form into MeV/u with the masses from FusionResidueMasses. ComputeFusionResidue takes that
 * energy, sets up the globals, has FillFusionTargetTable do the physics and reads its first row,
 * while a scope guard restores the globals on return.
 */
#include "tools/calculators/fusion_residue_calculator.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/fusion_target_table.h"
#include "foundation/charge_state_setting.h"
#include "foundation/fusion_velocity.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "reactions/fusion_compound.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {

constexpr double kCalculatorTargetThickness = 0.01;  // mg/cm2

// Beam energy and target material as they were, the compound rebuilt from them.
class KeptBeamAndTarget {
 public:
  // Both globals are dereferenced here, so callers check them for null first.
  KeptBeamAndTarget() : energy_(gProjectile->GetEnergy()), material_(gTargetBlock->Material()) {}
  ~KeptBeamAndTarget() {
    // Energy and material go back before Reset, which rebuilds the compound from them.
    gProjectile->SetEnergy(energy_);
    gTargetBlock->Material() = material_;
    if (gFusionCompound != nullptr) gFusionCompound->Reset(*gProjectile, gTargetBlock->Material());
  }
  KeptBeamAndTarget(const KeptBeamAndTarget&) = delete;
  KeptBeamAndTarget& operator=(const KeptBeamAndTarget&) = delete;

 private:
  double energy_;
  Compound material_;
};

}  // namespace

double FusionBeamEnergyFromForm(int form, double value, const FusionCalculatorMasses& m) {
  const auto perNucleonFromCm = [&m](double cm) { return LabEnergyFromCmEnergy(cm, m.projectile, m.target) / m.projectile; };
  switch (form) {
    case kResidueFormBeamPerNucleon:
      return value;
    case kResidueFormBeamEnergy:
      return value / m.beam;
    case kResidueFormCmEnergy:
      return perNucleonFromCm(value);
    case kResidueFormExcitation:
      // Excitation is CM energy plus Q: 30 MeV at Q = -50 MeV means 80 MeV in the CM.
      return perNucleonFromCm(value - m.Q);
    case kResidueFormRecoil:
      return LabEnergyFromRecoilEnergy(value, m.projectile, m.target) / m.projectile;
    case kResidueFormResidueEnergy:
      // Energy per nucleon goes as velocity squared: 0.2 MeV/u at a ratio of 0.2 gives 0.2 / 0.04
      // = 5 MeV/u.
      return value / (m.residueVelocityRatio * m.residueVelocityRatio);
    default:
      return 0;
  }
}

FusionCalculatorMasses FusionResidueMasses() {
  FusionCalculatorMasses m;
  // Fills the base part only; the velocity ratio stays 1 unless beam and target exist.
  static_cast<FusionMasses&>(m) = CurrentFusionMasses();
  if (gFusionCompound != nullptr) m.target = gFusionCompound->GetTarget().GetNuclearMass();
  if (gProjectile != nullptr && gTargetBlock != nullptr)
    m.residueVelocityRatio = FullFusionVelocityRatio(*gProjectile, gTargetBlock->Material());
  return m;
}

std::string FusionReactionLine(double energy) {
  if (gProjectile == nullptr || gTargetBlock == nullptr || gFusionCompound == nullptr) return " ";
  std::string line = energy > 0 ? Format("%s(%.1f MeV/u) + ", gProjectile->GetText().c_str(), energy)
                                 : Format("%s(0 MeV/u) + ", gProjectile->GetText().c_str());
  line += Format("%s -> ", gTargetBlock->Material().GetText(0).c_str());
  line += Format("%s *  -> ", gFusionCompound->GetText().c_str());
  if (gSettingNucleus != nullptr) line += gSettingNucleus->GetText();
  return line;
}

FusionResidueResult ComputeFusionResidue(double energy) {
  FusionResidueResult r;
  if (gProjectile == nullptr || gTargetBlock == nullptr || gFusionCompound == nullptr) return r;
  if (energy <= 0) {
    r.reaction = FusionReactionLine(energy);
    return r;
  }
  // Must be built before the first change below, or the altered state would be what gets restored.
  const KeptBeamAndTarget kept;
  Compound& material = gTargetBlock->Material();
  gProjectile->SetEnergy(energy);
  material.SetThickness(kCalculatorTargetThickness, kMgPerCm2);
  material.SetAngle(0);
  // Q, barrier and radius are read from the compound, so it has to be rebuilt for the new energy
  // and target first.
  gFusionCompound->Reset(*gProjectile, material);
  r.reaction = FusionReactionLine(energy);
  r.Q = gFusionCompound->GetQ();
  r.barrier = gFusionCompound->bassBarrier;
  r.radius = gFusionCompound->bassFusionRadius;
  FillFusionTargetTable();
  const FusionTargetPoint& entrance = gFusionTargetTable[0];
  const double beamEnergy = FusionResidueMasses().beam * energy;
  // Order follows FusionResidueForm. The recoil is what the CM motion leaves over: a 200 MeV beam
  // with 160 MeV in the CM gives 40 MeV.
  r.forms = {energy, beamEnergy, entrance.CmEnergy, entrance.ExcitationEnergy, beamEnergy - entrance.CmEnergy,
             entrance.ResidueEnergy};
  r.crossSection = entrance.FusionCS;
  r.charge = entrance.ResidueCharge;
  r.computed = true;
  return r;
}

}  // namespace zefa
