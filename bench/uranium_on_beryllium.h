#pragma once
// The default line started headless with 238U at 1000 MeV/u on a beryllium target of the
// given thickness, fission without post-scission evaporation.

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "engine/tests/default_experiment.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "reactions/fusion_compound.h"
#include "settings/program_options.h"

namespace zefa {

class UraniumOnBeryllium {
 public:
  explicit UraniumOnBeryllium(double mgPerCm2) {
    *gProjectile = Cproj(92, 146, 92, 1000.0, 1.0, kPnA);
    gTargetBlock->Material() = Compound(4, mgPerCm2, kMgPerCm2);
    gFusionCompound->Reset(*gProjectile, gTargetBlock->Material());
    gOptions->FisPostScissionEvaporation = 0;
  }

 private:
  testing::DefaultExperiment experiment_{0};
};

}  // namespace zefa
