#include "engine/production_data.h"

#include "beamline/beam_line.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "engine/result_registry.h"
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

// Column of the target's "Secondary Reactions" factor in its result group.
constexpr int kSecondaryReactionsColumn = 8;
constexpr int kAbrasionFissionRegions = kAbrasionFissionHigh - kAbrasionFissionLow + 1;

bool UserStoreInUse() { return gUserCrossSections && gOptions->CrossSectionFitFile == 1; }

// The user store's value of the nucleus under the mechanism; -777 when none.
double StoredCrossSection(const Celement& nucleus, int mechanism) {
  return UserStoreInUse() ? gUserCrossSections->FindCrossSection(nucleus, mechanism) : kAbsentValue;
}

double NonZero(double crossSection) { return crossSection == 0 ? kZeroCrossSection : crossSection; }

// The fragmentation cross section in the stripper material, worked out with
// the stripper's material given to the target for the time of the call.
double StripperFragmentationCrossSection(const Celement& nucleus) {
  if (!gTargetBlock || !gStripperBlock) return 0;
  int method = gOptions->CrossSectionMethod;
  if (method == kAbrasionAblation) method = kEpax31a;
  ScopedValue<Compound> material(gTargetBlock->Material(), gStripperBlock->Material());
  const double sigma = EPAX().CrossSection(nucleus.GetZ(), nucleus.GetA(), method, true);
  return sigma < 0 ? 0 : sigma;
}

// The secondary-reaction column of the target in a result row; -1 when the
// row has none.
int TargetSecondaryColumn(const Ccalc& row) {
  if (!gTargetBlock) return -1;
  const int column = gTargetBlock->FirstResultColumn() + kSecondaryReactionsColumn;
  return column >= kLeadingResultColumns && column < row.GetResultCount() ? column : -1;
}

}  // namespace

void ProductionCrossSections(double& target, double& stripper, const Creglage* nucleus) {
  const Ccalc calc(nucleus ? *nucleus : *gSelectedNucleus);
  const int mechanism = gOptions->MainMechanism;

  if (mechanism == kIsolMethod) {
    const double stored = StoredCrossSection(calc, kIsolMethod);
    target = stored < 0 ? 1.0 : stored;
    stripper = 0;
    return;
  }
  if (mechanism >= kSecondaryTarget1) {
    const int list = mechanism - kSecondaryTarget1;
    const D2calc* record = list < kProductionBlockCount ? gD2calcLists[list].Find(calc) : nullptr;
    target = record ? record->crossSection : 0;
    stripper = 0;
    return;
  }
  if (calc.IsSetting()) {
    const double targetAtoms = AtomsPerMillibarn(gTargetBlock);
    const double stripperAtoms = AtomsPerMillibarn(gStripperBlock);
    target = targetAtoms > 0 ? 1 / targetAtoms : 1.0;
    stripper = stripperAtoms > 0 ? 1 / stripperAtoms : 0;
    return;
  }

  target = NonZero(StoredCrossSection(calc, mechanism));
  if (target < 0) target = NonZero(EPAX().CrossSection(calc.GetZ(), calc.GetA(), -1, true));
  const bool wantStripper = mechanism == kProjectileFragmentation && stripper != kNoStripperCrossSection;
  stripper = wantStripper ? StripperFragmentationCrossSection(calc) : 0;
}

void ProductionData(Ccalc& fragment) {
  const int found =
      gLastResultIndex >= 0 ? FindResult(fragment, kMatchNucleusMechanism, gOptions->MainMechanism) : -1;
  if (found < 0) {
    double target = 0;
    double stripper = fragment.GetResult(kSlotStripperCrossSection);
    ProductionCrossSections(target, stripper, &fragment);
    fragment.SetResult(kSlotTargetCrossSection, target);
    fragment.SetResult(kSlotStripperCrossSection, stripper);
    return;
  }
  const Ccalc& entry = *gResults[found];
  fragment.SetResult(kSlotTargetCrossSection, entry.GetResult(kSlotTargetCrossSection));
  fragment.SetResult(kSlotStripperCrossSection, entry.GetResult(kSlotStripperCrossSection));
  fragment.SetSecondaryFlag(entry.GetSecondaryFlag());
  const int column = TargetSecondaryColumn(entry);
  if (column < 0 || column >= fragment.GetResultCount()) return;
  const double coefficient = entry.GetResult(column);
  fragment.SetResult(column, coefficient);
  gTargetBlock->SetSecondaryReactions(coefficient);
}

void ProductionDataForMechanism(Ccalc& fragment, int mechanism) {
  ScopedValue<int> main(gOptions->MainMechanism, mechanism);
  ProductionData(fragment);
}

double AbrasionFissionCrossSectionSum(const Celement& nucleus) {
  const Ccalc fragment(nucleus.GetZ(), nucleus.GetN());
  ScopedValue<int> main(gOptions->MainMechanism, gOptions->MainMechanism);
  double sum = 0;
  for (int region = 0; region < kAbrasionFissionRegions; ++region) {
    if (!(gOptions->AbrasionFissionRegions & (1 << region))) continue;
    gOptions->MainMechanism = kAbrasionFissionLow + region;
    double target = 0;
    double stripper = kNoStripperCrossSection;
    ProductionCrossSections(target, stripper, &fragment);
    if (gAbortCalculation) break;
    if (target > 0) sum += target;
  }
  return sum > kZeroCrossSection && sum < kNotProducedLimit ? kZeroCrossSection : sum;
}

}  // namespace zefa
