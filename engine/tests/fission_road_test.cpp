// The main road of a fission mechanism: the default line tuned for 132Sn from
// Coulomb fission of 238U at 1000 MeV/u on lead, then the rate of 132Sn.

#include <gtest/gtest.h>

#include <cstdio>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "engine/block_result_slots.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "reactions/fission_model_cache.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

TEST(FissionRoad, TinFromCoulombFissionOfUranium) {
  DefaultExperiment experiment(0);
  SetNuclideState(Celement(50, 82), kStateBetaMinus);
  *gProjectile = Cproj(92, 146, 92, 1000.0, 1.0, kPnA);
  gTargetBlock->Material() = Compound(82, 100, kMgPerCm2);
  gOptions->MainMechanism = kCoulombFission;
  gOptions->FisPostScissionEvaporation = 0;
  gSettingNucleus->SetZNQ(50, 82, 50);
  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  gSelectedNucleus->SetZNQ(50, 82, 50);
  CalculateNucleusRate(1);
  const int index = FindResult(Creglage(50, 82, 50), kMatchNucleus, 0);
  ASSERT_GE(index, 0);
  const Ccalc& tin = *gResults[index];
  std::printf("132Sn: %.3g mb in the target, rate %.3g pps, transmission %.3g\n",
              tin.GetResult(kSlotTargetCrossSection), tin.GetResult(kSlotIonProductionRate),
              tin.GetResult(kSlotTotalTransmission));
  EXPECT_GT(tin.GetResult(kSlotIonProductionRate), 0);
  gCoulombFissionCS = FissionModelCache();
}

}  // namespace
}  // namespace zefa
