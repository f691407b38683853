#pragma once
// The number of intervals a distribution gets when it is created with N < 0:
// 64 at start-up, afterwards taken from the options file. Changing it rebuilds
// every object that holds such distributions.

#include <cstdint>

namespace zefa {

inline int32_t gDefaultBinCount = 64;

// The options-file point counts: of the program-wide distributions without
// ("NPsimple") and with charge states ("NPcharge_states"), of the wedge
// profiles ("NPwedge") and of the optimum-target plot ("NPforOptimalTargetPlot").
inline int gSimplePointCount = 64;
inline int gChargeStatePointCount = 32;
inline int gWedgePointCount = 16;
inline int gOptimumTargetPointCount = 32;

// The objects that hold distributions of the point count, as start-up has
// made them: the blocks of the line, the excitation models (stage 7) and the
// secondary-reaction distributions (stage 8).
class PointCountDependents {
 public:
  virtual ~PointCountDependents() = default;
  // The reset operation of the target block and of every block after it, in line order.
  virtual void ResetBlocks() = 0;
  virtual void FreeExcitationModels() = 0;
  virtual void CreateExcitationModels() = 0;
  virtual void FreeSecondaryDistributions(bool withModels) = 0;
  virtual void CreateSecondaryDistributions(bool withModels) = 0;
};

// Start-up installs the dependents once they exist; null (the default) leaves
// SetPointCount to change the count alone.
void InstallPointCountDependents(PointCountDependents* dependents);

// Makes count the number of distribution intervals and rebuilds what depends
// on it by the stage reached: the blocks always, the stage-7 objects from
// stage 7 on, the stage-8 objects from stage 8 on. The recorded stage stays.
void SetPointCount(int count);

// The count of the charge-state mode in force ("NPcharge_states" with charge
// states, else "NPsimple"), which reading a document or an options file and
// every reset of the calculation take; SetPointCount when it is not the one in use.
int PointCountOfChargeStateMode();
void ApplyPointCountOfChargeStateMode();

}  // namespace zefa
