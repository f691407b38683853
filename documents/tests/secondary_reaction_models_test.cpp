// The secondary-reaction run enlarges the target while it computes its factors;
// a fission model it builds meanwhile is one of the enlarged target and never
// serves the real one. The fragment's cross section is the one of the real
// target's model whatever the history: from empty caches, after the target
// made thicker and thinner again, and with the model freed and the store kept.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "beamline/matter_blocks.h"
#include "engine/block_result_slots.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/chart_tables.h"
#include "foundation/compound.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "reactions/fission_model_cache.h"
#include "reactions/fusion_compound.h"
#include "reactions/secondary_reactions.h"
#include "settings/global_objects.h"
#include "settings/model_settings_digest.h"
#include "settings/program_options.h"
#include "settings/secondary_reaction_switch.h"

namespace zefa {
namespace {

struct FissionSetUp {
  const char* name;
  Cproj beam;
  int targetZ, targetA;
  double thickness;  // mg/cm2
  int mechanism;
  Celement fragment;
};

// 40Ar at 5 MeV/u on 1 mg/cm2 of 208Pb, fusion-fission, 122Sn; 238U at 1 GeV/u on 100 mg/cm2
// of 208Pb, Coulomb fission, 132Sn. The fragments' post-scission evaporation is off.
const FissionSetUp kSetUps[] = {
    {"FusionFission", Cproj(18, 22, 18, 5.0, 1.0, kPnA), 82, 208, 1.0, kFusionFission, Celement(50, 72)},
    {"CoulombFission", Cproj(92, 146, 92, 1000.0, 1.0, kPnA), 82, 208, 100.0, kCoulombFission, Celement(50, 82)},
};

class SecondaryReactionModels : public ::testing::TestWithParam<FissionSetUp> {
 protected:
  void SetUp() override {
    const FissionSetUp& s = GetParam();
    *gProjectile = s.beam;
    gTargetBlock->Material() = Compound(s.targetZ, s.thickness, kMgPerCm2);
    gTargetBlock->Material().SetComponentMass(0, s.targetA);
    gFusionCompound->Reset(*gProjectile, gTargetBlock->Material());
    gOptions->MainMechanism = s.mechanism;
    gOptions->FisPostScissionEvaporation = 0;
    SetNuclideState(s.fragment, kStateBetaMinus);
    gSettingNucleus->SetZNQ(s.fragment.GetZ(), s.fragment.GetN(), s.fragment.GetZ());
    gSecondaryReactions1 = std::make_unique<Base_SR>(1);
    TuneDipolesForSettingNucleus();
  }
  void TearDown() override {
    FreeModels();
    gSecondaryReactions1.reset();
  }

  static void FreeModels() {
    gFusionFissionCS = FissionModelCache();
    gCoulombFissionCS = FissionModelCache();
  }
  static void SetThickness(double thickness) { gTargetBlock->Material().SetThickness(thickness, kMgPerCm2); }

  // The fragment's target cross section as the one-nucleus command calculates it: one pin,
  // the store's range run when it lacks the fragment, then the rate.
  double CrossSection() {
    const Celement& fragment = GetParam().fragment;
    const ModelSettingsPin models;
    if (gUseSecondaryReactions != 0 && gSecondaryReactions1->IndexOf(fragment, true) < 0) {
      int count = 0;
      ComputeSecondaryReactions(gSecondaryReactions1.get(), nullptr, gTargetBlock->Material(), kRangeRun, count,
                                &fragment, &fragment);
    }
    ClearResults();
    gSelectedNucleus->SetZNQ(fragment.GetZ(), fragment.GetN(), fragment.GetZ());
    CalculateNucleusRate(0);
    const int index = FindResult(*gSelectedNucleus, kMatchNucleusMechanism, GetParam().mechanism);
    return index >= 0 ? gResults[index]->GetResult(kSlotTargetCrossSection) : -1 - gLastResultIndex;
  }

  testing::DefaultExperiment experiment_{1};
  ScopedValue<int> switch_{gUseSecondaryReactions, 0};
};

TEST_P(SecondaryReactionModels, TheRealTargetGetsTheModelOfTheRealTarget) {
  const double real = CrossSection();
  ASSERT_GT(real, 0);
  const double thickness = GetParam().thickness;

  gUseSecondaryReactions = 1;
  FreeModels();
  EXPECT_DOUBLE_EQ(CrossSection(), real) << "from empty caches";
  SetThickness(1.5 * thickness);
  CrossSection();
  SetThickness(thickness);
  EXPECT_DOUBLE_EQ(CrossSection(), real) << "after the thickness round trip";
  FreeModels();
  ASSERT_GE(gSecondaryReactions1->IndexOf(GetParam().fragment, true), 0);
  EXPECT_DOUBLE_EQ(CrossSection(), real) << "the model freed, the store kept";
}

INSTANTIATE_TEST_SUITE_P(SetUps, SecondaryReactionModels, ::testing::ValuesIn(kSetUps),
                         [](const ::testing::TestParamInfo<FissionSetUp>& info) { return info.param.name; });

}  // namespace
}  // namespace zefa
