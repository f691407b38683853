#include "engine/rate_at_block.h"

#include "beamline/beam_line.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "engine/result_registry.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

Ccalc& EntryAt(int index) { return index >= 0 && index <= gLastResultIndex ? *gResults[index] : *gCalc; }

// The entry's block transmission at the block; a block without columns in the
// entry's layout contributes nothing.
double BlockFactor(const Ccalc& entry, const BLOCK& block) {
  const int column = block.FirstResultColumn();
  return column >= 0 && column < entry.GetResultCount() ? entry.GetResult(column) : 1.0;
}

}  // namespace

double ProductionProbability(Ccalc& entry) {
  const int mechanism = entry.GetMechanism();
  const double target = entry.GetResult(kSlotTargetCrossSection);
  BLOCK* secondary = mechanism >= kSecondaryTarget1 ? MatterBlockAt(mechanism - kSecondaryTarget1) : nullptr;
  double probability;
  if (secondary)
    probability = AtomsPerMillibarn(static_cast<BLOCK_Compound*>(secondary)) * target;
  else if (gOptions->MainMechanism == kIsolMethod)
    probability = target;
  else
    probability = AtomsPerMillibarn(gTargetBlock) * target +
                  AtomsPerMillibarn(gStripperBlock) * entry.GetResult(kSlotStripperCrossSection);

  if (entry.IsSettingNucleus() && mechanism == kProjectileFragmentation) entry.SetSettingFlag(true);
  return entry.IsSetting() ? 1.0 : probability;
}

double RateAtBlock(const BLOCK* block, int index, bool includeBlock) {
  Ccalc& entry = EntryAt(index);
  double rate = gProjectile->GetIntensity(kPps) * ProductionProbability(entry);
  for (const BLOCK* b = gFirstBlock; b; b = b->NextEnabledNotFit()) {
    if (b == block) {
      if (includeBlock) rate *= BlockFactor(entry, *b);
      break;
    }
    rate *= BlockFactor(entry, *b);
  }
  return rate;
}

}  // namespace zefa
