/*
 * Changes the default interval count and has the installed dependents rebuild their objects in
 * step with it.
 */
#include "settings/point_count.h"

#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {
PointCountDependents* gPointCountDependents = nullptr;
}  // namespace

void InstallPointCountDependents(PointCountDependents* dependents) { gPointCountDependents = dependents; }

void SetPointCount(int count) {
  // Taken before the dependents run and put back at the end, so a change they make to gInitStage
  // does not last.
  const int stage = gInitStage;
  PointCountDependents* dependents = gPointCountDependents;
  // The excitation models are freed while the old count still holds and created again under the
  // new one.
  if (dependents && stage >= 7) dependents->FreeExcitationModels();
  gDefaultBinCount = count;
  if (dependents) {
    dependents->ResetBlocks();
    if (stage >= 7) dependents->CreateExcitationModels();
    if (stage >= 8) {
      dependents->FreeSecondaryDistributions(true);
      dependents->CreateSecondaryDistributions(true);
    }
  }
  gInitStage = stage;
}

int PointCountOfChargeStateMode() {
  return gOptions && gOptions->ChargeStateMode == 1 ? gChargeStatePointCount : gSimplePointCount;
}

void ApplyPointCountOfChargeStateMode() {
  const int count = PointCountOfChargeStateMode();
  // An equal count skips the whole rebuild.
  if (count != gDefaultBinCount) SetPointCount(count);
}

}  // namespace zefa
