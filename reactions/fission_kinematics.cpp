/*
 * Works backwards from an observed fragment to the pair that the fissile nucleus split into, then
 * computes the energies of that two-body breakup. The pair comes either from the nucleus's stored
 * mean evaporation numbers or from a stepwise search with a new nucleus at the wanted excitation.
 * Whenever the pair changes, the excitation is shared out again before the breakup is calculated,
 * because the breakup takes both excitations as input.
 */
#include "reactions/fission_kinematics.h"

#include <cmath>
#include <memory>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/fissile_nucleus.h"
#include "deexcitation/fission_fragment_excitation.h"
#include "foundation/chart_tables.h"
#include "reactions/two_body_kinematics.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// A primary fragment, its partner and their excitations.
struct FragmentPair {
  Celement primary;
  Celement partner;
  double primaryExcitation = 0;
  double partnerExcitation = 0;
};

void ShareExcitation(const FissileNucleus& fissile, FragmentPair& pair) {
  const double total = FissileNucleus::TotalExcitationEnergy(fissile, pair.primary, pair.partner);
  FissionFragmentExcitation(pair.primary, pair.partner, total, pair.primaryExcitation, pair.partnerExcitation);
}

// The breakup of the fissile nucleus (alone, at excitation Ex) into the pair at E MeV/u.
std::unique_ptr<ReactionCinematique> Breakup(const Celement& fissile, double E, double Ex, const FragmentPair& pair) {
  // Reads the target's material, so gTargetBlock must be set before any call that gets this far.
  return std::make_unique<ReactionCinematique>(E, fissile, Ex, gTargetBlock->Material(), 0, pair.primary,
                                               pair.primaryExcitation, pair.partner, pair.partnerExcitation, true);
}

// Nucleons the primary fragment evaporates beyond those that separate it from the final fragment.
double EvaporationMismatch(const Celement& fissile, double E, double Ex, const FragmentPair& pair,
                           const Celement& finalFragment) {
  std::unique_ptr<ReactionCinematique> k = Breakup(fissile, E, Ex, pair);
  // The evaporation has to run before ejectileEvaporated is read in the next line.
  k->EvaporateProduct(0);
  return std::fabs((pair.primary.GetA() - finalFragment.GetA()) - k->ejectileEvaporated);
}

// Adds neutrons to the primary fragment while the evaporation that would lead
// back to the final fragment matches better.
void SearchPrimaryFragment(const FissileNucleus& fissile, double E, double Ex, const Celement& finalFragment,
                           FragmentPair& pair) {
  // Starting from the final fragment itself, suppose 2.4 nucleons evaporate: the mismatch is 2.4.
  // One neutron more with 2.6 evaporated gives 1.6, two with 2.8 give 0.8, three with 3.0 give 0,
  // and the search ends.
  double d = EvaporationMismatch(fissile, E, Ex, pair, finalFragment);
  while (d > 0.5) {
    FragmentPair next = pair;
    next.primary = Celement(pair.primary.GetZ(), pair.primary.GetN() + 1);
    // The search keeps the last accepted pair when the next nucleus has a chart state below 1.
    if (GetNuclideState(next.primary) < 1) return;
    // The partner gives up the neutron that the primary gains, so the pair always adds up to the
    // fissile nucleus.
    next.partner = Celement(pair.partner.GetZ(), fissile.GetN() - next.primary.GetN());
    ShareExcitation(fissile, next);
    const double nextD = EvaporationMismatch(fissile, E, Ex, next, finalFragment);
    if (nextD > d) return;
    pair = next;
    d = nextD;
  }
}

}  // namespace

double FissionFragmentKinematics(const Celement& finalFragment, double E, double fissileExcitation,
                                 Celement& primary, Celement& partner, double& primaryExcitation,
                                 double& partnerExcitation, double& primaryEnergy, double& partnerEnergy,
                                 const FissileNucleus& fissile, bool forceNew) {
  const int Zp = fissile.GetZ() - finalFragment.GetZ();
  const int Ap = fissile.GetA() - finalFragment.GetA();
  // The partner needs at least one proton and no negative neutron number. This return and the one
  // for an uncomputed nucleus leave the output arguments untouched.
  if (Ap < 1 || Zp < 1 || Ap - Zp < 0) return 0.0;
  FragmentPair pair{finalFragment, Celement(Zp, Ap - Zp), 0, 0};

  const double storedEx = fissile.GetExcitationEnergy();
  // For a wanted excitation of 20 MeV the stored one has to lie between 19.6 and 20.4.
  const bool postScission =
      !forceNew && storedEx >= 0.98 * fissileExcitation && storedEx <= 1.02 * fissileExcitation;
  if (postScission) {
    const double nu = fissile.MeanEvaporatedNucleons(finalFragment);
    const double nun = fissile.MeanEvaporatedNeutrons(finalFragment);
    // Evaporated protons are what remains of the nucleons after the neutrons; the clamp stops a
    // slightly larger neutron mean from lowering Z.
    const double nup = std::max(0.0, nu - nun);
    // Adding 0.5 rounds to the nearest integer: means of 0.2 protons and 3.0 neutrons leave Z
    // unchanged and add three neutrons.
    pair.primary = Celement(static_cast<int>(finalFragment.GetZ() + nup + 0.5),
                            static_cast<int>(finalFragment.GetN() + nun + 0.5));
    pair.partner = Celement(fissile.GetZ() - pair.primary.GetZ(), fissile.GetN() - pair.primary.GetN());
    ShareExcitation(fissile, pair);
  } else {
    const FissileNucleus fresh(fissile, fissileExcitation, 1.0, false);
    if (!fresh.IsComputed()) return 0.0;
    ShareExcitation(fresh, pair);
    if (gOptions->FisPostScissionEvaporation != 0)
      SearchPrimaryFragment(fresh, E, fissileExcitation, finalFragment, pair);
  }

  std::unique_ptr<ReactionCinematique> k = Breakup(fissile, E, fissileExcitation, pair);
  double Q = k->GetQ();
  // A closed breakup gets a second try, but only with the stored means. Both excitations give up x
  // = 0.1 - Q in proportion to their size: Q = -2 gives x = 2.1, and 12 and 8 MeV become 10.74 and
  // 7.16.
  if (Q <= 0 && postScission) {
    const double x = 0.1 - Q;
    const double sum = pair.primaryExcitation + pair.partnerExcitation;
    // Guards the division when neither fragment is excited.
    if (sum > 1e-99) {
      pair.primaryExcitation -= x * pair.primaryExcitation / sum;
      pair.partnerExcitation -= x * pair.partnerExcitation / sum;
    }
    k->ejectile.SetKineticEnergy(pair.primaryExcitation);
    k->residue.SetKineticEnergy(pair.partnerExcitation);
    Q = k->ComputeQ(false);
    if (Q > 0) k->SetEnergy(E);
  }
  primary = pair.primary;
  partner = pair.partner;
  primaryExcitation = pair.primaryExcitation;
  partnerExcitation = pair.partnerExcitation;
  // Fragments and excitations have been handed over by now, so a closed breakup still reports its
  // pair.
  if (Q <= 0) {
    primaryEnergy = partnerEnergy = 0;
    return Q;
  }
  primaryEnergy = static_cast<double>(k->ejectileCm.energyPerMass);
  partnerEnergy = static_cast<double>(k->residueCm.energyPerMass);
  return 1.0;
}

}  // namespace zefa
