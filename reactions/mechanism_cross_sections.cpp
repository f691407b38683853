/*
 * Fills in a nucleus's target and stripper cross sections from the source that suits the main
 * mechanism. The special mechanisms are tested first, then the primary beam, and what remains
 * takes the user store's value before the production model's. ProductionCrossSections reads the
 * mechanism from gOptions, not from an argument, so the abrasion-fission sum swaps that option
 * region by region and calls it again. The stripper argument is input as well as output: its
 * incoming value can ask for no stripper calculation.
 */
#include "reactions/mechanism_cross_sections.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/calculated_fragment.h"
#include "foundation/constants.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "foundation/user_cross_sections.h"
#include "reactions/production_cross_section.h"
#include "settings/global_objects.h"
#include "settings/production_lists.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr int kAbrasionFissionRegions = kAbrasionFissionHigh - kAbrasionFissionLow + 1;

bool UserStoreInUse() { return gUserCrossSections && gOptions->CrossSectionFitFile == 1; }

// The user store's value of the nucleus under the mechanism; -777 when none.
double StoredCrossSection(const Celement& nucleus, int mechanism) {
  return UserStoreInUse() ? gUserCrossSections->FindCrossSection(nucleus, mechanism) : kAbsentValue;
}

// Keeps a known zero apart from "not stored": the marker is written for 0, while negative values
// pass through unchanged.
double NonZero(double crossSection) { return crossSection == 0 ? kZeroCrossSection : crossSection; }

// The fragmentation cross section in the stripper material, worked out with
// the stripper's material given to the target for the time of the call.
double StripperFragmentationCrossSection(const Celement& nucleus) {
  if (!gTargetBlock || !gStripperBlock) return 0;
  int method = gOptions->CrossSectionMethod;
  // The abrasion-ablation choice is replaced by kEpax31a for the stripper, whatever the target
  // uses.
  if (method == kAbrasionAblation) method = kEpax31a;
  ScopedValue<Compound> material(gTargetBlock->Material(), gStripperBlock->Material());
  const double sigma = EPAX().CrossSection(nucleus.GetZ(), nucleus.GetA(), method, true);
  return sigma < 0 ? 0 : sigma;
}

}  // namespace

void ProductionCrossSections(double& target, double& stripper, const Creglage* nucleus) {
  const Ccalc calc(nucleus ? *nucleus : *gSelectedNucleus);
  const int mechanism = gOptions->MainMechanism;

  if (mechanism == kIsolMethod) {
    const double stored = StoredCrossSection(calc, kIsolMethod);
    // A negative stored value means none was found, and the target then gets 1 mb.
    target = stored < 0 ? 1.0 : stored;
    stripper = 0;
    return;
  }
  if (mechanism >= kSecondaryTarget1) {
    const int list = mechanism - kSecondaryTarget1;
    // The list number is checked before gD2calcLists is indexed; a number beyond the lists gives
    // 0, as does a nucleus without a record.
    const D2calc* record = list < kProductionBlockCount ? gD2calcLists[list].Find(calc) : nullptr;
    target = record ? record->crossSection : 0;
    stripper = 0;
    return;
  }
  if (calc.IsSetting()) {
    const double targetAtoms = AtomsPerMillibarn(gTargetBlock);
    const double stripperAtoms = AtomsPerMillibarn(gStripperBlock);
    // The reciprocal makes cross section times atoms equal 1: 0.02 atoms per mb gives 50 mb, and
    // 0.02 x 50 = 1.
    target = targetAtoms > 0 ? 1 / targetAtoms : 1.0;
    stripper = stripperAtoms > 0 ? 1 / stripperAtoms : 0;
    return;
  }

  target = NonZero(StoredCrossSection(calc, mechanism));
  // Still negative only when the store had no value, because NonZero has already turned a stored 0
  // into the marker.
  if (target < 0) target = NonZero(EPAX().CrossSection(calc.GetZ(), calc.GetA(), -1, true));
  // Reads the caller's stripper value before the next line overwrites it, so it must be
  // initialised.
  const bool wantStripper = mechanism == kProjectileFragmentation && stripper != kNoStripperCrossSection;
  stripper = wantStripper ? StripperFragmentationCrossSection(calc) : 0;
}

double AbrasionFissionCrossSectionSum(const Celement& nucleus) {
  const Ccalc fragment(nucleus.GetZ(), nucleus.GetN());
  // Holds the present mechanism so that the loop may overwrite the option and still have it
  // restored on return, a break included.
  ScopedValue<int> main(gOptions->MainMechanism, gOptions->MainMechanism);
  double sum = 0;
  for (int region = 0; region < kAbrasionFissionRegions; ++region) {
    if (!(gOptions->AbrasionFissionRegions & (1 << region))) continue;
    gOptions->MainMechanism = kAbrasionFissionLow + region;
    double target = 0;
    double stripper = kNoStripperCrossSection;
    ProductionCrossSections(target, stripper, &fragment);
    // Tested before adding, so the region that was interrupted does not enter the sum.
    if (gAbortCalculation) break;
    if (target > 0) sum += target;
  }
  // Several regions that each return the zero marker add up to a few times it; such a sum is
  // brought back to the marker itself.
  return sum > kZeroCrossSection && sum < kNotProducedLimit ? kZeroCrossSection : sum;
}

}  // namespace zefa
