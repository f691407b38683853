/*
 * Works out how the excitation of a two-body break-up is divided between its products, which final
 * nuclei evaporation leaves, and how that evaporation broadens the final fragment's energy and
 * angle. ComputeFinalFragments drives the search: the fragment side is settled first, in a batch
 * possibly by moving neutrons across, and the residual is evaporated afterwards from the state
 * this leaves. The reaction object is changed in place along the way, and the finished figures go
 * to gFragmentPlotResults.
 */
#include "tools/calculators/fission_fragment_plot.h"

#include <algorithm>
#include <cmath>

#include "deexcitation/fission_barrier.h"
#include "deexcitation/fission_fragment_excitation.h"
#include "foundation/constants.h"
#include "foundation/coulomb_barriers.h"
#include "foundation/kinematics.h"
#include "foundation/text_format.h"
#include "reactions/momentum_width.h"
#include "reactions/two_body_tables.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// A batch moves at most this many neutrons from the residual to the fragment.
constexpr int kMaxBatchNeutronSteps = 20;

// Sets the excitations of both products and recomputes the kinematics at the
// first participant's energy.
void SetProductExcitations(ReactionCinematiqueDistribution& r, double exC, double exD, bool batch) {
  // The values passed are excitations, whatever the setter's name suggests. Both copies of each
  // product need them before Fill and ComputeQ run.
  r.ejectile.SetKineticEnergy(exC);
  r.ejectileCm.SetKineticEnergy(exC);
  r.residue.SetKineticEnergy(exD);
  r.residueCm.SetKineticEnergy(exD);
  r.Fill(static_cast<double>(r.projectile.energyPerMass));
  r.ComputeQ(batch);
}

// Moves one neutron from the residual to the fragment, keeping their excitations and energies.
void MoveNeutronToFragment(ReactionCinematiqueDistribution& r) {
  // Both copies of a product shift together, and Z and charge stay as they are, so the pair's
  // total N is unchanged.
  for (RelativElement* p : {&r.ejectile, &r.ejectileCm}) {
    const Celement shifted(p->GetZ(), p->GetN() + 1, p->GetQ());
    p->Set(shifted, p->GetExcitation(), static_cast<double>(p->energyPerMass));
  }
  for (RelativElement* p : {&r.residue, &r.residueCm}) {
    const Celement shifted(p->GetZ(), p->GetN() - 1, p->GetQ());
    p->Set(shifted, p->GetExcitation(), static_cast<double>(p->energyPerMass));
  }
}

// M x E of a final nucleus moving with its excited product's energy per mass; negative energies count as 0.
double FinalKineticEnergy(const Celement& finalNucleus, const RelativElement& productCm) {
  return finalNucleus.GetNuclearMass() * std::max(static_cast<double>(productCm.energyPerMass), 0.0);
}

// Shares the excitation and finds C_final, with the batch adjustment.
FinalFragmentReport FindFinalFragments(ReactionCinematiqueDistribution& r, int source, const FinalFragmentRequest& in) {
  FinalFragmentReport report;
  const bool batch = in.batchMode != 0;
  // Fixed before any neutron moves: a residual with N = 12 allows 12 steps, one with N = 80 allows
  // 20.
  const int stepLimit = std::min(std::max(r.residue.GetN(), 0), kMaxBatchNeutronSteps);
  for (;;) {
    if (source == 1) {
      report.excitationC = in.calculatorExcitationC;
      report.excitationD = in.calculatorExcitationD;
    } else {
      // Zero excitation is restored before the total is worked out, so the shares of an earlier
      // pass do not feed into this one.
      SetProductExcitations(r, 0, 0, false);
      const double total = gOptions->FisTXEmethod != 0
                               ? MassDifferenceTotalExcitation(r.projectile, r.projectile.GetExcitation(), r.ejectile,
                                                               r.residue)
                               : BarrierExcitationToShare(r);
      FissionFragmentExcitation(r.ejectile, r.residue, total, report.excitationC, report.excitationD);
    }
    SetProductExcitations(r, report.excitationC, report.excitationD, batch);
    const Celement& finalC = r.EvaporateProduct(0);
    report.finalTextC = FinalFragmentText(finalC, r.ejectileSurvival);
    report.tke = FinalKineticEnergy(finalC, r.ejectileCm);
    // Outside a batch one pass is enough. A batch also gives up here when the fragment has no
    // positive energy.
    if (!batch || report.tke <= 0) break;
    // Still too light: with 100 requested and 97 found, one neutron moves and the whole pass is
    // repeated, since the new masses change the excitation, the kinematics and the evaporation.
    if (finalC.GetA() < in.requestedMass && report.neutronSteps < stepLimit) {
      MoveNeutronToFragment(r);
      ++report.neutronSteps;
      continue;
    }
    // A step can jump over the requested mass, say from 99 to 101 with 100 wanted. One more
    // neutron is then taken off the final nucleus and counted as evaporated, and its shown
    // probability is half of what the survival leaves: 0.6 gives 20.0%. An overshoot before any
    // step is left as it is.
    if (finalC.GetA() > in.requestedMass && report.neutronSteps > 0) {
      r.ejectileFinal->Set(finalC.GetZ(), finalC.GetN() - 1, finalC.GetQ());
      report.finalTextC = FinalFragmentText(*r.ejectileFinal, (1 - r.ejectileSurvival) * 0.5);
      r.ejectileEvaporated += 1;
      report.tke = FinalKineticEnergy(*r.ejectileFinal, r.ejectileCm);
    }
    break;
  }
  return report;
}

}  // namespace

// Z = 92 and A = 236 give Z^2/A = 35.86 and so about 5.7 MeV.
double ScissionDeformationExcitation(double Z, double A) {
  if (A <= 0) return 0;
  return std::max(3.53 * (Z * Z / A - 34.25), 0.0);
}

double CompoundExcitation(const ReactionCinematique& reaction) {
  const Celement compound(static_cast<int>(reaction.InitialZ()), static_cast<int>(reaction.InitialN()));
  return reaction.invariantMass - compound.GetNuclearMass() * kAtomicMassUnitMeV;
}

double BarrierExcitationToShare(const ReactionCinematique& reaction) {
  const int Z = static_cast<int>(reaction.InitialZ()), A = static_cast<int>(reaction.InitialA());
  const double barrier = FissionBarrier(A, Z, 0, -1, -1, false);
  // Only the barrier term is cut at 0, so a compound system below its barrier still shares the
  // deformation energy.
  return std::max(CompoundExcitation(reaction) - barrier, 0.0) + ScissionDeformationExcitation(Z, A);
}

std::string FinalFragmentText(const Celement& nucleus, double probability) {
  const double percent = probability * 100;
  std::string text = nucleus.GetText(0);
  // The test uses the unrounded percentage, so 0.9997 is still shown, as ": 100.0%".
  if (percent != 100 && percent > 0) text += Format(": %.1f%%", percent);
  return text;
}

EmissionBroadening EvaporationBroadening(const Celement& fragment, const Celement& finalFragment, double excitation,
                                         double beamEnergy) {
  EmissionBroadening b;
  if (fragment.GetA() <= finalFragment.GetA()) return b;
  const double p = FusionResidueMomentumWidth(fragment, finalFragment, excitation);
  // The floor keeps betaB above 0 for the division below.
  const double energy = std::max(beamEnergy, 0.00001);
  // A recoil p along the motion changes the lab energy by gamma beta c p (to first order).
  const double gammaBeta = BetaFromEnergy(energy) * GammaFromEnergy(energy);
  b.energy = gammaBeta * p / finalFragment.GetNuclearMass();
  const double betaP = BetaFromEnergy(NucleusEnergyFromMomentum(finalFragment, p, 0));
  const double betaB = BetaFromEnergy(energy);
  // The ratio of the two velocities gives the angle: 0.002 against 0.4 is 0.005, or about 5 mrad.
  b.angle = 1000 * std::atan(betaP / betaB);
  return b;
}

FinalFragmentReport ComputeFinalFragments(ReactionCinematiqueDistribution& r, FinalFragmentRequest request) {
  const bool batch = request.batchMode != 0;
  // A batch ignores the caller's choice of source, because each neutron step needs the excitation
  // shared anew.
  if (batch) request.excitationSource = 0;
  FinalFragmentReport report = FindFinalFragments(r, request.excitationSource, request);
  const Celement& finalD = r.EvaporateProduct(1);
  report.finalTextD = FinalFragmentText(finalD, r.residueSurvival);
  const Celement& finalC = *r.ejectileFinal;
  // Until here the report held the fragment's energy alone; both final nuclei count now.
  report.tke = FinalKineticEnergy(finalC, r.ejectileCm) + FinalKineticEnergy(finalD, r.residueCm);
  // The repeat asks for source 1, which fails this test, so it happens at most once. It also
  // writes gFragmentPlotResults itself, hence the early return.
  if (r.GetQ() < 0 && request.excitationSource == 0 && !batch) {
    request.excitationSource = 1;
    report = ComputeFinalFragments(r, request);
    report.switchedToCalculator = true;
    return report;
  }
  gFragmentPlotResults = {r.ejectileEvaporated, r.residueEvaporated, report.excitationC, report.excitationD,
                          report.tke,           r.ejectile.GetZNCode(), r.residue.GetZNCode()};
  return report;
}

}  // namespace zefa
