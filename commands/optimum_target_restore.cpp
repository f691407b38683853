/*
 * Keeps the experiment's settings at construction and writes them back in the destructor, so early
 * returns and exceptions are covered too. It must exist before the scan changes anything, and the
 * globals it names must still be alive when it ends. The results are held by a member and come
 * back after the destructor body.
 */
#include "commands/optimum_target_restore.h"

#include "beamline/beam_line.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/optics_recalculation.h"
#include "beamline/optimum_target_run.h"
#include "engine/result_registry.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/fission_model_cache.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/secondary_reaction_switch.h"

namespace zefa {

namespace {

std::unique_ptr<Compound> MaterialCopy(BLOCK_Compound* block) {
  return block ? std::make_unique<Compound>(block->Material()) : nullptr;
}

void PutMaterialBack(BLOCK_Compound* block, const std::unique_ptr<Compound>& copy) {
  if (block && copy) block->Material() = *copy;
}

}  // namespace

OptimumTargetRestore::OptimumTargetRestore(std::vector<BLOCK_Optic*> fields)
    : results_(std::make_unique<RegistryKeep>()),
      fields_(std::move(fields)),
      target_(MaterialCopy(gTargetBlock)),
      stripper_(MaterialCopy(gStripperBlock)),
      setting_(*gSettingNucleus),
      kept_(setting_),
      threshold_(gOptions->DisplayThreshold),
      functionPoints_(gOptions->FisDeexcitFunctionPoints),
      chargeStateMode_(gOptions->ChargeStateMode),
      secondaryPoints_(gSecondaryReactionPoints),
      useSecondary_(gUseSecondaryReactions) {
  // The fields are cached before the scan tunes them; RestoreField in the destructor relies on
  // this.
  for (BLOCK_Optic* b : fields_) {
    b->CacheMainField();
    b->SaveSettingChargeState();
  }
}

void OptimumTargetRestore::RestoreChargeStateOption() { gOptions->ChargeStateMode = chargeStateMode_; }

OptimumTargetRestore::~OptimumTargetRestore() {
  PutMaterialBack(gTargetBlock, target_);
  PutMaterialBack(gStripperBlock, stripper_);
  gSettingNucleus->Assign(setting_);
  gOptions->DisplayThreshold = threshold_;
  gOptions->FisDeexcitFunctionPoints = functionPoints_;
  gOptimumTargetRun = false;
  RestoreChargeStateOption();
  for (BLOCK_Optic* b : fields_) {
    b->RestoreSettingChargeState();
    b->RestoreField();
  }
  // One recalculation after the last field is back serves all elements, and an empty list needs
  // none.
  if (!fields_.empty()) RecalculateOptics();
  // The result columns were rebuilt for charge-state mode 0, so they are rebuilt after the option
  // has been put back.
  if (chargeStep_) gCalcBlock->Rebuild();
  gAbrasionAblationRangeMode = 1;
  gSecondaryReactionPoints = secondaryPoints_;
  // The check is switched on again and the key stored anew; the model computed during the scan is
  // dropped so that nothing later reuses it.
  if (frozen_) {
    frozen_->key.SetKeyCheck(true);
    frozen_->key.Store(frozen_->model.get(), true);
    frozen_->model.reset();
  }
  gUseSecondaryReactions = useSecondary_;
  // setting_ may have received an accepted charge-state combination, while kept_ never changes. If
  // they differ, the old results belong to another fragment: the keeper is released first and its
  // results are then emptied.
  if (!setting_.IsSame(kept_)) {
    results_.reset();
    ClearResults();
  }
}

}  // namespace zefa
