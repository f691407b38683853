/*
 * Computes, for each way of dividing a nucleus's charge in two, the fragments' kinetic energy,
 * their excitations and the nucleons they evaporate. ComputeTkeSplitCurves walks through the
 * charges, gets the neutrons from SplitNeutronNumber and hands both fragments to ComputeSplit.
 * That shares the excitation, lets the fragments evaporate and returns seven values in the order
 * of the curve names. The values are stored one point per charge, while the limits of the two
 * plots grow with them.
 */
#include "tools/calculators/tke_split_curves.h"

#include <algorithm>
#include <utility>

#include "deexcitation/fission_fragment_excitation.h"
#include "foundation/coulomb_barriers.h"
#include "reactions/two_body_kinematics.h"
#include "settings/program_options.h"
#include "tools/calculators/fission_fragment_plot.h"

namespace zefa {

namespace {

constexpr const char* kTkeSplitCurveNames[kTkeSplitCurveCount] = {
    "TKE systematics (Wilkins) [A]",      "TKE from calculations [B]",    "Excitation Energy (Light) from [B]",
    "Excitation Energy (Heavy) from [B]", "<d_n> - from light fragment", "<d_n> - from heavy fragment",
    "<d_n> - sum"};

// The values have the order of kTkeSplitCurveNames, as the same index picks the curve, its name
// and its plot.
struct SplitPoint {
  std::array<double, kTkeSplitCurveCount> values{};
};

// The break-up of the reaction's first participant (with its target) into B and C.
SplitPoint ComputeSplit(const ReactionCinematique& reaction, const Celement& B, const Celement& C, double sharedTotal) {
  const RelativElement& first = reaction.projectile;
  double E1 = 0, E2 = 0;
  // Method 1 needs the masses of this very pair, so its total is worked out anew for each split.
  // The other methods use the total the caller computed once.
  const double total = gOptions->FisTXEmethod == 1
                           ? MassDifferenceTotalExcitation(first, first.GetExcitation(), B, C)
                           : sharedTotal;
  FissionFragmentExcitation(B, C, total, E1, E2);
  ReactionCinematique split(static_cast<double>(first.energyPerMass), first, first.GetExcitation(), reaction.target,
                            reaction.target.GetExcitation(), B, E1, C, E2, reaction.noTarget != 0);
  // The evaporation has to come before the lines below: it yields the final fragments, whose
  // masses enter the kinetic energy, and the evaporated counts are read after both calls.
  const Celement finalB = split.EvaporateProduct(0);
  const Celement finalC = split.EvaporateProduct(1);
  // Energy per mass times nuclear mass gives MeV. A negative energy per mass counts as zero, so it
  // cannot reduce the sum.
  const double tke = finalB.GetNuclearMass() * std::max(static_cast<double>(split.ejectileCm.energyPerMass), 0.0) +
                     finalC.GetNuclearMass() * std::max(static_cast<double>(split.residueCm.energyPerMass), 0.0);
  double dn1 = split.ejectileEvaporated, dn2 = split.residueEvaporated;
  // Orders the results light first, by neutrons and not by charge; with equal neutrons B stays
  // first. The swap has to wait until the kinematics above has used E1 for B and E2 for C.
  if (C.GetN() < B.GetN()) {
    std::swap(E1, E2);
    std::swap(dn1, dn2);
  }
  return {{FissionFragmentsTKE(B, C), tke, E1, E2, dn1, dn2, dn1 + dn2}};
}

}  // namespace

int SplitNeutronNumber(int Z, int N, int Z1) {
  // The division is done in double, and Z must not be 0. For Z = 92 and N = 144, Z1 = 50 gives
  // 78.26 + 0.5, cut to 78, while Z1 = 42 gives 65.74, cut to 65.
  const double n = static_cast<double>(N) / Z * Z1 + (Z1 > Z - Z1 ? 0.5 : 0.0);
  return static_cast<int>(n);
}

TkeSplitCurves ComputeTkeSplitCurves(const ReactionCinematique& reaction, const std::function<void(int)>& progress) {
  TkeSplitCurves out;
  out.Z = static_cast<int>(reaction.InitialZ());
  out.N = static_cast<int>(reaction.InitialN());
  const int Z = out.Z, N = out.N;
  // For Z = 92 a curve runs from 2 to 90 with 88 as its last index. Below Z = 4 the bounds stop at
  // 2 and 0, which leaves a valid curve although no split will fill it.
  for (int k = 0; k < kTkeSplitCurveCount; ++k)
    out.curves[k] = std::make_unique<distribution>(2, std::max(Z - 2, 2), std::max(Z - 4, 0), nullptr,
                                                   kTkeSplitCurveNames[k]);
  const double sharedTotal = BarrierExcitationToShare(reaction);
  for (int Z1 = 2; Z1 <= Z - 2; ++Z1) {
    // The loop runs only for Z of at least 4, so the divisor is never zero. An empty function is
    // allowed and skips the reports.
    if (progress) progress((Z1 - 2) * 100 / (Z - 3));
    const int N1 = SplitNeutronNumber(Z, N, Z1);
    // The second fragment gets what the first leaves, so charge and neutrons add up to the
    // nucleus. Both are made fully stripped, with the ion charge equal to Z.
    const SplitPoint point = ComputeSplit(reaction, Celement(Z1, N1, Z1), Celement(Z - Z1, N - N1, Z - Z1), sharedTotal);
    for (int k = 0; k < kTkeSplitCurveCount; ++k) {
      out.curves[k]->PutValue(Z1 - 2, point.values[k]);
      // Curves 0 to 3 widen the limits of the energy plot, curves 4 to 6 those of the nucleon
      // plot.
      const int plot = k < kTkeEnergyCurves ? 0 : 1;
      out.low[plot] = std::min(out.low[plot], point.values[k]);
      out.high[plot] = std::max(out.high[plot], point.values[k]);
    }
  }
  return out;
}

}  // namespace zefa
