/*
 * Fills a fragment's two production cross sections, reusing the registry where it can. On a match
 * ProductionData copies the entry's values and also updates the shared target block; otherwise it
 * computes them. ProductionDataForMechanism runs the same path under a temporary option value.
 */
#include "engine/production_data.h"

#include "beamline/beam_line.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/constants.h"
#include "foundation/scoped_value.h"
#include "reactions/mechanism_cross_sections.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Column of the target's "Secondary Reactions" factor in its result group.
constexpr int kSecondaryReactionsColumn = 8;

// The secondary-reaction column of the target in a result row; -1 when the
// row has none.
int TargetSecondaryColumn(const Ccalc& row) {
  if (!gTargetBlock) return -1;
  const int column = gTargetBlock->FirstResultColumn() + kSecondaryReactionsColumn;
  // With a first result column of 20 the factor is in column 28, so the row needs at least 29
  // results.
  return column >= kLeadingResultColumns && column < row.GetResultCount() ? column : -1;
}

}  // namespace

void ProductionData(Ccalc& fragment) {
  const int found =
      gLastResultIndex >= 0 ? FindResult(fragment, kMatchNucleusMechanism, gOptions->MainMechanism) : -1;
  if (found < 0) {
    double target = 0;
    // The stripper value starts from what the slot already holds, the target value from zero.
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
  // The fragment's row can be shorter than the entry's; then neither it nor the target block takes
  // the coefficient.
  if (column < 0 || column >= fragment.GetResultCount()) return;
  const double coefficient = entry.GetResult(column);
  fragment.SetResult(column, coefficient);
  gTargetBlock->SetSecondaryReactions(coefficient);
}

void ProductionDataForMechanism(Ccalc& fragment, int mechanism) {
  // The registry search reads this option, so it must be set before the call; the old value
  // returns at scope end.
  ScopedValue<int> main(gOptions->MainMechanism, mechanism);
  ProductionData(fragment);
}

}  // namespace zefa
