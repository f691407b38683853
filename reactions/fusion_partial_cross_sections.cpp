/*
 * Splits the reaction cross section at each angular momentum L into compound formation,
 * quasi-fission, fast fission, deep inelastic, quasi-elastic and elastic parts.
 * FusionPartialInputOf gathers the limits and probabilities, StoreChannelPoint builds the
 * decay-channel curves by L, and ComputeFusionPartialCrossSections combines both and sums over L.
 * The shares are cut smoothly with Fermi functions of a common diffuseness, and what one step
 * leaves over feeds the next, so the parts other than elastic add up to the interaction.
 */
#include "reactions/fusion_partial_cross_sections.h"

#include <algorithm>
#include <cmath>

#include "deexcitation/barrier_fit.h"
#include "deexcitation/reaction_new.h"
#include "deexcitation/rotating_liquid_drop.h"
#include "foundation/coulomb_barriers.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Pi times the 10 mb in one fm^2: at a wave number of 1 per fm, L = 0 contributes 31.4 mb and L =
// 2 five times that.
constexpr double kTenPi = 31.4159265358979;  // mb fm^2
constexpr double kShownLimit = 1e-15;

}  // namespace

int VanishingAngularMomentum(const Celement& compound, int mode) {
  if (mode == 0) return static_cast<int>(BarFit(compound.GetA(), compound.GetZ(), 0).maxAngularMomentum);
  return FisRotVanishingL(compound.GetA(), compound.GetZ());
}

FusionPartialInput FusionPartialInputOf(ReactionNew* reaction, int Lvanish, int Lcritical) {
  const ProgramOptions& o = *gOptions;
  FusionPartialInput in;
  in.Lvanish = Lvanish;
  in.Lcritical = Lcritical;
  in.quantumBarrier = o.BarrierShape == 1;
  in.compoundFormation = o.PCN == 1;
  in.vanishing = o.UseVanishing == 1;
  // The lower limit matters because the diffuseness is a divisor in every cutoff.
  in.diffuseness = std::max(kLeastFusionDiffuseness, o.FusionDiffuseness);
  // Without a reaction the two functions stay empty, and the calculation then uses a probability
  // of 1 for each.
  if (!reaction) return in;
  in.waveNumber = reaction->waveNumber;
  in.Lmax = reaction->MaxAngularMomentum();
  in.Ldirect = reaction->Ldirect;
  // Holds the bare pointer, so the reaction must outlive the input.
  in.transmission = [reaction](int L) { return reaction->Transmission(L, true); };
  in.formation = [reaction](int L) { return reaction->CompoundFormationProbability(L); };
  return in;
}

int FusionChannelRunLimit(double Lmax, int Lvanish, int Lcritical) {
  // Lmax = 40, Lvanish = 70 and Lcritical = 60 give 45; an Lmax of 2 is raised to 5 and gives 10.
  return static_cast<int>(std::max(5.0, std::min(Lmax, static_cast<double>(std::max(Lvanish, Lcritical)))) + 5);
}

void StoreChannelPoint(FusionChannelCurves& curves, int L, int Lvanish, std::array<double, kFusionChannelCount> p) {
  auto& rows = curves.probability;
  if (L >= Lvanish) {
    double largestBreakup = 0;
    // Looks back at the lower L, so points have to be stored in rising order for the choice below
    // to be right.
    for (int l = 0; l < L && l < static_cast<int>(rows[kFusionBreakup].size()); ++l)
      largestBreakup = std::max(largestBreakup, rows[kFusionBreakup][l]);
    p = {0, 0, 0};
    // From Lvanish on, one channel takes the whole probability: breakup if it exceeded 0.5 at some
    // lower L, otherwise first-chance fission.
    p[largestBreakup > 0.5 ? kFusionBreakup : kFusionFirstChanceFission] = 1;
  }
  for (int c = 0; c < kFusionChannelCount; ++c) {
    if (static_cast<int>(rows[c].size()) <= L) rows[c].resize(L + 1, 0.0);
    rows[c][L] = std::max(0.0, p[c]);
  }
}

FusionPartialCrossSections ComputeFusionPartialCrossSections(const FusionPartialInput& in,
                                                             const FusionChannelCurves& channels) {
  FusionPartialCrossSections out;
  const double D = in.diffuseness;
  // Lmax = 40 with D = 2 gives 48, so L runs from 0 to 48 in 49 points.
  out.Lplot = std::max(12.0, in.Lmax) + 4 * D;
  const int points = static_cast<int>(out.Lplot);
  out.atL.assign(points + 1, {});
  out.shown.fill(true);
  const double k = std::max(in.waveNumber, 0.00001);
  const double w = kTenPi / (k * k);
  // Compound formation is cut at the lowest of the three limits.
  const int Lb = std::min({in.Lcritical, in.Lvanish, in.Ldirect});
  // Fast fission opens only if Lvanish lies below both other limits.
  const bool vanishing = in.vanishing && in.Lcritical > in.Lvanish && in.Ldirect > in.Lvanish;
  const int Lrun = channels.Lrun();
  for (int L = 0; L <= points; ++L) {
    auto& v = out.atL[L];
    const double s = (2 * L + 1) * w;
    const double T = in.quantumBarrier && in.transmission ? in.transmission(L) : 1.0;
    double C = 0, R = 0;
    if (in.Lmax > 0) {
      const double F = FermiFunction((L - in.Lmax) / D);
      v[kPartialInteraction] = s * F;
      v[kPartialElastic] = (1 - F) * s;
      // C passes the barrier and R is turned back; R is added to the quasi-elastic part further
      // down.
      C = v[kPartialInteraction] * T;
      R = (1 - T) * v[kPartialInteraction];
    } else if (in.quantumBarrier) {
      v[kPartialInteraction] = s * T;
      C = v[kPartialInteraction];
      v[kPartialElastic] = (1 - T) * s;
    } else {
      v[kPartialElastic] = s;
    }
    const double J = FermiFunction((L - Lb) / D);
    const double C1 = C * J;
    const double C2 = C * (1 - J);
    const double K = in.compoundFormation && in.formation ? in.formation(L) : 1.0;
    // C = 100, J = 0.8 and K = 0.5 give C1 = 80, shared as 40 compound and 40 quasi-fission, while
    // 20 goes on as C2.
    v[kPartialCompound] = C1 * K;
    v[kPartialQuasiFission] = (1 - K) * C1;
    // The curves may end before the plotted range, and reading past Lrun would leave the arrays.
    if (L <= Lrun)
      for (int c = 0; c < kFusionChannelCount; ++c)
        out.channels[c] += channels.probability[c][L] * v[kPartialCompound];
    const double V = vanishing ? FermiFunction((L - in.Lcritical) / D) : 0.0;
    v[kPartialFastFission] = C2 * V;
    v[kPartialCapture] = v[kPartialFastFission] + v[kPartialCompound] + v[kPartialQuasiFission];
    const double C3 = (1 - V) * C2;
    const double O = FermiFunction((L - in.Ldirect) / D);
    if (in.Lcritical < in.Ldirect)
      v[kPartialDeepInelastic] = C3 * O;
    else
      v[kPartialDirectQE] = C3 * O;
    // Added rather than assigned, because the branch above may already have put C3 * O here; in
    // that case all of C3 ends up quasi-elastic.
    v[kPartialDirectQE] += R + (1 - O) * C3;
    for (int p = 0; p < kFusionPartialCount; ++p) out.totals[p] += v[p];
    out.largest = std::max({out.largest, v[kPartialInteraction], v[kPartialElastic]});
  }
  for (int p = kPartialCapture; p < kFusionPartialCount; ++p)
    if (out.totals[p] < kShownLimit) out.shown[p] = false;
  out.shown[kPartialCapture] = false;
  const double capture = out.totals[kPartialCapture];
  const double compound = out.totals[kPartialCompound];
  // Small totals need a lower axis start: a capture of 0.5 mb gives 0.005. Compound formation is
  // consulted only if capture is outside its range.
  if (capture > 1e-6 && capture < 1)
    out.yLow = 0.01 * capture;
  else if (compound > 1e-7 && compound < 1)
    out.yLow = 0.01 * compound;
  return out;
}

}  // namespace zefa
