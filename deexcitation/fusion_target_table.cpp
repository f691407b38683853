/*
 * Computes the beam energy, compound-nucleus excitation and residue state at three depths of the
 * target, then averages cross sections over the excitation range those depths span. The filling
 * slows the projectile to each depth, feeds that energy to one reused reaction object and writes
 * the rows of a global table. The averaging reads the same rows, so it depends on an earlier fill,
 * and two of its three columns are ones the filling leaves alone.
 */
#include "deexcitation/fusion_target_table.h"

#include <algorithm>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/natural_abundance.h"
#include "matter/charge_state_distribution.h"
#include "matter/residual_energy.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/fusion_velocity.h"
#include "foundation/charge_state_setting.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "numerics/distribution2.h"
#include "deexcitation/reaction_new.h"
#include "settings/global_objects.h"

namespace zefa {
namespace {

constexpr double kThinnestTarget = 0.00002;  // mg/cm2
constexpr double kFlatExcitationStep = 0.01;  // MeV

// Indexed by the last digit of the selector, so the order here fixes what selectors 0 to 2 and 10
// to 12 mean.
double FusionTargetPoint::*const kAveragedColumns[] = {
    &FusionTargetPoint::FusionCS, &FusionTargetPoint::FirstChanceFissionCS, &FusionTargetPoint::BreakupCS};

}  // namespace

void FillFusionTargetTable() {
  if (!gProjectile || !gTargetBlock) return;
  Compound& material = gTargetBlock->Material();
  const double E = gProjectile->GetEnergy();
  ReactionNew reaction(*gProjectile, FusionTargetNucleus(material), E, false);
  const double targetThickness = gTargetBlock->MaterialThickness();
  // An empty target is treated as a very thin one, which keeps the three depths distinct.
  const double T = std::max(targetThickness, kThinnestTarget);
  const double depths[] = {0, T / 2, T};
  const double stripperThickness = gStripperBlock ? gStripperBlock->MaterialThickness() : 0;
  const Compound& chargeMaterial = stripperThickness > 0 ? gStripperBlock->Material() : material;
  const ScopedValue keepFractions(gChargeStateFractions, gChargeStateFractions);
  for (int i = 0; i < 3; ++i) {
    const double Ei = ResidualEnergy(*gProjectile, E, material, depths[i]);
    reaction.SetEnergy(Ei);
    FusionTargetPoint& row = gFusionTargetTable[i];
    row.BeamEnergy = reaction.energy;
    row.CmEnergy = reaction.cmEnergy;
    row.ExcitationEnergy = reaction.excitation;
    row.CaptureCS = reaction.bassSigma[0];
    row.FormationProbability = reaction.pcnAtL0;
    row.FusionCS = row.CaptureCS * row.FormationProbability;
    // Without a setting fragment the residue columns keep whatever an earlier fill left in them.
    if (!gSettingNucleus) continue;
    // The residue from the point through the rest of the target (never a
    // negative path) and the stripper.
    const Celement& residue = *gSettingNucleus;
    // Energy per nucleon goes with the square of the velocity: a ratio of 0.2 turns 5 MeV/u into
    // 0.2 MeV/u.
    const double v = FullFusionVelocityRatio(*gProjectile, material);
    double energy = ResidualEnergy(residue, row.BeamEnergy * v * v, material, std::max(targetThickness - depths[i], 0.0));
    if (stripperThickness > 0) energy = ResidualEnergy(residue, energy, gStripperBlock->Material(), stripperThickness);
    row.ResidueEnergy = energy;
    row.ResidueCharge = ChargeStateDistribution(residue, energy, chargeMaterial, false);
  }
}

double FusionTargetAverage(int selector) {
  const int column = selector % 10;
  // A selector such as 13 is inside the range but gives column 3, past the end of the pointer
  // array.
  if (selector < 0 || selector >= 20 || column > 2) return -1;
  distribution2 curve(0, 1, 2);
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    const FusionTargetPoint& row = gFusionTargetTable[i];
    const double value = row.*kAveragedColumns[column];
    curve.PutPoint(i, row.ExcitationEnergy, value);
    if (value != kAbsentValue) sum += value;
  }
  curve.MakeRising();
  if (sum <= 0) return 0;
  const bool weighted = selector >= 10;
  if (curve.GetStep() < kFlatExcitationStep)
    return weighted ? curve.GetXAt(1) : std::max({curve.GetValue(0), curve.GetValue(1), curve.GetValue(2)});
  return weighted ? curve.Mean() : curve.MeanValue();
}

}  // namespace zefa
