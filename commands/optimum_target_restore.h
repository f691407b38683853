#pragma once
// What the optimum-target scan changes of the experiment, kept when the guard
// is made and put back when it goes, on every way out, in this order: target
// and stripper materials, setting fragment, display threshold, fission
// function points, the scan flag, the field elements' charge states and
// fields, the result columns after a charge-state step, the abrasion-ablation
// range mode, the secondary-reaction points, a frozen fission cache, the
// secondary-reaction switch, the charge-state option and, last, the calculated
// results as they were (emptied instead when an accepted charge-state
// combination changed the setting fragment).

#include <memory>
#include <vector>

#include "engine/result_registry_keep.h"
#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"

namespace zefa {

class BLOCK_Optic;
struct FissionModelCache;

class OptimumTargetRestore {
 public:
  explicit OptimumTargetRestore(std::vector<BLOCK_Optic*> fields);
  ~OptimumTargetRestore();
  OptimumTargetRestore(const OptimumTargetRestore&) = delete;
  OptimumTargetRestore& operator=(const OptimumTargetRestore&) = delete;

  // The setting fragment that will be put back; an accepted charge-state
  // combination is written into it.
  Creglage& Setting() { return setting_; }
  const Compound& Target() const { return *target_; }
  void SetChargeStepTaken() { chargeStep_ = true; }
  // The cache whose settings check was switched off for the scan.
  void SetFrozenFission(FissionModelCache* cache) { frozen_ = cache; }
  // The charge-state option as before (the second charge-state step needs it
  // before the experiment is put back).
  void RestoreChargeStateOption();

 private:
  // Taken once for the scan's points, not at each.
  ResultStampPin stamp_;
  std::unique_ptr<RegistryKeep> results_;
  std::vector<BLOCK_Optic*> fields_;
  std::unique_ptr<Compound> target_, stripper_;
  Creglage setting_;
  const Creglage kept_;
  double threshold_;
  int functionPoints_;
  int chargeStateMode_;
  int secondaryPoints_;
  int useSecondary_;
  bool chargeStep_ = false;
  FissionModelCache* frozen_ = nullptr;
};

}  // namespace zefa
