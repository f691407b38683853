/*
 * Computes the energy a nucleus has on leaving the target and the stripper, as limits, a mean and
 * a distribution, together with the fractions that neither stop nor react. The common path is to
 * slow the projectile to a depth, turn its energy into the fragment's through the velocity model,
 * and slow the fragment through the rest of the layer. Depth bins treated this way are then
 * re-expressed as a density over energy. The stripper step starts from the target block's exit
 * momentum, so the target has to be handled first. Results go partly to the caller and partly into
 * the factors of the global target and stripper blocks, which must exist along with gProjectile
 * and gOptions.
 */
#include "engine/energy_after_target.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/optimum_target_run.h"
#include "reactions/abrasion_fission_regions.h"
#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "engine/transport_state.h"
#include "foundation/calculated_fragment.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "numerics/distribution.h"
#include "numerics/distribution2.h"
#include "reactions/fragment_velocity.h"
#include "beamline/kinematic_distributions.h"
#include "reactions/momentum_width.h"
#include "reactions/parallel_momentum.h"
#include "reactions/reaction_depth.h"
#include "deexcitation/reaction_new.h"
#include "settings/secondary_reaction_switch.h"
#include "reactions/secondary_reactions.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

inline constexpr double kMinimumWindow = 1e-5;        // MeV/u
// Stands in for an empty target, so the depth step T / N does not become zero.
inline constexpr double kMinimumTargetThickness = 1e-10;  // mg/cm2
// The unreacted beam has one energy, which cannot be spread over a grid; this gives it an
// artificial, negligible width.
inline constexpr double kUnreactedBeamSpread = 1e-9;  // relative energy step per depth bin
// Production in the stripper is followed once its atoms exceed 1/100 of the target's: 2 against
// 100 counts, 1 against 100 does not.
inline constexpr double kStripperProductionRatio = 100;
inline constexpr double kStripperWidthFactor = 1.3;
inline constexpr double kMinimumStripperEnergy = 0.1;  // MeV/u
inline constexpr double kUsefulEnergy = 0.001;         // MeV/u at the selected block

// Atoms scaled by the block's rate factor, which puts target and stripper on one footing for the
// comparison and the mixing weights.
double ProductionAtoms(BLOCK_Compound_CS& block) {
  return block.Material().AtomsPerMillibarn() * block.reactionRateFactor;
}

int MainMechanism() { return gOptions->MainMechanism; }

// Energy of a fragment made in the stripper by the projectile at energy e, with the velocity
// model of the options and the stripper material.
double StripperCreationEnergy(const Celement& projectile, const Ccalc& nucleus, double energy, int model) {
  const double ratio = FragmentVelocityRatioByModel(projectile, nucleus, energy, model, true,
                                                    gStripperBlock->Material(), nucleus.IsSetting());
  return EnergyAtVelocityRatio(energy, ratio);
}

// A density over the points (one weight per point, all 1 when none are given) re-expressed
// as a density over u (one value per point), normalized to unit integral, into D.
void DensityOver(std::vector<double>& u, distribution& D, const std::vector<double>* weights = nullptr) {
  const int n = static_cast<int>(u.size()) - 1;
  distribution2 work(0.0, 1.0, n);
  for (int i = 0; i <= n; ++i) work.PutValue(i, weights ? (*weights)[i] : 1.0);
  // Equal steps on the unit axis carry their weight over to u, so the density is high where u
  // changes slowly: with equal weights, points 10, 12 and 16 give about twice the density in the
  // first interval as in the second.
  work.TransformVariable(u.data(), 0, nullptr, false);
  D.Assign(work);
  D.NormalizeIntegral(1.0);
}

double MeanOfPositivePart(distribution& D) {
  double fraction, mean, sigma, maximum, xOfMax;
  D.StatisticsOfPositivePart(fraction, mean, sigma, maximum, xOfMax);
  return mean;
}

// D folded with the fragment's parallel-momentum distribution at Ec, taken as a spread of
// energy per nucleon around 0. Returns Ec.
double FoldWithParallelMomentum(const Ccalc& nucleus, double Ec, distribution& D) {
  distribution spread(0.0, 1.0, D.GetN(), "MeV/u");
  MomentumToEnergyDistribution(nucleus, ParallelMomentumDistribution(nucleus, Ec, -1, 1.0), spread);
  // Centred on 0, the spread can be folded with D without adding Ec to its energies.
  spread.ShiftX(-Ec);
  // The convolution writes into D, so its input has to be a separate copy.
  distribution carre(D);
  distribution* parts[] = {&carre, &spread};
  D.Convolve(2, parts, kInterpolateSpline, false, 1);
  return Ec;
}

// The target's secondary-reaction factor from the store of the running calculation, while
// the store was computed for the main mechanism and the fragment's cross section was not
// raised by secondary reactions yet.
void ApplySecondaryReactions(const Ccalc& nucleus) {
  const bool applies = MainMechanism() == kProjectileFragmentation || IsKinematicFragment(nucleus);
  if (gUseSecondaryReactions == 0 || !applies || nucleus.GetSecondaryFlag()) return;
  // The optimum-target run has a store of its own. If the store is absent or belongs to another
  // mechanism, the block's factor is left as it was.
  Base_SR* store = (gOptimumTargetRun ? gSecondaryReactions0 : gSecondaryReactions1).get();
  if (store && store->Mechanism() == MainMechanism())
    gTargetBlock->SetSecondaryReactions(store->FactorAtTarget(nucleus, true));
}

}  // namespace

double FragmentEnergyAtCreation(const Celement& projectile, const Ccalc& nucleus, double energy) {
  return EnergyAtVelocityRatio(energy, FragmentVelocityRatio(projectile, nucleus, energy, nucleus.IsSetting()));
}

// Projectile fragmentation with the convolution method falls through to Ep: the velocity shift
// then enters later, when TargetEnergyDistribution folds in the parallel momentum. Abrasion
// fission has its own energy model, picked by the offset from the lowest such mechanism, unless
// its velocity option is 0.
double CreationEnergy(const Celement& projectile, const Ccalc& nucleus, double Ep) {
  const int mechanism = MainMechanism();
  const bool kinematic = (mechanism == kProjectileFragmentation && Ep > 0 &&
                          gOptions->VelocityMethod != kVelocityConvolution) ||
                         mechanism == kFusionResidue || mechanism == kFusionFission;
  if (kinematic) return FragmentEnergyAtCreation(projectile, nucleus, Ep);
  if (mechanism >= kAbrasionFissionLow && mechanism <= kAbrasionFissionHigh &&
      gOptions->AbrasionFissionVelocity != 0)
    return AbrasionFissionEnergy(mechanism - kAbrasionFissionLow, Ep);
  return Ep;
}

FragmentEnergyWindowResult FragmentEnergyWindow(const Ccalc& nucleus, bool withStripper) {
  const Cproj& projectile = *gProjectile;
  const Compound& target = gTargetBlock->Material();
  const double T = gTargetBlock->MaterialThickness();
  const double Ebeam = projectile.GetEnergy();
  auto f = [&](double e) { return FragmentEnergyAtCreation(projectile, nucleus, e); };

  // The two extremes are a fragment made at the entrance, which crosses the whole target itself
  // (E1), and one made at the exit, where the projectile did the crossing (E3). Which is larger
  // depends on how strongly each of them is slowed, hence the min and max below.
  const double E1 = ResidualEnergy(nucleus, f(Ebeam), target, T);
  const double Ep = ResidualEnergy(projectile, Ebeam, target, T);
  const double E3 = f(Ep);
  FragmentEnergyWindowResult w;
  // This is the energy at creation at half depth, before any loss in the second half.
  w.mid = f(ResidualEnergy(projectile, Ebeam, target, T / 2));

  const double Ts = gStripperBlock->MaterialThickness();
  const int mechanism = MainMechanism();
  if (!withStripper || Ts <= 0 || mechanism == kFusionResidue || mechanism == kFusionFission) {
    w.min = std::min(E1, E3);
    w.max = std::max(E1, E3);
  } else {
    const Compound& stripper = gStripperBlock->Material();
    const int model = gOptions->VelocityMethod;
    // In order: made at the target's entrance, at its exit, at the stripper's entrance and at the
    // stripper's exit, each followed to the end of the stripper.
    const double energies[] = {
        ResidualEnergy(nucleus, E1, stripper, Ts),
        ResidualEnergy(nucleus, E3, stripper, Ts),
        ResidualEnergy(nucleus, StripperCreationEnergy(projectile, nucleus, Ep, model), stripper, Ts),
        StripperCreationEnergy(projectile, nucleus, ResidualEnergy(projectile, Ep, stripper, Ts), model)};
    w.min = *std::min_element(std::begin(energies), std::end(energies));
    w.max = *std::max_element(std::begin(energies), std::end(energies));
  }
  w.mean = (std::max(w.min, 0.0) + w.max) / 2;
  // Keeps the window from collapsing to a point: min = max = 50 becomes 49.999995 to 50.000005.
  // The lower end is not allowed below 0.
  if (w.max < w.min + kMinimumWindow) {
    w.min = std::max(w.mean - kMinimumWindow / 2, 0.0);
    w.max = w.mean + kMinimumWindow / 2;
  }
  return w;
}

double TargetEnergyDistribution(const Ccalc& nucleus, double& mean, distribution& D, DepthBins* bins) {
  if (bins) *bins = {};
  BLOCK_Cible& block = *gTargetBlock;
  if (FragmentEnergyWindow(nucleus, false).max <= 0) {
    block.unstoppedFactor = 0;
    return 0;
  }
  const Cproj& projectile = *gProjectile;
  const Compound& target = block.Material();
  const double Ebeam = projectile.GetEnergy();
  const double T = std::max(block.MaterialThickness(), kMinimumTargetThickness);
  const int N = D.GetN();
  const bool beam = nucleus.IsSetting();

  // Bin i: the nucleus crosses i T / N of the target, made at the depth T - i T / N.
  std::vector<double> energies(N + 1), weights(N + 1);
  if (beam) {
    // The bins do not stand for depths here, since the beam crosses the whole target. They form a
    // narrow band around its exit energy; with N = 100 it runs from 1 - 5e-8 to 1 + 5e-8 times
    // that energy.
    const double beamAfter = ResidualEnergy(projectile, Ebeam, target, T);
    for (int i = 0; i <= N; ++i) {
      energies[i] = ((i - 0.5 * N) * kUnreactedBeamSpread + 1) * beamAfter;
      weights[i] = std::exp(-target.AtomsPerMillibarn() *
                            ReactionCrossSection(projectile, target, (Ebeam + energies[i]) / 2));
    }
  } else {
    const std::vector<ReactionDepth> depths = ReactionDepths(
        projectile, nucleus, target, T, Ebeam, N, [&](double Ep) { return CreationEnergy(projectile, nucleus, Ep); });
    for (int i = 0; i <= N; ++i) {
      // The depths are listed from the entrance, the bins by the thickness still to cross, so the
      // index is reversed: with N = 4, bin 1 is depth 3, a quarter of the target from the exit.
      energies[i] = depths[N - i].exitEnergy;
      weights[i] = depths[N - i].survival.Weight();
    }
  }
  distribution survival(0.0, N, N), escape(0.0, N, N);
  int escaping = 0;
  for (int i = 0; i <= N; ++i) {
    // Depths from which the nucleus does not get out stay 0 in both curves. The negated test also
    // drops an energy that is not a number.
    if (!(energies[i] > 0)) continue;
    survival.PutValue(i, weights[i]);
    escape.PutValue(i, 1.0);
    ++escaping;
  }
  // On this return neither mean nor D has been set, so the caller has to test the result for 0
  // before using them.
  if (escaping == 0) {
    block.unstoppedFactor = 0;
    return 0;
  }
  // Survival averaged over the escaping depths alone; losses by stopping are counted separately in
  // unstoppedFactor, so the two factors can be multiplied.
  block.unreactedFactor = survival.IntegralSimpson() / escape.IntegralSimpson();
  const bool folded = FoldsParallelMomentumDistribution(beam);
  // Bins are handed out only while one depth still corresponds to one energy, which folding
  // destroys; otherwise the caller finds them empty.
  if (bins && !beam && !folded) *bins = {energies, weights};

  // The depths of the nucleus made in the target weigh by the beam's survival to them and
  // the nucleus's from them; the beam itself has one depth.
  DensityOver(energies, D, beam ? nullptr : &weights);
  D.SetUnit("MeV/u");
  if (beam) {
    D.PutValue(0, 0);
    D.PutValue(N, 0);
  }
  D.DebugDump("carre - E-target");
  mean = MeanOfPositivePart(D);
  if (folded) mean = FoldWithParallelMomentum(nucleus, (Ebeam + mean) / 2, D);
  ApplySecondaryReactions(nucleus);

  // The share of depth points that let the nucleus out: 3 of 5 with N = 4 gives 0.6.
  block.unstoppedFactor = static_cast<double>(escaping) / (N + 1);
  return block.unstoppedFactor;
}

// Must agree with CreationEnergy, which leaves out the velocity shift in just this case for a
// fragment. The beam is excluded because it has undergone no reaction.
bool FoldsParallelMomentumDistribution(bool beam) {
  return MainMechanism() == kProjectileFragmentation && gOptions->VelocityMethod == kVelocityConvolution && !beam;
}

void StripperEnergyDistribution(const Ccalc& nucleus, double& meanAfter, distribution& D,
                                double& meanBefore) {
  BLOCK_Stripper& block = *gStripperBlock;
  const Compound& stripper = block.Material();
  const double Ts = block.MaterialThickness();
  const int N = D.GetN();

  distribution entering(0.0, 1.0, N);
  // Reads what the target stage left in the block, so the exit momentum must already belong to
  // this nucleus.
  MomentumToEnergyDistribution(nucleus, *gTargetBlock->ExitMomentum(), entering);
  meanBefore = entering.Mean();
  meanAfter = 0;

  distribution2 carried(entering);
  std::vector<double> energies(carried.GetN() + 1);
  bool passes = false;
  for (int i = 0; i <= carried.GetN(); ++i) {
    energies[i] = SignedResidualEnergy(nucleus, carried.GetXAt(i), stripper, Ts);
    passes = passes || energies[i] > 0;
  }
  // With nothing passing, D and unreactedFactor keep their earlier contents; meanAfter is 0 and
  // meanBefore is valid.
  if (!passes) {
    block.unstoppedFactor = 0;
    return;
  }
  carried.TransformVariable(energies.data(), 0, nullptr, false);
  carried.DebugDump("carre_cible - E-stripper");
  // Both contributions are brought to unit integral, so that the weights in the sum below alone
  // decide the mix.
  carried.NormalizeIntegral(1.0);

  const Cproj& projectile = *gProjectile;
  const double targetAtoms = ProductionAtoms(*gTargetBlock), stripperAtoms = ProductionAtoms(block);
  if (kStripperProductionRatio * stripperAtoms > targetAtoms && MainMechanism() == kProjectileFragmentation &&
      !nucleus.IsSameNucleus(projectile)) {
    const Compound& target = gTargetBlock->Material();
    const double Ep0 = SignedResidualEnergy(projectile, projectile.GetEnergy(), target,
                                            gTargetBlock->MaterialThickness());
    std::vector<double> made(N + 1);
    for (int i = 0; i <= N; ++i) {
      // d is the depth of the reaction and Ts - d what the fragment still has to cross: N = 4 and
      // i = 1 give 0.75 Ts and 0.25 Ts.
      const double d = Ts - i * Ts / N;
      const double Ep = SignedResidualEnergy(projectile, Ep0, stripper, d);
      // A projectile already stopped at this depth has no velocity to hand to the model; the ratio
      // 1 carries its energy on unchanged.
      const double ratio = Ep <= 0 ? 1.0
                                   : FragmentVelocityRatioByModel(projectile, nucleus, Ep, kVelocityMorrissey,
                                                                  true, block.Material(), false);
      made[i] = SignedResidualEnergy(nucleus, EnergyAtVelocityRatio(Ep, ratio), stripper, Ts - d);
    }
    distribution inStripper(0.0, 1.0, N);
    DensityOver(made, inStripper);
    inStripper.DebugDump("carre_strip - E-stripper");

    // The lower limit keeps the straggling grid from having zero width.
    const double s = std::max(gTargetStragglingWidth, 1e-6);
    distribution straggling(-3 * s, 3 * s, N, "MeV/u");
    straggling.SetGaussian(-3 * s, 3 * s, 0, s);
    const double P0 = NucleusMomentumFromEnergy(nucleus, Ep0, 0);
    const double sp = kStripperWidthFactor * GammaFromEnergy(Ep0) *
                      GoldhaberWidth(projectile.GetAAsDouble(), nucleus.GetAAsDouble());
    // Equal momentum steps are unequal in energy, so the two sides get their own widths. With
    // energy going as P squared, P = 100 +- 10 gives 1900 below and 2100 above.
    const double lower = Ep0 - NucleusEnergyFromMomentum(nucleus, P0 - sp, 0);
    const double upper = NucleusEnergyFromMomentum(nucleus, P0 + sp, 0) - Ep0;
    distribution reaction(-3 * lower, 3 * upper, N, "MeV/u");
    reaction.SetAsymmetricGaussian(-3 * lower, 3 * upper, 0, lower, upper, false);
    // Both spreads are centred on 0, so they broaden the stripper's distribution without moving it
    // to another energy.
    distribution* parts[] = {&inStripper, &straggling, &reaction};
    distribution folded(0.0, 1.0, N, "MeV/u");
    folded.Convolve(3, parts, kInterpolateSpline, false, 1);
    folded.DebugDump("carre_strip - after strag & react");

    const distribution* sum[] = {&carried, &folded};
    // The weights are production rates, atoms times cross section, so both cross-section slots of
    // the nucleus must be filled before this call.
    const double weights[] = {targetAtoms * nucleus.GetResult(kSlotTargetCrossSection),
                              stripperAtoms * nucleus.GetResult(kSlotStripperCrossSection)};
    D.SumWeighted(2, sum, kInterpolateSpline, false, weights, 2);
  } else {
    D.Assign(carried);
  }

  double fraction, sigma, maximum, xOfMax;
  D.StatisticsOfPositivePart(fraction, meanAfter, sigma, maximum, xOfMax);
  block.unstoppedFactor = fraction;
  // The nucleus's own reaction losses in the stripper, at the average of its energies before and
  // after. The limit matters for nearly stopped ions: means of 0.05 and 0.03 give 0.04, and 0.1 is
  // used.
  block.unreactedFactor =
      std::exp(-stripper.AtomsPerMillibarn() *
               ReactionCrossSection(nucleus, stripper, std::max(kMinimumStripperEnergy, (meanBefore + meanAfter) / 2)));
}

double MaxUsefulTargetThickness(const Ccalc& nucleus) {
  const Cproj& projectile = *gProjectile;
  const Compound& target = gTargetBlock->Material();
  double Es = kUsefulEnergy;
  BLOCK* selected = DefaultSelectedBlock();
  BLOCK* start = selected ? selected->PrevEnabled() : nullptr;
  if (start && !FaradayCupUpstream(start)) {
    // Works back from the selected block to the target, adding the loss of each matter layer, to
    // find the energy the nucleus must have on leaving the target. Without a preceding block, or
    // with a Faraday cup upstream, the starting value stays.
    for (BLOCK* b = start; b && b != gTargetBlock; b = b->PrevEnabled()) {
      if (!b->IsMatter()) continue;
      auto* layer = static_cast<BLOCK_Compound*>(b);
      const double t = layer->MaterialThickness();
      if (t > 0) Es = ResidualEnergy(nucleus, Es, layer->Material(), -t);
    }
  }
  const double E0 = FragmentEnergyAtCreation(projectile, nucleus, projectile.GetEnergy());
  // The thickness in which a fragment made at the entrance slows down to Es.
  const double fragmentRange = Range(nucleus, E0, target) - Range(nucleus, Es, target);
  const double r = FragmentVelocityRatio(projectile, nucleus, Es, nucleus.IsSetting());
  // The projectile energy whose fragment is born with Es. Energy goes as velocity squared at low
  // energy, so Es = 1 and r = 0.98 give about 1.04.
  const double Eps = Es / (r * r);
  const double projectileRange = Range(projectile, projectile.GetEnergy(), target) - Range(projectile, Eps, target);
  // The larger one is taken because a target too thick for fragments from its entrance may still
  // release those made near its exit, and the other way round.
  return std::max(projectileRange, fragmentRange);
}

}  // namespace zefa
